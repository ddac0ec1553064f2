#pragma once

#include "season/app_state.h"
#include "league/league_stats.h"
#include "league/league_stats_report.h"
#include "widgets/platform.h"
#include "widgets/window_links.h"

#include <QDialog>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QRadioButton;

namespace kestrel {

class HeaderFrame;
class WeekPicker;

// The League Statistics view: the league's or a conference's teams ranked by
// one of eleven categories as of a week, straight up or against the spread;
// a team's double click shows its statistics; the ranking can be printed.
class frmStats : public QDialog {
    Q_OBJECT
public:
    frmStats(AppState& state, Platform& platform, const WindowLinks& links, QWidget* parent = nullptr);

private:
    // The records of the chosen category through week, then the ranking.
    void ComputeStats(int week);
    // The ranking of week with the window's choices, as the report prints it.
    StatsReport BuildReport(int week, MessageSink& sink) const;
    void Recompute();
    StatsCategory SelectedCategory() const;
    LeagueFilter SelectedFilter() const;
    void OnStatsDoubleClicked(QListWidgetItem* item);
    void OnPrint();

    AppState& state_;
    Platform& platform_;
    WindowLinks links_;
    bool Loading = false;

    WeekPicker* week_;
    QLabel* lblCategory;
    QComboBox* ddlCategory;
    QCheckBox* chk3dVsSpread;
    QButtonGroup* divTypeGroup_;
    QRadioButton* opt3dDivType[3];
    HeaderFrame* fraStats;
    QListWidget* lbxStats;
    QPushButton* cmdPrint;
    QPushButton* cmdOk;
};

} // namespace kestrel
