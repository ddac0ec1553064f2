#include "app/main_window.h"

#include "app/about_box.h"
#include "app/pick_page_dialog.h"
#include "pickpage/pick_closing.h"
#include "season/constants.h"
#include "widgets/dialog_helpers.h"
#include "widgets/helmet.h"
#include "widgets/view_kit.h"
#include "storage/ini_file.h"
#include "season/loaders.h"
#include "storage/program_files.h"
#include "storage/season_health.h"
#include "season/season_files.h"
#include "season/season_keys.h"
#include "season/settings_access.h"
#include "season/teams.h"
#include "app/import_dialog.h"
#include "app/welcome_dialog.h"
#include "widgets/window_setup.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QScrollArea>
#include <QStatusBar>
#include <QThread>
#include <QTimer>

#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <optional>
#include <utility>

namespace kestrel {

CommandContext::CommandContext(AppState& s, Platform& p, frmKestrel& w)
    : state(s), platform(p), mainWindow(w)
{
    platform.busy();
    // The one way a window reaches the season: whole, never while its picks are still read.
    mainWindow.FinishSeasonLoad();
}

CommandContext::~CommandContext()
{
    Ready();
}

QWidget* CommandContext::parent() const
{
    return &mainWindow;
}

const WindowLinks& CommandContext::links() const
{
    return mainWindow.Links();
}

void CommandContext::Ready()
{
    if (busy_) {
        busy_ = false;
        platform.idle();
    }
}

namespace {

void LetInterfaceRepaint()
{
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

} // namespace

frmKestrel::frmKestrel(AppState& state, Platform& platform, QWidget* parent)
    : QMainWindow(parent), state_(state), platform_(platform)
{
    setObjectName(QStringLiteral("frmKestrel"));
    setWindowTitle(QString::fromLatin1(ApplicationName));
    setWindowIcon(QIcon(HelmetPixmap(EmblemColours(), 2.0)));
    BuildMenus();
    BuildHelmets();

    lblStatusSeason_ = new QLabel(this);
    lblStatusSeason_->setObjectName(QStringLiteral("lblStatusSeason"));
    lblStatusWeek_ = new QLabel(this);
    lblStatusWeek_->setObjectName(QStringLiteral("lblStatusWeek"));
    statusBar()->setObjectName(QStringLiteral("staMain"));
    statusBar()->addWidget(lblStatusSeason_, 1);
    statusBar()->addPermanentWidget(lblStatusWeek_);
    lblStatusPicks_ = new QLabel(QStringLiteral("Loading picks..."), this);
    lblStatusPicks_->setObjectName(QStringLiteral("lblStatusPicks"));
    statusBar()->addPermanentWidget(lblStatusPicks_);
    lblStatusPicks_->hide();
    pickPage_ = std::make_unique<PickPageHost>();
    lblStatusPickPage_ = new QLabel(this);
    lblStatusPickPage_->setObjectName(QStringLiteral("lblStatusPickPage"));
    statusBar()->addPermanentWidget(lblStatusPickPage_);
    lblStatusPickPage_->hide();

    // A change on disk comes as several events (the new file, the rename);
    // one look after they settle is enough.
    diskCheck_ = new QTimer(this);
    diskCheck_->setSingleShot(true);
    diskCheck_->setInterval(250);
    connect(diskCheck_, &QTimer::timeout, this, [this] {
        // While a window is open the change waits: it may be that window's
        // own save, and the reload runs before the next window anyway.
        if (commandsRunning_ > 0 || QApplication::activeModalWidget()) {
            // A view of the season alone, opened straight from here, shows
            // what another writer (the pick page) saved while it is open.
            QWidget* modal = QApplication::activeModalWidget();
            if (const auto refresh = SeasonChangeRefresh(modal); refresh && commandsRunning_ == 1
                && modal->parentWidget() == this && CheckSeasonOnDisk())
                refresh();
            return;
        }
        CheckSeasonOnDisk();
    });
    resize(720, 470);
}

// The picks of the start's load, read on their own thread. The thread
// writes the results; the window reads them after waiting for it.
struct frmKestrel::PicksLoad {
    std::shared_ptr<const IniFile> start; // the file as the rest of the season was read from it
    Season shape;                         // its players, weeks and league
    std::atomic<bool> cancelled{false};
    std::shared_ptr<const IniFile> doc;
    SeasonPicks picks;
    bool failed = false;
};

frmKestrel::~frmKestrel()
{
    StoreStartRecent();
    CancelPicksLoad();
    pickPage_->Stop();
}

void frmKestrel::AddCommand(QMenu* menu, MenuCommand command, const char* name, const QString& caption)
{
    QAction* action = menu->addAction(caption);
    action->setObjectName(QString::fromLatin1(name));
    action->setEnabled(false); // until a window is hooked to it
    connect(action, &QAction::triggered, this, [this, command] { RunCommand(command); });
    actions_[command] = action;
}

void frmKestrel::BuildMenus()
{
    QMenuBar* bar = menuBar();
    auto addMenu = [&](const char* name, const QString& caption) {
        QMenu* menu = bar->addMenu(caption);
        menu->setObjectName(QString::fromLatin1(name));
        return menu;
    };

    QMenu* file = addMenu("mnuFile", QStringLiteral("&File"));
    AddCommand(file, MenuCommand::FileNew, "mnuFileNew", QStringLiteral("&New Season..."));
    AddCommand(file, MenuCommand::FileOpen, "mnuFileOpen", QStringLiteral("&Open Season..."));
    mnuFileRecent_ = file->addMenu(QStringLiteral("&Recent Seasons"));
    mnuFileRecent_->setObjectName(QStringLiteral("mnuFileRecent"));
    mnuFileRecent_->menuAction()->setObjectName(QStringLiteral("mnuFileRecent"));
    AddCommand(file, MenuCommand::FileImport, "mnuFileImport", QStringLiteral("&Import Season..."));
    file->addSeparator();
    AddCommand(file, MenuCommand::FilePrint, "mnuFilePrint", QStringLiteral("&Print Pick Sheets..."));
    AddCommand(file, MenuCommand::FilePublish, "mnuFilePublish", QStringLiteral("Pu&blish Season..."));
    file->addSeparator();
    mnuFileExit_ = file->addAction(QStringLiteral("E&xit"));
    mnuFileExit_->setObjectName(QStringLiteral("mnuFileExit"));
    actions_.at(MenuCommand::FileNew)->setShortcut(QKeySequence::New);
    actions_.at(MenuCommand::FileOpen)->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    actions_.at(MenuCommand::FilePrint)->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    mnuFileExit_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    connect(mnuFileExit_, &QAction::triggered, this, &QWidget::close);

    QMenu* edit = addMenu("mnuEdit", QStringLiteral("&Edit"));
    AddCommand(edit, MenuCommand::EditPicks, "mnuEditPicks", QStringLiteral("&Picks..."));
    AddCommand(edit, MenuCommand::EditWeekPicks, "mnuEditWeekPicks", QStringLiteral("Picks of the &Week..."));
    AddCommand(edit, MenuCommand::EditResults, "mnuEditResults", QStringLiteral("&Results..."));
    edit->addSeparator();
    AddCommand(edit, MenuCommand::EditSchedule, "mnuEditSchedule", QStringLiteral("&NFL Schedule..."));
    AddCommand(edit, MenuCommand::EditSpread, "mnuEditSpread", QStringLiteral("Point &Spread..."));
    edit->addSeparator();
    AddCommand(edit, MenuCommand::EditPlayerlist, "mnuEditPlayerlist", QStringLiteral("Player &List..."));
    edit->addSeparator();
    AddCommand(edit, MenuCommand::EditTeamdetails, "mnuEditTeamdetails", QStringLiteral("&Team Details..."));

    QMenu* view = addMenu("mnuView", QStringLiteral("&View"));
    AddCommand(view, MenuCommand::ViewPickSummary, "mnuViewPickSummary", QStringLiteral("&Pick Summary..."));
    AddCommand(view, MenuCommand::ViewPoolStandings, "mnuViewPoolStandings", QStringLiteral("P&ool Standings..."));
    AddCommand(view, MenuCommand::ViewPoolHistory, "mnuViewPoolHistory", QStringLiteral("Pool &History..."));
    view->addSeparator();
    AddCommand(view, MenuCommand::ViewNetResults, "mnuViewNetResults", QStringLiteral("Net &Results..."));
    AddCommand(view, MenuCommand::ViewTables, "mnuViewTables", QStringLiteral("NFL &Tables..."));
    view->addSeparator();
    AddCommand(view, MenuCommand::ViewNFLStats, "mnuViewNFLStats", QStringLiteral("&League Statistics..."));
    AddCommand(view, MenuCommand::ViewTeamStats, "mnuViewTeamStats", QStringLiteral("Team &Statistics..."));

    QMenu* tools = addMenu("mnuTools", QStringLiteral("&Tools"));
    AddCommand(tools, MenuCommand::ToolsOptions, "mnuToolsOptions", QStringLiteral("&Options..."));
    QMenu* pickPage = tools->addMenu(QStringLiteral("Pick Pa&ge"));
    pickPage->setObjectName(QStringLiteral("mnuToolsPickPageMenu"));
    pickPage->menuAction()->setObjectName(QStringLiteral("mnuToolsPickPageMenu"));
    AddCommand(pickPage, MenuCommand::ToolsPickPage, "mnuToolsPickPage", QStringLiteral("Pick &Page..."));
    AddCommand(pickPage, MenuCommand::ToolsPlayerLinks, "mnuToolsPlayerLinks", QStringLiteral("Player &Links..."));
    pickPage->addSeparator();
    AddCommand(pickPage, MenuCommand::ToolsCloseWeek, "mnuToolsCloseWeek", QStringLiteral("&Close Week"));
    connect(pickPage, &QMenu::aboutToShow, this, &frmKestrel::UpdateCloseWeekCaption);

    QMenu* help = addMenu("mnuHelp", QStringLiteral("&Help"));
    auto addHelp = [&](const char* name, const QString& caption, HelpTopic topic) {
        QAction* action = help->addAction(caption);
        action->setObjectName(QString::fromLatin1(name));
        connect(action, &QAction::triggered, this, [this, topic] { platform_.openHelp(topic); });
    };
    addHelp("mnuHelpContents", QStringLiteral("&Contents"), HelpTopic::Contents);
    addHelp("mnuHelpSearch", QStringLiteral("&Search..."), HelpTopic::Search);
    help->addSeparator();
    addHelp("mnuHelpHow", QStringLiteral("&How to Use Help"), HelpTopic::HowToUse);
    help->addSeparator();
    QAction* about = help->addAction(QStringLiteral("&About..."));
    about->setObjectName(QStringLiteral("mnuHelpAbout"));
    connect(about, &QAction::triggered, this, &frmKestrel::ShowAbout);
}

void frmKestrel::BuildHelmets()
{
    // On a screen too small for the whole league the helmets scroll.
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("helmetScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    helmetArea_ = new QWidget;
    helmetArea_->setObjectName(QStringLiteral("helmetArea"));
    scroll->setWidget(helmetArea_);
    setCentralWidget(scroll);
    helmetArea_->installEventFilter(this);
    // Headings and helmets for the largest league; a season shows those of its own.
    const Season builtIn;
    for (int d = 0; d < MostDivisions; ++d) {
        auto* heading = new QLabel(d < builtIn.League.DivisionCount ? DivisionName(builtIn, d) : QString(), helmetArea_);
        heading->setObjectName(QStringLiteral("lblDivision_%1").arg(d));
        heading->setAlignment(Qt::AlignCenter);
        QFont bold = heading->font();
        bold.setBold(true);
        heading->setFont(bold);
        lblDivision_[static_cast<std::size_t>(d)] = heading;
    }
    // Until the teams are shown: wide enough for the longest location an
    // edit allows (13 characters).
    const int labelWidth = fontMetrics().horizontalAdvance(QString(13, u'n')) + 10;
    const int labelHeight = fontMetrics().height() + 4;
    for (int t = 1; t <= MostTeams; ++t) {
        auto* img = new HelmetView(helmetArea_);
        img->setObjectName(QStringLiteral("imgHelmet_%1").arg(t));
        img->setPicture(t);
        img->setCursor(Qt::PointingHandCursor);
        img->installEventFilter(this);
        auto* lbl = new QLabel(helmetArea_);
        lbl->setObjectName(QStringLiteral("lblHelmet_%1").arg(t));
        lbl->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        lbl->setFixedSize(labelWidth, labelHeight);
        lbl->installEventFilter(this);
        img->hide();
        lbl->hide();
        imgHelmet_[static_cast<std::size_t>(t)] = img;
        lblHelmet_[static_cast<std::size_t>(t)] = lbl;
    }
}

void frmKestrel::Startup(const QString& seasonDir, const QString& programDir, frmAbout* splash,
                         const QString& seasonFile)
{
    // The busy pointer ends before the window shows: shown over it, it would
    // cost a themed cursor's pictures for a pointer seen for no time at all.
    std::optional<BusyGuard> busy(std::in_place, platform_);
    // A small or magnified screen gets a window that fits it whole.
    if (const QScreen* where = screen()) {
        const QRect room = where->availableGeometry().adjusted(0, 0, -16, -48);
        resize(std::min(width(), room.width()), std::min(height(), room.height()));
    }
    CenterForm(*this);

    state_.ProgramDir = programDir;
    // Read without indexing the players' sections: the window shows nothing
    // of them, so they wait until it is up. One read serves each file.
    std::shared_ptr<const IniFile> startDoc;
    const SeasonDocumentFn read = [&startDoc](const QString& file) {
        if (!startDoc || startDoc->path() != file)
            startDoc = std::make_shared<const IniFile>(IniFile::loadReadOnly(file, PlayerSectionPrefix,
                                                                                 IniFile::FileBytes::Copied));
        return startDoc;
    };
    if (!seasonFile.isEmpty()) {
        const QString file = QFileInfo(seasonFile).absoluteFilePath();
        state_.DefaultIniFile = CurrentSeasonFileFor(file);
        state_.HelpFile = FindSeasonFiles(QFileInfo(file).absolutePath(), programDir, read).HelpFile;
        state_.IniFile = QDir::cleanPath(file);
    } else {
        const SeasonLocation location = FindSeasonFiles(seasonDir, programDir, read);
        state_.DefaultIniFile = location.DefaultIniFile;
        state_.HelpFile = location.HelpFile;
        state_.IniFile = state_.DefaultIniFile;
        if (!location.exists) {
            FirstRun(programDir);
            startDoc.reset(); // the first run may have made the file
        }
    }
    // Read once for the check and the load.
    const std::shared_ptr<const IniFile> doc = read(state_.IniFile);
    CheckSeasonHealth(true, doc->existed() ? &doc->bytes() : nullptr);

    ProgressFn progress;
    if (splash)
        progress = [splash](const QString& text) { splash->ShowProgress(text); };
    LoadSeasonButPicks(doc, progress);

    // The list of recent seasons is written once the window is up; the menu
    // shows it already.
    if (QFileInfo(state_.IniFile).isFile()) {
        startRecent_ = QFileInfo(state_.IniFile).absoluteFilePath();
        QStringList files = RecentSeasons();
        files.removeAll(startRecent_);
        files.prepend(startRecent_);
        UpdateRecentMenu(files.mid(0, RecentSeasonsKept));
    } else {
        UpdateRecentMenu();
    }
    setWindowTitle(QString::fromLatin1(ApplicationName) + QStringLiteral(" - ") + SeasonName(state_, platform_)
                   + (readOnly_ ? QStringLiteral(" (read-only)") : QString()));
    UpdateStatusBar();
    WatchSeason();
    if (splash)
        splash->close();
    busy.reset();
    show();
    ArrangeHelmets();
    repaint();
    // Should no frame come (a window that starts minimised), the rest
    // starts anyway.
    QTimer::singleShot(1000, this, &frmKestrel::AfterFirstFrame);
}

void frmKestrel::FirstRun(const QString& programDir)
{
    frmWelcome welcome(state_.DefaultIniFile, this);
    welcome.exec();
    QString from;
    switch (welcome.choice()) {
    case frmWelcome::Choice::NewSeason32: from = DefaultSeasonTemplate32(programDir); break;
    case frmWelcome::Choice::Sample: from = SampleSeason(programDir); break;
    case frmWelcome::Choice::Import: {
        // The import makes the season file itself, of the table's league;
        // cancelled, it leaves nothing but the season folder.
        const QString folder = QFileInfo(state_.DefaultIniFile).absolutePath();
        if (!QDir().mkpath(folder)) {
            platform_.messageBox(QStringLiteral("The folder ") + QDir::toNativeSeparators(folder)
                                     + QStringLiteral(" could not be created.") + QLatin1String(CRLF) + QLatin1String(CRLF)
                                     + QStringLiteral("Kestrel goes on with an empty season."),
                                 MsgButtons::Ok, MsgIcon::Exclamation);
            return;
        }
        ForgetIniFile(state_.DefaultIniFile);
        frmImportSeason import(state_, platform_, this);
        import.exec();
        ForgetIniFile(state_.DefaultIniFile);
        return;
    }
    case frmWelcome::Choice::Later: return;
    }
    const QString error = CopySeasonFile(from, state_.DefaultIniFile);
    if (!error.isEmpty())
        platform_.messageBox(error + QLatin1String(CRLF) + QLatin1String(CRLF)
                                 + QStringLiteral("Kestrel goes on with an empty season."),
                             MsgButtons::Ok, MsgIcon::Exclamation);
    ForgetIniFile(state_.DefaultIniFile);
}

void frmKestrel::CheckSeasonHealth(bool report, const QByteArray* bytes)
{
    const QString& path = state_.IniFile;
    readOnly_ = false;
    if (!QFileInfo::exists(path))
        return;
    // As the check of the file reads it: a regular file's first bytes.
    const bool looksRight = bytes && QFileInfo(path).isFile()
        ? LooksLikeSeasonFile(QByteArray::fromRawData(bytes->constData(),
                                                      std::min(bytes->size(), SeasonFileCheckBytes)))
        : LooksLikeSeasonFile(path);
    if (!looksRight) {
        if (report)
            platform_.messageBox(NotASeasonFileMessage(path), MsgButtons::Ok, MsgIcon::Exclamation);
        return;
    }
    const SeasonAccess access = CheckSeasonAccess(path);
    readOnly_ = access == SeasonAccess::FileReadOnly || access == SeasonAccess::FolderReadOnly;
    if (readOnly_ && report)
        platform_.messageBox(ReadOnlySeasonMessage(path, access), MsgButtons::Ok, MsgIcon::Exclamation);
}

frmKestrel::FileStamp frmKestrel::StampOf(const QString& path)
{
    FileStamp stamp;
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return stamp;
    stamp.exists = true;
    stamp.size = static_cast<long long>(st.st_size);
    stamp.modified = static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
    stamp.inode = static_cast<long long>(st.st_ino);
    return stamp;
}

void frmKestrel::WatchSeason()
{
    if (!seasonWatcher_) {
        seasonWatcher_ = new QFileSystemWatcher(this);
        connect(seasonWatcher_, &QFileSystemWatcher::fileChanged, diskCheck_, qOverload<>(&QTimer::start));
        connect(seasonWatcher_, &QFileSystemWatcher::directoryChanged, diskCheck_, qOverload<>(&QTimer::start));
    }
    const QStringList watched = seasonWatcher_->files() + seasonWatcher_->directories();
    if (!watched.isEmpty())
        seasonWatcher_->removePaths(watched);
    const QFileInfo season(state_.IniFile);
    if (QFileInfo(season.absolutePath()).isDir())
        seasonWatcher_->addPath(season.absolutePath());
    if (season.exists())
        seasonWatcher_->addPath(season.absoluteFilePath());
    knownStamp_ = StampOf(state_.IniFile);
}

QString frmKestrel::SeasonChangedMessage()
{
    return QStringLiteral("The season file changed on disk; reloaded.");
}

QString frmKestrel::SeasonGoneMessage()
{
    return QStringLiteral("The season file is no longer on disk; the season shown is the one last read.");
}

bool frmKestrel::CheckSeasonOnDisk(bool changed)
{
    const FileStamp now = StampOf(state_.IniFile);
    // A save replaces the file, which ends the watch on the old one.
    if (seasonWatcher_ && now.exists && !seasonWatcher_->files().contains(QFileInfo(state_.IniFile).absoluteFilePath()))
        seasonWatcher_->addPath(QFileInfo(state_.IniFile).absoluteFilePath());
    if (now == knownStamp_ && !changed)
        return false;
    if (!now.exists && knownStamp_.exists) {
        // Moved away or deleted: an empty season in its place would let the
        // next save write a file of one dialog's records. Keep what is shown.
        statusBar()->showMessage(SeasonGoneMessage());
        return false;
    }
    knownStamp_ = now;
    ForgetIniFile(state_.IniFile);
    ReloadSeason(true);
    statusBar()->showMessage(SeasonChangedMessage(), 15000);
    return true;
}

void frmKestrel::LoadSeasonButPicks(const std::shared_ptr<const IniFile>& doc, const ProgressFn& progress)
{
    CancelPicksLoad();
    if (progress)
        progress(QStringLiteral("Loading Teams..."));
    // Until the picks are taken in, nothing may read the season but this window.
    state_.SeasonRead = nullptr;
    LoadLeagueSeason(state_.season, *doc, true, platform_);
    // Not there yet rather than zero: the gate is the only way to them.
    state_.season.Picks.clear();
    state_.season.Confidence.clear();
    state_.season.MissingGameSlots = 0;
    ShowTeams();
    state_.CurrentWeek = OpeningWeek(state_, *doc);
    StartPicksLoad(doc);
}

namespace {

// The start's file as a document that indexes every section: what a whole
// load reads, from the same bytes.
std::shared_ptr<const IniFile> WholeDocument(const IniFile& start)
{
    return start.existed() ? std::make_shared<const IniFile>(IniFile::fromBytes(start.path(), start.bytes()))
                           : std::make_shared<const IniFile>(start.path());
}

} // namespace

void frmKestrel::StartPicksLoad(const std::shared_ptr<const IniFile>& startDoc)
{
    auto load = std::make_shared<PicksLoad>();
    load->start = startDoc;
    load->shape.MaxPlayers = state_.season.MaxPlayers;
    load->shape.MaxWeeks = state_.season.MaxWeeks;
    load->shape.League = state_.season.League;
    picksLoad_ = load;
    lblStatusPicks_->show();
    picksThread_.reset(QThread::create([load] {
        try {
            // Through the cache, so the first window finds the file parsed;
            // from the bytes read at the start if it changed since, so the
            // season is one version of the file (the change reloads it after).
            std::shared_ptr<const IniFile> doc = CachedIniFile(load->start->path());
            if (doc->existed() != load->start->existed() || doc->bytes() != load->start->bytes())
                doc = WholeDocument(*load->start);
            load->doc = doc;
            load->picks = ReadSeasonPicks(load->shape, *doc, [&load] { return load->cancelled.load(); });
        } catch (...) {
            load->failed = true;
        }
    }));
    connect(picksThread_.get(), &QThread::finished, this, [this, load] {
        if (picksLoad_ == load)
            FinishSeasonLoad();
    });
}

void frmKestrel::RunPicksLoad()
{
    // At the usual priority: one lowered could not be raised again by an
    // ordinary user when a window waits for it.
    if (!picksThread_->isRunning() && !picksThread_->isFinished())
        picksThread_->start();
}

void frmKestrel::FinishSeasonLoad()
{
    if (!picksLoad_)
        return;
    RunPicksLoad();
    picksThread_->wait();
    const std::shared_ptr<PicksLoad> load = std::move(picksLoad_);
    picksThread_.reset();
    lblStatusPicks_->hide();
    if (load->failed) {
        // Read here as the whole load reads them, so a fault shows as it would there.
        load->doc = WholeDocument(*load->start);
        LoadPicks(state_.season, *load->doc);
    } else {
        TakeSeasonPicks(state_.season, std::move(load->picks));
    }
    // Kept for the day the file vanishes, as the whole load keeps it.
    state_.SeasonRead = load->doc->existed() ? load->doc : nullptr;
}

void frmKestrel::CancelPicksLoad()
{
    if (!picksLoad_)
        return;
    picksLoad_->cancelled = true;
    picksThread_->wait();
    picksLoad_.reset();
    picksThread_.reset();
    lblStatusPicks_->hide();
}

void frmKestrel::LoadSeason(bool startUp, bool keepWeek, const ProgressFn& progress)
{
    CancelPicksLoad();
    const auto doc = CachedIniFile(state_.IniFile);
    // Kept for the day the file vanishes: windows go on showing it, and a save
    // writes it whole where the user says.
    state_.SeasonRead = doc->existed() ? doc : nullptr;
    auto step = [&](LoadStep part) {
        // The helmets show as soon as the teams are read.
        if (part == LoadStep::Schedule)
            ShowTeams();
        if (progress) {
            static const char* const texts[] = {"Loading Teams...", "Loading Schedule...", "Loading Spread...",
                                                "Loading Picks...", "Loading Results..."};
            progress(QString::fromLatin1(texts[static_cast<int>(part)]));
        }
        LetInterfaceRepaint();
    };
    LoadWholeSeason(state_.season, *doc, startUp, platform_, LetInterfaceRepaint, step);
    state_.CurrentWeek = keepWeek ? CapCurrentWeek(state_.CurrentWeek, state_.season.MaxWeeks)
                                  : OpeningWeek(state_, *doc);
}

void frmKestrel::ShowTeams()
{
    const Season& season = state_.season;
    // Labels as wide as the longest location in use, so the division columns fit a
    // small or magnified screen whenever the names allow it.
    int labelWidth = 0;
    const int lastTeam = season.League.LastTeam;
    for (int d = 0; d < season.League.DivisionCount; ++d)
        lblDivision_[static_cast<std::size_t>(d)]->setText(DivisionName(season, d));
    for (int t = 1; t <= lastTeam; ++t)
        if (IsTeamInUse(season.TeamLocation[static_cast<std::size_t>(t)]))
            labelWidth = std::max(labelWidth, lblHelmet_[1]->fontMetrics().horizontalAdvance(
                                                  season.TeamLocation[static_cast<std::size_t>(t)]));
    for (int t = 1; t <= MostTeams; ++t)
        lblHelmet_[static_cast<std::size_t>(t)]->setFixedWidth(std::max(labelWidth, HelmetSize) + 12);
    for (int t = lastTeam + 1; t <= MostTeams; ++t) {
        imgHelmet_[static_cast<std::size_t>(t)]->hide();
        lblHelmet_[static_cast<std::size_t>(t)]->hide();
    }
    for (int t = 1; t <= lastTeam; ++t) {
        const auto i = static_cast<std::size_t>(t);
        lblHelmet_[i]->setText(season.TeamLocation[i]);
        QString division;
        for (int d = 0; d < season.League.DivisionCount && division.isEmpty(); ++d)
            for (int slot : season.DivisionSlots[static_cast<std::size_t>(d)])
                if (slot == t)
                    division = DivisionName(season, d);
        QString tip = season.TeamLocation[i] + QStringLiteral(" (") + season.TeamShortName[i] + QLatin1Char(')');
        tip += division.isEmpty() ? QStringLiteral(", in no division") : QStringLiteral(", ") + division;
        imgHelmet_[i]->setToolTip(tip);
        lblHelmet_[i]->setToolTip(tip);
        // Always from the base picture, so a season opened after one that
        // showed an alternative does not inherit it.
        imgHelmet_[i]->setPicture(HelmetPictureFor(season, t));
        if (!IsTeamInUse(season.TeamLocation[i])) {
            imgHelmet_[i]->hide();
            lblHelmet_[i]->hide();
        }
    }
    // A league of more divisions widens the window until every column fits
    // its labels (as far as the screen allows).
    // The helmet area spans the window's width.
    const int needed = season.League.DivisionCount * lblHelmet_[1]->width();
    if (width() < needed && !isMaximized() && !isFullScreen()) {
        int wanted = needed;
        if (const QScreen* where = screen())
            wanted = std::min(wanted, where->availableGeometry().width() - 16);
        if (wanted > width()) {
            resize(wanted, height());
            CenterForm(*this);
        }
    }
}

void frmKestrel::ArrangeHelmets()
{
    if (isMinimized())
        return;
    for (int t = 1; t <= MostTeams; ++t) {
        imgHelmet_[static_cast<std::size_t>(t)]->hide();
        lblHelmet_[static_cast<std::size_t>(t)]->hide();
    }

    const Season& season = state_.season;
    const int divisionCount = season.League.DivisionCount;
    const int positionCount = season.League.PositionCount;
    const QLabel* lastLabel = lblHelmet_[static_cast<std::size_t>(season.League.LastTeam)];
    // The division headings take a line above the columns. A window too
    // narrow for every column shows the conferences one above the other.
    const int headingHeight = lblDivision_[0]->fontMetrics().height() + 8;
    const bool stackable = divisionCount % 2 == 0 && divisionCount > 2;
    const bool stacked = stackable && helmetArea_->width() < divisionCount * lastLabel->width();
    const int bands = stacked ? 2 : 1;
    const int columns = divisionCount / bands;
    const int bandHeight = helmetArea_->height() / bands;
    const int gridHeight = std::max(0, bandHeight - headingHeight);
    // The helmets grow with the window, up to three times their size, so a
    // large window is not a grey field with small pictures in it.
    const int fitWidth = (helmetArea_->width() / columns) * 3 / 5;
    const int fitHeight = gridHeight / positionCount - lastLabel->height() - 8;
    const int helmetSize = std::clamp(std::min(fitWidth, fitHeight), HelmetSize, 3 * HelmetSize);
    for (int t = 1; t <= MostTeams; ++t)
        imgHelmet_[static_cast<std::size_t>(t)]->setFixedSize(helmetSize, helmetSize);
    const int columnWidth = std::max(helmetArea_->width() / columns, lastLabel->width());
    const int rowHeight = std::max(gridHeight / positionCount, helmetSize + lastLabel->height());
    const int bandStep = std::max(bandHeight, headingHeight + positionCount * rowHeight);
    // The least room the columns need: the area scrolls below that.
    const int leastRow = HelmetSize + lastLabel->height();
    helmetArea_->setMinimumSize((stackable ? divisionCount / 2 : divisionCount) * lastLabel->width(),
                                bands * (headingHeight + positionCount * leastRow));
    for (int d = 0; d < MostDivisions; ++d) {
        QLabel* heading = lblDivision_[static_cast<std::size_t>(d)];
        heading->setGeometry((d % columns) * columnWidth, (d / columns) * bandStep + 2, columnWidth, headingHeight - 4);
        heading->setVisible(d < divisionCount);
    }

    auto inUse = [&](int team) {
        return team >= 1 && team <= season.League.LastTeam && IsTeamInUse(season.TeamLocation[static_cast<std::size_t>(team)]);
    };
    auto caption = [&](int team) -> const QString& { return season.TeamLocation[static_cast<std::size_t>(team)]; };

    for (int d = FirstDivision; d <= season.League.LastDivision; ++d) {
        std::array<int, MostPositions> order = season.DivisionSlots[static_cast<std::size_t>(d)];
        // Exchange sort by location; empty places and teams not in use sink
        // to the bottom, so the column's gaps come after its teams.
        for (int i = 0; i < positionCount - 1; ++i)
            for (int j = positionCount - 1; j > i; --j) {
                const int here = order[static_cast<std::size_t>(j)];
                const int above = order[static_cast<std::size_t>(j - 1)];
                if (inUse(here) && (!inUse(above) || caption(here) < caption(above)))
                    std::swap(order[static_cast<std::size_t>(j)], order[static_cast<std::size_t>(j - 1)]);
            }

        for (int n = 0; n < positionCount; ++n) {
            const int team = order[static_cast<std::size_t>(n)];
            if (!inUse(team))
                continue;
            HelmetView* img = imgHelmet_[static_cast<std::size_t>(team)];
            QLabel* lbl = lblHelmet_[static_cast<std::size_t>(team)];
            const int left = ((d - FirstDivision) % columns) * columnWidth;
            const int top = ((d - FirstDivision) / columns) * bandStep + headingHeight + n * rowHeight
                            + (rowHeight - img->height() - lbl->height()) / 2;
            img->move(left + (columnWidth - img->width()) / 2, top);
            lbl->move(left + (columnWidth - lbl->width()) / 2, top + img->height());
            img->show();
            lbl->show();
        }
    }
}

void frmKestrel::ReloadSeason(bool keepWeek)
{
    BusyGuard busy(platform_);
    setWindowTitle(QString::fromLatin1(ApplicationName));
    EnableMenus(false);
    LoadSeason(false, keepWeek);
    ArrangeHelmets();
    CheckSeasonHealth(false);
    UpdateCaption();
    WatchSeason();
    EnableMenus(true);
}

void frmKestrel::UpdateRecentMenu()
{
    StoreStartRecent();
    UpdateRecentMenu(RecentSeasons());
}

void frmKestrel::StoreStartRecent()
{
    if (!startRecent_.isEmpty())
        AddRecentSeason(std::exchange(startRecent_, QString()));
}

void frmKestrel::AfterFirstFrame()
{
    if (picksLoad_)
        RunPicksLoad();
    StoreStartRecent();
}

void frmKestrel::UpdateRecentMenu(const QStringList& files)
{
    mnuFileRecent_->clear();
    for (qsizetype i = 0; i < files.size(); ++i) {
        QAction* action = mnuFileRecent_->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(
            QDir::toNativeSeparators(files[i]).replace(u'&', QLatin1String("&&"))));
        action->setObjectName(QStringLiteral("mnuFileRecent_%1").arg(i));
        action->setData(files[i]);
        connect(action, &QAction::triggered, this, [this, file = files[i]] { OpenRecent(file); });
    }
    mnuFileRecent_->setEnabled(menusEnabled_ && !files.isEmpty());
}

void frmKestrel::OpenRecent(const QString& file)
{
    StoreStartRecent();
    if (!QFileInfo(file).isFile()) {
        RemoveRecentSeason(file);
        UpdateRecentMenu();
        platform_.messageBox(QStringLiteral("The season file ") + QDir::toNativeSeparators(file)
                                 + QStringLiteral(" is no longer there; it is taken off the list of recent seasons."),
                             MsgButtons::Ok, MsgIcon::Exclamation);
        return;
    }
    if (file == state_.IniFile)
        return;
    // Opened as Select a Season opens one: through a command, so that the
    // main window reloads everything from it.
    const Opener previous = openers_[MenuCommand::FileOpen];
    SetOpener(MenuCommand::FileOpen, [file](CommandContext& c) {
        c.state.DefaultIniFile = QFileInfo(file).dir() == QFileInfo(c.state.DefaultIniFile).dir()
            ? c.state.DefaultIniFile
            : CurrentSeasonFileFor(file);
        c.state.IniFile = file;
    });
    RunCommand(MenuCommand::FileOpen);
    SetOpener(MenuCommand::FileOpen, previous);
}

void frmKestrel::UpdateCaption()
{
    StoreStartRecent();
    if (QFileInfo(state_.IniFile).isFile())
        AddRecentSeason(state_.IniFile);
    UpdateRecentMenu();
    setWindowTitle(QString::fromLatin1(ApplicationName) + QStringLiteral(" - ") + SeasonName(state_, platform_)
                   + (readOnly_ ? QStringLiteral(" (read-only)") : QString()));
    UpdateStatusBar();
}

void frmKestrel::UpdateStatusBar()
{
    const QFileInfo season(state_.IniFile);
    lblStatusSeason_->setText(QStringLiteral("Season file: ") + season.fileName()
                              + (readOnly_ ? QStringLiteral(" (read-only)") : QString()));
    lblStatusSeason_->setToolTip(QDir::toNativeSeparators(season.absoluteFilePath()));
    lblStatusWeek_->setText(QStringLiteral("Week ") + QString::number(state_.CurrentWeek));
    UpdatePickPageStatus();
    UpdateCloseWeekCaption();
}

void frmKestrel::UpdatePickPageStatus()
{
    const bool running = pickPage_->Running();
    lblStatusPickPage_->setText(running ? QStringLiteral("Pick page on ") + pickPage_->BaseUrl() : QString());
    lblStatusPickPage_->setVisible(running);
}

void frmKestrel::UpdateCloseWeekCaption()
{
    const auto doc = SeasonDocument(state_);
    const ClosedWeeks closed = ReadClosedWeeks(*doc, state_.season.MaxWeeks);
    const int week = state_.CurrentWeek;
    const bool isClosed = week >= 0 && week < static_cast<int>(closed.size()) && closed[week];
    actions_.at(MenuCommand::ToolsCloseWeek)
        ->setText(isClosed ? QStringLiteral("&Reopen Week %1").arg(week) : QStringLiteral("&Close Week %1").arg(week));
}

void frmKestrel::EnableMenus(bool flag)
{
    menusEnabled_ = flag;
    mnuFileExit_->setEnabled(flag);
    for (const auto& [command, action] : actions_)
        action->setEnabled(flag && HasOpener(command));
    if (mnuFileRecent_)
        mnuFileRecent_->setEnabled(flag && !mnuFileRecent_->actions().isEmpty());
}

void frmKestrel::SetOpener(MenuCommand command, Opener opener)
{
    openers_[command] = std::move(opener);
    actions_.at(command)->setEnabled(menusEnabled_ && HasOpener(command));
}

bool frmKestrel::HasOpener(MenuCommand command) const
{
    const auto it = openers_.find(command);
    return it != openers_.end() && it->second;
}

bool frmKestrel::AnyPlayerNamed() const
{
    const std::vector<QString> names = SeasonPlayerNames(state_);
    return std::any_of(names.begin(), names.end(), [](const QString& n) { return !n.isEmpty(); });
}

void frmKestrel::RunCommand(MenuCommand command)
{
    StoreStartRecent();
    if (commandsRunning_ == 0) {
        CheckSeasonOnDisk();
        outsideChangesBefore_ = OutsideChanges(state_.IniFile);
    }
    const QString iniFileBefore = state_.IniFile;
    ++commandsRunning_;
    {
        CommandContext context(state_, platform_, *this);
        if ((command == MenuCommand::EditPicks || command == MenuCommand::EditWeekPicks) && !AnyPlayerNamed()) {
            platform_.messageBox(QStringLiteral("There are not enough players set up to use the Pool.")
                                     + QString::fromLatin1(CRLF) + QString::fromLatin1(CRLF)
                                     + QStringLiteral("You need at least ") + QString::number(1)
                                     + QStringLiteral(" before you can make any Picks."),
                                 MsgButtons::Ok, MsgIcon::Stop);
            return;
        }
        const auto it = openers_.find(command);
        if (it == openers_.end() || !it->second)
            return;
        // A copy: the opener may replace itself while it runs.
        const Opener opener = it->second;
        opener(context);
    }
    AfterCommand(iniFileBefore);
}

void frmKestrel::AfterCommand(const QString& iniFileBefore)
{
    --commandsRunning_;
    UpdatePickPageStatus();
    if (state_.IniFile != iniFileBefore) {
        // The page serves the season it was started for, which is no longer shown.
        if (pickPage_->Running() && pickPage_->SeasonPath() != state_.IniFile) {
            pickPage_->Stop();
            UpdatePickPageStatus();
            statusBar()->showMessage(QStringLiteral("The pick page of the season left has stopped."), 15000);
        }
        ReloadSeason();
        return;
    }
    // What the window saved is in memory already, unless its save took in
    // another program's edits or the file changed while the window was open.
    const bool outside = OutsideChanges(state_.IniFile) != outsideChangesBefore_
                         || (!IsCachedCurrent(state_.IniFile) && StampOf(state_.IniFile) != knownStamp_);
    if (commandsRunning_ == 0 && outside && StampOf(state_.IniFile).exists) {
        CheckSeasonOnDisk(true);
        return;
    }
    knownStamp_ = StampOf(state_.IniFile);
    if (seasonWatcher_ && knownStamp_.exists && !seasonWatcher_->files().contains(QFileInfo(state_.IniFile).absoluteFilePath()))
        seasonWatcher_->addPath(QFileInfo(state_.IniFile).absoluteFilePath());
    // A save on purpose may have made a season of a file that was none, or the week changed.
    CheckSeasonHealth(false);
    UpdateCaption();
    // Team details may have renamed or dropped teams.
    ShowTeams();
    ArrangeHelmets();
}

void frmKestrel::ShowAbout()
{
    frmAbout about(frmAbout::Mode::About, this);
    about.exec();
}

int frmKestrel::HelmetPictureShown(int team) const
{
    if (team < 1 || team > MostTeams)
        return 0;
    return imgHelmet_[static_cast<std::size_t>(team)]->picture();
}

void frmKestrel::closeEvent(QCloseEvent* event)
{
    // A submission being saved is finished first.
    if (pickPage_->Running()) {
        BusyGuard busy(platform_);
        pickPage_->Stop();
    }
    // Only the current season remembers its week, only in a file that is
    // there, and never in a file that is no season: that one is left as it is.
    StoreStartRecent();
    if (state_.IsCurrentSeason() && QFileInfo::exists(state_.DefaultIniFile)
        && LooksLikeSeasonFile(state_.DefaultIniFile)
        // The same week again would replace the file for nothing (and push out a backup).
        && ReadIniInt(QLatin1String(GeneralSection), QLatin1String(CurrentWeekKey), -32768, state_.DefaultIniFile)
               != state_.CurrentWeek) {
        const IniResult saved = WriteIniInt(QLatin1String(GeneralSection), QLatin1String(CurrentWeekKey),
                                            state_.CurrentWeek, state_.DefaultIniFile);
        if (!saved)
            ReportSaveFailure(platform_, QStringLiteral("The current week"), state_.DefaultIniFile, saved.error);
    }
    event->accept();
}

void frmKestrel::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange && !isMinimized())
        ArrangeHelmets();
}

bool frmKestrel::eventFilter(QObject* watched, QEvent* event)
{
    // The picks' thread would compete with the first frame for the processor.
    if (watched == helmetArea_ && event->type() == QEvent::Paint && !firstFrameSeen_) {
        firstFrameSeen_ = true;
        QTimer::singleShot(0, this, &frmKestrel::AfterFirstFrame);
    }
    if (watched == helmetArea_ && event->type() == QEvent::Resize)
        ArrangeHelmets();
    if (event->type() == QEvent::MouseButtonDblClick) {
        for (int t = 1; t <= MostTeams; ++t) {
            const auto i = static_cast<std::size_t>(t);
            if (watched == imgHelmet_[i] || watched == lblHelmet_[i]) {
                state_.SelectedTeam = t;
                RunCommand(MenuCommand::ViewTeamStats);
                return true;
            }
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

} // namespace kestrel
