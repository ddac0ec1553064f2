/*
 * Runs the web server for players' picks inside the program and gives the user a dialog to control
 * it. PickPageHost owns the request handler and the server, and the dialog only refers to it, so
 * closing the dialog does not stop the page. The dialog gathers the address, certificate and key,
 * calls Start() or Stop() on the host, then lets ShowState() redraw from what the host reports. A
 * dialog opened while the page runs takes its settings from the host in the same way.
 */
#include "app/pick_page_dialog.h"

#include "pickpage/pick_log.h"
#include "pickpage/pick_page.h"
#include "pickpage/pick_secrets.h"
#include "season/constants.h"
#include "widgets/dialog_helpers.h"
#include "widgets/window_setup.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace kestrel {

// Defined here, where PickPage is a complete type; the header only declares it, and
// std::unique_ptr needs the full type to delete it.
PickPageHost::PickPageHost() = default;

PickPageHost::~PickPageHost()
{
    Stop();
}

// The members that describe a run are set only after the server has started, so a failed start
// leaves them as they were. The caller gets the reason as text, and an empty string means success.
QString PickPageHost::Start(const QString& seasonPath, const ServeOptions& options, bool publishSite,
                            const std::vector<int>& players)
{
    // Refused here because going on would replace the page that the running server is using.
    if (Running())
        return QStringLiteral("The pick page is running already.");
    PickPageOptions pageOptions;
    pageOptions.seasonPath = seasonPath;
    pageOptions.secretsPath = PickSecretsPath(seasonPath);
    pageOptions.publishSite = publishSite;
    pageOptions.log = std::make_shared<PickLog>(DefaultPickLogPath());
    // Kept in a local until the server has started; on an error it is destroyed on return and
    // page_ is untouched.
    auto page = std::make_unique<PickPage>(pageOptions);
    const QString error = server_.Start(options, *page);
    if (!error.isEmpty())
        return error;
    // Only the pointer moves, not the page, so the reference given to the server stays valid.
    page_ = std::move(page);
    seasonPath_ = seasonPath;
    options_ = options;
    publishSite_ = publishSite;
    // Drops the warning of an earlier run before this one can add its own.
    ownWarnings_.clear();
    // The links players are given and printed begin with this address.
    const SecretsResult links = UpdatePickSecrets(pageOptions.secretsPath, players, {}, server_.BaseUrl());
    // A links file that could not be updated does not undo the start: the page keeps running, the
    // failure becomes a warning and Start() still reports success.
    if (!links.secrets)
        ownWarnings_ << links.error + QStringLiteral(" Links printed or copied now may not reach the page.");
    return {};
}

void PickPageHost::Stop()
{
    // The server must stop before the page goes, because it was given the page by reference. The
    // season path and options are not cleared and still describe the last run.
    server_.Stop();
    page_.reset();
}

bool PickPageHost::Running() const
{
    // Asks the server each time, so a page that is set does not count as running once its server
    // has ended.
    return page_ && server_.Running();
}

QString PickPageHost::BaseUrl() const
{
    // Empty while stopped, so ShowState() can show it without a test of its own.
    return Running() ? server_.BaseUrl() : QString();
}

QString PickPageHost::Fingerprint() const
{
    return Running() ? server_.Fingerprint() : QString();
}

QStringList PickPageHost::Warnings() const
{
    return Running() ? server_.Warnings() + ownWarnings_ : QStringList();
}

// Fills the form from the running page, or with the local address when none runs. The controls
// must be built first, and ShowState() comes after the values are in.
frmPickPage::frmPickPage(AppState& state, Platform& platform, PickPageHost& host, QWidget* parent)
    : QDialog(parent), state_(state), platform_(platform), host_(host)
{
    BusyGuard busy(platform_);
    setObjectName(QStringLiteral("frmPickPage"));
    setWindowTitle(QStringLiteral("Pick Page"));
    BuildControls();
    if (host_.Running()) {
        const ServeOptions& o = host_.Options();
        txtListen->setText(o.listen);
        txtCertFile->setText(o.certFile);
        txtKeyFile->setText(o.keyFile);
        chkPublishSite->setChecked(host_.PublishSite());
        (o.listen.startsWith(QLatin1String("127.")) || o.listen.startsWith(QLatin1String("[::1]")) ? optLocal : optNetwork)
            ->setChecked(true);
    } else {
        optLocal->setChecked(true);
        txtListen->setText(LocalAddress());
    }
    ShowState();
    BeginOpening(*this, state_, platform_);
}

// Creates, connects and lays out the controls only; the constructor fills in the settings, and
// ShowState() sets what is enabled or visible.
void frmPickPage::BuildControls()
{
    scrSettings = new QScrollArea(this);
    scrSettings->setObjectName(QStringLiteral("scrSettings"));
    scrSettings->setFrameShape(QFrame::NoFrame);
    scrSettings->setWidgetResizable(true);
    // With no sideways bar, anything too wide would be out of reach, so FitToScreen() asks for the
    // content's full width where the screen allows it.
    scrSettings->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Has no parent yet; setWidget() below hands it to the scroll area, which then owns it.
    settings_ = new QWidget;
    settings_->setObjectName(QStringLiteral("settings"));
    auto* where = new QGroupBox(QStringLiteral("Players reach it from"), settings_);
    where->setObjectName(QStringLiteral("fraWhere"));
    optLocal = new QRadioButton(QStringLiteral("This &computer only"), where);
    optLocal->setObjectName(QStringLiteral("optLocal"));
    optNetwork = new QRadioButton(QStringLiteral("The office &network (HTTPS)"), where);
    optNetwork->setObjectName(QStringLiteral("optNetwork"));
    // Connected to clicked, which setChecked() does not emit, so the constructor can set the
    // choice without OnWhereChosen() changing the address.
    connect(optLocal, &QRadioButton::clicked, this, &frmPickPage::OnWhereChosen);
    connect(optNetwork, &QRadioButton::clicked, this, &frmPickPage::OnWhereChosen);

    txtListen = new QLineEdit(where);
    txtListen->setObjectName(QStringLiteral("txtListen"));
    auto* listenLabel = new QLabel(QStringLiteral("&Listen on:"), where);
    listenLabel->setBuddy(txtListen);
    txtCertFile = new QLineEdit(where);
    txtCertFile->setObjectName(QStringLiteral("txtCertFile"));
    txtCertFile->setPlaceholderText(QStringLiteral("none: Kestrel makes its own on the network"));
    auto* certLabel = new QLabel(QStringLiteral("C&ertificate:"), where);
    certLabel->setBuddy(txtCertFile);
    cmdCertFile = new QPushButton(QStringLiteral("Browse..."), where);
    cmdCertFile->setObjectName(QStringLiteral("cmdCertFile"));
    txtKeyFile = new QLineEdit(where);
    txtKeyFile->setObjectName(QStringLiteral("txtKeyFile"));
    auto* keyLabel = new QLabel(QStringLiteral("&Key:"), where);
    keyLabel->setBuddy(txtKeyFile);
    cmdKeyFile = new QPushButton(QStringLiteral("Browse..."), where);
    cmdKeyFile->setObjectName(QStringLiteral("cmdKeyFile"));
    connect(cmdCertFile, &QPushButton::clicked, this,
            [this] { ChooseFile(txtCertFile, QStringLiteral("The Pick Page's Certificate")); });
    connect(cmdKeyFile, &QPushButton::clicked, this,
            [this] { ChooseFile(txtKeyFile, QStringLiteral("The Certificate's Key")); });

    auto* grid = new QGridLayout(where);
    auto* choice = new QHBoxLayout;
    choice->addWidget(optLocal);
    choice->addWidget(optNetwork);
    choice->addStretch();
    grid->addLayout(choice, 0, 0, 1, 3);
    grid->addWidget(listenLabel, 1, 0);
    grid->addWidget(txtListen, 1, 1, 1, 2);
    grid->addWidget(certLabel, 2, 0);
    grid->addWidget(txtCertFile, 2, 1);
    grid->addWidget(cmdCertFile, 2, 2);
    grid->addWidget(keyLabel, 3, 0);
    grid->addWidget(txtKeyFile, 3, 1);
    grid->addWidget(cmdKeyFile, 3, 2);
    grid->setColumnStretch(1, 1);

    chkPublishSite = new QCheckBox(QStringLiteral("Show the &published site to everyone"), settings_);
    chkPublishSite->setObjectName(QStringLiteral("chkPublishSite"));
    chkPublishSite->setToolTip(QStringLiteral("The standings and the pick summary of the weeks whose every game is "
                                              "closed, at /site/, without a link"));

    auto* running = new QGroupBox(QStringLiteral("Now"), settings_);
    running->setObjectName(QStringLiteral("fraRunning"));
    lblState = new QLabel(running);
    lblState->setObjectName(QStringLiteral("lblState"));
    txtAddress = new QLineEdit(running);
    txtAddress->setObjectName(QStringLiteral("txtAddress"));
    // A read-only box still lets the user select and copy the address.
    txtAddress->setReadOnly(true);
    auto* addressLabel = new QLabel(QStringLiteral("&Address:"), running);
    addressLabel->setBuddy(txtAddress);
    // In two lines of sixteen bytes, so the window stays narrow.
    lblFingerprint = new QLabel(running);
    lblFingerprint->setObjectName(QStringLiteral("lblFingerprint"));
    lblFingerprint->setTextInteractionFlags(Qt::TextSelectableByMouse);
    lblFingerprintPrompt = new QLabel(QStringLiteral("Fingerprint:"), running);
    lblFingerprintPrompt->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblWarnings = new QLabel(running);
    lblWarnings->setObjectName(QStringLiteral("lblWarnings"));
    lblWarnings->setWordWrap(true);
    lblWarnings->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* now = new QGridLayout(running);
    now->addWidget(lblState, 0, 0, 1, 2);
    now->addWidget(addressLabel, 1, 0);
    now->addWidget(txtAddress, 1, 1);
    now->addWidget(lblFingerprintPrompt, 2, 0);
    now->addWidget(lblFingerprint, 2, 1);
    now->addWidget(lblWarnings, 3, 0, 1, 2);
    now->setColumnStretch(1, 1);

    cmdStart = new QPushButton(QStringLiteral("&Start"), this);
    cmdStart->setObjectName(QStringLiteral("cmdStart"));
    cmdStop = new QPushButton(QStringLiteral("S&top"), this);
    cmdStop->setObjectName(QStringLiteral("cmdStop"));
    cmdClose = new QPushButton(QStringLiteral("Close"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    connect(cmdStart, &QPushButton::clicked, this, &frmPickPage::OnStart);
    connect(cmdStop, &QPushButton::clicked, this, &frmPickPage::OnStop);
    // Closes the dialog without touching the host, so a running page goes on serving.
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdStart);
    buttons->addWidget(cmdStop);
    buttons->addStretch();
    buttons->addWidget(cmdClose);
    auto* inner = new QVBoxLayout(settings_);
    inner->setContentsMargins(0, 0, 0, 0);
    inner->addWidget(where);
    inner->addWidget(chkPublishSite);
    inner->addWidget(running);
    inner->addStretch();
    scrSettings->setWidget(settings_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(scrSettings, 1);
    layout->addLayout(buttons);
    // The width of 64 letters n follows the font in use. FitToScreen() reads this minimum back
    // when it works out the content's size.
    settings_->setMinimumWidth(fontMetrics().horizontalAdvance(QString(64, u'n')));
}

void frmPickPage::OnWhereChosen()
{
    // The other choice's usual address follows the choice; one the user typed stays.
    const QString text = txtListen->text().trimmed();
    if (optNetwork->isChecked() && (text.isEmpty() || text == LocalAddress()))
        txtListen->setText(NetworkAddress());
    else if (optLocal->isChecked() && (text.isEmpty() || text == NetworkAddress()))
        txtListen->setText(LocalAddress());
}

void frmPickPage::ChooseFile(QLineEdit* box, const QString& title)
{
    // Opens in the folder of the file already named, or in the season file's folder when the box
    // is empty.
    const QString folder = box->text().isEmpty() ? QFileInfo(state_.IniFile).absolutePath()
                                                 : QFileInfo(box->text()).absolutePath();
    const QString file = platform_.openFileName(title, folder, QStringLiteral("PEM files (*.pem *.crt *.key);;All files (*)"));
    // An empty name leaves the box as it was.
    if (!file.isEmpty())
        box->setText(QDir::toNativeSeparators(file));
}

// Checks the settings, collects the players and starts the host. ShowState() runs after a failed
// start too, so the form agrees with the host either way.
void frmPickPage::OnStart()
{
    ServeOptions options;
    options.listen = txtListen->text().trimmed();
    options.certFile = txtCertFile->text().trimmed();
    options.keyFile = txtKeyFile->text().trimmed();
    const QString crlf = QString::fromLatin1(CRLF);
    // The two answers differ only when one of the pair is filled in without the other; both empty
    // or both given goes on.
    if (options.certFile.isEmpty() != options.keyFile.isEmpty()) {
        platform_.messageBox(QStringLiteral("Give the certificate and its key, or neither."), MsgButtons::Ok,
                             MsgIcon::Exclamation);
        return;
    }
    std::vector<int> players;
    const std::vector<QString> names = SeasonPlayerNames(state_);
    // A player's number is the index of the name, so gaps are kept: with names at 4 and 6 and
    // nothing at 5, the list gets 4 and 6. The count is cast to int to match p.
    for (int p = FirstPlayer; p < static_cast<int>(names.size()); ++p)
        if (!names[p].isEmpty())
            players.push_back(p);
    QString error;
    {
        // The guard ends with this block, before a message box can open.
        BusyGuard busy(platform_);
        error = host_.Start(state_.IniFile, options, chkPublishSite->isChecked(), players);
    }
    if (!error.isEmpty())
        platform_.messageBox(QStringLiteral("The pick page did not start.") + crlf + crlf + error, MsgButtons::Ok,
                             MsgIcon::Exclamation);
    ShowState();
}

// Stopping may have to wait for a save to finish, so it runs under the busy guard, which ends
// before the form is redrawn.
void frmPickPage::OnStop()
{
    {
        BusyGuard busy(platform_);
        host_.Stop();
    }
    ShowState();
}

// Redraws from the host alone, so it must be called after each start or stop.
void frmPickPage::ShowState()
{
    const bool running = host_.Running();
    // The server took these settings when it started, so editing them while it runs would change
    // nothing; they are locked until it stops.
    for (QWidget* w : std::initializer_list<QWidget*>{optLocal, optNetwork, txtListen, txtCertFile, cmdCertFile,
                                                      txtKeyFile, cmdKeyFile, chkPublishSite, cmdStart})
        w->setEnabled(!running);
    cmdStop->setEnabled(running);
    lblState->setText(running ? QStringLiteral("The pick page is running. Players' links begin with this address:")
                              : QStringLiteral("The pick page is stopped."));
    txtAddress->setText(host_.BaseUrl());
    txtAddress->setEnabled(running);
    const QString fingerprint = host_.Fingerprint();
    // Sixteen bytes take 48 characters at three each, separator included, so a text of 95 splits
    // into lines of 48 and 47. A shorter one stays on one line.
    lblFingerprint->setText(fingerprint.size() > 48 ? fingerprint.left(48) + u'\n' + fingerprint.mid(48) : fingerprint);
    lblFingerprint->setVisible(!fingerprint.isEmpty());
    lblFingerprintPrompt->setVisible(!fingerprint.isEmpty());
    const QStringList warnings = host_.Warnings();
    lblWarnings->setText(warnings.join(QLatin1Char('\n')));
    lblWarnings->setVisible(!warnings.isEmpty());
    (running ? cmdStop : cmdStart)->setDefault(true);
    // Comes last, because the fingerprint and warnings just shown or hidden change the height the
    // content needs.
    FitToScreen();
}

void frmPickPage::FitToScreen()
{
    const QSize room = RoomOnScreen(*this);
    // Takes the largest width and height of the three, so the minimum set in BuildControls()
    // counts even when the layout asks for less.
    const QSize content = settings_->sizeHint().expandedTo(settings_->minimumSize()).expandedTo(settings_->minimumSizeHint());
    const QMargins m = layout()->contentsMargins();
    // The height needed outside the scroll area: the button row, the spacing and the margins.
    const int rest = cmdClose->sizeHint().height() + layout()->spacing() + m.top() + m.bottom();
    const int bar = scrSettings->verticalScrollBar()->sizeHint().width();
    // With content 420 high and 60 for the rest, a room of 700 gives 420 and a room of 400 gives
    // 340, so the settings scroll. The height is never less than three buttons, even on a screen
    // with no room for that.
    const int height = std::max(cmdClose->sizeHint().height() * 3, std::min(content.height(), room.height() - rest));
    scrSettings->setFixedHeight(height);
    // When the height was cut, the upright bar takes width from the content, so its width and 2
    // pixels more are added. The sum is still held to the room between the margins.
    scrSettings->setMinimumWidth(std::min(content.width() + (height < content.height() ? bar + 2 : 0),
                                          room.width() - m.left() - m.right()));
    // From the top, whatever had the focus while the settings changed.
    scrSettings->horizontalScrollBar()->setValue(0);
    // Sizes the window from the limits just set, so it has to follow them.
    adjustSize();
}

} // namespace kestrel
