#pragma once

#include "app_state.h"
#include "platform.h"
#include "spread.h"

#include <QDialog>

#include <array>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;

namespace kestrel {

class WeekPicker;

// The Enter Point Spread dialog: the spread of every scheduled game, typed
// next to the underdog or, with SpreadEntry Favorite, next to the
// favourite. The working copy is kept the way it is shown (pairs exchanged
// for Favorite) and exchanged back for saving; the file and the season
// always hold the value on the underdog's slot. OK writes the weeks that
// differ from what the dialog opened with in one save.
class frmSpread : public QDialog {
    Q_OBJECT
public:
    // Opens on state.CurrentWeek.
    frmSpread(AppState& state, Platform& platform, QWidget* parent = nullptr);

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
    bool Save();

    AppState& state_;
    Platform& platform_;

    bool favourite_ = false;
    std::vector<SlotRow> opening_; // as stored
    std::vector<SlotRow> spread_;  // as shown
    bool SpreadChanged = false;
    bool Normalising = false;
    bool loading_ = false;

    WeekPicker* week_ = nullptr;
    QLabel* lblInstructions = nullptr;
    // The season's league; controls exist for its slots and games only.
    int maxGames_ = MaxGames;
    int lastSlot_ = LastSlot;
    std::array<QLabel*, MostSlots> lblTeam{};
    std::array<QLineEdit*, MostSlots> txtPoints{};
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
};

} // namespace kestrel
