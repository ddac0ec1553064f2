#pragma once

#include "season/app_state.h"
#include "widgets/platform.h"
#include "season/season_list.h"

#include <QDialog>

#include <vector>

class QListWidget;
class QPushButton;

namespace kestrel {

// The Select a Season dialog: the current season and the archived seasons
// beside it. Choosing one makes it the season in use (state.IniFile); the
// main window then reloads everything from it.
class frmOpenSeason : public QDialog {
    Q_OBJECT
public:
    frmOpenSeason(AppState& state, Platform& platform, QWidget* parent = nullptr);

public slots:
    void accept() override;

private:
    AppState& state_;
    Platform& platform_;
    std::vector<SeasonLine> lines_;

    QListWidget* lbxSeason = nullptr;
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdCancel = nullptr;
};

} // namespace kestrel
