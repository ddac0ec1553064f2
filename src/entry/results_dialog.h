#pragma once

#include "entry/entry_rows.h"
#include "entry/results.h"

#include <array>
#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;

namespace kestrel {

// The Enter Results dialog: the final score of every scheduled game and
// whether it went to overtime. It edits working copies of the season's
// scores and overtime flags.
class frmResults : public WeekEntryDialog {
    Q_OBJECT
public:
    // Opens on state.CurrentWeek.
    frmResults(AppState& state, Platform& platform, QWidget* parent = nullptr);

private:
    void BuildControls();
    void ShowWeek(int week) override;
    void StoreWeek(int week) override;
    bool Edited() const override { return ResultsChanged; }
    std::vector<FieldChange> Changes() const override;
    void TakeSaved() override;
    void OnPointsChanged(int slot);
    void OnOvertimeClicked(int game);

    std::vector<SlotRow> scoresOpening_;
    std::vector<GameFlags> overtimeOpening_;
    std::vector<SlotRow> scores_;
    std::vector<GameFlags> overtime_;
    bool ResultsChanged = false;
    bool loading_ = false;
    bool normalising_ = false;

    std::array<QLabel*, MostSlots> lblTeam{};
    std::array<QLineEdit*, MostSlots> txtPoints{};
    std::array<QCheckBox*, MostGames + 1> chk3DOvertime{};
    QLabel* lblOvertime = nullptr;
};

} // namespace kestrel
