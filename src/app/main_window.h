#pragma once

#include "season/app_state.h"
#include "widgets/platform.h"
#include "widgets/window_links.h"

#include <QMainWindow>
#include <QStringList>

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <type_traits>

class QAction;
class QFileSystemWatcher;
class QLabel;
class QThread;
class QTimer;

namespace kestrel {

class frmAbout;
class frmKestrel;
class HelmetView;
class PickPageHost;

// The menu commands that open a window of their own.
enum class MenuCommand {
    FileOpen,
    FilePrint,
    EditPicks,
    EditResults,
    EditSchedule,
    EditSpread,
    EditPlayerlist,
    EditTeamdetails,
    ViewPickSummary,
    ViewPoolStandings,
    ViewNetResults,
    ViewTables,
    ViewNFLStats,
    ViewTeamStats,
    ToolsOptions,
    FileImport,
    FileNew,
    FilePublish,
    EditWeekPicks,
    ViewPoolHistory,
    ToolsPickPage,
    ToolsPlayerLinks,
    ToolsCloseWeek,
};

// What the window of a menu command is given. The command runs under the
// busy pointer; Ready() ends it and belongs just before the window goes
// modal, after its own opening sequence. It ends by itself when the opener
// returns.
class CommandContext {
public:
    CommandContext(AppState& state, Platform& platform, frmKestrel& mainWindow);
    ~CommandContext();
    CommandContext(const CommandContext&) = delete;
    CommandContext& operator=(const CommandContext&) = delete;

    AppState& state;
    Platform& platform;
    frmKestrel& mainWindow;
    QWidget* parent() const;
    // The main window's ways from one window into another.
    const WindowLinks& links() const;

    void Ready();

private:
    bool busy_ = true;
};

// Opens the window of a menu command.
using Opener = std::function<void(CommandContext&)>;

// The opener of a modal window built as Window(AppState&, Platform&, QWidget* parent).
// Windows that lead into others are built as Window(AppState&, Platform&,
// const WindowLinks&, QWidget* parent) and get the main window's links.
template <class Window>
Opener ModalWindow()
{
    return [](CommandContext& c) {
        if constexpr (std::is_constructible_v<Window, AppState&, Platform&, const WindowLinks&, QWidget*>) {
            Window window(c.state, c.platform, c.links(), c.parent());
            c.Ready();
            window.exec();
        } else {
            Window window(c.state, c.platform, c.parent());
            c.Ready();
            window.exec();
        }
    };
}

// The main window: the helmets of the season's teams by division and the menus
// that open every other window. It owns the season for the whole run.
class frmKestrel : public QMainWindow {
    Q_OBJECT
public:
    frmKestrel(AppState& state, Platform& platform, QWidget* parent = nullptr);
    ~frmKestrel() override;

    // The start-up: finds the season files (seasonDir as given with
    // --season-dir, may be empty), reads the settings and CurrentWeek, loads
    // the season but its players' picks (with progress texts on the splash,
    // when given), closes the splash and shows the window. The picks are read
    // behind the shown window; FinishSeasonLoad takes them in.
    // seasonFile, when given, is the season file to open (kestrel FILE);
    // its folder is then the season folder.
    void Startup(const QString& seasonDir, const QString& programDir, frmAbout* splash = nullptr,
                 const QString& seasonFile = {});

    // Waits for the picks of the start's load, when they are still being
    // read, and takes them in: from then on the season is whole. Every
    // command's window gets the season through CommandContext, which calls
    // this first, so no window can see a season without its picks. Runs
    // under the caller's busy pointer.
    void FinishSeasonLoad();
    // Whether the start's picks are still to be taken in.
    bool SeasonLoadPending() const { return picksLoad_ != nullptr; }

    // Enables or disables the season commands (not the Help menu).
    // A command whose window has no opener yet stays disabled.
    void EnableMenus(bool flag);

    // Loads the whole season in use through the one season load, then keeps
    // the week (keepWeek) or goes to the one it opens at; progress, when
    // given, gets the text of each step before it runs.
    using ProgressFn = std::function<void(const QString&)>;
    void LoadSeason(bool startUp, bool keepWeek, const ProgressFn& progress = {});
    // Captions and pictures of the helmets from the team tables.
    void ShowTeams();
    // Places the helmets in a column a division, each ordered by location.
    void ArrangeHelmets();
    // Reloads everything after the season selection chose another file;
    // keepWeek keeps the week in use (the same season changed on disk).
    void ReloadSeason(bool keepWeek = false);
    // "Kestrel - " + the season name, with " (read-only)" when saves cannot
    // reach the file; the status bar with it.
    void UpdateCaption();
    // When the season file changed on disk since Kestrel last read or wrote
    // it: reloads it, says so in the status bar and returns true. Runs by
    // itself when the file changes while no window is open, and before
    // every menu command opens its window; changed forces the reload (a
    // window's save took in another program's edits).
    bool CheckSeasonOnDisk(bool changed = false);
    // The text the status bar shows after such a reload.
    static QString SeasonChangedMessage();
    // The text it shows when the file is gone; the season in memory stays.
    static QString SeasonGoneMessage();

    // Hooks a window to its menu command; registering enables the item.
    void SetOpener(MenuCommand command, Opener opener);
    bool HasOpener(MenuCommand command) const;
    // How windows lead into other windows; set up with the openers.
    WindowLinks& Links() { return links_; }
    // Runs a command as its menu item does.
    void RunCommand(MenuCommand command);

    // The helmet picture shown for team (see helmet.h), for windows that show it too.
    int HelmetPictureShown(int team) const;

    // The pick page this program runs; it runs on while its window is closed.
    PickPageHost& PickPageServer() { return *pickPage_; }
    // The status bar's "Pick page on ADDRESS" while it runs.
    void UpdatePickPageStatus();

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildMenus();
    void BuildHelmets();
    void AddCommand(QMenu* menu, MenuCommand command, const char* name, const QString& caption);
    bool AnyPlayerNamed() const;
    void ShowAbout();
    void AfterCommand(const QString& iniFileBefore);
    void UpdateStatusBar();
    // Tools > Pick Page > Close Week, or Reopen Week once the current week is closed.
    void UpdateCloseWeekCaption();
    // Offers the ways on when there is no season file; may create one.
    void FirstRun(const QString& programDir);
    // The not-a-season and read-only reports of the start-up; bytes, when
    // given, are the file as just read, so it is not read again.
    void CheckSeasonHealth(bool report, const QByteArray* bytes = nullptr);
    // File > Recent Seasons from the remembered list.
    void UpdateRecentMenu(const QStringList& files);
    void UpdateRecentMenu();
    // Writes the start's season to the remembered list, when still to do;
    // before anything else reads or changes the list.
    void StoreStartRecent();
    // What waits for the window's first frame: the picks' thread and the
    // list of recent seasons.
    void AfterFirstFrame();
    void OpenRecent(const QString& file);
    // Follows the season file and its folder (saves replace the file by rename).
    void WatchSeason();
    // The start's load: the season but its picks from doc, then the picks
    // on a thread of their own from the same bytes.
    void LoadSeasonButPicks(const std::shared_ptr<const IniFile>& doc, const ProgressFn& progress);
    void StartPicksLoad(const std::shared_ptr<const IniFile>& doc);
    // Starts that thread unless it ran already.
    void RunPicksLoad();
    // Drops a start's picks load that a whole load replaces.
    void CancelPicksLoad();

    // What identifies one version of the season file on disk.
    struct FileStamp {
        bool exists = false;
        long long size = 0, modified = 0, inode = 0;
        bool operator==(const FileStamp&) const = default;
    };
    static FileStamp StampOf(const QString& path);

    AppState& state_;
    Platform& platform_;
    QWidget* helmetArea_ = nullptr;
    std::array<HelmetView*, MostTeams + 1> imgHelmet_{};
    std::array<QLabel*, MostTeams + 1> lblHelmet_{};
    std::map<MenuCommand, QAction*> actions_;
    std::map<MenuCommand, Opener> openers_;
    WindowLinks links_;
    QAction* mnuFileExit_ = nullptr;
    QMenu* mnuFileRecent_ = nullptr;
    bool menusEnabled_ = true;
    std::array<QLabel*, MostDivisions> lblDivision_{};
    QLabel* lblStatusSeason_ = nullptr;
    QLabel* lblStatusWeek_ = nullptr;
    QLabel* lblStatusPicks_ = nullptr; // shown while the start's picks are read
    QLabel* lblStatusPickPage_ = nullptr;
    std::unique_ptr<PickPageHost> pickPage_;
    QString startRecent_;              // the season the list is still to take in
    bool firstFrameSeen_ = false;
    QFileSystemWatcher* seasonWatcher_ = nullptr;
    QTimer* diskCheck_ = nullptr;
    FileStamp knownStamp_;
    std::uint64_t outsideChangesBefore_ = 0;
    int commandsRunning_ = 0; // a window opened from a menu command is open
    struct PicksLoad;
    std::shared_ptr<PicksLoad> picksLoad_;
    std::unique_ptr<QThread> picksThread_;
    bool readOnly_ = false;
};

} // namespace kestrel
