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

frmSpread::frmSpread(AppState& state, Platform& platform, QWidget* parent)
    : WeekEntryDialog(state, platform, QStringLiteral("frmSpread"), QStringLiteral("Enter Point Spread"),
                      QStringLiteral("The Spread"), QLatin1String(ChangeSentence::Spread), parent)
{
    BusyGuard busy(platform_);
    favourite_ = state_.season.SpreadEntry != SpreadEntryUnderdog;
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
    EntryFrame frame = BuildFrame();
    lblInstructions = new QLabel(this);
    lblInstructions->setObjectName(QStringLiteral("lblInstructions"));
    // Both texts fit, whichever the option gives.
    lblInstructions->setMinimumWidth(
        std::max(fontMetrics().horizontalAdvance(SpreadInstructions(SpreadEntryUnderdog)),
                 fontMetrics().horizontalAdvance(SpreadInstructions(SpreadEntryFavorite)))
        + 8);
    // Between the week and the rows it speaks of.
    frame.outer->insertWidget(1, lblInstructions);
    AddSlotBoxes(*this, frame, state_.season, QStringLiteral("00.5"), lblTeam, txtPoints,
                 [this](int slot) { OnPointsChanged(slot); });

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

std::vector<SlotRow> frmSpread::StoredSpread() const
{
    std::vector<SlotRow> stored = spread_;
    if (favourite_)
        ExchangePairs(stored);
    return stored;
}

std::vector<FieldChange> frmSpread::Changes() const
{
    return ChangedSpreadRecords(state_.season.MaxWeeks, opening_, StoredSpread(), maxGames_);
}

void frmSpread::TakeSaved()
{
    const std::vector<SlotRow> stored = StoredSpread();
    CopyArray(stored, state_.season.Spread);
    CopyArray(stored, opening_);
    SpreadChanged = false;
}

} // namespace kestrel
