// The main window as a new organiser meets it: the first run without a
// season, files that are no season or cannot be written, the status bar,
// the division headings and helmets, and a season file changed on disk.
#include "built_in_league.h"
#include "widgets/dialog_helpers.h"
#include "file_bytes.h"
#include "widgets/helmet.h"
#include "app/main_window.h"
#include "scripted_platform.h"
#include "season/settings_access.h"
#include "widget_lookup.h"
#include "window_test_kit.h"
#include "storage/ini_file.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QProcess>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>

using namespace kestrel;
using namespace kestrel::test;
using kestrel::test::ScriptedPlatform;

namespace {

// A fresh season folder and a folder standing for where the program is.
struct Desk {
    QTemporaryDir seasons;
    QTemporaryDir program;
    ScriptedPlatform platform;
    AppState state;
    // Declared last, so it is destroyed first, before the state and platform it was built with and
    // before the two folders are removed.
    std::unique_ptr<frmKestrel> window;

    // Gives the path only; after a plain start() in an empty folder no file need be there.
    QString ini() const { return seasons.filePath(QStringLiteral("KESTREL.INI")); }
    // On a first run the welcome is opened and answered inside this call, so a test has to set up
    // its NextModal beforehand.
    void start()
    {
        window = std::make_unique<frmKestrel>(state, platform);
        window->Startup(seasons.path(), program.path());
    }
    // The bytes are written before the window exists, so Startup finds a file in the season folder
    // and reads that one.
    void start(const QByteArray& bytes)
    {
        WriteAll(ini(), bytes);
        start();
    }
};

// Its 21 weeks differ from the 22 of Template32, so a season copied from the wrong template folder
// fails in firstRun.
const QByteArray DefaultTemplate("; a new season\r\n[GENERAL]\r\nMaxWeeks=21\r\nLastRegularWeek=17\r\n");
// MaxWeeks=20 occurs in neither template, and CurrentWeek=6 shows that the week is taken from the
// copied file too.
const QByteArray SampleBytes("[GENERAL]\r\nMaxWeeks=20\r\nCurrentWeek=6\r\n[PLAYER1]\r\nName=Ann\r\n");

// Runs this test function again as the unprivileged user, for checks that
// root would pass through (root may write anything). The user may not reach
// the build folder (a clone under /root is 0700), so the child is a copy of
// this program in a folder of its own that every user may enter, and runs
// there with its home and state folders in it.
bool RunAsNobody(const char* function, const QString& tag, QString* output)
{
    // Declared before the child process, so it outlives it: the folder is removed only after the
    // QProcess object is gone.
    QTemporaryDir place(QDir::tempPath() + QStringLiteral("/kestrel-nobody-XXXXXX"));
    const QString program = place.filePath(QStringLiteral("test_desktop_start"));
    // The steps run left to right and stop at the first failure. QTemporaryDir makes its folder
    // for the owner alone, so 0755 is needed before another user can enter it, and the copied
    // program must be executable for that user as well.
    if (!place.isValid() || ::chmod(QFile::encodeName(place.path()).constData(), 0755) != 0
        || !QFile::copy(QCoreApplication::applicationFilePath(), program)
        || ::chmod(QFile::encodeName(program).constData(), 0755) != 0) {
        *output = QStringLiteral("the test program could not be copied to ") + place.path();
        return false;
    }
    QProcess child;
    child.setProgram(program);
    // Qt Test takes "function:row" to run a single data row, here for example
    // "readOnly_reportedOnceAndOnExit:file". Without a tag every row of the function runs.
    child.setArguments({QString::fromLatin1(function) + (tag.isEmpty() ? QString() : u':' + tag)});
    child.setWorkingDirectory(place.path());
    // Starts from the caller's environment, so settings such as the Qt platform carry over, and
    // replaces only what points to the caller's own folders.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), place.path());
    environment.insert(QStringLiteral("XDG_STATE_HOME"), place.filePath(QStringLiteral("state")));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), place.filePath(QStringLiteral("config")));
    // The runtime folder belongs to the calling user, so the child must not inherit its path.
    environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    child.setProcessEnvironment(environment);
    // Runs in the child between fork and exec. The groups have to go before the user id, since
    // after setuid the process no longer has the right to change them. On failure _exit ends the
    // child without running the parent's exit handlers, and code 3 makes the call count as failed.
    child.setChildProcessModifier([] {
        if (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(3);
    });
    // Puts standard output and standard error in one stream, so the caller can show the whole test
    // log as its failure text.
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start();
    child.waitForFinished(60000);
    *output = QString::fromLocal8Bit(child.readAll());
    // A crash shows in the exit status and a failed check in the exit code, because Qt Test ends
    // with a code other than 0 when a test fails.
    return child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0;
}

} // namespace

// Qt Test runs the private slots in the order they are declared, and a slot ending in _data
// supplies the rows for the slot named before that ending. Each test builds its own Desk, so no
// season, message or window carries over from one to the next.
class TestDesktopStart : public QObject {
    Q_OBJECT

private slots:
    void firstRun_data();
    void firstRun();
    void firstRun_importOpensTheImportDialog();
    void firstRun_defaultFileMissing();
    void firstRun_copyFailureNamesTheReason_data();
    void firstRun_copyFailureNamesTheReason();
    void notASeasonFile_leftAsItWas();
    void notASeasonFile_savedOnPurposeBecomesOne();
    void readOnly_reportedOnceAndOnExit_data();
    void readOnly_reportedOnceAndOnExit();
    void statusBar_showsSeasonAndWeek();
    void divisionHeadings_overTheColumns();
    void helmetTooltips_data();
    void helmetTooltips();
    void helmets_growWithTheWindow();
    void changedOnDisk_reloadedBeforeNextWindow();
    void changedOnDisk_whileIdle();
    void ownSave_isNoChangeOnDisk();
    void goneFromDisk_keepsSeasonShown();
    void goneFromDisk_playersStillThere();
    void exit_sameWeekWritesNothing();
};

namespace {

// Differs from DefaultTemplate in all that firstRun looks at: Teams=32 must give LastTeam 32, and
// MaxWeeks=22 must arrive in the season.
const QByteArray Template32("; a new season\r\n[GENERAL]\r\nTeams=32\r\nMaxWeeks=22\r\nLastRegularWeek=18\r\n");

// The files a program folder holds, as the build lays them out.
void FillProgramFolder(const QTemporaryDir& program)
{
    // The folders come first because each of the files below goes into one of them.
    for (const char* folder : {"default", "default-32", "sample-1995", "help"})
        QVERIFY(QDir(program.path()).mkpath(QLatin1String(folder)));
    WriteAll(program.filePath("help/index.html"), "<html></html>");
    WriteAll(program.filePath("default/KESTREL.INI"), DefaultTemplate);
    WriteAll(program.filePath("default-32/KESTREL.INI"), Template32);
    WriteAll(program.filePath("sample-1995/KESTREL.INI"), SampleBytes);
}

} // namespace

void TestDesktopStart::firstRun_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QByteArray>("created"); // empty: no file
    QTest::addColumn<int>("maxWeeks");
    QTest::addColumn<int>("lastTeam");
    // The columns are the button to click, the bytes expected in the new season file, and the
    // weeks and teams expected in memory.
    QTest::newRow("a new season of the 32-team league") << "cmdNewSeason" << Template32 << 22 << 32;
    // SampleBytes has no Teams line, and the season then has 30 teams.
    QTest::newRow("a copy of the 1995 sample") << "cmdSample" << SampleBytes << 20 << 30;
    // With no file to read, the season in memory still has to be usable: 21 weeks and 30 teams.
    QTest::newRow("later: an empty season") << "cmdLater" << QByteArray() << 21 << 30;
}

void TestDesktopStart::firstRun()
{
    QFETCH(QString, button);
    QFETCH(QByteArray, created);
    QFETCH(int, maxWeeks);
    QFETCH(int, lastTeam);
    Desk d;
    FillProgramFolder(d.program);
    // The season folder does not exist yet, as in a first run.
    QVERIFY(QDir(d.seasons.path()).removeRecursively());

    QString title, text;
    // Title and text are copied out before the click that ends the welcome, and checked after
    // start() has returned. A failed QCOMPARE in here would leave only the lambda, not the test.
    const NextModal welcome([&](QWidget& w) {
        title = w.windowTitle();
        text = child<QLabel>(w, "lblWelcome")->text();
        click(child<QPushButton>(w, button));
    });
    d.start();
    QVERIFY(welcome.ran());
    QCOMPARE(title, QStringLiteral("Welcome to Kestrel"));
    QVERIFY2(text.contains(d.seasons.path()), qPrintable(text));
    // A normal start: no warning box before or after the welcome.
    QVERIFY(d.platform.messages.empty());
    // The file must be there exactly when the row expects bytes; "later" must leave none behind.
    QCOMPARE(QFile::exists(d.ini()), !created.isEmpty());
    if (!created.isEmpty())
        QCOMPARE(ReadAll(d.ini()), created);
    QCOMPARE(d.state.season.MaxWeeks, maxWeeks);
    QCOMPARE(d.state.season.League.LastTeam, lastTeam);
    // Holds for the "later" row too: the path is set although nothing has been written there, so a
    // later save has a place to go.
    QCOMPARE(d.state.IniFile, d.ini());
    // The files that came with the program are never changed.
    QCOMPARE(ReadAll(d.program.filePath("default-32/KESTREL.INI")), Template32);
    QCOMPARE(ReadAll(d.program.filePath("sample-1995/KESTREL.INI")), SampleBytes);
    if (button == "cmdSample") {
        QCOMPARE(d.state.CurrentWeek, 6);
        // The copy is the user's to change.
        QVERIFY(WriteIniString("PLAYER1", "Name", "Bea", d.ini()));
        // Would fail if the season were a link to the sample instead of a file of its own.
        QCOMPARE(ReadAll(d.program.filePath("sample-1995/KESTREL.INI")), SampleBytes);
    }
    QCOMPARE(d.window->windowTitle(), QStringLiteral("Kestrel - Current"));
}

void TestDesktopStart::firstRun_importOpensTheImportDialog()
{
    Desk d;
    FillProgramFolder(d.program);
    QVERIFY(QDir(d.seasons.path()).removeRecursively());
    // Stays empty if the import dialog never comes up, which the first check after start() then
    // reports.
    QString seen;
    // The import dialog comes up once the welcome has closed.
    QTimer import;
    import.setInterval(20);
    // NextModal answers the welcome, so this timer looks out for the second dialog. It also ticks
    // inside the event loops of modal dialogs, and passes over any that is not the import dialog.
    QObject::connect(&import, &QTimer::timeout, [&] {
        QWidget* i = QApplication::activeModalWidget();
        if (!i || i->objectName() != QLatin1String("frmImportSeason"))
            return;
        import.stop();
        // The timer is stopped by now, so no further tick can fill in the same dialog again if the
        // click below runs an event loop.
        seen = i->objectName();
        child<QLineEdit>(*i, "txtFile")->setText(QStringLiteral(KESTREL_FIXTURES "/import/nfl-2023-weeks-1-2.csv"));
        child<QLineEdit>(*i, "txtYear")->setText("2023");
        // If OK does not close the dialog, it is closed by hand. Otherwise start() would never
        // return, and the test would hang instead of failing.
        click(child<QPushButton>(*i, "cmdOk"));
        if (i->isVisible())
            i->close();
    });
    import.start();
    const NextModal welcome([&](QWidget& w) { click(child<QPushButton>(w, "cmdImport")); });
    d.start();
    QCOMPARE(seen, QStringLiteral("frmImportSeason"));
    // The import made the season, of the table's league.
    QVERIFY(QFile::exists(d.ini()));
    // The default of 0 makes a missing Teams line fail here.
    QCOMPARE(ReadIniInt("GENERAL", "Teams", 0, d.ini()), std::int16_t(32));
    QCOMPARE(d.state.season.League.LastTeam, 32);
    // The first index is the week and the second the place within it, so a value other than 0
    // means that games of week 1 were read in.
    QVERIFY(d.state.season.Schedule[1][0] != 0);
    QVERIFY(d.platform.messages.empty());
}

void TestDesktopStart::firstRun_defaultFileMissing()
{
    Desk d; // the program folder holds nothing
    // The button is the one that copies default-32/KESTREL.INI, which is why the message has to
    // name that path.
    const NextModal welcome([](QWidget& w) { click(child<QPushButton>(w, "cmdNewSeason")); });
    d.start();
    QCOMPARE(d.platform.messages.size(), std::size_t(1));
    QCOMPARE(d.platform.messages[0].text, "The file " + d.program.filePath("default-32/KESTREL.INI")
                                              + " that came with Kestrel is missing.\r\n\r\n"
                                                "Kestrel goes on with an empty season.");
    QVERIFY(!QFile::exists(d.ini()));
    // The same 21 weeks as after "later" in firstRun: a failed copy ends in the same empty season.
    QCOMPARE(d.state.season.MaxWeeks, 21);
}

void TestDesktopStart::firstRun_copyFailureNamesTheReason_data()
{
    // A trailing slash stands for a folder to create; without one the name is written as a plain
    // file.
    QTest::addColumn<QString>("blocker"); // what stands where the season or its folder goes
    QTest::addColumn<QString>("reason");
    QTest::newRow("a folder where the file goes") << "KESTREL.INI/" << "Is a directory";
    // The season folder is then asked for below that file, as pool/season, which the system cannot
    // create.
    QTest::newRow("a file where the folder goes") << "pool" << "Not a directory";
}

void TestDesktopStart::firstRun_copyFailureNamesTheReason()
{
    QFETCH(QString, blocker);
    QFETCH(QString, reason);
    Desk d;
    FillProgramFolder(d.program);
    QString seasonDir = d.seasons.path();
    // For "KESTREL.INI/" the season folder stays as it is and a folder takes the name of the file.
    // For "pool" the season folder itself moves to a path that cannot exist.
    if (blocker.endsWith('/')) {
        QVERIFY(QDir(d.seasons.path()).mkpath(blocker));
    } else {
        WriteAll(d.seasons.filePath(blocker), "not a folder\n");
        seasonDir = d.seasons.filePath(blocker + "/season");
    }
    const NextModal welcome([](QWidget& w) { click(child<QPushButton>(w, "cmdSample")); });
    // Does by hand what Desk::start() does, because Startup has to be given seasonDir here and not
    // always the seasons folder.
    d.window = std::make_unique<frmKestrel>(d.state, d.platform);
    d.window->Startup(seasonDir, d.program.path());
    QCOMPARE(d.platform.messages.size(), std::size_t(1));
    const QString text = d.platform.messages[0].text;
    // The text must end in the system's own words for the error, between the colon and the closing
    // sentence.
    QVERIFY2(text.endsWith(": " + reason + "\r\n\r\nKestrel goes on with an empty season."), qPrintable(text));
    QVERIFY(!text.contains("Unknown error"));
}

void TestDesktopStart::notASeasonFile_leftAsItWas()
{
    // The second line looks like a setting, but without a [SECTION] line above it the file still
    // does not count as a season.
    const QByteArray note("Remember: pool money goes to Ann.\nCurrentWeek=4\n");
    Desk d;
    d.start(note);
    QCOMPARE(d.platform.messages.size(), std::size_t(1));
    QCOMPARE(d.platform.messages[0].text,
             "The file " + d.ini() + " does not look like a season file: it holds text but no [SECTION] line.\r\n\r\n"
             "Kestrel shows it as an empty season and writes nothing to it, not even the current week, "
             "until you save something yourself.");
    QCOMPARE(d.platform.messages[0].icon, MsgIcon::Exclamation);
    // Gives the exit something to save. With an unchanged week nothing would be written anyway,
    // and the comparison of the bytes below would prove nothing.
    d.state.CurrentWeek = 9;
    d.window->close();
    // Still one message: the week that was not kept is not reported again at exit, since the first
    // message already said so.
    QCOMPARE(d.platform.messages.size(), std::size_t(1));
    QCOMPARE(ReadAll(d.ini()), note);
}

void TestDesktopStart::notASeasonFile_savedOnPurposeBecomesOne()
{
    Desk d;
    d.start("just a note\n");
    // A window saves something on purpose; from then on it is a season.
    d.window->SetOpener(MenuCommand::ToolsOptions, [&](CommandContext& c) {
        // Writes a [GENERAL] section into the note, so the file now has the section line it
        // lacked.
        QVERIFY(WriteIniInt("GENERAL", "PoolSort", 1, c.state.IniFile));
    });
    d.window->RunCommand(MenuCommand::ToolsOptions);
    d.state.CurrentWeek = 5;
    d.window->close();
    ForgetIniFile(d.ini());
    // The week set just before the close is in the file, so the exit writes it again once the user
    // has saved. The default of 0 catches a missing line.
    QCOMPARE(ReadIniInt("GENERAL", "CurrentWeek", 0, d.ini()), std::int16_t(5));
}

void TestDesktopStart::readOnly_reportedOnceAndOnExit_data()
{
    QTest::addColumn<bool>("folder");
    // The row names also go to the child's command line when the test runs as root.
    QTest::newRow("file") << false;
    QTest::newRow("folder") << true;
}

void TestDesktopStart::readOnly_reportedOnceAndOnExit()
{
    QFETCH(bool, folder);
    // Root may write in spite of the file's mode, so the row is handed to a child with another
    // user id. There geteuid() is not 0 and the test goes on below. The name given must match this
    // slot, or the child finds nothing to run.
    if (::geteuid() == 0) {
        QString output;
        QVERIFY2(RunAsNobody("readOnly_reportedOnceAndOnExit", QString::fromLatin1(QTest::currentDataTag()), &output),
                 qPrintable(output));
        // The child has done all the checks for this row, and its log has been shown if one
        // failed.
        return;
    }
    Desk d;
    const QByteArray bytes("[GENERAL]\r\nCurrentWeek=2\r\n");
    WriteAll(d.ini(), bytes);
    const QByteArray folderName = QFile::encodeName(d.seasons.path());
    // With 0555 on the folder the file itself stays writable, yet a save still fails because it
    // has to create a new file there.
    if (folder)
        QVERIFY(::chmod(folderName.constData(), 0555) == 0);
    else
        QVERIFY(::chmod(QFile::encodeName(d.ini()).constData(), 0444) == 0);
    // The start() without bytes, since the file was written above and can no longer be written
    // now.
    d.start();
    QCOMPARE(d.platform.messages.size(), std::size_t(1));
    const QString tail = QStringLiteral("\r\n\r\nYou can look at the season, but every save will fail until this is changed.");
    if (folder)
        QCOMPARE(d.platform.messages[0].text,
                 "The folder " + d.seasons.path() + " of the season file is read-only: a save writes a new copy of "
                 "KESTREL.INI there, and you may not create files in it." + tail);
    else
        QCOMPARE(d.platform.messages[0].text,
                 "The season file " + d.ini() + " is read-only: you may not write to it." + tail);
    QCOMPARE(d.window->windowTitle(), QStringLiteral("Kestrel - Current (read-only)"));

    // A changed week cannot be saved at exit; the user hears of it.
    d.state.CurrentWeek = 7;
    d.window->close();
    ::chmod(folderName.constData(), 0755);
    // The folder has its rights back before these checks. A failed check returns at once, and
    // QTemporaryDir could not empty a folder that is still read-only.
    QCOMPARE(d.platform.messages.size(), std::size_t(2));
    QVERIFY2(d.platform.messages[1].text.startsWith("The current week could not be saved to " + d.ini() + "."),
             qPrintable(d.platform.messages[1].text));
    QCOMPARE(d.platform.messages[1].icon, MsgIcon::Exclamation);
    QCOMPARE(ReadAll(d.ini()), bytes);
}

void TestDesktopStart::statusBar_showsSeasonAndWeek()
{
    Desk d;
    // Has no CurrentWeek on purpose, so the week shown after opening it must come from somewhere
    // else.
    WriteAll(d.seasons.filePath("KES1994.INI"), "[GENERAL]\r\nLastRegularWeek=16\r\n");
    d.start("[GENERAL]\r\nCurrentWeek=4\r\n");
    // The labels are looked up once and read again after each command, so the window has to update
    // these same widgets and not make new ones.
    auto* season = child<QLabel>(*d.window, "lblStatusSeason");
    auto* week = child<QLabel>(*d.window, "lblStatusWeek");
    QVERIFY(season && week);
    QVERIFY(d.window->statusBar()->isVisible());
    QCOMPARE(season->text(), QStringLiteral("Season file: KESTREL.INI"));
    QCOMPARE(season->toolTip(), d.ini());
    QCOMPARE(week->text(), QStringLiteral("Week 4"));

    // A window changes the week.
    d.window->SetOpener(MenuCommand::ViewTables, [](CommandContext& c) { c.state.CurrentWeek = 11; });
    // The opener only changes the state; the window has to refresh its status bar after the
    // command has run.
    d.window->RunCommand(MenuCommand::ViewTables);
    QCOMPARE(week->text(), QStringLiteral("Week 11"));

    // Another season is opened.
    d.window->SetOpener(MenuCommand::FileOpen, [&](CommandContext& c) { c.state.IniFile = d.seasons.filePath("KES1994.INI"); });
    // Here the opener sets no more than the path. Reading the new season is left to the window.
    d.window->RunCommand(MenuCommand::FileOpen);
    QCOMPARE(season->text(), QStringLiteral("Season file: KES1994.INI"));
    QCOMPARE(season->toolTip(), d.seasons.filePath("KES1994.INI"));
    // Neither the 11 left from the other season nor 0: without a CurrentWeek line the week follows
    // LastRegularWeek=16.
    QCOMPARE(week->text(), QStringLiteral("Week 16"));
}

void TestDesktopStart::divisionHeadings_overTheColumns()
{
    Desk d;
    d.start("[GENERAL]\r\n");
    // The window has to be shown, or isVisible() would be false for every heading.
    d.window->show();
    const QStringList names{"AFC East", "AFC Central", "AFC West", "NFC East", "NFC Central", "NFC West"};
    // The first team of each column: Buffalo, Cincinnati, Denver, Arizona, Chicago, Atlanta.
    const int firstOfColumn[6] = {3, 5, 8, 1, 4, 2};
    for (int c = 0; c < 6; ++c) {
        // Headings are numbered by column from 0, helmets by team from 1. Column 3 is "NFC East",
        // for example, and its first helmet is imgHelmet_1.
        auto* heading = child<QLabel>(*d.window, QStringLiteral("lblDivision_%1").arg(c));
        QVERIFY(heading);
        QCOMPARE(heading->text(), names[c]);
        QVERIFY(heading->isVisible());
        QWidget* helmet = child<QWidget>(*d.window, QStringLiteral("imgHelmet_%1").arg(firstOfColumn[c]));
        // Above the column's helmets, centred on them, and whole.
        QVERIFY(heading->geometry().bottom() < helmet->y());
        // One point of difference is allowed, as the centre of an even width is rounded to a whole
        // number.
        QVERIFY(qAbs(heading->geometry().center().x() - helmet->geometry().center().x()) <= 1);
        QVERIFY(heading->width() >= heading->fontMetrics().horizontalAdvance(names[c]));
    }
}

void TestDesktopStart::helmetTooltips_data()
{
    QTest::addColumn<QByteArray>("team");
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("tip");
    // No line in the file, so the name, short name and division are the built-in ones.
    QTest::newRow("Dallas") << QByteArray() << 7 << "Dallas (Dal), NFC East";
    // Only the place name changes; the short name LRd and the division stay.
    QTest::newRow("renamed") << QByteArray("Location14=Oakland\r\n") << 14 << "Oakland (LRd), AFC West";
    // The division in the tooltip must follow the Realign line of the file.
    QTest::newRow("realigned") << QByteArray("Realign29=0004\r\n") << 29 << "Jacksonville (Jac), AFC East";
}

void TestDesktopStart::helmetTooltips()
{
    QFETCH(QByteArray, team);
    QFETCH(int, number);
    QFETCH(QString, tip);
    Desk d;
    d.start("[TEAM]\r\n" + team);
    QCOMPARE(child<QWidget>(*d.window, QStringLiteral("imgHelmet_%1").arg(number))->toolTip(), tip);
    QCOMPARE(child<QWidget>(*d.window, QStringLiteral("lblHelmet_%1").arg(number))->toolTip(), tip);
}

void TestDesktopStart::helmets_growWithTheWindow()
{
    Desk d;
    d.start("[GENERAL]\r\n");
    d.window->show();
    auto* helmet = child<HelmetView>(*d.window, "imgHelmet_7");
    auto* label = child<QLabel>(*d.window, "lblHelmet_7");
    d.window->resize(420, 320);
    // Lets the resize reach the layout before the helmet is measured.
    QCoreApplication::processEvents();
    const int small = helmet->width();
    // In a small window the helmets have their base size and do not shrink below it here.
    QCOMPARE(small, HelmetSize);
    d.window->resize(1200, 900);
    QCoreApplication::processEvents();
    const int large = helmet->width();
    // More than half as large again, so that a change of a few points does not pass as growth.
    QVERIFY2(large > small * 3 / 2, qPrintable(QString::number(large)));
    QVERIFY(large <= 3 * HelmetSize);
    QCOMPARE(helmet->height(), large);
    QCOMPARE(label->y(), helmet->y() + helmet->height());
    // Every helmet and label lies inside the window's grid area.
    QWidget* area = child<QWidget>(*d.window, "helmetArea");
    for (int t = 1; t <= LastTeam; ++t) {
        auto* l = child<QLabel>(*d.window, QStringLiteral("lblHelmet_%1").arg(t));
        QVERIFY(area->rect().contains(l->geometry()));
    }
    // Past the largest size the helmets stop growing.
    d.window->resize(2400, 1800);
    QCoreApplication::processEvents();
    // Exactly the limit this time; the check at 1200 x 900 only asked that it is not passed.
    QCOMPARE(helmet->width(), 3 * HelmetSize);
}

namespace {

// Replaces the file as an editor or another program saving it does: a new file renamed over it.
void ReplaceFile(const QString& path, const QByteArray& bytes)
{
    // Next to the target, because a rename works only within one file system.
    const QString temp = path + QStringLiteral(".new");
    WriteAll(temp, bytes);
    // The system's rename replaces an existing file in one step, where QFile::rename would refuse.
    // The path then leads to a new file, and a watch on the old one sees no more changes.
    QVERIFY(::rename(QFile::encodeName(temp).constData(), QFile::encodeName(path).constData()) == 0);
}

} // namespace

void TestDesktopStart::changedOnDisk_reloadedBeforeNextWindow()
{
    Desk d;
    d.start("[GENERAL]\r\nCurrentWeek=3\r\n[TEAM]\r\nLocation14=LA Raiders\r\n");
    // Reading the season at the start must not be announced as a reload.
    QCOMPARE(d.window->statusBar()->currentMessage(), QString());
    ReplaceFile(d.ini(), "[GENERAL]\r\nCurrentWeek=3\r\nMaxWeeks=19\r\n[TEAM]\r\nLocation14=Oakland\r\n[SCHEDULES]\r\nWeek2=0716\r\n");

    QString seenLocation;
    int seenSchedule = -1;
    // The opener runs inside RunCommand, so what it sees shows whether the season was read again
    // before the window opened and not after.
    d.window->SetOpener(MenuCommand::ViewTables, [&](CommandContext& c) {
        seenLocation = c.state.season.TeamLocation[14];
        seenSchedule = c.state.season.Schedule[2][0];
    });
    // Straight away, before the watcher's events have come in.
    d.window->RunCommand(MenuCommand::ViewTables);
    QCOMPARE(seenLocation, QStringLiteral("Oakland"));
    // Week2=0716 is read in pairs of digits: 07 goes to Schedule[2][0]. The starting value of -1
    // would show that the opener never ran.
    QCOMPARE(seenSchedule, 7);
    QCOMPARE(d.state.season.MaxWeeks, 19);
    QCOMPARE(child<QLabel>(*d.window, "lblHelmet_14")->text(), QStringLiteral("Oakland"));
    QCOMPARE(d.window->statusBar()->currentMessage(), QStringLiteral("The season file changed on disk; reloaded."));
    QVERIFY(d.platform.messages.empty());

    // Said once: a second window without a change does not reload again.
    d.window->statusBar()->clearMessage();
    d.window->RunCommand(MenuCommand::ViewTables);
    // Gives late events from the first replacement time to arrive; they must not bring the message
    // back.
    QTest::qWait(400);
    QCOMPARE(d.window->statusBar()->currentMessage(), QString());
}

void TestDesktopStart::changedOnDisk_whileIdle()
{
    Desk d;
    d.start("[GENERAL]\r\nCurrentWeek=3\r\n[TEAM]\r\nLocation3=Buffalo\r\n");
    d.window->show();
    ReplaceFile(d.ini(), "[GENERAL]\r\nCurrentWeek=3\r\n[TEAM]\r\nLocation3=Zurich\r\n");
    // Runs the event loop while it waits, which lets the watcher's events in, and goes on as soon
    // as the name has changed.
    QTRY_COMPARE_WITH_TIMEOUT(child<QLabel>(*d.window, "lblHelmet_3")->text(), QStringLiteral("Zurich"), 5000);
    QCOMPARE(d.window->statusBar()->currentMessage(), QStringLiteral("The season file changed on disk; reloaded."));
    // The week in use stays.
    QCOMPARE(d.state.CurrentWeek, 3);

    // And again after that rename ended the watch on the first file.
    d.state.CurrentWeek = 5;
    ReplaceFile(d.ini(), "[GENERAL]\r\nCurrentWeek=3\r\n[TEAM]\r\nLocation3=Bern\r\n");
    QTRY_COMPARE_WITH_TIMEOUT(child<QLabel>(*d.window, "lblHelmet_3")->text(), QStringLiteral("Bern"), 5000);
    // The file says 3 and the state 5, so this shows that a reload keeps the week in use. The
    // check above could not tell, with 3 in both.
    QCOMPARE(d.state.CurrentWeek, 5);
}

void TestDesktopStart::ownSave_isNoChangeOnDisk()
{
    Desk d;
    d.start("[GENERAL]\r\nCurrentWeek=3\r\n");
    d.window->show();
    // Counts how often the second opener runs; a reload does not change it.
    int reloads = 0;
    // A window saves, as an editing dialog does on OK.
    d.window->SetOpener(MenuCommand::EditSchedule, [&](CommandContext& c) {
        IniBatch batch(c.state.IniFile);
        batch.write(u"SCHEDULES", u"Week1", u"0716");
        QVERIFY(batch.commit());
        // Memory is brought into line with what was saved, 0716 as 7 and 16, so there is nothing
        // left to read again.
        c.state.season.Schedule[1][0] = 7;
        c.state.season.Schedule[1][1] = 16;
        QTest::qWait(400); // the watcher's events arrive while the window is open
    });
    d.window->RunCommand(MenuCommand::EditSchedule);
    // A second wait, for events that come in only after the window has closed.
    QTest::qWait(400);
    d.window->SetOpener(MenuCommand::ViewTables, [&](CommandContext&) { ++reloads; });
    d.window->RunCommand(MenuCommand::ViewTables);
    QCOMPARE(d.window->statusBar()->currentMessage(), QString());
    QCOMPARE(reloads, 1);
}

void TestDesktopStart::goneFromDisk_keepsSeasonShown()
{
    Desk d;
    d.start("[GENERAL]\r\nCurrentWeek=3\r\n[TEAM]\r\nLocation3=Zurich\r\n");
    QVERIFY(QFile::remove(d.ini()));
    QString seen;
    d.window->SetOpener(MenuCommand::ViewTables, [&](CommandContext& c) { seen = c.state.season.TeamLocation[3]; });
    // With no file to read, the season in memory has to stay as it was and still reach the opener.
    d.window->RunCommand(MenuCommand::ViewTables);
    QCOMPARE(seen, QStringLiteral("Zurich"));
    QCOMPARE(d.window->statusBar()->currentMessage(), frmKestrel::SeasonGoneMessage());
    // Back again, changed: read again.
    WriteAll(d.ini(), "[GENERAL]\r\nCurrentWeek=3\r\n[TEAM]\r\nLocation3=Bern\r\n");
    // The file came back under the same path with another name in it, so "Bern" can only have been
    // read from disk.
    d.window->RunCommand(MenuCommand::ViewTables);
    QCOMPARE(seen, QStringLiteral("Bern"));
    QCOMPARE(d.window->statusBar()->currentMessage(), frmKestrel::SeasonChangedMessage());
}

// The players' names come from the season last read too: Edit Picks opens
// with Ann, and a save asks for a place for the whole season first.
void TestDesktopStart::goneFromDisk_playersStillThere()
{
    Desk d;
    d.start("[GENERAL]\r\nCurrentWeek=3\r\n[PLAYER1]\r\nName=Ann\r\n");
    QVERIFY(QFile::rename(d.ini(), d.ini() + ".old"));
    std::vector<QString> names;
    // Starts as true, so an opener that never ran fails the check below.
    bool saved = true;
    d.window->SetOpener(MenuCommand::EditPicks, [&](CommandContext& c) {
        names = SeasonPlayerNames(c.state);
        // The answer is set up first because the question is asked inside SaveChanges. Cancel must
        // make it return false.
        d.platform.answerNext(MsgAnswer::Cancel);
        saved = SaveChanges(c.state, c.platform, QStringLiteral("The Picks"),
                            {{QStringLiteral("PLAYER1"), QStringLiteral("Week1"), std::nullopt, QStringLiteral("1"), {}, {}, {}, false}}, {});
    });
    d.window->RunCommand(MenuCommand::EditPicks);
    // Guards the index below; the names count from 1, so names[1] belongs to PLAYER1.
    QVERIFY(names.size() > 1);
    QCOMPARE(names[1], QStringLiteral("Ann"));
    QVERIFY(!saved);
    QVERIFY2(d.platform.lastMessage() && d.platform.lastMessage()->text.contains("is no longer there"),
             qPrintable(d.platform.messageTexts().join("|")));
    // After Cancel not even a file with only the new pick may appear at the old path.
    QVERIFY(!QFile::exists(d.ini()));
}

void TestDesktopStart::exit_sameWeekWritesNothing()
{
    Desk d;
    const QByteArray bytes("[GENERAL]\r\nCurrentWeek=3\r\n");
    d.start(bytes);
    struct stat before {};
    // Notes the inode number. A save puts a new file in place of the old one, so even a save of
    // equal bytes would change it.
    QVERIFY(::stat(QFile::encodeName(d.ini()).constData(), &before) == 0);
    d.window->close();
    struct stat after {};
    QVERIFY(::stat(QFile::encodeName(d.ini()).constData(), &after) == 0);
    // Not replaced: the same file, not a new one of the same bytes.
    QCOMPARE(after.st_ino, before.st_ino);
    QCOMPARE(ReadAll(d.ini()), bytes);
}

// The class with Q_OBJECT is defined in a .cpp file, so its moc file has to be included after it,
// or the program does not link.
KESTREL_TEST_MAIN(TestDesktopStart)
#include "test_desktop_start.moc"
