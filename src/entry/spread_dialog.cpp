/*
 * Lets the user type the spreads of a week and holds them in a working copy until they are saved.
 * A change in a box is corrected, converted to tenths and put in spread_ at once, and a game with
 * a value on both sides is marked. spread_ follows the boxes, while opening_ and the season keep
 * the stored form, so rows must be brought to the same form before they are compared or saved.
 * ShowWeek fills the boxes from the copy, StoreWeek reads them back, and MaySave asks before
 * doubled spreads are written.
 */
#include "entry/spread_dialog.h"

#include "widgets/dialog_helpers.h"
#include "entry/entry_rows.h"
#include "season/season_keys.h"
#include "widgets/week_picker.h"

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
    // Any setting other than the underdog one counts as favourite, the same split that
    // SpreadInstructions makes.
    favourite_ = state_.season.SpreadEntry != SpreadEntryUnderdog;
    BuildControls();
    lblInstructions->setText(SpreadInstructions(state_.season.SpreadEntry));

    CopyArray(state_.season.Spread, opening_);
    CopyArray(state_.season.Spread, spread_);
    // Exchanged before the week list starts, so that ShowWeek finds the rows in shown form.
    // opening_ is left as stored, because Changes compares it with StoredSpread.
    if (favourite_)
        ExchangePairs(spread_);
    week_->Start();
    // Once the week list has its rows and its height; centred at that size.
    FixEntrySize(*this);
    BeginOpening(*this, state_, platform_);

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
    // Each call links a box to the one before it, so the focus runs from the week list through the
    // slots in order, then to OK and Cancel.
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
    // Hidden games get their text too: StoreWeek reads every box, so text left over from another
    // week would overwrite their values.
    for (int slot = FirstSlot; slot <= lastSlot_; ++slot) {
        const bool visible = shown[slot / 2 + 1];
        lblTeam[slot]->setText(SlotTeamName(state_.season, week, slot));
        lblTeam[slot]->setVisible(visible);
        // A stored 33 shows as "3.3". Without loading_, the correction would cut it to "3." and
        // the copy would then hold 30.
        txtPoints[slot]->setText(SpreadBoxText(spread_[week][slot]));
        txtPoints[slot]->setVisible(visible);
    }
    loading_ = false;
    MarkDoubled();
}

void frmSpread::StoreWeek(int week)
{
    if (week < FirstWeek || week >= static_cast<int>(spread_.size()))
        return;
    for (int slot = FirstSlot; slot <= lastSlot_; ++slot) {
        const int value = SpreadTenths(txtPoints[slot]->text());
        // Writing only on a difference keeps SpreadChanged false when a week was merely looked at.
        if (spread_[week][slot] != value) {
            spread_[week][slot] = static_cast<std::int16_t>(value);
            SpreadChanged = true;
        }
    }
}

void frmSpread::OnPointsChanged(int slot)
{
    // Setting the corrected text below changes the box again; the flag stops that change from
    // starting a second correction.
    if (Normalising || loading_)
        return;
    QLineEdit* box = txtPoints[slot];
    Normalising = true;
    // Typing "3.7" gives "3." with a beep, worth 30 tenths; "123" keeps its last two digits and
    // becomes "23".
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
    MarkDoubled();
}

void frmSpread::MarkDoubled()
{
    // Read from the boxes, not from spread_. Slots past the last box stay 0 and so never count as
    // doubled.
    SlotRow shown{};
    for (int slot = FirstSlot; slot <= lastSlot_; ++slot)
        shown[slot] = static_cast<std::int16_t>(SpreadTenths(txtPoints[slot]->text()));
    const std::vector<int> doubled = DoubledSpreadGames(shown, maxGames_);
    for (int game = FirstGame; game <= maxGames_; ++game) {
        const bool twice = std::find(doubled.begin(), doubled.end(), game) != doubled.end();
        const auto [visitor, home] = GameSlots(game);
        for (int slot : {visitor, home})
            MarkEntryWarning(*txtPoints[slot],
                             twice ? QStringLiteral("A spread is entered for both teams of this game") : QString());
    }
}

bool frmSpread::MaySave()
{
    // Only the weeks this OK writes: a doubled spread the file held before is not asked about again.
    QStringList games;
    for (int week = FirstWeek; week < static_cast<int>(spread_.size()); ++week) {
        // The opening row is in stored form and spread_ in shown form. With favourite_ set, a
        // stored pair of 35 and 0 must become 0 and 35 first, or an untouched week would look
        // edited.
        SlotRow opened = week < static_cast<int>(opening_.size()) ? opening_[week] : SlotRow{};
        if (favourite_) {
            // ExchangePairs works on a list of rows, so the single row is wrapped in one.
            std::vector<SlotRow> one{opened};
            ExchangePairs(one);
            opened = one[0];
        }
        if (opened == spread_[week])
            continue;
        const GameFlags shown = ShownGames(state_.season, week);
        for (int game : DoubledSpreadGames(spread_[week], maxGames_)) {
            // A game without visible boxes is not asked about, since the user could not correct it
            // here.
            if (!shown[game])
                continue;
            const auto [visitor, home] = GameSlots(game);
            // Both names go in with one call, so a percent sign and digit inside the first name is
            // not taken for a placeholder.
            games << QStringLiteral("Week %1: %2 at %3")
                         .arg(week)
                         .arg(SlotTeamName(state_.season, week, visitor), SlotTeamName(state_.season, week, home));
        }
    }
    if (games.isEmpty())
        return true;
    return platform_.messageBox(QStringLiteral("A spread is entered for both teams of ")
                                    + (games.size() == 1 ? QStringLiteral("this game:") : QStringLiteral("these games:"))
                                    + QLatin1String(CRLF) + QLatin1String(CRLF) + games.join(QLatin1String(CRLF))
                                    + QLatin1String(CRLF) + QLatin1String(CRLF)
                                    + QStringLiteral("Save the spread as it is?"),
                                MsgButtons::YesNo, MsgIcon::Question)
        == MsgAnswer::Yes;
}

std::vector<SlotRow> frmSpread::StoredSpread() const
{
    // The exchange is done on a copy, because the boxes and spread_ must stay in shown form after
    // a save.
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
    // The season and opening_ take the same stored rows, so the next call of Changes starts from
    // what was just saved.
    const std::vector<SlotRow> stored = StoredSpread();
    CopyArray(stored, state_.season.Spread);
    CopyArray(stored, opening_);
    SpreadChanged = false;
}

} // namespace kestrel
