/*
 * Runs the main window on throwaway season folders and checks what it shows, what it keeps in
 * memory and what it writes back. Most tests go through Fixture, which writes a season file,
 * builds the window on an AppState and a ScriptedPlatform, and calls Startup. Tests then trigger
 * menu items or hook openers of their own, and read the effect from the widgets, the state, the
 * platform's record of messages and busy pointer, or the file's bytes. The season text must be in
 * place before Startup, and whatever answers a modal window must be armed before the call that
 * opens it.
 */
#include "app/about_box.h"
#include "app/app_style.h"
#include "built_in_league.h"
#include "widgets/helmet.h"
#include "file_bytes.h"
#include "file_size_limit.h"
#include "app/main_window.h"
#include "scripted_platform.h"
#include "window_test_kit.h"
#include "widget_lookup.h"
#include "season/season_files.h"
#include "season/settings_access.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <map>
#include <memory>

using namespace kestrel;
using namespace kestrel::test;
using kestrel::test::ScriptedPlatform;

namespace kestrel::test {

namespace {

// The 22 commands that take an opener. With Exit, which needs none, they make up the 23 names in
// SeasonItems, and a new command belongs in both tables.
const MenuCommand AllCommands[] = {
    MenuCommand::FileOpen,        MenuCommand::FilePrint,         MenuCommand::EditPicks,
    MenuCommand::EditResults,     MenuCommand::EditSchedule,      MenuCommand::EditSpread,
    MenuCommand::EditPlayerlist,  MenuCommand::EditTeamdetails,   MenuCommand::ViewPickSummary,
    MenuCommand::ViewPoolStandings, MenuCommand::ViewNetResults,  MenuCommand::ViewTables,
    MenuCommand::ViewNFLStats,    MenuCommand::ViewTeamStats,     MenuCommand::ToolsOptions,
    MenuCommand::FileImport,      MenuCommand::FileNew,           MenuCommand::EditWeekPicks,
    MenuCommand::ViewPoolHistory, MenuCommand::ToolsPickPage,     MenuCommand::ToolsPlayerLinks,
    MenuCommand::ToolsCloseWeek,
};

// The items EnableMenus switches. Lists of enabled items come out in this order, so Exit stands
// first in the expected ones.
const char* const SeasonItems[] = {
    "mnuFileExit",       "mnuFileOpen",          "mnuFilePrint",        "mnuEditPicks",
    "mnuEditPlayerlist", "mnuEditResults",       "mnuEditSchedule",     "mnuEditSpread",
    "mnuEditTeamdetails", "mnuViewNetResults",   "mnuViewNFLStats",     "mnuViewPickSummary",
    "mnuViewPoolStandings", "mnuViewTables",     "mnuViewTeamStats",    "mnuToolsOptions",
    "mnuFileImport",     "mnuFileNew",           "mnuEditWeekPicks",    "mnuViewPoolHistory",
    "mnuToolsPickPage",  "mnuToolsPlayerLinks",  "mnuToolsCloseWeek",
};

// A season folder with KESTREL.INI (when text is given) and a running main window on it.
struct Fixture {
    // The order of the members matters: the window goes first at the end, then the state and
    // platform it refers to, and the folder last.
    QTemporaryDir dir;
    ScriptedPlatform platform;
    AppState state;
    std::unique_ptr<frmKestrel> window;

    QString iniPath(const QString& name = QStringLiteral("KESTREL.INI")) const { return dir.filePath(name); }

    // Without text no file is made, and Startup meets a folder without a season.
    void start(const std::optional<QString>& iniText)
    {
        if (iniText)
            WriteCrlf(iniPath(), *iniText);
        window = std::make_unique<frmKestrel>(state, platform);
        // Both folders are the temporary one, so season file and help path lie under it.
        window->Startup(dir.path(), dir.path());
    }

    template <class T>
    T* child(const QString& name) const
    {
        // Qualified, because the member's own name hides the free function.
        return kestrel::test::child<T>(*window, name);
    }
    QAction* action(const char* name) const { return child<QAction>(QString::fromLatin1(name)); }
    // Helmets and labels carry the team number in their object names, from 1 up to LastTeam.
    HelmetView* helmet(int team) const { return child<HelmetView>(QStringLiteral("imgHelmet_%1").arg(team)); }
    QLabel* label(int team) const { return child<QLabel>(QStringLiteral("lblHelmet_%1").arg(team)); }

    // The visible helmets as six columns, top to bottom, "-" for an empty row.
    QString grid() const
    {
        const QWidget* area = child<QWidget>(QStringLiteral("helmetArea"));
        // The same measure the window lays out by: a sixth of the area, but no narrower than a
        // label. Team 30 stands for all, as the labels are taken to be of one size.
        const int columnWidth = std::max(area->width() / 6, label(30)->width());
        const int rowHeight = std::max(area->height() / 5, helmet(30)->height() + label(30)->height());
        QString cells[6][5];
        for (int t = 1; t <= LastTeam; ++t) {
            // isHidden tells whether the team itself was taken off, regardless of whether the
            // window is on screen.
            if (helmet(t)->isHidden())
                continue;
            // Whole-number division turns any position inside a cell into its index: with columns
            // 100 wide, x = 230 is column 2.
            const int column = helmet(t)->x() / columnWidth;
            const int row = helmet(t)->y() / rowHeight;
            // A helmet outside the six by five cells is left out instead of being written past the
            // array, and its absence then shows in the comparison.
            if (column < 6 && row < 5)
                cells[column][row] = QString::number(t);
        }
        QStringList columns;
        for (auto& column : cells) {
            QStringList rows;
            // Empty cells keep their mark, so a gap in the middle of a column reads differently
            // from one at its end.
            for (auto& cell : column)
                rows << (cell.isEmpty() ? QStringLiteral("-") : cell);
            columns << rows.join(u' ');
        }
        return columns.join(QStringLiteral(" | "));
    }
};

} // namespace

// There is no init here: a test that needs a running window builds its own Fixture, and nothing
// carries over from one test to the next.
class TestMainWindow : public QObject {
    Q_OBJECT

private slots:
    void appStyle_overflowIconsAsTheBaseStyles_data();
    void appStyle_overflowIconsAsTheBaseStyles();
    void startup_loadsAndShowsCurrentSeason();
    void startup_missingSeasonFile();
    void loadSeason_reportsEachStep();
    void currentWeek_data();
    void currentWeek();
    void helmetGrid_data();
    void helmetGrid();
    void narrowWindow_keepsLabelWidth();
    void helmetPictures_data();
    void helmetPictures();
    void menus_data();
    void menus();
    void enableMenus_drivesSeasonItems();
    void commands_runUnderBusyPointerUntilReady();
    void picksGuard_data();
    void picksGuard();
    void helpItems_openTheirTopics();
    void aboutBox_data();
    void aboutBox();
    void aboutMenu_opensModalAboutBox();
    void doubleClick_selectsTeam_data();
    void doubleClick_selectsTeam();
    void exit_data();
    void exit();
    void exitWithTheWeekUnsaved();
    void openOtherSeason_reloadsEverything();
};

// Calls Startup directly, not through Fixture::start, because it hands over a splash window and
// expects it to be gone once the main window is up.
void TestMainWindow::startup_loadsAndShowsCurrentSeason()
{
    Fixture f;
    frmAbout splash(frmAbout::Mode::Splash);
    splash.show();
    WriteCrlf(f.iniPath(), QStringLiteral("[GENERAL]\nMaxWeeks=18\n[SCHEDULES]\nWeek2=0716\n"));
    f.window = std::make_unique<frmKestrel>(f.state, f.platform);
    f.window->Startup(f.dir.path(), f.dir.path(), &splash);

    QCOMPARE(f.window->windowTitle(), QStringLiteral("Kestrel - Current"));
    QVERIFY(f.window->isVisible());
    QVERIFY(!splash.isVisible());
    QVERIFY(f.platform.messages.empty());
    QCOMPARE(f.platform.busyDepth, 0);
    // Both paths name the same file after startup; opening another season moves IniFile and makes
    // the two differ.
    QCOMPARE(f.state.DefaultIniFile, f.iniPath());
    QCOMPARE(f.state.IniFile, f.iniPath());
    QCOMPARE(f.state.season.MaxWeeks, 18);
    // Week2=0716 is team 7 at team 16: visitor in slot 0, home team in slot 1.
    QCOMPARE(f.state.season.Schedule[2][0], std::int16_t(7));
    QCOMPARE(f.state.season.Schedule[2][1], std::int16_t(16));
    QCOMPARE(f.label(7)->text(), QStringLiteral("Dallas"));
    QVERIFY(f.helmet(7)->isVisible());
}

void TestMainWindow::startup_missingSeasonFile()
{
    Fixture f;
    // The welcome window; closed, it goes on with an empty season.
    QString seen;
    // Armed before start, since Startup does not return while the welcome window is open. The name
    // is copied because the window may be gone afterwards.
    const NextModal welcome([&](QWidget& w) {
        seen = w.objectName();
        QTest::keyClick(&w, Qt::Key_Escape);
    });
    f.start(std::nullopt);
    QCOMPARE(seen, QStringLiteral("frmWelcome"));
    QVERIFY(f.platform.messages.empty());
    // Looking at an empty season must not create its file.
    QVERIFY(!QFile::exists(f.iniPath()));
    // Defaults everywhere: the built-in league on 21 weeks.
    QCOMPARE(f.state.season.MaxWeeks, 21);
    // With no keys to read, the limits are 21 weeks and 30 players, and team 14 has its built-in
    // name.
    QCOMPARE(f.state.season.MaxPlayers, 30);
    QCOMPARE(f.label(14)->text(), QStringLiteral("LA Raiders"));
    QCOMPARE(f.window->windowTitle(), QStringLiteral("Kestrel - Current"));
}

void TestMainWindow::loadSeason_reportsEachStep()
{
    Fixture f;
    // Startup has loaded the season once already; the load under test is the second one, with a
    // callback that notes each step.
    f.start(QStringLiteral("[TEAM]\nLocation14=Oakland\n"));
    QStringList steps;
    QStringList locationsWhenScheduleLoads;
    f.window->LoadSeason(false, true, [&](const QString& text) {
        steps << text;
        if (text == QStringLiteral("Loading Schedule..."))
            locationsWhenScheduleLoads << f.label(14)->text(); // teams are shown before the weeks load
    });
    // Teams come first because the helmet labels take their text from them; Oakland in the label
    // at the second step shows they were not left until the end.
    QCOMPARE(steps, (QStringList{"Loading Teams...", "Loading Schedule...", "Loading Spread...", "Loading Picks...",
                                 "Loading Results..."}));
    QCOMPARE(locationsWhenScheduleLoads, QStringList{"Oakland"});
}

// The week is held between 1 and MaxWeeks, which is 21 without a key: 30 becomes 21, 20 in an
// 18-week season becomes 18, and 0 or -3 becomes 1.
void TestMainWindow::currentWeek_data()
{
    QTest::addColumn<QString>("general");
    QTest::addColumn<int>("week");

    QTest::newRow("missing") << "" << 1;
    QTest::newRow("within the season") << "CurrentWeek=5\n" << 5;
    QTest::newRow("above 21 weeks") << "CurrentWeek=30\n" << 21;
    QTest::newRow("above a shorter season") << "MaxWeeks=18\nCurrentWeek=20\n" << 18;
    QTest::newRow("zero") << "CurrentWeek=0\n" << 1;
    QTest::newRow("negative") << "CurrentWeek=-3\n" << 1;
}

void TestMainWindow::currentWeek()
{
    QFETCH(QString, general);
    QFETCH(int, week);
    Fixture f;
    // The row's keys follow the section header, so the empty row leaves a bare [GENERAL].
    f.start(QStringLiteral("[GENERAL]\n") + general);
    QCOMPARE(f.state.CurrentWeek, week);
}

// Each grid is written column by column, teams by number from top to bottom, with a bar between
// columns.
void TestMainWindow::helmetGrid_data()
{
    QTest::addColumn<QString>("team");
    QTest::addColumn<QString>("grid");

    // Columns AFC East, AFC Central, AFC West, NFC East, NFC Central, NFC West;
    // each ordered by location as plain text ("NY Jets" before "New England").
    QTest::newRow("built-in league") << ""
        << "3 12 16 21 18 | 5 6 11 29 23 | 8 13 14 24 26 | 1 7 20 22 28 | 4 9 10 17 27 | 2 30 19 25 15";
    // The teams below move up: without 16 the first column reads 3 12 21 18, and the free place is
    // at the bottom.
    QTest::newRow("team not used leaves a gap at the end") << "Location16=<NotUsed>\n"
        << "3 12 21 18 - | 5 6 11 29 23 | 8 13 14 24 26 | 1 7 20 22 28 | 4 9 10 17 27 | 2 30 19 25 15";
    // Team 1 headed its column and 28 closed it; the three that remain close up from the top.
    QTest::newRow("two teams not used") << "Location1=<NotUsed>\nLocation28=<NotUsed>\n"
        << "3 12 16 21 18 | 5 6 11 29 23 | 8 13 14 24 26 | 7 20 22 - - | 4 9 10 17 27 | 2 30 19 25 15";
    // Order follows the new names: Zurich sends team 3 to the bottom of its column, while Oakland
    // leaves 14 where it was.
    QTest::newRow("renamed team moves in its column") << "Location14=Oakland\nLocation3=Zurich\n"
        << "12 16 21 18 3 | 5 6 11 29 23 | 8 13 14 24 26 | 1 7 20 22 28 | 4 9 10 17 27 | 2 30 19 25 15";
    // The first two digits pick the division, 00 for AFC East, and the last two the place. Team 29
    // takes the place of 21, which drops out of the grid, is sorted in by name, and leaves a gap
    // in its old column.
    QTest::newRow("realigned team replaces a place") << "Realign29=0004\n"
        << "3 12 29 16 18 | 5 6 11 23 - | 8 13 14 24 26 | 1 7 20 22 28 | 4 9 10 17 27 | 2 30 19 25 15";
    // 01 is the AFC Central, where 29 already holds place 04, so it displaces nobody.
    QTest::newRow("realignment into its own place changes nothing") << "Realign29=0104\n"
        << "3 12 16 21 18 | 5 6 11 29 23 | 8 13 14 24 26 | 1 7 20 22 28 | 4 9 10 17 27 | 2 30 19 25 15";
}

// Compares the grid as text, then checks that labels and helmets agree team by team.
void TestMainWindow::helmetGrid()
{
    QFETCH(QString, team);
    QFETCH(QString, grid);
    Fixture f;
    f.start(QStringLiteral("[TEAM]\n") + team);
    QCOMPARE(f.grid(), grid);
    // Labels sit under their helmets and hide with them.
    for (int t = 1; t <= LastTeam; ++t) {
        QCOMPARE(f.label(t)->isHidden(), f.helmet(t)->isHidden());
        // Positions are compared for visible pairs; those of hidden widgets have no meaning here.
        if (!f.helmet(t)->isHidden())
            QCOMPARE(f.label(t)->y(), f.helmet(t)->y() + f.helmet(t)->height());
    }
}

void TestMainWindow::narrowWindow_keepsLabelWidth()
{
    Fixture f;
    f.start(QStringLiteral("[GENERAL]\n"));
    f.window->resize(200, 300);
    // Lets the resize reach the layout before positions are read.
    QCoreApplication::processEvents();
    const int labelWidth = f.label(30)->width();
    // Dallas heads no column: compare the first helmets of the AFC East and
    // NFC West columns. Too narrow for six columns, the NFC's three stand
    // below the AFC's, and what still does not fit scrolls.
    const int step = (f.label(2)->x() - f.label(3)->x()) / 2;
    // With the NFC below, teams 3 and 2 stand in the first and third columns of their blocks, two
    // steps apart. Side by side they would be five steps apart and the halved distance would not
    // match.
    QCOMPARE(step, labelWidth);
    QVERIFY(f.label(2)->y() > f.label(3)->y());
    auto* scroll = child<QScrollArea>(*f.window, "helmetScroll");
    // Three label widths are still more than the window offers, so columns scroll instead of
    // shrinking.
    QVERIFY(scroll->horizontalScrollBar()->maximum() > 0);
}

// A picture number is the alternative times 100 plus the team: 212 is alternative 2 of team 12,
// and plain 12 its base picture.
void TestMainWindow::helmetPictures_data()
{
    QTest::addColumn<QString>("team");
    QTest::addColumn<int>("number");
    QTest::addColumn<int>("picture");

    // These four teams start on alternative 1 when the key is missing, which is not the same as a
    // key of 0.
    QTest::newRow("no key: Cleveland alternative 1") << "" << 6 << 106;
    QTest::newRow("no key: Indianapolis alternative 1") << "" << 12 << 112;
    QTest::newRow("no key: Raiders alternative 1") << "" << 14 << 114;
    QTest::newRow("no key: New England alternative 1") << "" << 18 << 118;
    QTest::newRow("no key: Dallas base") << "" << 7 << 7;
    QTest::newRow("Helmet12=2") << "Helmet12=2\n" << 12 << 212;
    // An explicit 0 asks for the base picture and overrides the default alternative.
    QTest::newRow("Helmet12=0") << "Helmet12=0\n" << 12 << 12;
    // An alternative that does not exist falls back to the base picture, even for team 18, whose
    // default is alternative 1.
    QTest::newRow("Helmet7=2 has no alternative") << "Helmet7=2\n" << 7 << 7;
    QTest::newRow("Helmet18=5 has no alternative") << "Helmet18=5\n" << 18 << 18;
}

void TestMainWindow::helmetPictures()
{
    QFETCH(QString, team);
    QFETCH(int, number);
    QFETCH(int, picture);
    Fixture f;
    f.start(QStringLiteral("[TEAM]\n") + team);
    QCOMPARE(f.helmet(number)->picture(), picture);
    // The window's own answer has to match the widget, because other windows' helmets are compared
    // with it.
    QCOMPARE(f.window->HelmetPictureShown(number), picture);
}

// Items are written as object name, blank, caption with its access key; a dash is a separator.
// Order counts, and so does the wording.
void TestMainWindow::menus_data()
{
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QStringList>("items");

    QTest::newRow("File") << "mnuFile" << "&File"
        << QStringList{"mnuFileNew &New Season...", "mnuFileOpen &Open Season...", "mnuFileRecent &Recent Seasons",
                       "mnuFileImport &Import Season...", "-", "mnuFilePrint &Print Pick Sheets...",
                       "mnuFilePublish Pu&blish Season...", "-", "mnuFileExit E&xit"};
    QTest::newRow("Edit") << "mnuEdit" << "&Edit"
        << QStringList{"mnuEditPicks &Picks...", "mnuEditWeekPicks Picks of the &Week...", "mnuEditResults &Results...", "-",
                       "mnuEditSchedule &NFL Schedule...", "mnuEditSpread Point &Spread...", "-",
                       "mnuEditPlayerlist Player &List...", "-", "mnuEditTeamdetails &Team Details..."};
    QTest::newRow("View") << "mnuView" << "&View"
        << QStringList{"mnuViewPickSummary &Pick Summary...", "mnuViewPoolStandings P&ool Standings...",
                       "mnuViewPoolHistory Pool &History...", "-",
                       "mnuViewNetResults Net &Results...", "mnuViewTables NFL &Tables...", "-",
                       "mnuViewNFLStats &League Statistics...", "mnuViewTeamStats Team &Statistics..."};
    QTest::newRow("Tools") << "mnuTools" << "&Tools"
                           << QStringList{"mnuToolsOptions &Options...", "mnuToolsPickPageMenu Pick Pa&ge"};
    // Checked as a menu in its own right, besides being an item of Tools in the row above.
    QTest::newRow("Tools > Pick Page") << "mnuToolsPickPageMenu" << "Pick Pa&ge"
        << QStringList{"mnuToolsPickPage Pick &Page...", "mnuToolsPlayerLinks Player &Links...", "-",
                       "mnuToolsCloseWeek &Close Week"};
    QTest::newRow("Help") << "mnuHelp" << "&Help"
        << QStringList{"mnuHelpContents &Contents", "mnuHelpSearch &Search...", "-",
                       "mnuHelpHow &How to Use Help", "-", "mnuHelpAbout &About..."};
}

void TestMainWindow::menus()
{
    QFETCH(QString, menu);
    QFETCH(QString, caption);
    QFETCH(QStringList, items);

    ScriptedPlatform platform;
    AppState state;
    // Built without Startup: the menus are complete once the constructor is done, before any
    // season is loaded.
    frmKestrel window(state, platform);
    auto* m = kestrel::test::child<QMenu>(window, menu);
    QCOMPARE(m->title(), caption);
    // A submenu stands in the menu that holds it.
    QVERIFY(window.menuBar()->actions().contains(m->menuAction())
            || kestrel::test::child<QMenu>(window, "mnuTools")->actions().contains(m->menuAction()));
    QStringList shown;
    // The action of a submenu carries an object name as well, so Recent Seasons and Pick Page are
    // listed like plain items.
    for (QAction* a : m->actions())
        shown << (a->isSeparator() ? QStringLiteral("-") : a->objectName() + u' ' + a->text());
    QCOMPARE(shown, items);
}

// An item is enabled when two things hold: its command has an opener, and the menus are on. Exit
// needs no opener, and help depends on neither.
void TestMainWindow::enableMenus_drivesSeasonItems()
{
    Fixture f;
    f.start(QStringLiteral("[GENERAL]\n"));
    // Asks the actions anew at each call, so one helper serves before and after every change.
    auto enabledItems = [&] {
        QStringList on;
        for (const char* name : SeasonItems)
            if (f.action(name)->isEnabled())
                on << QString::fromLatin1(name);
        return on;
    };
    const QStringList help{"mnuHelpContents", "mnuHelpSearch", "mnuHelpHow", "mnuHelpAbout"};

    // Commands without a window stay disabled.
    QCOMPARE(enabledItems(), QStringList{"mnuFileExit"});
    // Hooking an opener enables its item at once, with no call to EnableMenus.
    f.window->SetOpener(MenuCommand::ViewPoolStandings, [](CommandContext&) {});
    QCOMPARE(enabledItems(), (QStringList{"mnuFileExit", "mnuViewPoolStandings"}));

    for (MenuCommand c : AllCommands)
        f.window->SetOpener(c, [](CommandContext&) {});
    // All 23 items: the 22 hooked commands and Exit.
    QCOMPARE(enabledItems().size(), qsizetype(std::size(SeasonItems)));
    // Exit goes off with the rest, while the loop below finds help still on.
    f.window->EnableMenus(false);
    QVERIFY(enabledItems().isEmpty());
    for (const QString& name : help)
        QVERIFY(f.action(name.toLatin1().constData())->isEnabled());
    // An opener hooked while the menus are off waits for them to come back.
    f.window->SetOpener(MenuCommand::FileOpen, [](CommandContext&) {});
    QVERIFY(!f.action("mnuFileOpen")->isEnabled());
    // Coming back on restores what has an opener, including the one hooked in the meantime.
    f.window->EnableMenus(true);
    QCOMPARE(enabledItems().size(), qsizetype(std::size(SeasonItems)));
}

// The window raises the busy pointer around a command. Ready lowers it early, and a command that
// does not call it is lowered after it returns.
void TestMainWindow::commands_runUnderBusyPointerUntilReady()
{
    Fixture f;
    f.start(QStringLiteral("[GENERAL]\n"));
    QList<int> depths;
    f.window->SetOpener(MenuCommand::ViewTables, [&](CommandContext& c) {
        depths << f.platform.busyDepth;
        c.Ready();
        depths << f.platform.busyDepth;
        c.Ready(); // a second call changes nothing
        depths << f.platform.busyDepth;
    });
    f.window->SetOpener(MenuCommand::ViewNFLStats, [&](CommandContext&) { depths << f.platform.busyDepth; });
    f.action("mnuViewTables")->trigger();
    f.action("mnuViewNFLStats")->trigger();
    // Tables gives 1 on entry, 0 after Ready and 0 after the second Ready; League Statistics
    // starts at 1 again.
    QCOMPARE(depths, (QList<int>{1, 0, 0, 1}));
    QCOMPARE(f.platform.busyDepth, 0);
    // Neither the second Ready nor the window's own clean-up may lower the pointer once more than
    // it was raised.
    QCOMPARE(f.platform.unmatchedIdles, 0);
}

// A player counts with a name that is not empty and a number up to MaxPlayers. Picks left under an
// empty name do not count, nor does player 4 when 3 is the limit.
void TestMainWindow::picksGuard_data()
{
    QTest::addColumn<QString>("players");
    QTest::addColumn<bool>("opens");

    QTest::newRow("no player") << "[GENERAL]\nMaxPlayers=3\n" << false;
    QTest::newRow("names only emptied") << "[GENERAL]\nMaxPlayers=3\n[PLAYER1]\nName=\nWeek1=12000000000000007\n" << false;
    QTest::newRow("named player beyond MaxPlayers") << "[GENERAL]\nMaxPlayers=3\n[PLAYER4]\nName=Dee\n" << false;
    QTest::newRow("one named player") << "[GENERAL]\nMaxPlayers=3\n[PLAYER3]\nName=Cy\n" << true;
}

void TestMainWindow::picksGuard()
{
    QFETCH(QString, players);
    QFETCH(bool, opens);
    Fixture f;
    f.start(players);
    int opened = 0;
    // The item stays enabled whether or not there are players; the guard acts on the click, before
    // the opener is called.
    f.window->SetOpener(MenuCommand::EditPicks, [&](CommandContext&) { ++opened; });
    f.action("mnuEditPicks")->trigger();

    QCOMPARE(opened, opens ? 1 : 0);
    // The busy pointer must be down on both ways out, the refused one as well.
    QCOMPARE(f.platform.busyDepth, 0);
    if (opens) {
        QVERIFY(f.platform.messages.empty());
        return;
    }
    // One message and no more, with nothing but OK to answer.
    QCOMPARE(f.platform.messages.size(), std::size_t(1));
    const auto& m = f.platform.messages[0];
    QCOMPARE(m.text, QStringLiteral("There are not enough players set up to use the Pool.\r\n\r\n"
                                    "You need at least 1 before you can make any Picks."));
    QCOMPARE(m.icon, MsgIcon::Stop);
    QCOMPARE(m.buttons, MsgButtons::Ok);
}

void TestMainWindow::helpItems_openTheirTopics()
{
    Fixture f;
    f.start(QStringLiteral("[GENERAL]\n"));
    f.window->EnableMenus(false); // help stays at hand while a season reloads
    f.action("mnuHelpContents")->trigger();
    f.action("mnuHelpSearch")->trigger();
    f.action("mnuHelpHow")->trigger();
    QCOMPARE(f.platform.helpOpened,
             (std::vector<HelpTopic>{HelpTopic::Contents, HelpTopic::Search, HelpTopic::HowToUse}));
    // The path is put together from the folder; no help file exists there in this test.
    QCOMPARE(f.state.HelpFile, QDir(f.dir.path()).filePath(QStringLiteral("help/index.html")));
}

// Splash and About are one window in two modes: the splash has no title and no button but the
// waiting line, the About box the reverse.
void TestMainWindow::aboutBox_data()
{
    QTest::addColumn<bool>("splash");
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("okShown");
    QTest::addColumn<bool>("pleaseWaitShown");
    QTest::newRow("splash") << true << "" << false << true;
    QTest::newRow("about") << false << "About Kestrel" << true << false;
}

void TestMainWindow::aboutBox()
{
    QFETCH(bool, splash);
    QFETCH(QString, title);
    QFETCH(bool, okShown);
    QFETCH(bool, pleaseWaitShown);

    frmAbout box(splash ? frmAbout::Mode::Splash : frmAbout::Mode::About);
    // isVisible is false for the children of a window that has not been shown, so this comes
    // before the checks.
    box.show();
    QCOMPARE(box.windowTitle(), title);
    QCOMPARE(kestrel::test::child<QPushButton>(box, "cmdOK")->isVisible(), okShown);
    auto* pleaseWait = kestrel::test::child<QLabel>(box, "panPleaseWait");
    QCOMPARE(pleaseWait->isVisible(), pleaseWaitShown);
    // The text is set in both modes, though the About box keeps it hidden.
    QCOMPARE(pleaseWait->text(), QStringLiteral("Loading - Please Wait..."));
    QCOMPARE(kestrel::test::child<QLabel>(box, "panApplication")->text(), QStringLiteral("Kestrel"));
    QCOMPARE(kestrel::test::child<QLabel>(box, "panVersion")->text(), QStringLiteral("Version 4.02"));
    if (splash) {
        // Progress replaces the waiting text in the same label; this is how the load steps reach
        // the splash.
        box.ShowProgress(QStringLiteral("Loading Picks..."));
        QCOMPARE(pleaseWait->text(), QStringLiteral("Loading Picks..."));
    }
}

void TestMainWindow::aboutMenu_opensModalAboutBox()
{
    Fixture f;
    f.start(QStringLiteral("[GENERAL]\n"));
    QString seenTitle;
    bool seenModal = false;
    // Queued before the trigger, which blocks in the box's event loop; the shot fires inside that
    // loop and closes the box. Title and modality are noted there, because afterwards the box is
    // closed.
    QTimer::singleShot(0, this, [&] {
        if (auto* box = qobject_cast<frmAbout*>(QApplication::activeModalWidget())) {
            seenTitle = box->windowTitle();
            seenModal = box->isModal();
            QTest::mouseClick(kestrel::test::child<QPushButton>(*box, "cmdOK"), Qt::LeftButton);
        }
    });
    f.action("mnuHelpAbout")->trigger();
    QCOMPARE(seenTitle, QStringLiteral("About Kestrel"));
    QVERIFY(seenModal);
}

void TestMainWindow::doubleClick_selectsTeam_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("team");
    QTest::newRow("helmet") << "imgHelmet_7" << 7;
    QTest::newRow("label") << "lblHelmet_29" << 29;
}

void TestMainWindow::doubleClick_selectsTeam()
{
    QFETCH(QString, control);
    QFETCH(int, team);
    Fixture f;
    f.start(QStringLiteral("[GENERAL]\n"));
    QList<int> shownTeams;
    // Records the team as the opener sees it, so SelectedTeam must be set before the command runs,
    // not after.
    f.window->SetOpener(MenuCommand::ViewTeamStats, [&](CommandContext& c) { shownTeams << c.state.SelectedTeam; });
    QTest::mouseDClick(f.child<QWidget>(control), Qt::LeftButton);
    QCOMPARE(f.state.SelectedTeam, team);
    // One entry: a double click opens the window once, whether it lands on the helmet or on its
    // label.
    QCOMPARE(shownTeams, QList<int>{team});
}

void TestMainWindow::exit_data()
{
    QTest::addColumn<bool>("removeFile");
    QTest::addColumn<bool>("written");
    QTest::newRow("current season file exists") << false << true;
    QTest::newRow("current season file gone") << true << false;
}

// Exit saves the current week into the season file, but a file that has been removed is not made
// anew for it.
void TestMainWindow::exit()
{
    QFETCH(bool, removeFile);
    QFETCH(bool, written);
    Fixture f;
    f.start(QStringLiteral("[GENERAL]\nCurrentWeek=3\nMaxWeeks=21\n"));
    // Changed in memory alone, so a 9 in the file can come from nothing but the exit.
    f.state.CurrentWeek = 9;
    if (removeFile)
        QVERIFY(QFile::remove(f.iniPath()));
    f.action("mnuFileExit")->trigger();

    QVERIFY(!f.window->isVisible());
    QCOMPARE(QFile::exists(f.iniPath()), !removeFile);
    if (written) {
        ForgetIniFile(f.iniPath());
        QCOMPARE(ReadIniInt(QStringLiteral("GENERAL"), QStringLiteral("CurrentWeek"), 0, f.iniPath()), std::int16_t(9));
        // The rest of the file is as it was.
        QCOMPARE(ReadAll(f.iniPath()), QByteArray("[GENERAL]\r\nCurrentWeek=9\r\nMaxWeeks=21\r\n"));
    }
}

// The disk is full when the program ends: the week is not written, the file
// is left whole, and the user hears of it before the window goes.
void TestMainWindow::exitWithTheWeekUnsaved()
{
    Fixture f;
    f.start(QStringLiteral("[GENERAL]\nCurrentWeek=3\nMaxWeeks=21\n"));
    const QByteArray before = ReadAll(f.iniPath());
    f.state.CurrentWeek = 9;
    {
        // In force for this block alone, so that the checks after it run without the limit.
        const FileSizeLimit full(8);
        // If the limit did not take hold, the save would succeed and the test would prove nothing.
        QVERIFY(full.active());
        f.action("mnuFileExit")->trigger();
    }
    // A failed save does not keep the program open.
    QVERIFY(!f.window->isVisible());
    QCOMPARE(ReadAll(f.iniPath()), before);
    const RecordedMessage* m = f.platform.lastMessage();
    QVERIFY(m);
    QCOMPARE(m->icon, MsgIcon::Exclamation);
    // Only the head is compared; what follows the blank line is left open.
    const QString head = QStringLiteral("The current week could not be saved to ")
                         + QDir::toNativeSeparators(f.iniPath()) + QStringLiteral(".\r\n\r\n");
    QVERIFY2(m->text.startsWith(head), qPrintable(m->text));
}

void TestMainWindow::openOtherSeason_reloadsEverything()
{
    Fixture f;
    // Differs from the first season in week, length, names and helmets, so that anything left over
    // from that season shows.
    WriteCrlf(f.iniPath(QStringLiteral("KES1995.INI")),
              QStringLiteral("[GENERAL]\nLastRegularWeek=16\nCurrentWeek=2\nMaxWeeks=20\n"
                             "[TEAM]\nLocation14=Oakland\nHelmet6=0\n[SCHEDULES]\nWeek16=1415\n"));
    f.start(QStringLiteral("[GENERAL]\nCurrentWeek=4\n[TEAM]\nLocation16=<NotUsed>\n"));
    QCOMPARE(f.helmet(6)->picture(), 106);
    // Hidden in the first season and used in the second: the reload has to bring the helmet back,
    // not just hide others.
    QVERIFY(f.helmet(16)->isHidden());

    for (MenuCommand c : AllCommands)
        f.window->SetOpener(c, [](CommandContext&) {});
    // The opener does no more than change the path. Noticing that and loading the new season is up
    // to the window.
    f.window->SetOpener(MenuCommand::FileOpen, [&](CommandContext& c) {
        c.state.IniFile = f.iniPath(QStringLiteral("KES1995.INI"));
    });
    f.action("mnuFileOpen")->trigger();

    // The caption shows the 1995 of KES1995.INI; the default file is shown as Current.
    QCOMPARE(f.window->windowTitle(), QStringLiteral("Kestrel - 1995"));
    QCOMPARE(f.state.CurrentWeek, 16); // an archived season opens on its last regular week
    QCOMPARE(f.state.season.MaxWeeks, 20);
    // Week16=1415 is team 14 at team 15.
    QCOMPARE(f.state.season.Schedule[16][0], std::int16_t(14));
    QCOMPARE(f.label(14)->text(), QStringLiteral("Oakland"));
    QVERIFY(!f.helmet(16)->isHidden());
    QCOMPARE(f.helmet(6)->picture(), 6); // the base picture, not the last season's alternative
    // The items are back on after the reload.
    QVERIFY(f.action("mnuEditResults")->isEnabled());
    QCOMPARE(f.platform.busyDepth, 0);

    // Closing on an archived season writes the week to neither file.
    const QByteArray current = ReadAll(f.iniPath());
    const QByteArray archived = ReadAll(f.iniPath(QStringLiteral("KES1995.INI")));
    // Neither the 4 of the current file nor the 2 of the archived one, so a write to either would
    // change its bytes.
    f.state.CurrentWeek = 7;
    f.window->close();
    QCOMPARE(ReadAll(f.iniPath()), current);
    QCOMPARE(ReadAll(f.iniPath(QStringLiteral("KES1995.INI"))), archived);
}

// The program's style makes the menu bar's overflow icons when first drawn;
// drawn, they are the pictures of the style it stands in for.
void TestMainWindow::appStyle_overflowIconsAsTheBaseStyles_data()
{
    // The enum travels through the data table as an int and is cast back in the test.
    QTest::addColumn<int>("icon");
    QTest::newRow("horizontal") << int(QStyle::SP_ToolBarHorizontalExtensionButton);
    QTest::newRow("vertical") << int(QStyle::SP_ToolBarVerticalExtensionButton);
}

void TestMainWindow::appStyle_overflowIconsAsTheBaseStyles()
{
    QFETCH(int, icon);
    const auto which = static_cast<QStyle::StandardPixmap>(icon);
    // Wraps a style of the same name as the application's, which makes the application's own icons
    // the measure.
    AppStyle style(QApplication::style()->name());
    QCOMPARE(style.baseStyle()->name(), QApplication::style()->name());
    const QIcon own = QApplication::style()->standardIcon(which);
    const QIcon deferred = style.standardIcon(which);
    QVERIFY(!own.isNull());
    QCOMPARE(deferred.availableSizes(), own.availableSizes());
    // Compared pixel by pixel as images at two sizes, since the deferred icon is drawn when a
    // pixmap is asked for.
    for (int side : {16, 32})
        QCOMPARE(deferred.pixmap(side).toImage(), own.pixmap(side).toImage());
    // In a menu bar of the style, too narrow for its menus.
    QMenuBar bar;
    bar.setStyle(&style);
    // Eight menus in 60 pixels cannot fit, which makes the bar show its overflow button.
    for (int i = 0; i < 8; ++i)
        bar.addMenu(QStringLiteral("Menu %1").arg(i));
    bar.resize(60, 30);
    bar.show();
    // Waits until the bar is really on screen before its button is looked for.
    QVERIFY(QTest::qWaitForWindowExposed(&bar));
    const auto buttons = bar.findChildren<QToolButton*>();
    // The overflow button is the one tool button a menu bar has, so it can be found by type.
    QCOMPARE(buttons.size(), 1);
    QVERIFY(buttons.front()->isVisible());
    QCOMPARE(buttons.front()->icon().pixmap(16).toImage(), QApplication::style()->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton).pixmap(16).toImage());
    // setStyle does not take ownership, so the bar is detached from the local style before both go
    // out of scope.
    bar.setStyle(nullptr);
}

} // namespace kestrel::test

// Stands outside the namespace, hence the full name. The moc file is included after it because the
// Q_OBJECT class is declared in a source file.
KESTREL_TEST_MAIN(kestrel::test::TestMainWindow)
#include "test_main_window.moc"
