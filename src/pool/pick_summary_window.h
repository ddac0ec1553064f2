#pragma once

#include "season/app_state.h"
#include "pool/pick_summary.h"
#include "widgets/platform.h"
#include "season/season_keys.h"
#include "widgets/window_links.h"

#include <QDialog>

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QRadioButton;

namespace kestrel {

class WeekPicker;

// The Pick Summary view: every player's picks of a week as a matrix under
// six header rows, filtered to all players, those in or those out, with or
// without the confidence rows; a double click edits a player's picks. The
// filter and the hide choice are remembered in the AppState for the run.
class frmPickSummary : public QDialog {
    Q_OBJECT
public:
    frmPickSummary(AppState& state, Platform& platform, const WindowLinks& links, QWidget* parent = nullptr);

private:
    void OnWeekChanged(int week);
    void OnFilterClicked(int index);
    void OnHideConfidenceClicked(bool hidden);
    void OnPicksDoubleClicked(QListWidgetItem* item);
    void OnPrint();

    // Rebuilds the header rows and the list for the shown week and choices.
    void BuildMatrix();
    // The matrix of the shown week and choices, which the window shows and prints.
    PickSummary ShownMatrix() const;
    PickFilter SelectedFilter() const;
    bool ConfidenceShown() const;
    void SizeMatrix();

    AppState& state_;
    Platform& platform_;
    WindowLinks links_;
    bool usesConfidence_ = false;

    WeekPicker* week_;
    QButtonGroup* pickTypeGroup_;
    QRadioButton* opt3dPickType[3];
    QCheckBox* chk3dHideConfidence;
    QGroupBox* fra3dPicks;
    QLabel* lblTeam[PickHeaderRows];
    QListWidget* lbxPicks;
    QPushButton* cmdPrint;
    QPushButton* cmdOk;
};

} // namespace kestrel
