#pragma once

#include "season/app_state.h"
#include "widgets/platform.h"
#include "pool/standings.h"
#include "pool/standings_report.h"
#include "widgets/window_links.h"

#include <QDialog>
#include <QString>

class QButtonGroup;
class QGroupBox;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QRadioButton;

namespace kestrel {

class WeekPicker;

// The Pool Standings view: the ranked standings of a week, to date or for the
// postseason, what-if outcomes of the week's last game, a player's picks by
// double click, and the printout. It keeps nothing between computations; the
// period chosen last is remembered in the AppState for the rest of the run.
class frmStandings : public QDialog {
    Q_OBJECT
public:
    frmStandings(AppState& state, Platform& platform, const WindowLinks& links, QWidget* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OnWeekChanged(int week);
    void OnPeriodClicked(int index);
    void OnPossibilityClicked();
    void OnStandingsSelectionChanged();
    void OnStandingsDoubleClicked(QListWidgetItem* item);
    void OnPrint();
    void OnStillAlive();

    // Grades and ranks for the shown week, refills the list and brings the
    // possibility options up to date.
    void ComputeStandings();
    // The standings of the shown week and choices, as the report prints them.
    StandingsRun BuildReport() const;
    void UpdatePossibilities(const LastGameInfo& last);
    StandingsPeriod SelectedPeriod() const;
    Possibility SelectedPossibility() const;
    void SelectPossibility(Possibility possibility);
    void SelectPlayerLine(int player);
    void OpenPicks();
    void SizeStandingsList();

    AppState& state_;
    Platform& platform_;
    WindowLinks links_;
    FileSettings fileSettings_;
    int openingWeek_ = FirstWeek;

    WeekPicker* week_;
    QButtonGroup* weekTypeGroup_;
    QRadioButton* opt3dWeekType[3];
    QGroupBox* fra3dPossibilities;
    QButtonGroup* possibleGroup_;
    QRadioButton* opt3dPossible[4];
    QGroupBox* fraStandings;
    QListWidget* lbxStandings;
    QPushButton* cmdPrint;
    QPushButton* cmdStillAlive;
    QPushButton* cmdOk;
};

} // namespace kestrel
