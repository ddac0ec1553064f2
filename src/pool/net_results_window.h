#pragma once

#include "season/app_state.h"
#include "pool/net_results.h"
#include "widgets/platform.h"

#include <QDialog>

class QLabel;
class QPushButton;

namespace kestrel {

class WeekPicker;

// The Net Results view: a week's games with spreads, scores and overtime
// marks; the side that won against the spread and the side that won the
// game without covering stand out in the styles of the printout.
class frmViewResults : public QDialog {
    Q_OBJECT
public:
    frmViewResults(AppState& state, Platform& platform, QWidget* parent = nullptr);

private:
    void ShowWeek(int week);
    void OnPrint();

    AppState& state_;
    Platform& platform_;

    WeekPicker* week_;
    // The season's league's games; labels exist for them only.
    int maxGames_ = 0; // set from the season's league as the window opens
    QLabel* lblTeam[MostSlots] = {};
    QLabel* lblPoints[MostSlots] = {};
    QLabel* lblOvertime[MostGames + 1] = {}; // [game 1 .. maxGames_]
    QPushButton* cmdPrint;
    QPushButton* cmdOK;
};

} // namespace kestrel
