#include "spread_dialog.h"

#include "dialog_helpers.h"
#include "entry_rows.h"
#include "season_keys.h"
#include "week_picker.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <algorithm>

namespace kestrel {

namespace {

constexpr int VisitorColumn = 0;
constexpr int HomeColumn = 3; // after an empty column that parts the games' two sides

} // namespace

frmSpread::frmSpread(AppState& state, Platform& platform, QWidget* parent)
    : QDialog(parent), state_(state), platform_(platform)
{
    BusyGuard busy(platform_);
    setObjectName(QStringLiteral("frmSpread"));
    setWindowTitle(QStringLiteral("Enter Point Spread"));
    favourite_ = state_.season.SpreadEntry != SpreadEntryUnderdog;
    maxGames_ = state_.season.League.MaxGames;
    lastSlot_ = state_.season.League.LastSlot;
    BuildControls();
    FixEntrySize(*this);
    BeginOpening(*this, state_, platform_);
    lblInstructions->setText(SpreadInstructions(state_.season.SpreadEntry));

    CopyArray(state_.season.Spread, opening_);
    CopyArray(state_.season.Spread, spread_);
    if (favourite_)
        ExchangePairs(spread_);
    week_->Start();

    SpreadChanged = false;
    Normalising = false;
}

void frmSpread::BuildControls()
{
    week_ = new WeekPicker(state_, platform_, this);
    EntryFrame frame = BuildEntryFrame(*this, *week_, maxGames_);
    cmdOK = frame.cmdOK;
    cmdCancel = frame.cmdCancel;
    lblInstructions = new QLabel(this);
    lblInstructions->setObjectName(QStringLiteral("lblInstructions"));
    // Both texts fit, whichever the option gives.
    lblInstructions->setMinimumWidth(
        std::max(fontMetrics().horizontalAdvance(SpreadInstructions(SpreadEntryUnderdog)),
                 fontMetrics().horizontalAdvance(SpreadInstructions(SpreadEntryFavorite)))
        + 8);
    // Between the week and the rows it speaks of.
    frame.outer->insertWidget(1, lblInstructions);
    AddColumnHeading(frame, QStringLiteral("Visitor"), VisitorColumn);
    AddColumnHeading(frame, QStringLiteral("Home"), HomeColumn);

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

        QLineEdit* box = NewEntryBox(*this, QStringLiteral("txtPoints_%1").arg(slot), QStringLiteral("00.5"));
        box->installEventFilter(selectOnEntry);
        frame.rows->addWidget(box, row, column + 1);
        txtPoints[slot] = box;
        connect(box, &QLineEdit::textChanged, this, [this, slot] { OnPointsChanged(slot); });
    }
    frame.rows->setColumnMinimumWidth(HomeColumn - 1, 10);

    connect(week_, &WeekPicker::leavingWeek, this, &frmSpread::StoreWeek);
    connect(week_, &WeekPicker::showWeek, this, &frmSpread::ShowWeek);
    connect(cmdOK, &QPushButton::clicked, this, &frmSpread::accept);
    connect(cmdCancel, &QPushButton::clicked, this, &frmSpread::reject);

    QWidget* previous = week_->list();
    for (int slot = FirstSlot; slot <= lastSlot_; ++slot) {
        QLineEdit* box = txtPoints[slot];
        setTabOrder(previous, box);
        previous = box;
    }
    setTabOrder(previous, cmdOK);
    setTabOrder(cmdOK, cmdCancel);
}

void frmSpread::ShowWeek(int week)
{
    if (week < FirstWeek || week >= static_cast<int>(spread_.size()))
        return;
    const GameFlags shown = ShownGames(state_.season, week);
    // Shown values are taken as they are; only typing is corrected.
    loading_ = true;
    for (int slot = FirstSlot; slot <= lastSlot_; ++slot) {
        const bool visible = shown[slot / 2 + 1];
        lblTeam[slot]->setText(SlotTeamName(state_.season, week, slot));
        lblTeam[slot]->setVisible(visible);
        txtPoints[slot]->setText(SpreadBoxText(spread_[week][slot]));
        txtPoints[slot]->setVisible(visible);
    }
    loading_ = false;
}

void frmSpread::StoreWeek(int week)
{
    if (week < FirstWeek || week >= static_cast<int>(spread_.size()))
        return;
    for (int slot = FirstSlot; slot <= lastSlot_; ++slot) {
        const int value = SpreadTenths(txtPoints[slot]->text());
        if (spread_[week][slot] != value) {
            spread_[week][slot] = static_cast<std::int16_t>(value);
            SpreadChanged = true;
        }
    }
}

void frmSpread::OnPointsChanged(int slot)
{
    if (Normalising || loading_)
        return;
    QLineEdit* box = txtPoints[slot];
    Normalising = true;
    const NormalisedSpread n = NormaliseSpreadText(box->text());
    if (box->text() != n.text)
        box->setText(n.text);
    box->setCursorPosition(static_cast<int>(n.text.size()));
    if (n.beep)
        platform_.beep();
    Normalising = false;

    const int week = week_->ShownWeek();
    if (week < FirstWeek || week >= static_cast<int>(spread_.size()))
        return;
    const int value = SpreadTenths(n.text);
    if (spread_[week][slot] != value) {
        spread_[week][slot] = static_cast<std::int16_t>(value);
        SpreadChanged = true;
    }
}

bool frmSpread::Save()
{
    IniResult result;
    {
        BusyGuard busy(platform_);
        StoreWeek(week_->ShownWeek());
        std::vector<SlotRow> stored = spread_;
        if (favourite_)
            ExchangePairs(stored);
        result = SaveWeekRecords(state_.IniFile, ChangedSpreadRecords(state_.season.MaxWeeks, opening_, stored, maxGames_));
        if (result.ok) {
            CopyArray(stored, state_.season.Spread);
            CopyArray(stored, opening_);
            SpreadChanged = false;
            return true;
        }
    }
    // The edits stay in the dialog, so the user can free the file and press OK again.
    ReportSaveFailure(platform_, QStringLiteral("The Spread"), state_.IniFile, result.error);
    return false;
}

void frmSpread::accept()
{
    if (Save())
        QDialog::accept();
}

void frmSpread::reject()
{
    StoreWeek(week_->ShownWeek());
    if (MayClose(platform_, SpreadChanged, QLatin1String(ChangeSentence::Spread), [this] { return Save(); }))
        QDialog::reject();
}

} // namespace kestrel
