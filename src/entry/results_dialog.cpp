#include "results_dialog.h"

#include "dialog_helpers.h"
#include "entry_rows.h"
#include "week_picker.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <algorithm>

namespace kestrel {

namespace {

// Columns of a game row: visitor name and score, home name and score, overtime.
constexpr int VisitorColumn = 0;
constexpr int HomeColumn = 3; // after an empty column that parts the games' two sides
constexpr int OvertimeColumn = 6;
constexpr int ScoreDigits = 2;

} // namespace

frmResults::frmResults(AppState& state, Platform& platform, QWidget* parent)
    : QDialog(parent), state_(state), platform_(platform)
{
    BusyGuard busy(platform_);
    setObjectName(QStringLiteral("frmResults"));
    setWindowTitle(QStringLiteral("Enter Results"));
    maxGames_ = state_.season.League.MaxGames;
    lastSlot_ = state_.season.League.LastSlot;
    BuildControls();
    FixEntrySize(*this);
    BeginOpening(*this, state_, platform_);

    CopyArray(state_.season.Scores, scoresOpening_);
    CopyArray(state_.season.Overtime, overtimeOpening_);
    CopyArray(state_.season.Scores, scores_);
    CopyArray(state_.season.Overtime, overtime_);
    week_->Start();

    ResultsChanged = false;
}

void frmResults::BuildControls()
{
    week_ = new WeekPicker(state_, platform_, this);
    EntryFrame frame = BuildEntryFrame(*this, *week_, maxGames_);
    cmdOK = frame.cmdOK;
    cmdCancel = frame.cmdCancel;
    AddColumnHeading(frame, QStringLiteral("Visitor"), VisitorColumn);
    AddColumnHeading(frame, QStringLiteral("Home"), HomeColumn);
    lblOvertime = AddColumnHeading(frame, QStringLiteral("Overtime"), OvertimeColumn, "lblOvertime");

    int nameWidth = fontMetrics().horizontalAdvance(QStringLiteral("Washington"));
    for (int team = NoTeam + 1; team <= state_.season.League.LastTeam; ++team)
        nameWidth = std::max(nameWidth, fontMetrics().horizontalAdvance(state_.season.TeamLocation[team]));

    auto* selectOnEntry = new SelectOnEntry(this);
    for (int slot = FirstSlot; slot <= lastSlot_; ++slot) {
        const int row = GridRow(slot / 2 + 1, maxGames_);
        const int column = slot % 2 == 0 ? VisitorColumn : HomeColumn;
        auto* name = new QLabel(this);
        name->setObjectName(QStringLiteral("lblTeam_%1").arg(slot));
        name->setMinimumWidth(nameWidth + 4);
        name->setTextFormat(Qt::PlainText);
        frame.rows->addWidget(name, row, column);
        lblTeam[slot] = name;

        QLineEdit* box = NewEntryBox(*this, QStringLiteral("txtPoints_%1").arg(slot), QStringLiteral("00"));
        box->installEventFilter(selectOnEntry);
        frame.rows->addWidget(box, row, column + 1);
        txtPoints[slot] = box;
        connect(box, &QLineEdit::textChanged, this, [this, slot] { OnPointsChanged(slot); });
    }
    frame.rows->setColumnMinimumWidth(HomeColumn - 1, 10);
    frame.rows->setColumnMinimumWidth(OvertimeColumn - 1, 4);
    for (int game = FirstGame; game <= maxGames_; ++game) {
        auto* box = new QCheckBox(this);
        box->setObjectName(QStringLiteral("chk3DOvertime_%1").arg(game));
        frame.rows->addWidget(box, GridRow(game, maxGames_), OvertimeColumn, Qt::AlignHCenter);
        chk3DOvertime[game] = box;
        connect(box, &QCheckBox::clicked, this, [this, game] { OnOvertimeClicked(game); });
    }

    connect(week_, &WeekPicker::leavingWeek, this, &frmResults::StoreWeek);
    connect(week_, &WeekPicker::showWeek, this, &frmResults::ShowWeek);
    connect(cmdOK, &QPushButton::clicked, this, &frmResults::accept);
    connect(cmdCancel, &QPushButton::clicked, this, &frmResults::reject);

    // Row by row: visitor's score, home score, overtime, then the next game.
    QWidget* previous = week_->list();
    for (int game = FirstGame; game <= maxGames_; ++game) {
        const auto [visitor, home] = GameSlots(game);
        for (QWidget* w : {static_cast<QWidget*>(txtPoints[visitor]), static_cast<QWidget*>(txtPoints[home]),
                           static_cast<QWidget*>(chk3DOvertime[game])}) {
            setTabOrder(previous, w);
            previous = w;
        }
    }
    setTabOrder(previous, cmdOK);
    setTabOrder(cmdOK, cmdCancel);
}

void frmResults::ShowWeek(int week)
{
    if (week < FirstWeek || week >= static_cast<int>(scores_.size()) || week >= static_cast<int>(overtime_.size()))
        return;
    const GameFlags shown = ShownGames(state_.season, week);
    loading_ = true;
    for (int game = FirstGame; game <= maxGames_; ++game) {
        const auto [visitor, home] = GameSlots(game);
        for (int slot : {visitor, home}) {
            lblTeam[slot]->setText(SlotTeamName(state_.season, week, slot));
            lblTeam[slot]->setVisible(shown[game]);
            // A game that is not shown still gets its values, so storing keeps them.
            txtPoints[slot]->setText(QString::number(scores_[week][slot]));
            txtPoints[slot]->setVisible(shown[game]);
        }
        chk3DOvertime[game]->setChecked(overtime_[week][game]);
        chk3DOvertime[game]->setVisible(shown[game]);
    }
    loading_ = false;
}

void frmResults::StoreWeek(int week)
{
    if (week < FirstWeek || week >= static_cast<int>(scores_.size()) || week >= static_cast<int>(overtime_.size()))
        return;
    for (int slot = FirstSlot; slot <= lastSlot_; ++slot) {
        const int score = txtPoints[slot]->text().toInt();
        if (scores_[week][slot] != score) {
            scores_[week][slot] = static_cast<std::int16_t>(score);
            ResultsChanged = true;
        }
    }
    for (int game = FirstGame; game <= maxGames_; ++game) {
        const bool flag = chk3DOvertime[game]->isChecked();
        if (overtime_[week][game] != flag) {
            overtime_[week][game] = flag;
            ResultsChanged = true;
        }
    }
}

void frmResults::OnPointsChanged(int slot)
{
    if (normalising_ || loading_)
        return;
    normalising_ = true;
    NormaliseNumberBox(*txtPoints[slot], ScoreDigits, platform_);
    normalising_ = false;
    const int week = week_->ShownWeek();
    if (week < FirstWeek || week >= static_cast<int>(scores_.size()))
        return;
    const int score = txtPoints[slot]->text().toInt();
    if (scores_[week][slot] != score) {
        scores_[week][slot] = static_cast<std::int16_t>(score);
        ResultsChanged = true;
    }
}

void frmResults::OnOvertimeClicked(int game)
{
    const int week = week_->ShownWeek();
    if (week < FirstWeek || week >= static_cast<int>(overtime_.size()))
        return;
    const bool flag = chk3DOvertime[game]->isChecked();
    if (overtime_[week][game] != flag) {
        overtime_[week][game] = flag;
        ResultsChanged = true;
    }
}

bool frmResults::Save()
{
    IniResult result;
    {
        BusyGuard busy(platform_);
        StoreWeek(week_->ShownWeek());
        result = SaveWeekRecords(state_.IniFile,
                                 ChangedResultsRecords(state_.season.MaxWeeks, scoresOpening_, scores_,
                                                       overtimeOpening_, overtime_, maxGames_));
        if (result.ok) {
            CopyArray(scores_, state_.season.Scores);
            CopyArray(overtime_, state_.season.Overtime);
            CopyArray(scores_, scoresOpening_);
            CopyArray(overtime_, overtimeOpening_);
            ResultsChanged = false;
            return true;
        }
    }
    // The edits stay in the dialog, so the user can free the file and press OK again.
    ReportSaveFailure(platform_, QStringLiteral("The Results"), state_.IniFile, result.error);
    return false;
}

void frmResults::accept()
{
    if (Save())
        QDialog::accept();
}

void frmResults::reject()
{
    StoreWeek(week_->ShownWeek());
    if (MayClose(platform_, ResultsChanged, QLatin1String(ChangeSentence::Results), [this] { return Save(); }))
        QDialog::reject();
}

} // namespace kestrel
