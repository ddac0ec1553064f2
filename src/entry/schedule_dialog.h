#pragma once

#include "app_state.h"
#include "platform.h"
#include "schedule.h"

#include <QDialog>

#include <array>
#include <vector>

class QComboBox;
class QPushButton;

namespace kestrel {

class WeekPicker;

// The Enter Schedule dialog: which teams meet in each game of each week.
// It edits a working copy of the whole schedule; a choice reaches the copy
// when the shown week is stored (another week, OK, closing). OK writes the
// weeks that differ from what the dialog opened with in one save, then
// hands the copy to the season.
class frmSchedule : public QDialog {
    Q_OBJECT
public:
    // Opens on state.CurrentWeek.
    frmSchedule(AppState& state, Platform& platform, QWidget* parent = nullptr);

public slots:
    // Saves and closes; a save that fails is reported and the dialog stays open.
    void accept() override;
    // Cancel, Escape and the close box: the changed question when something was edited.
    void reject() override;

private:
    void BuildControls();
    void FillLists();
    void ShowWeek(int week);
    void StoreWeek(int week);
    void MarkWarnings();
    bool Save();

    AppState& state_;
    Platform& platform_;

    std::vector<SlotRow> opening_;
    std::vector<SlotRow> schedule_;
    bool ScheduleChanged = false;
    std::vector<TeamChoice> choices_;

    WeekPicker* week_ = nullptr;
    // The season's league; controls exist for its slots and games only.
    int maxGames_ = MaxGames;
    int lastSlot_ = LastSlot;
    std::array<QComboBox*, MostSlots> ddlTeam{};
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
};

} // namespace kestrel
