#pragma once

#include "entry/entry_rows.h"
#include "entry/schedule.h"

#include <array>
#include <vector>

class QComboBox;

namespace kestrel {

// The Enter Schedule dialog: which teams meet in each game of each week.
// It edits a working copy of the whole schedule; a choice reaches the copy
// when the shown week is stored (another week, OK, closing).
class frmSchedule : public WeekEntryDialog {
    Q_OBJECT
public:
    // Opens on state.CurrentWeek.
    frmSchedule(AppState& state, Platform& platform, QWidget* parent = nullptr);

private:
    void BuildControls();
    void FillLists();
    void ShowWeek(int week) override;
    void StoreWeek(int week) override;
    bool Edited() const override { return ScheduleChanged; }
    std::vector<FieldChange> Changes() const override;
    void TakeSaved() override;
    void MarkWarnings();

    std::vector<SlotRow> opening_;
    std::vector<SlotRow> schedule_;
    bool ScheduleChanged = false;
    std::vector<TeamChoice> choices_;

    std::array<QComboBox*, MostSlots> ddlTeam{};
};

} // namespace kestrel
