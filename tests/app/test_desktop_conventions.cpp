// What a desktop user expects of every window: the File menu's shortcuts,
// F1 for the window in front, one control per Alt letter, a name for every
// entry control, windows that keep their size and place, the recent
// seasons, New Season of either league, and a season file named on the
// command line.
#include "file_bytes.h"
#include "app/import_dialog.h"
#include "main_window_kit.h"
#include "app/new_season_dialog.h"
#include "scripted_platform.h"
#include "season/settings_access.h"
#include "widgets/window_setup.h"
#include "window_test_kit.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace kestrel;
using namespace kestrel::test;

namespace {

const QString Guide = QStringLiteral(KESTREL_SOURCE_DIR "/resources/help");
const QString Build = QStringLiteral(KESTREL_BUILD_DIR);
const QString Table2023 = QStringLiteral(KESTREL_FIXTURES "/import/nfl-2023-weeks-1-2.csv");

// The Alt letter of a caption: the character after a single '&'.
QChar Mnemonic(const QString& text)
{
    // Stops one short of the end, so a trailing '&' claims no letter. "Save && &Close" gives 'c'.
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != u'&')
            continue;
        if (text[i + 1] == u'&') {
            // Steps over the second half of "&&", which would otherwise be read as a mark for the
            // character after it.
            ++i;
            continue;
        }
        // Lower case, because Alt+S and Alt+s are the same key: "&Save" and "&start" must count as
        // a clash.
        return text[i + 1].toLower();
    }
    return {};
}

// Every Alt letter the window's visible controls and labels claim, with the
// captions that claim it.
QMap<QChar, QStringList> AltLetters(QWidget& window)
{
    QMap<QChar, QStringList> letters;
    auto note = [&](const QWidget* w, const QString& text) {
        // isVisibleTo leaves out controls hidden within the window, such as those on a page not in
        // front; their letters cannot clash with what the user sees.
        if (!w->isVisibleTo(&window))
            return;
        if (const QChar c = Mnemonic(text); !c.isNull())
            letters[c] << text;
    };
    for (auto* b : window.findChildren<QAbstractButton*>())
        note(b, b->text());
    // A label's mnemonic does something only when it has a buddy to give the focus to.
    for (auto* l : window.findChildren<QLabel*>())
        if (l->buddy())
            note(l, l->text());
    // A group box reacts to its letter only when it can be checked; other titles claim nothing.
    for (auto* g : window.findChildren<QGroupBox*>())
        if (g->isCheckable())
            note(g, g->title());
    return letters;
}

// Lists each entry control without an accessible name by object name and class, so a failure says
// which one to look at. It covers the same kinds as IsEntryControl in window_setup.cpp; a kind
// added there has to be added here too.
QStringList UnnamedEntryControls(QWidget& window)
{
    QStringList unnamed;
    for (QWidget* w : window.findChildren<QWidget*>()) {
        // The line edit inside a spin box or combo box is spoken for by its owner and would be
        // reported wrongly.
        const bool inner = qobject_cast<QAbstractSpinBox*>(w->parentWidget()) || qobject_cast<QComboBox*>(w->parentWidget());
        const bool entry = (qobject_cast<QLineEdit*>(w) && !inner) || qobject_cast<QComboBox*>(w) || qobject_cast<QCheckBox*>(w)
                           || qobject_cast<QAbstractSpinBox*>(w);
        if (entry && w->accessibleName().trimmed().isEmpty())
            unnamed << w->objectName() + u' ' + QString::fromLatin1(w->metaObject()->className());
    }
    return unnamed;
}

// A page of the guide with the anchor, if any, that it must hold.
bool GuideHas(const QString& page)
{
    // "entering.html#picks" is split at the '#': the file is entering.html and it must contain
    // id="picks". A page without an anchor only has to have content.
    const QString file = Guide + u'/' + page.section(u'#', 0, 0);
    const QString html = ReadText(file);
    if (html.isEmpty())
        return false;
    return !page.contains(u'#') || html.contains(QStringLiteral("id=\"%1\"").arg(page.section(u'#', 1)));
}

} // namespace

// Drives the main window and its dialogs through a scripted platform. Each test begins with fresh
// temporary folders from init, calls start with the season it needs, and leaves cleanup to take
// the window down before the state and platform it refers to are reset.
class TestDesktopConventions : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void everyWindow_helpKeyLettersAndNames_data();
    void everyWindow_helpKeyLettersAndNames();
    void fileShortcuts_data();
    void fileShortcuts();
    void guideMenusPage_namesEveryItem();
    void mainWindow_remembersSizeAndPlace();
    void recentSeasons_listedAndMissingOneDropped();
    void windowMemory_unwritableIsTold();
    void newSeason_makesEitherLeague_data();
    void newSeason_makesEitherLeague();
    void newSeason_existingFileAskedFirst();
    void newSeason_failureNamesTheReason();
    void import_thirtyTeamSeasonOffersNewSeason();
    void seasonFileOnCommandLine_opensIt();
    void seasonFileOnCommandLine_missingIsRefused();

private:
    QString path(const QString& name) const { return dir_->filePath(name); }
    void start(const QByteArray& season);

    // The order of the members matters: window_ comes last and so is destroyed first, while the
    // state, the platform and the folders still exist.
    std::unique_ptr<QTemporaryDir> dir_;
    // Kept apart from the season folder, so the remembered window places do not mix with the files
    // a test looks at.
    std::unique_ptr<QTemporaryDir> config_;
    ScriptedPlatform platform_;
    AppState state_;
    std::unique_ptr<frmKestrel> window_;
};

void TestDesktopConventions::init()
{
    dir_ = std::make_unique<QTemporaryDir>();
    config_ = std::make_unique<QTemporaryDir>();
    // The subfolder "kestrel" does not exist yet; windowMemory_unwritableIsTold relies on that to
    // put a file in its place.
    SetWindowMemoryFile(config_->filePath("kestrel/desktop.conf"));
    // Takes the place of the filter installed for the test before, so F1 never opens two pages.
    InstallHelpKey(platform_);
}

void TestDesktopConventions::cleanup()
{
    // The window goes first: it holds references to state_ and platform_, and anything it saves on
    // the way out still lands in this test's folder.
    window_.reset();
    SetWindowMemoryFile({});
    // Assigned rather than recreated: the F1 filter keeps a reference to this very object, which
    // stays valid.
    platform_ = ScriptedPlatform();
    state_ = AppState();
}

void TestDesktopConventions::start(const QByteArray& season)
{
    // The season must be on disk before the window starts, since Startup is given only the folder.
    WriteAll(path("KESTREL.INI"), season);
    window_ = StartMainWindow(state_, platform_, dir_->path());
    // The program's own files are the build's.
    state_.ProgramDir = Build;
}

void TestDesktopConventions::everyWindow_helpKeyLettersAndNames_data()
{
    // Each row is a menu item, the object name of the window it must open and the guide page F1
    // must show there. Window and page repeat the table in window_setup.cpp, so a change there has
    // to be made here as well.
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("page");
    QTest::newRow("new season") << "mnuFileNew" << "frmNewSeason" << "new-season.html";
    QTest::newRow("open season") << "mnuFileOpen" << "frmOpenSeason" << "seasons.html#seasons";
    QTest::newRow("import") << "mnuFileImport" << "frmImportSeason" << "import-season.html";
    QTest::newRow("print") << "mnuFilePrint" << "frmPrintPanel" << "printing.html";
    QTest::newRow("picks") << "mnuEditPicks" << "frmPicks" << "entering.html#picks";
    QTest::newRow("results") << "mnuEditResults" << "frmResults" << "entering.html#results";
    QTest::newRow("schedule") << "mnuEditSchedule" << "frmSchedule" << "entering.html#schedule";
    QTest::newRow("spread") << "mnuEditSpread" << "frmSpread" << "entering.html#spread";
    QTest::newRow("players") << "mnuEditPlayerlist" << "frmPlayers" << "entering.html#players";
    QTest::newRow("teams") << "mnuEditTeamdetails" << "frmTeamNames" << "entering.html#teams";
    QTest::newRow("pick summary") << "mnuViewPickSummary" << "frmPickSummary" << "pool-views.html#summary";
    QTest::newRow("standings") << "mnuViewPoolStandings" << "frmStandings" << "pool-views.html#standings";
    QTest::newRow("net results") << "mnuViewNetResults" << "frmViewResults" << "pool-views.html#net";
    QTest::newRow("tables") << "mnuViewTables" << "frmTables" << "league.html#tables";
    QTest::newRow("league stats") << "mnuViewNFLStats" << "frmStats" << "league.html#stats";
    QTest::newRow("team stats") << "mnuViewTeamStats" << "frmTeamStats" << "league.html#team";
    QTest::newRow("options") << "mnuToolsOptions" << "frmOptions" << "seasons.html#options";
    QTest::newRow("pick page") << "mnuToolsPickPage" << "frmPickPage" << "pick-page.html#start";
    QTest::newRow("player links") << "mnuToolsPlayerLinks" << "frmPlayerLinks" << "pick-page.html#links";
}

void TestDesktopConventions::everyWindow_helpKeyLettersAndNames()
{
    QFETCH(QString, item);
    QFETCH(QString, window);
    QFETCH(QString, page);
    // Checked before any window opens, so a page or anchor missing from the guide is told apart
    // from a wrong page opened by F1.
    QVERIFY2(GuideHas(page), qPrintable(page));
    start(ReadAll(QStringLiteral(KESTREL_FIXTURES "/pool/KES1999.INI")));
    // Team statistics shows the selected team, so one has to be chosen before its menu item is
    // run.
    state_.SelectedTeam = 7;
    // Filled while the dialog is open and compared after it has closed: a failing check inside the
    // lambda would only leave the lambda, not the test.
    QString seen;
    QMap<QChar, QStringList> letters;
    QStringList unnamed;
    // Must be in place before the menu item is triggered, because trigger does not return until
    // the modal window is closed.
    const NextModal look([&](QWidget& w) {
        seen = w.objectName();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        letters = AltLetters(w);
        unnamed = UnnamedEntryControls(w);
        // Keys go to the control with the focus, as they would from a keyboard; the window itself
        // stands in when nothing has it.
        QWidget* focus = QApplication::focusWidget() ? QApplication::focusWidget() : &w;
        QTest::keyClick(focus, Qt::Key_F1);
        // Ends the modal loop. It comes after F1 because the window must still be open to be asked
        // for its page.
        QTest::keyClick(&w, Qt::Key_Escape);
    });
    child<QAction>(*window_, item)->trigger();
    // If no window came up, the letters and names would be empty and the checks on them would pass
    // without having looked at anything.
    QVERIFY(look.ran());
    QCOMPARE(seen, window);
    // Compares the whole list, so F1 handled twice fails just as a wrong page does.
    QCOMPARE(platform_.helpPagesOpened, QStringList{page});
    // Two captions on one letter would make Alt only move the focus between them instead of
    // acting.
    for (auto it = letters.cbegin(); it != letters.cend(); ++it)
        QVERIFY2(it.value().size() == 1, qPrintable(QStringLiteral("Alt+%1: %2").arg(it.key(), it.value().join(", "))));
    QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(", ")));
}

void TestDesktopConventions::fileShortcuts_data()
{
    // The key travels as an int and is turned back into Qt::Key when it is pressed.
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("window"); // empty: the main window closes
    QTest::newRow("Ctrl+N") << int(Qt::Key_N) << "frmNewSeason";
    QTest::newRow("Ctrl+O") << int(Qt::Key_O) << "frmOpenSeason";
    QTest::newRow("Ctrl+P") << int(Qt::Key_P) << "frmPrintPanel";
    QTest::newRow("Ctrl+Q") << int(Qt::Key_Q) << "";
}

void TestDesktopConventions::fileShortcuts()
{
    QFETCH(int, key);
    QFETCH(QString, window);
    start(ReadAll(QStringLiteral(KESTREL_FIXTURES "/pool/KES1999.INI")));
    window_->show();
    window_->activateWindow();
    // Shortcuts fire only in the active window; pressing the key earlier could do nothing and fail
    // the test for the wrong reason.
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    QString seen;
    const NextModal look([&](QWidget& w) { seen = w.objectName(); });
    QTest::keyClick(window_.get(), Qt::Key(key), Qt::ControlModifier);
    if (window.isEmpty()) {
        // Ctrl+Q must close the main window directly, with no dialog asking in between.
        QVERIFY(!window_->isVisible());
        QVERIFY(!look.ran());
    } else {
        QCOMPARE(seen, window);
    }
}

// The guide's page of the menus lists every item the menus hold.
void TestDesktopConventions::guideMenusPage_namesEveryItem()
{
    start(ReadAll(QStringLiteral(KESTREL_FIXTURES "/pool/KES1999.INI")));
    const QString page = QString::fromUtf8(ReadAll(Guide + QStringLiteral("/menus.html")));
    QVERIFY(!page.isEmpty());
    QStringList missing;
    int items = 0;
    for (QAction* menu : window_->menuBar()->actions()) {
        // Guards the inner loop, which would use a null menu if a plain action stood in the menu
        // bar.
        QVERIFY(menu->menu());
        for (QAction* item : menu->menu()->actions()) {
            if (item->isSeparator())
                continue;
            ++items;
            // The guide prints captions without the mnemonic mark, so it is taken out before the
            // search.
            const QString text = item->text().remove(u'&');
            // Only the start of a table cell has to match, so the guide may add words after the
            // caption.
            if (!page.contains(QStringLiteral("<td>") + text))
                missing << menu->text().remove(u'&') + QStringLiteral(" > ") + text;
        }
    }
    // With empty menus nothing could be missing, so a minimum number of items keeps the test from
    // passing on nothing.
    QVERIFY(items > 20);
    // Compared as lists so that one run shows all the missing items.
    QCOMPARE(missing, QStringList());
}

void TestDesktopConventions::mainWindow_remembersSizeAndPlace()
{
    start("[GENERAL]\r\nCurrentWeek=2\r\n");
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    window_->resize(610, 400);
    window_->move(40, 30);
    // Lets the move and resize take effect before the geometry is read as the expected value.
    QCoreApplication::processEvents();
    const QRect before = window_->geometry();
    // Closing is what makes the GeometryKeeper write; the window is then destroyed so that the
    // second one starts without it.
    window_->close();
    window_.reset();

    // A fresh state and platform leave the memory file as the only way for size and place to reach
    // the second window.
    AppState again;
    ScriptedPlatform platform;
    auto window = StartMainWindow(again, platform, dir_->path());
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QCOMPARE(window->size(), before.size());
    QCOMPARE(window->geometry().topLeft(), before.topLeft());
}

void TestDesktopConventions::recentSeasons_listedAndMissingOneDropped()
{
    WriteAll(path("KES1998.INI"), "[GENERAL]\r\nLastRegularWeek=17\r\n");
    start("[GENERAL]\r\nCurrentWeek=2\r\n");
    auto* recent = child<QMenu>(*window_, "mnuFileRecent");
    // Reads the menu anew on each call, since its lines change as seasons are opened.
    auto lines = [&] {
        QStringList texts;
        for (QAction* a : recent->actions())
            texts << a->text();
        return texts;
    };
    // Startup itself lists the season it opened, before anything is chosen from a menu. The digit
    // after '&' is the line's Alt key.
    QCOMPARE(lines(), QStringList{"&1 " + path("KESTREL.INI")});
    // Another season opened with Select a Season.
    window_->SetOpener(MenuCommand::FileOpen, [&](CommandContext& c) { c.state.IniFile = path("KES1998.INI"); });
    // The replaced opener does only what matters of the dialog, setting IniFile; the main window
    // has to notice the change, list the season and retitle itself.
    window_->RunCommand(MenuCommand::FileOpen);
    QCOMPARE(lines(), (QStringList{"&1 " + path("KES1998.INI"), "&2 " + path("KESTREL.INI")}));
    QCOMPARE(window_->windowTitle(), QStringLiteral("Kestrel - 1998"));

    // Back to the current season from the list.
    recent->actions().at(1)->trigger();
    // Index 1 is the second line, KESTREL.INI, as the newest season stands first.
    QCOMPARE(state_.IniFile, path("KESTREL.INI"));
    // The two lines change places; a reopened season must move up, not appear twice.
    QCOMPARE(lines(), (QStringList{"&1 " + path("KESTREL.INI"), "&2 " + path("KES1998.INI")}));

    // A season that has gone is said so and dropped.
    QVERIFY(QFile::remove(path("KES1998.INI")));
    // KES1998.INI is now the second line and its file has gone, so choosing it takes the path for
    // a missing season.
    recent->actions().at(1)->trigger();
    QCOMPARE(platform_.messageTexts(),
             QStringList{"The season file " + path("KES1998.INI")
                         + " is no longer there; it is taken off the list of recent seasons."});
    // The open season must stay as it was when the chosen one cannot be opened.
    QCOMPARE(state_.IniFile, path("KESTREL.INI"));
    QCOMPARE(lines(), QStringList{"&1 " + path("KESTREL.INI")});
}

void TestDesktopConventions::windowMemory_unwritableIsTold()
{
    // A plain file where the folder should be keeps desktop.conf from being created. It has to be
    // written before start, the first step that stores anything.
    WriteAll(config_->filePath("kestrel"), "a file where the folder goes\n");
    const QString file = config_->filePath("kestrel/desktop.conf");
    // Once, though the season is listed and the window closes.
    QTest::ignoreMessage(QtWarningMsg, qPrintable("kestrel: window places and recent seasons cannot be kept in " + file));
    // Listing the season is the first failed write and gives the warning expected above.
    // CheckWritten warns once per process, so a test run earlier that also failed to write would
    // use the warning up and make this one fail.
    start("[GENERAL]\r\nCurrentWeek=2\r\n");
    window_->show();
    // A second failed write, from the GeometryKeeper, which has to stay silent.
    window_->close();
}

void TestDesktopConventions::newSeason_makesEitherLeague_data()
{
    QTest::addColumn<QString>("league");
    QTest::addColumn<QString>("shipped");
    QTest::addColumn<int>("teams");
    QTest::addColumn<int>("maxWeeks");
    QTest::addColumn<int>("lastRegularWeek");
    // The 32-team league has 18 regular weeks and the 30-team league 17; in both, MaxWeeks is four
    // more, 22 and 21.
    QTest::newRow("32 teams") << "optLeague32" << "resources/default-season-32/KESTREL.INI" << 32 << 22 << 18;
    QTest::newRow("30 teams") << "optLeague30" << "resources/default-season/KESTREL.INI" << 30 << 21 << 17;
}

void TestDesktopConventions::newSeason_makesEitherLeague()
{
    QFETCH(QString, league);
    QFETCH(QString, shipped);
    QFETCH(int, teams);
    QFETCH(int, maxWeeks);
    QFETCH(int, lastRegularWeek);
    start("[GENERAL]\r\nCurrentWeek=2\r\n");
    // The folder "pool 2025" does not exist, so the dialog has to create it; the space in its name
    // is tested along the way.
    const QString target = path("pool 2025/KES2025.INI");
    const NextModal act([&](QWidget& w) {
        click(child<QRadioButton>(w, league));
        type(child<QLineEdit>(w, "txtFile"), target);
        click(child<QPushButton>(w, "cmdOk"));
    });
    window_->RunCommand(MenuCommand::FileNew);
    QVERIFY(act.ran());
    QVERIFY(platform_.messages.empty());
    // The new file must equal the shipped default season byte for byte, so opening it must not
    // have written anything back.
    QCOMPARE(ReadAll(target), ReadAll(QStringLiteral(KESTREL_SOURCE_DIR "/") + shipped));
    QCOMPARE(state_.IniFile, target);
    QCOMPARE(state_.season.League.LastTeam, teams);
    QCOMPARE(state_.season.MaxWeeks, maxWeeks);
    QCOMPARE(state_.season.LastRegularWeek, lastRegularWeek);
    // Asked for the 32-team league only. The default 0 makes a missing key fail rather than pass.
    if (teams == 32)
        QCOMPARE(ReadIniInt("GENERAL", "PlayoffTeams", 0, target), std::int16_t(7));
    // The season left behind is untouched.
    QCOMPARE(ReadAll(path("KESTREL.INI")), QByteArray("[GENERAL]\r\nCurrentWeek=2\r\n"));
}

void TestDesktopConventions::newSeason_existingFileAskedFirst()
{
    start("[GENERAL]\r\nCurrentWeek=2\r\n");
    const QByteArray old = "[GENERAL]\r\nCurrentWeek=9\r\n[PLAYER1]\r\nName=Ann\r\n";
    WriteAll(path("KES2025.INI"), old);
    // Built directly and shown without exec, so the test can press OK twice and look at the dialog
    // in between.
    frmNewSeason dialog(state_, platform_, nullptr);
    dialog.show();
    QCOMPARE(child<QLineEdit>(dialog, "txtFile")->text(), path("KES1995.INI")); // the scripted clock says 1995
    type(child<QLineEdit>(dialog, "txtFile"), path("KES2025.INI"));

    // Queued before the click, because the question is asked and answered while click is still
    // running.
    platform_.answerNext(MsgAnswer::No);
    click(child<QPushButton>(dialog, "cmdOk"));
    QCOMPARE(platform_.messages.size(), std::size_t(1));
    QCOMPARE(platform_.messages[0].text, "The file " + path("KES2025.INI") + " already holds a season.\r\n\r\n"
                                         "Replace it with the new, empty season? A copy of the old one is kept with the backups.");
    QCOMPARE(platform_.messages[0].buttons, MsgButtons::YesNo);
    // After No the dialog stays open for another file name, with the old season and the open one
    // both untouched.
    QVERIFY(dialog.isVisible());
    QCOMPARE(ReadAll(path("KES2025.INI")), old);
    QCOMPARE(state_.IniFile, path("KESTREL.INI"));

    platform_.answerNext(MsgAnswer::Yes);
    click(child<QPushButton>(dialog, "cmdOk"));
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    // No league was clicked, so this also shows that the 32-team league is the one chosen at the
    // start.
    QCOMPARE(ReadAll(path("KES2025.INI")), ReadAll(QStringLiteral(KESTREL_SOURCE_DIR "/resources/default-season-32/KESTREL.INI")));
    QCOMPARE(state_.IniFile, path("KES2025.INI"));
}

void TestDesktopConventions::newSeason_failureNamesTheReason()
{
    start("[GENERAL]\r\nCurrentWeek=2\r\n");
    // "notes" is a plain file, so the folder of the same name that the season would need cannot be
    // made.
    WriteAll(path("notes"), "a file, not a folder\n");
    frmNewSeason dialog(state_, platform_, nullptr);
    dialog.show();
    type(child<QLineEdit>(dialog, "txtFile"), path("notes/KESTREL.INI"));
    click(child<QPushButton>(dialog, "cmdOk"));
    // The message has to carry the system's own reason, not just say that it failed.
    QCOMPARE(platform_.messageTexts(),
             QStringList{"The folder " + path("notes") + " could not be created: Not a directory"});
    QVERIFY(dialog.isVisible());
    QCOMPARE(state_.IniFile, path("KESTREL.INI"));
}

void TestDesktopConventions::import_thirtyTeamSeasonOffersNewSeason()
{
    // There is no Teams key here, and the refusal expected below shows that such a file counts as
    // a 30-team season.
    const QByteArray thirty = "[GENERAL]\r\nMaxPlayers=1\r\n";
    start(thirty);
    const QString target = path("KES2023.INI");
    QStringList refused, planned;
    bool offered = false;
    // Walks through the whole repair in one go: the import is refused, a new season is made from
    // within the dialog, and the same import then goes through.
    const NextModal act([&](QWidget& w) {
        child<QLineEdit>(w, "txtYear")->setText("2023");
        child<QLineEdit>(w, "txtFile")->setText(Table2023);
        // Read before the new season is made, as the preview is replaced afterwards.
        refused = ListTexts(*child<QListWidget>(w, "lbxPreview"));
        auto* newSeason = child<QPushButton>(w, "cmdNewSeason");
        offered = newSeason->isVisible();
        // Set up inside the outer callback because the New Season dialog opens on top of the
        // import dialog, which is still waiting.
        const NextModal make([&](QWidget& n) {
            QVERIFY(child<QRadioButton>(n, "optLeague32")->isChecked());
            type(child<QLineEdit>(n, "txtFile"), target);
            click(child<QPushButton>(n, "cmdOk"));
        });
        click(newSeason);
        // The click returned only after the inner dialog closed, so the preview now has to be
        // worked out against the new season, without the year or file being entered again.
        planned = ListTexts(*child<QListWidget>(w, "lbxPreview"));
        QVERIFY(!newSeason->isVisible());
        click(child<QPushButton>(w, "cmdOk"));
    });
    window_->RunCommand(MenuCommand::FileImport);
    QVERIFY(act.ran());
    QVERIFY(offered);
    QCOMPARE(refused, QStringList{"Cannot import: the season file is a 30-team season and 2023 was played by 32 teams; "
                                  "make a new season of the 32-team league (File > New Season..., or a new file for "
                                  "--season) and import into that"});
    // value(0) gives an empty string for an empty list, so a missing preview fails here instead of
    // crashing.
    QVERIFY2(planned.value(0).startsWith("2023: 2 weeks, "), qPrintable(planned.join('\n')));
    QCOMPARE(state_.IniFile, target);
    QCOMPARE(ReadIniInt("GENERAL", "Teams", 0, target), std::int16_t(32));
    // Shows that the import wrote its games into the new file, not only that the file was made.
    QVERIFY(!ReadIniString("SCHEDULES", "Week1", QString(), target).isEmpty());
    // The season that was open at first must not receive any of the import.
    QCOMPARE(ReadAll(path("KESTREL.INI")), thirty);
    QCOMPARE(window_->windowTitle(), QStringLiteral("Kestrel - 2023"));
}

void TestDesktopConventions::seasonFileOnCommandLine_opensIt()
{
    // A decoy beside the named files: if it were opened instead, CurrentWeek would be 2, which
    // neither case expects.
    WriteAll(path("KESTREL.INI"), "[GENERAL]\r\nCurrentWeek=2\r\n");
    // Without a CurrentWeek the season is expected to open on its last regular week, 17.
    WriteAll(path("KES1998.INI"), "[GENERAL]\r\nLastRegularWeek=17\r\n[TEAM]\r\nLocation3=Zurich\r\n");
    WriteAll(path("POOL.INI"), "[GENERAL]\r\nCurrentWeek=5\r\n");
    struct Case {
        QString file, title;
        int week;
    };
    // The year in the title comes from the file name: KES1998 gives 1998, while POOL has none and
    // gives "Current".
    for (const Case& c : {Case{path("KES1998.INI"), "Kestrel - 1998", 17}, Case{path("POOL.INI"), "Kestrel - Current", 5}}) {
        AppState state;
        ScriptedPlatform platform;
        frmKestrel window(state, platform);
        // No season folder is given, so the file in the last argument alone decides which season
        // is opened.
        window.Startup({}, Build, nullptr, c.file);
        QCOMPARE(state.IniFile, c.file);
        QCOMPARE(window.windowTitle(), c.title);
        QCOMPARE(state.CurrentWeek, c.week);
        QVERIFY(platform.messages.empty());
    }
}

void TestDesktopConventions::seasonFileOnCommandLine_missingIsRefused()
{
    // Runs the built program as a process of its own, since its exit code and error output are
    // what is tested.
    QProcess kestrel;
    kestrel.start(Build + "/kestrel", {path("NOSUCH.INI")});
    QVERIFY(kestrel.waitForFinished(20000));
    QCOMPARE(kestrel.exitCode(), 1);
    // The last line: Qt may warn of its own before it.
    const QStringList lines = QString::fromLocal8Bit(kestrel.readAllStandardError()).split(u'\n');
    // The output ends in a newline, so split leaves an empty last entry: "a\nb\n" gives "a", "b"
    // and "", and size - 2 is "b".
    QCOMPARE(lines.value(lines.size() - 2), "kestrel: cannot open the season file " + path("NOSUCH.INI") + ": no such file");
    QCOMPARE(lines.last(), QString());
    // A refused name must not leave a new, empty season file behind.
    QVERIFY(!QFile::exists(path("NOSUCH.INI")));
}

// The test class is declared in a .cpp file, so its moc output has to be included here, after the
// class, for its slots to be found.
KESTREL_TEST_MAIN(TestDesktopConventions)
#include "test_desktop_conventions.moc"
