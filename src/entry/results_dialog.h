#pragma once

#include "app_state.h"
#include "platform.h"
#include "results.h"

#include <QDialog>

#include <array>
#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kestrel {

class WeekPicker;

// The Enter Results dialog: the final score of every scheduled game and
// whether it went to overtime. It edits working copies of the season's
// scores and overtime flags; OK writes the weeks that differ from what the
// dialog opened with in one save, then hands the copies to the season.
class frmResults : public QDialog {
    Q_OBJECT
public:
    // Opens on state.CurrentWeek.
    frmResults(AppState& state, Platform& platform, QWidget* parent = nullptr);

public slots:
    // Saves and closes; a save that fails is reported and the dialog stays open.
    void accept() override;
    // Cancel, Escape and the close box: the changed question when something was edited.
    void reject() override;

private:
    void BuildControls();
    void ShowWeek(int week);
    void StoreWeek(int week);
    void OnPointsChanged(int slot);
    void OnOvertimeClicked(int game);
    bool Save();

    AppState& state_;
    Platform& platform_;

    std::vector<SlotRow> scoresOpening_;
    std::vector<GameFlags> overtimeOpening_;
    std::vector<SlotRow> scores_;
    std::vector<GameFlags> overtime_;
    bool ResultsChanged = false;
    bool loading_ = false;
    bool normalising_ = false;

    WeekPicker* week_ = nullptr;
    // The season's league; controls exist for its slots and games only.
    int maxGames_ = MaxGames;
    int lastSlot_ = LastSlot;
    std::array<QLabel*, MostSlots> lblTeam{};
    std::array<QLineEdit*, MostSlots> txtPoints{};
    std::array<QCheckBox*, MostGames + 1> chk3DOvertime{};
    QLabel* lblOvertime = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
};

} // namespace kestrel
