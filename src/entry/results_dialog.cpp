/*
 * Lets the user enter each week's scores and overtime flags and hands the changed records over for
 * saving. The dialog keeps two copies of the season's arrays: the opening copy stays as the base
 * for comparison, the working copy takes the edits. ShowWeek fills the boxes from the working
 * copy, and the change handlers and StoreWeek write them back and set ResultsChanged on a real
 * difference. Changes compares the two copies, and TakeSaved brings both copies and the season
 * level.
 */
#include "entry/results_dialog.h"

#include "widgets/dialog_helpers.h"
#include "entry/entry_rows.h"
#include "widgets/week_picker.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace kestrel {

namespace {

// After the visitor's and the home team's name and score.
constexpr int OvertimeColumn = 6;
// Must agree with the two digits per score that EncodeResultsRecord writes.
constexpr int ScoreDigits = 2;

} // namespace

frmResults::frmResults(AppState& state, Platform& platform, QWidget* parent)
    : WeekEntryDialog(state, platform, QStringLiteral("frmResults"), QStringLiteral("Enter Results"),
                      QStringLiteral("The Results"), QLatin1String(ChangeSentence::Results), parent)
{
    BusyGuard busy(platform_);
    BuildControls();

    // Filled before the week list starts, because ShowWeek returns without showing anything while
    // the working arrays are empty.
    CopyArray(state_.season.Scores, scoresOpening_);
    CopyArray(state_.season.Overtime, overtimeOpening_);
    CopyArray(state_.season.Scores, scores_);
    CopyArray(state_.season.Overtime, overtime_);
    week_->Start();
    // Once the week list has its rows and its height; centred at that size.
    FixEntrySize(*this);
    BeginOpening(*this, state_, platform_);

    // Reset last, so that nothing done while opening counts as an edit.
    ResultsChanged = false;
}

void frmResults::BuildControls()
{
    EntryFrame frame = BuildFrame();
    AddSlotBoxes(*this, frame, state_.season, QStringLiteral("00"), lblTeam, txtPoints,
                 [this](int slot) { OnPointsChanged(slot); });
    lblOvertime = AddColumnHeading(frame, QStringLiteral("Overtime"), OvertimeColumn, "lblOvertime");
    frame.rows->setColumnMinimumWidth(OvertimeColumn - 1, 4);
    for (int game = FirstGame; game <= maxGames_; ++game) {
        auto* box = new QCheckBox(this);
        box->setObjectName(QStringLiteral("chk3DOvertime_%1").arg(game));
        frame.rows->addWidget(box, GridRow(game, maxGames_), OvertimeColumn, Qt::AlignHCenter);
        chk3DOvertime[game] = box;
        // clicked is emitted for the user's action but not for setChecked, so ShowWeek can fill
        // the box without reaching OnOvertimeClicked.
        connect(box, &QCheckBox::clicked, this, [this, game] { OnOvertimeClicked(game); });
    }

    // Row by row: visitor's score, home score, overtime, then the next game.
    QWidget* previous = week_->list();
    for (int game = FirstGame; game <= maxGames_; ++game) {
        const auto [visitor, home] = GameSlots(game);
        for (QWidget* w : {static_cast<QWidget*>(txtPoints[visitor]), static_cast<QWidget*>(txtPoints[home]),
                           static_cast<QWidget*>(chk3DOvertime[game])}) {
            // Each call links just one pair, so previous has to move along to build the whole
            // chain from the week list to the buttons.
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
    // Setting a score's text can call OnPointsChanged; the flag keeps it from treating the filling
    // as typing and storing half-shown values.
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

// Copies the boxes back into the given week, hidden games included. The boxes must still show that
// week, or its values would be overwritten with another's.
void frmResults::StoreWeek(int week)
{
    if (week < FirstWeek || week >= static_cast<int>(scores_.size()) || week >= static_cast<int>(overtime_.size()))
        return;
    for (int slot = FirstSlot; slot <= lastSlot_; ++slot) {
        // An empty box reads as 0, because toInt gives 0 for text that is no number.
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
    // Normalising may rewrite the text and so call this method again; the flag makes that inner
    // call return at once. The score is read only afterwards, from the normalised text.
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

// Compares values instead of relying on ResultsChanged: a score changed from 14 to 17 and back
// leaves the flag set although the arrays are equal again.
std::vector<FieldChange> frmResults::Changes() const
{
    return ChangedResultsRecords(state_.season.MaxWeeks, scoresOpening_, scores_, overtimeOpening_, overtime_, maxGames_);
}

void frmResults::TakeSaved()
{
    // The season takes the working values first; the opening copies then take them too, so the
    // next comparison starts from what was just saved.
    CopyArray(scores_, state_.season.Scores);
    CopyArray(overtime_, state_.season.Overtime);
    CopyArray(scores_, scoresOpening_);
    CopyArray(overtime_, overtimeOpening_);
    ResultsChanged = false;
}

} // namespace kestrel
