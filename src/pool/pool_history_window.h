#pragma once

#include "season/app_state.h"
#include "widgets/platform.h"
#include "pool/pool_history.h"

#include <QDialog>

class QLabel;
class QListWidget;
class QPushButton;

namespace kestrel {

class HeaderFrame;

// The Pool History view: every season of the season folder with its number
// of players and its winners, and the players across the seasons. It covers
// the whole folder, so its caption names no season.
class frmPoolHistory : public QDialog {
    Q_OBJECT
public:
    frmPoolHistory(AppState& state, Platform& platform, QWidget* parent = nullptr);

private:
    void OnPrint();

    AppState& state_;
    Platform& platform_;
    PoolHistory history_; // as read when the window opened; Print prints what is shown

    QLabel* lblSeasons;
    HeaderFrame* fraSeasons;
    QListWidget* lbxSeasons;
    HeaderFrame* fraPlayers;
    QListWidget* lbxPlayers;
    QPushButton* cmdPrint;
    QPushButton* cmdOk;
};

} // namespace kestrel
