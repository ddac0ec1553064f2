#pragma once

#include "entry/entry_rows.h"
#include "entry/spread.h"

#include <array>
#include <vector>

class QLabel;
class QLineEdit;

namespace kestrel {

// The Enter Point Spread dialog: the spread of every scheduled game, typed
// next to the underdog or, with SpreadEntry Favorite, next to the
// favourite. The working copy is kept the way it is shown (pairs exchanged
// for Favorite) and exchanged back for saving; the file and the season
// always hold the value on the underdog's slot.
class frmSpread : public WeekEntryDialog {
    Q_OBJECT
public:
    // Opens on state.CurrentWeek.
    frmSpread(AppState& state, Platform& platform, QWidget* parent = nullptr);

private:
    void BuildControls();
    void ShowWeek(int week) override;
    void StoreWeek(int week) override;
    bool Edited() const override { return SpreadChanged; }
    std::vector<FieldChange> Changes() const override;
    void TakeSaved() override;
    // The working copy as the file keeps it (the spread beside the underdog).
    std::vector<SlotRow> StoredSpread() const;
    bool MaySave() override;
    void OnPointsChanged(int slot);
    // Marks both boxes of a game that has a spread on each side.
    void MarkDoubled();

    bool favourite_ = false;
    std::vector<SlotRow> opening_; // as stored
    std::vector<SlotRow> spread_;  // as shown
    bool SpreadChanged = false;
    bool Normalising = false;
    bool loading_ = false;

    QLabel* lblInstructions = nullptr;
    std::array<QLabel*, MostSlots> lblTeam{};
    std::array<QLineEdit*, MostSlots> txtPoints{};
};

} // namespace kestrel
