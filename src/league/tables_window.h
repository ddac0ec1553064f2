#pragma once

#include "season/app_state.h"
#include "league/division_tables.h"
#include "widgets/platform.h"
#include "widgets/window_links.h"

#include <QDialog>

#include <memory>

class QButtonGroup;
class QGridLayout;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QRadioButton;

namespace kestrel {

class HeaderFrame;
class WeekPicker;

// The NFL Tables view: the division tables of the season's league as of a
// week, laid out for the whole league or one conference; a division frame's
// double click shows the head-to-head records of its teams, a team's double
// click that team's statistics; the printout has every division. A 32-team
// season also shows, beside them, each conference's playoff picture, which
// the printout adds on a page of its own.
class frmTables : public QDialog {
    Q_OBJECT
public:
    frmTables(AppState& state, Platform& platform, const WindowLinks& links, QWidget* parent = nullptr);
    ~frmTables() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The records through week, then every division's list.
    void BuildTables(int week);
    void ShowDivision(int division);
    void ShowPlayoffPicture(int week);
    void LayOut(int divType);
    void ShowHeadToHead(int division);
    void OnDivisionDoubleClicked(QListWidgetItem* item);
    void OnPrint();

    AppState& state_;
    Platform& platform_;
    WindowLinks links_;
    std::unique_ptr<DivisionRecords> records_;

    WeekPicker* week_;
    QButtonGroup* divTypeGroup_;
    QRadioButton* opt3dDivType[3];
    QGridLayout* divisions_;
    // The season's league; frames exist for its divisions only.
    LeagueSize league_;
    HeaderFrame* fraDivision[MostDivisions] = {};
    QListWidget* lbxDivision[MostDivisions] = {};
    // Each conference's seeds and first clubs out (32-team seasons only).
    HeaderFrame* fraPlayoff[2] = {};
    QListWidget* lbxPlayoff[2] = {};
    QLabel* lblPlayoffNote = nullptr;
    QPushButton* cmdPrint;
    QPushButton* cmdOk;
};

} // namespace kestrel
