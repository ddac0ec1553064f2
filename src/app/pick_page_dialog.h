#pragma once

#include "pickpage/pick_server.h"
#include "season/app_state.h"
#include "widgets/platform.h"

#include <QDialog>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollArea;

namespace kestrel {

class PickPage;

// The pick page running inside the program: the request handler and its
// server, kept by the main window while the dialog is closed.
class PickPageHost {
public:
    PickPageHost();
    ~PickPageHost(); // stops, finishing a save
    PickPageHost(const PickPageHost&) = delete;
    PickPageHost& operator=(const PickPageHost&) = delete;

    // Serves the season file at seasonPath and records the address in its
    // links file, giving each of players a link when it has none. Empty on
    // success; otherwise why it did not start.
    QString Start(const QString& seasonPath, const ServeOptions& options, bool publishSite,
                  const std::vector<int>& players);
    // Finishes the save in progress and stops; safe to call twice.
    void Stop();
    bool Running() const;

    QString SeasonPath() const { return seasonPath_; }
    const ServeOptions& Options() const { return options_; }
    bool PublishSite() const { return publishSite_; }
    QString BaseUrl() const;
    QString Fingerprint() const;
    // The server's warnings, and the links file's when its address could not be saved.
    QStringList Warnings() const;

private:
    std::unique_ptr<PickPage> page_;
    PickServer server_;
    QString seasonPath_;
    ServeOptions options_;
    bool publishSite_ = false;
    QStringList ownWarnings_;
};

// Tools > Pick Page > Pick Page...: where the pick page listens, its
// certificate, whether the published site is shown to everyone; Start and
// Stop, and once it runs the address players' links begin with, the
// certificate's fingerprint and the warnings.
class frmPickPage : public QDialog {
    Q_OBJECT
public:
    frmPickPage(AppState& state, Platform& platform, PickPageHost& host, QWidget* parent = nullptr);

    static QString LocalAddress() { return QStringLiteral("127.0.0.1:8080"); }
    static QString NetworkAddress() { return QStringLiteral("0.0.0.0:8443"); }

private:
    void BuildControls();
    void OnWhereChosen();
    void ChooseFile(QLineEdit* box, const QString& title);
    void OnStart();
    void OnStop();
    // Enables the settings while stopped, and shows what runs.
    void ShowState();
    // The settings scroll on a screen too small for them; the buttons stay below.
    void FitToScreen();

    AppState& state_;
    Platform& platform_;
    PickPageHost& host_;

    QScrollArea* scrSettings = nullptr;
    QWidget* settings_ = nullptr;
    QRadioButton* optLocal = nullptr;
    QRadioButton* optNetwork = nullptr;
    QLineEdit* txtListen = nullptr;
    QLineEdit* txtCertFile = nullptr;
    QPushButton* cmdCertFile = nullptr;
    QLineEdit* txtKeyFile = nullptr;
    QPushButton* cmdKeyFile = nullptr;
    QCheckBox* chkPublishSite = nullptr;
    QPushButton* cmdStart = nullptr;
    QPushButton* cmdStop = nullptr;
    QPushButton* cmdClose = nullptr;
    QLabel* lblState = nullptr;
    QLineEdit* txtAddress = nullptr;
    QLabel* lblFingerprintPrompt = nullptr;
    QLabel* lblFingerprint = nullptr;
    QLabel* lblWarnings = nullptr;
};

} // namespace kestrel
