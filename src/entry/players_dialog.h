#pragma once

#include "season/app_state.h"
#include "widgets/platform.h"
#include "entry/players.h"

#include <QDialog>

#include <memory>

class QListWidget;
class QPushButton;

namespace kestrel {

// The Enter Player Details dialog: adds, renames and removes the pool's
// players. OK saves the whole list in one save; when that fails the dialog
// stays open with every edit.
class frmPlayers : public QDialog {
    Q_OBJECT
public:
    frmPlayers(AppState& state, Platform& platform, QWidget* parent = nullptr);

public slots:
    void accept() override;
    void reject() override;

private:
    void BuildControls();
    void ShowList(int selectNumber);
    int SelectedNumber() const;
    void UpdateButtons();
    // Asks before a second player of the same name; true to go ahead.
    bool NameMayBeUsed(const QString& name, int exceptNumber);
    void OnAdd();
    void OnEdit();
    void OnRemove();
    bool Save();

    AppState& state_;
    Platform& platform_;
    std::unique_ptr<PlayerList> list_;
    bool PlayersChanged = false;

    QListWidget* lbxPlayers = nullptr;
    QPushButton* cmdAdd = nullptr;
    QPushButton* cmdEdit = nullptr;
    QPushButton* cmdRemove = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
};

} // namespace kestrel
