#pragma once

#include "print/player_links_report.h"
#include "season/app_state.h"
#include "widgets/platform.h"

#include <QDialog>
#include <QString>

#include <optional>
#include <vector>

class QLabel;
class QPushButton;
class QTreeWidget;

namespace kestrel {

class PickPageHost;
struct PickSheetJob;

// The players' links as they are now: every named player given one that
// has none, each beginning with the running page's address (else the
// address the last page of the season started with). error says why there
// are none: a links file that is refused or could not be saved, or no
// address yet.
struct PlayerLinks {
    std::vector<PlayerLinkLine> lines;
    QString baseUrl;
    QString error;
    bool fileFailed = false; // the links file was refused or not saved
    bool ok() const { return error.isEmpty(); }
};
PlayerLinks CurrentPlayerLinks(const AppState& state, const PickPageHost* host, const std::vector<int>& regenerate = {});

// The links of a personalised pick-sheet job's players; false (the user
// told why) when they cannot be had.
bool AddSheetLinks(const AppState& state, Platform& platform, const PickPageHost* host, PickSheetJob& job);

// Tools > Pick Page > Player Links...: one row per named player (number,
// name, link); Copy, Regenerate and Print.
class frmPlayerLinks : public QDialog {
    Q_OBJECT
public:
    frmPlayerLinks(AppState& state, Platform& platform, const PickPageHost* host, QWidget* parent = nullptr);

    // The sentence that opens Regenerate's question.
    static QString RegenerateQuestion(int player, const QString& name);

private:
    void Fill(const std::vector<int>& regenerate = {});
    std::vector<PlayerLinkLine> ChosenLines() const;
    void OnCopy();
    void OnRegenerate();
    void OnPrint();

    AppState& state_;
    Platform& platform_;
    const PickPageHost* host_;
    PlayerLinks links_;

    QTreeWidget* lbxLinks = nullptr;
    QLabel* lblNote = nullptr;
    QPushButton* cmdCopy = nullptr;
    QPushButton* cmdRegenerate = nullptr;
    QPushButton* cmdPrint = nullptr;
    QPushButton* cmdClose = nullptr;
};

} // namespace kestrel
