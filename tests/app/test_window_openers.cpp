// The player list, team details, options and season selection as the
// main window's menus open them.
#include "built_in_league.h"
#include "file_bytes.h"
#include "main_window_kit.h"
#include "window_test_kit.h"
#include "app/open_season_dialog.h"
#include "scripted_platform.h"
#include "season/settings_access.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

using namespace kestrel;
using namespace kestrel::test;

namespace {

// Records what the main window shows whenever a message comes up during a load.
class WatchingPlatform : public ScriptedPlatform {
public:
    // May be left empty; messageBox then behaves just as ScriptedPlatform does.
    std::function<void()> onMessage;
    MsgAnswer messageBox(const QString& text, MsgButtons buttons, MsgIcon icon, const QString& title = {}) override
    {
        // The hook runs before the scripted answer is given, so it sees the window while the load
        // is still waiting on the message.
        if (onMessage)
            onMessage();
        return ScriptedPlatform::messageBox(text, buttons, icon, title);
    }
};

// CurrentWeek=2 differs from LastRegularWeek=16 so that a test can tell which one an archived
// season opens on. There is no Location7, so team 7 must fall back to its built-in name.
// Realign5=104 is the bad entry that brings up a message during the load.
const char* const Archived1995 = "[GENERAL]\nLastRegularWeek=16\nCurrentWeek=2\nMaxWeeks=20\n"
                                 "[TEAM]\nLocation14=Oakland\nRealign5=104\n";

} // namespace

// Qt runs init() and cleanup() around every test and every data row, so each gets a new season
// folder and a fresh state. The tests call start() themselves, then open windows through the menu
// actions, with a NextModal set up beforehand to act as the user. Checks on the outcome come after
// trigger() returns, when the window has closed.
class TestWindowOpeners : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void menus_openTheirWindows_data();
    void menus_openTheirWindows();
    void seasonList_linesAndSelection();
    void choosing1995_reloadsWithItsCaption();
    void choosingCurrent_restoresItsWeek();
    void doubleClick_chooses();
    void cancelOrNothingChosen_keepsSeason_data();
    void cancelOrNothingChosen_keepsSeason();
    void unreadableSeason_isReportedAndSeasonStays();
    void teamDetailsOk_renamesHelmetLabels();
    void playerList_raisingCount_reloadsPicks();
    void poolHistory_coversTheSeasonFolder();

private:
    QString path(const QString& name) const { return dir_->filePath(name); }
    void start();

    std::unique_ptr<QTemporaryDir> dir_;
    WatchingPlatform platform_;
    AppState state_;
    // Declared last so that it is destroyed first: it works on state_ and platform_, which must
    // outlive it.
    std::unique_ptr<frmKestrel> window_;
};

// The folder holds the current season, two archived ones named by year, and three files that the
// season list must leave out.
void TestWindowOpeners::init()
{
    dir_ = std::make_unique<QTemporaryDir>();
    // Values here are picked to be told apart later: week 4, and Big D where the built-in name is
    // Dallas. PLAYER3 lies beyond MaxPlayers=2, a leftover record that must not come back when the
    // count is raised.
    WriteCrlf(path("KESTREL.INI"), "[GENERAL]\nCurrentWeek=4\nMaxPlayers=2\n[TEAM]\nLocation7=Big D\n"
                                   "[PLAYER1]\nName=Ann\n[PLAYER3]\nName=Old\nWeek1=22200000000000099\n");
    WriteCrlf(path("KES1996.INI"), "[GENERAL]\nLastRegularWeek=17\n");
    WriteCrlf(path("KES1995.INI"), Archived1995);
    WriteCrlf(path("KESTEST.INI"), "[GENERAL]\n");
    WriteCrlf(path("kesold.ini"), "[GENERAL]\n");
    WriteCrlf(path("NOTES.TXT"), "notes\n");
}

void TestWindowOpeners::cleanup()
{
    // The hook may look at window_, so it is dropped before the window goes. The window in turn
    // goes before the platform and the state it uses are replaced.
    platform_.onMessage = nullptr;
    window_.reset();
    platform_ = WatchingPlatform();
    state_ = AppState();
}

void TestWindowOpeners::start()
{
    window_ = StartMainWindow(state_, platform_, dir_->path());
}

void TestWindowOpeners::menus_openTheirWindows_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("caption");
    QTest::newRow("player list") << "mnuEditPlayerlist" << "frmPlayers" << "Enter Player Details - Current";
    QTest::newRow("team details") << "mnuEditTeamdetails" << "frmTeamNames" << "Edit Team Details - Current";
    QTest::newRow("options") << "mnuToolsOptions" << "frmOptions" << "Options";
    QTest::newRow("season selection") << "mnuFileOpen" << "frmOpenSeason" << "Select a Season";
    QTest::newRow("import") << "mnuFileImport" << "frmImportSeason" << "Import Season - Current";
}

void TestWindowOpeners::menus_openTheirWindows()
{
    QFETCH(QString, item);
    QFETCH(QString, window);
    QFETCH(QString, caption);
    start();
    QAction* action = child<QAction>(*window_, item);
    QVERIFY(action->isEnabled());
    QString seen;
    const NextModal look([&](QWidget& w) {
        // Name and caption are taken while the window is open, joined as in frmOptions|Options, so
        // one comparison covers both.
        seen = w.objectName() + u'|' + w.windowTitle();
        QVERIFY(platform_.busyDepth == 0); // the window waits for the user with the normal pointer
        // Without this click the window would stay open and trigger() would not return.
        click(child<QPushButton>(w, "cmdCancel"));
    });
    action->trigger();
    QVERIFY(look.ran());
    QCOMPARE(seen, window + u'|' + caption);
    QCOMPARE(platform_.busyDepth, 0);
}

void TestWindowOpeners::seasonList_linesAndSelection()
{
    start();
    {
        frmOpenSeason dialog(state_, platform_);
        auto& list = *child<QListWidget>(dialog, "lbxSeason");
        // The current season comes first, then the years in rising order. KESTEST.INI, kesold.ini
        // and NOTES.TXT do not appear.
        QCOMPARE(ListTexts(list), (QStringList{"[current]", "1995", "1996"}));
        QCOMPARE(list.currentRow(), 0);
        // Each row carries its year as data, and 0 stands for the current season.
        QCOMPARE(list.item(1)->data(Qt::UserRole).toInt(), 1995);
        QCOMPARE(list.item(0)->data(Qt::UserRole).toInt(), 0);
        QCOMPARE(list.width(), 2175 / 15);
    }
    // Only the path changes and nothing is reloaded, which shows that the dialog takes its
    // selected row from state_.IniFile.
    state_.IniFile = path("KES1996.INI");
    frmOpenSeason dialog(state_, platform_);
    QCOMPARE(child<QListWidget>(dialog, "lbxSeason")->currentItem()->text(), QString("1996"));
    QCOMPARE(platform_.busyDepth, 0);
}

void TestWindowOpeners::choosing1995_reloadsWithItsCaption()
{
    start();
    QCOMPARE(window_->windowTitle(), QString("Kestrel - Current"));
    // The archived season's bad realignment is reported while it loads: the
    // window shows then what it shows during the whole load.
    QStringList during;
    platform_.onMessage = [&] {
        during << window_->windowTitle() + (child<QAction>(*window_, "mnuEditPicks")->isEnabled() ? " on" : " off")
                      + (child<QAction>(*window_, "mnuHelpAbout")->isEnabled() ? " help" : "");
    };
    const NextModal choose([&](QWidget& w) {
        ClickRow(*child<QListWidget>(w, "lbxSeason"), "1995");
        click(child<QPushButton>(w, "cmdOk"));
    });
    child<QAction>(*window_, "mnuFileOpen")->trigger();
    QVERIFY(choose.ran());

    // A single entry means a single message. During the load the caption names no season and picks
    // cannot be edited, while the help item stays enabled.
    QCOMPARE(during, QStringList{"Kestrel off help"});
    QCOMPARE(state_.IniFile, path("KES1995.INI"));
    QCOMPARE(window_->windowTitle(), QString("Kestrel - 1995"));
    // An archived season opens on its LastRegularWeek, 16, and not on the CurrentWeek=2 in its
    // file.
    QCOMPARE(state_.CurrentWeek, 16);
    QCOMPARE(state_.season.MaxWeeks, 20);
    QCOMPARE(child<QLabel>(*window_, "lblHelmet_14")->text(), QString("Oakland"));
    // Big D came from the season left behind; the reload must put the built-in name back where the
    // new file gives none.
    QCOMPARE(child<QLabel>(*window_, "lblHelmet_7")->text(), QString("Dallas"));
    QVERIFY(child<QAction>(*window_, "mnuEditPicks")->isEnabled());
    QCOMPARE(platform_.busyDepth, 0);
}

void TestWindowOpeners::choosingCurrent_restoresItsWeek()
{
    start();
    // Gets to 1995 without the dialog, so the week is 16 before the choice and a return to 4 can
    // only come from loading the current file again.
    state_.IniFile = path("KES1995.INI");
    window_->ReloadSeason();
    QCOMPARE(state_.CurrentWeek, 16);
    const NextModal choose([&](QWidget& w) {
        ClickRow(*child<QListWidget>(w, "lbxSeason"), "[current]");
        click(child<QPushButton>(w, "cmdOk"));
    });
    child<QAction>(*window_, "mnuFileOpen")->trigger();
    QVERIFY(choose.ran());
    QCOMPARE(state_.IniFile, state_.DefaultIniFile);
    QCOMPARE(state_.CurrentWeek, 4);
    QCOMPARE(window_->windowTitle(), QString("Kestrel - Current"));
    QCOMPARE(child<QLabel>(*window_, "lblHelmet_7")->text(), QString("Big D"));
}

void TestWindowOpeners::doubleClick_chooses()
{
    start();
    const NextModal choose([&](QWidget& w) {
        auto& list = *child<QListWidget>(w, "lbxSeason");
        // Row 2 is 1996. The view takes its mouse events on the viewport, and visualItemRect gives
        // its points in the viewport's coordinates.
        const QPoint at = list.visualItemRect(list.item(2)).center();
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, at);
    });
    child<QAction>(*window_, "mnuFileOpen")->trigger();
    QVERIFY(choose.ran());
    QCOMPARE(window_->windowTitle(), QString("Kestrel - 1996"));
    QCOMPARE(state_.CurrentWeek, 17);
}

void TestWindowOpeners::cancelOrNothingChosen_keepsSeason_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("clearSelection");
    QTest::newRow("Cancel") << "cmdCancel" << false;
    QTest::newRow("OK with nothing chosen") << "cmdOk" << true;
}

void TestWindowOpeners::cancelOrNothingChosen_keepsSeason()
{
    QFETCH(QString, button);
    QFETCH(bool, clearSelection);
    start();
    // The file says week 4, so a reload would overwrite this 7 and give itself away.
    state_.CurrentWeek = 7;
    const NextModal act([&](QWidget& w) {
        auto& list = *child<QListWidget>(w, "lbxSeason");
        // A row is chosen first, so that Cancel has a choice to discard and the other case has one
        // to clear.
        ClickRow(list, "1995");
        if (clearSelection)
            list.setCurrentRow(-1);
        click(child<QPushButton>(w, button));
        // Both buttons close the dialog, OK with no row chosen included.
        QVERIFY(!w.isVisible());
    });
    child<QAction>(*window_, "mnuFileOpen")->trigger();
    QVERIFY(act.ran());
    QCOMPARE(state_.IniFile, state_.DefaultIniFile);
    QCOMPARE(state_.CurrentWeek, 7); // not reloaded
    QCOMPARE(window_->windowTitle(), QString("Kestrel - Current"));
    QVERIFY(platform_.messages.empty());
}

void TestWindowOpeners::unreadableSeason_isReportedAndSeasonStays()
{
    start();
    bool stayedOpen = false;
    const NextModal act([&](QWidget& w) {
        ClickRow(*child<QListWidget>(w, "lbxSeason"), "1995");
        // The list was filled when the dialog opened, so the row can still be chosen after its
        // file is gone.
        QVERIFY(QFile::remove(path("KES1995.INI")));
        click(child<QPushButton>(w, "cmdOk"));
        // Noted between the two clicks, because the Cancel that ends the dialog would hide whether
        // OK had left it open.
        stayedOpen = w.isVisible();
        click(child<QPushButton>(w, "cmdCancel"));
    });
    child<QAction>(*window_, "mnuFileOpen")->trigger();
    QVERIFY(act.ran());
    QVERIFY(stayedOpen);
    QCOMPARE(platform_.messages.size(), std::size_t(1));
    QCOMPARE(platform_.messages[0].icon, MsgIcon::Exclamation);
    // Only the start is compared; the text after the blank line is left open.
    QVERIFY2(platform_.messages[0].text.startsWith("The season file " + QDir::toNativeSeparators(path("KES1995.INI"))
                                                   + " could not be opened.\r\n\r\n"),
             qPrintable(platform_.messages[0].text));
    QCOMPARE(state_.IniFile, state_.DefaultIniFile);
    QCOMPARE(window_->windowTitle(), QString("Kestrel - Current"));
    QCOMPARE(child<QLabel>(*window_, "lblHelmet_7")->text(), QString("Big D"));
}

void TestWindowOpeners::teamDetailsOk_renamesHelmetLabels()
{
    start();
    // Replies are queued before the window opens and used in order; the first becomes the new
    // location.
    platform_.replyNext("Lone Star");
    platform_.replyNext("");
    const NextModal edit([&](QWidget& w) {
        ClickRow(*child<QListWidget>(w, "lbxTeamNames"), "Big D (Dal)");
        click(child<QPushButton>(w, "cmdEdit"));
        click(child<QPushButton>(w, "cmdOK"));
    });
    child<QAction>(*window_, "mnuEditTeamdetails")->trigger();
    QVERIFY(edit.ran());
    // The new name has to reach three places: the label on the main window, the season in memory
    // and the file.
    QCOMPARE(child<QLabel>(*window_, "lblHelmet_7")->text(), QString("Lone Star"));
    QCOMPARE(state_.season.TeamLocation[7], QString("Lone Star"));
    QCOMPARE(ReadIniString("TEAM", "Location7", "", state_.IniFile), QString("Lone Star"));
}

// Ann is player 1 and MaxPlayers is 2: a second and a third player raise it
// to 3, and the third starts without the old records kept under number 3.
void TestWindowOpeners::playerList_raisingCount_reloadsPicks()
{
    start();
    window_->FinishSeasonLoad(); // read here before any window takes the season
    // Players count from 1 and index 0 is a spare, so 2 players make 3 entries, and 3 players make
    // 4 below.
    QCOMPARE(state_.season.Picks.size(), std::size_t(3));
    // One name for each click on cmdAdd: Bob becomes player 2 and Cy player 3.
    platform_.replyNext("Bob");
    platform_.replyNext("Cy");
    const NextModal add([&](QWidget& w) {
        click(child<QPushButton>(w, "cmdAdd"));
        click(child<QPushButton>(w, "cmdAdd"));
        click(child<QPushButton>(w, "cmdOK"));
    });
    child<QAction>(*window_, "mnuEditPlayerlist")->trigger();
    QVERIFY(add.ran());
    QCOMPARE(state_.season.MaxPlayers, 3);
    QCOMPARE(state_.season.Picks.size(), std::size_t(4));
    // The old record would give 2 here and 99 for the tie-break.
    QCOMPARE(state_.season.Picks[3][1][1], std::int16_t(0));
    QCOMPARE(state_.season.Picks[3][1][TieBreakIndex], std::int16_t(0));
    QCOMPARE(ReadIniString("PLAYER3", "Name", "", state_.IniFile), QString("Cy"));
    // The default comes back only if the key is missing, so the old picks have left the file as
    // well as memory.
    QCOMPARE(ReadIniString("PLAYER3", "Week1", "gone", state_.IniFile), QString("gone"));
}

void TestWindowOpeners::poolHistory_coversTheSeasonFolder()
{
    start();
    QStringList seen;
    const NextModal look([&](QWidget& w) {
        // The texts are copied while the window is open, then compared as one list after it has
        // closed.
        seen << w.objectName() << w.windowTitle() << child<QLabel>(w, "lblSeasons")->text()
             << ListTexts(*child<QListWidget>(w, "lbxSeasons"));
        click(child<QPushButton>(w, "cmdOk"));
    });
    child<QAction>(*window_, "mnuViewPoolHistory")->trigger();
    QVERIFY(look.ran());
    // KESTEST.INI and kesold.ini name no year; no player has a graded pick.
    QCOMPARE(seen, (QStringList{"frmPoolHistory", "Pool History", "3 seasons: 1995 to Current",
                                "1995          0  no player with a graded pick",
                                "1996          0  no player with a graded pick",
                                "Current       0  no player with a graded pick"}));
    QCOMPARE(platform_.busyDepth, 0);
}

KESTREL_TEST_MAIN(TestWindowOpeners)
#include "test_window_openers.moc"
