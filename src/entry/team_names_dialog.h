#pragma once

#include "season/app_state.h"
#include "widgets/platform.h"
#include "entry/team_names.h"

#include <QDialog>

#include <vector>

class QListWidget;
class QPushButton;

namespace kestrel {

// The Edit Team Details dialog: the location and abbreviation of each team
// in use, or the built-in table again. OK saves in one save and reloads the
// teams; when the save fails the dialog stays open with every edit.
class frmTeamNames : public QDialog {
    Q_OBJECT
public:
    frmTeamNames(AppState& state, Platform& platform, QWidget* parent = nullptr);

public slots:
    void accept() override;
    void reject() override;

private:
    void BuildControls();
    void ShowList(int selectTeam);
    int SelectedTeam() const;
    void OnEdit();
    void OnDefaults();
    // An answer cut to width, after the message that says so.
    QString Shortened(const QString& answer, int width);
    bool Save(bool defaults);

    AppState& state_;
    Platform& platform_;
    std::vector<TeamEntry> opened_;
    std::vector<TeamEntry> entries_;
    std::vector<StoredTeam> stored_;
    bool TeamsChanged = false;

    QListWidget* lbxTeamNames = nullptr;
    QPushButton* cmdEdit = nullptr;
    QPushButton* cmdDefaults = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
};

} // namespace kestrel
