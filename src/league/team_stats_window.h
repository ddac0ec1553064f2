#pragma once

#include "season/app_state.h"
#include "widgets/platform.h"
#include "league/team_stats_report.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace kestrel {

class HeaderFrame;
class HelmetView;

// The Team Statistics view: one team's season week by week with its helmet;
// a week's double click shows that week's opponent; the season can be
// printed. The team shown becomes the application's SelectedTeam, so the
// next opening shows it again.
class frmTeamStats : public QDialog {
    Q_OBJECT
public:
    frmTeamStats(AppState& state, Platform& platform, QWidget* parent = nullptr);

private:
    void ShowTeam(int team);
    // The season of the team chosen, as the report prints it.
    TeamStatsReport BuildReport(int team) const;
    void OnTeamClicked(int index);
    void OnTeamStatsDoubleClicked(QListWidgetItem* item);
    void OnPrint();

    AppState& state_;
    Platform& platform_;

    QLabel* lblTeam;
    QComboBox* ddlTeam;
    HeaderFrame* fra3dTeamStats;
    QListWidget* lbxTeamStats;
    HelmetView* imgHelmet;
    QPushButton* cmdPrint;
    QPushButton* cmdOk;
};

} // namespace kestrel
