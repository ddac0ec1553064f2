// File > Import Season: the table chosen, the year typed, the preview, OK.
#include "app/import_dialog.h"

#include "file_bytes.h"
#include "season/loaders.h"
#include "scripted_platform.h"
#include "window_test_kit.h"

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

#include <memory>

using namespace kestrel;
using namespace kestrel::test;

namespace {

// Games of weeks 1 and 2 of 2023, 16 in each week, so the import can be checked down to single
// teams and scores.
const QString Fixture = QStringLiteral(KESTREL_FIXTURES "/import/nfl-2023-weeks-1-2.csv");

// Edits the box with key events, so the dialog passes through the same half-typed years as under a
// user: empty, 2, 20, 202, 2023.
void TypeYear(QWidget& dialog, const QString& year)
{
    auto* box = child<QLineEdit>(dialog, "txtYear");
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Backspace);
    QTest::keyClicks(box, year);
}

// A 32-team season with one player and picks but no schedule. Tests compare the file byte for byte
// with this text, so the CRLF line ends and the closing blank line matter.
const QByteArray Modern = "[GENERAL]\r\nTeams=32\r\nMaxPlayers=1\r\nPoolSort=3\r\n\r\n[PLAYER1]\r\nName=Ann\r\nWeek1=1212121212121212221241\r\n\r\n";

} // namespace

// The dialog works on state_ and platform_ in place. Tests therefore read the outcome from those
// two and from the bytes on disk, after the click that should have caused it.
class TestImportDialog : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void browseTypeYearOk_writesTheYearAndLoadsIt();
    void uncheckedResults_areNotImported();
    void sameYearAgain_nothingToChange();
    void thirtyTeamSeason_isRefusedInThePreview();
    void cancel_writesNothing();
    void failedSave_isReportedAndDialogStays();
    void badTable_isRefusedInThePreview_data();
    void badTable_isRefusedInThePreview();
    void tableSpoiledAfterThePreview_isRefusedOnOk();

private:
    // Makes file the season the dialog imports into. With empty bytes nothing is written, and the
    // season loads from a path that may not exist.
    void useSeason(const QString& file, const QByteArray& bytes);

    // Held by pointer so that init can put a new folder in its place. Destroying the old object
    // deletes its folder and all that a test left there.
    std::unique_ptr<QTemporaryDir> dir_;
    ScriptedPlatform platform_;
    AppState state_;
};

// Qt Test runs this before each test function and again before each data row. The folder comes
// first because the season file is written into it, and state_ is emptied before useSeason sets
// its paths.
void TestImportDialog::init()
{
    dir_ = std::make_unique<QTemporaryDir>();
    platform_ = ScriptedPlatform();
    // A fixed clock: the year the dialog suggests comes from the date, and must not depend on the
    // day the tests run.
    platform_.time = QDateTime(QDate(2024, 1, 5), QTime(12, 0));
    state_ = AppState();
    useSeason(dir_->filePath(QStringLiteral("POOL2023.INI")), Modern);
}

void TestImportDialog::cleanup()
{
    dir_.reset();
}

void TestImportDialog::useSeason(const QString& file, const QByteArray& bytes)
{
    if (!bytes.isEmpty())
        WriteAll(file, bytes);
    // Equal paths make this the current season, hence the caption "Import Season - Current".
    state_.IniFile = state_.DefaultIniFile = file;
    LoadWholeSeason(state_.season, *CachedIniFile(file), true, platform_);
}

// The whole way through the dialog: hint, file, year, preview, OK, then the same season looked up
// on disk and in memory.
void TestImportDialog::browseTypeYearOk_writesTheYearAndLoadsIt()
{
    frmImportSeason dialog(state_, platform_);
    dialog.show();
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Import Season - Current"));
    // The season of January 2024 is the one that began in 2023.
    QCOMPARE(child<QLineEdit>(dialog, "txtYear")->text(), QStringLiteral("2023"));
    QCOMPARE(ListTexts(*child<QListWidget>(dialog, "lbxPreview")), QStringList{"Choose a games table (.csv) to import."});
    QVERIFY(!child<QPushButton>(dialog, "cmdOk")->isEnabled());

    // The reply must be queued before the click, which asks the platform for a file name at once.
    // With no reply queued the chooser counts as cancelled.
    platform_.fileReplies.push_back(Fixture);
    click(child<QPushButton>(dialog, "cmdBrowse"));
    QCOMPARE(platform_.fileDialogs, QStringList{"Import Season"});
    QCOMPARE(child<QLineEdit>(dialog, "txtFile")->text(), Fixture);
    TypeYear(dialog, "2023");
    // The 10 changed week records are five kinds (schedule, results, spreads, overtime, kickoffs)
    // for each of 2 weeks.
    QCOMPARE(ListTexts(*child<QListWidget>(dialog, "lbxPreview")),
             (QStringList{"2023: 2 weeks, 32 games, 32 spreads, 32 results; renamed teams: none; 10 week records changed",
                          "Week 1: schedule, results, spreads, overtime, kickoffs", "Week 2: schedule, results, spreads, overtime, kickoffs"}));
    QVERIFY(child<QPushButton>(dialog, "cmdOk")->isEnabled());

    click(child<QPushButton>(dialog, "cmdOk"));
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QVERIFY(platform_.messages.empty());
    const QByteArray file = ReadAll(state_.IniFile);
    // The import adds its sections behind the old text. Player, picks and options stay as they
    // were.
    QVERIFY(file.startsWith(Modern));
    // Four digits a game, visitor before home: 0913 is team 9 at team 13, and 64 digits make the
    // week's 16 games.
    QVERIFY(file.contains("\r\n[SCHEDULES]\r\nWeek1=0913300232310506291227171119252301281004140816242218152607200321\r\n"));
    // One digit a game, in schedule order: game 16 of week 1 and games 5 and 9 of week 2 went to
    // overtime.
    QVERIFY(file.contains("\r\n[OVERTIME]\r\nWeek1=0000000000000001\r\nWeek2=0000100010000000\r\n"));
    // The season in memory is the one on disk: DET at KC, 21-20, is game 1.
    QCOMPARE(int(state_.season.Schedule[1][0]), 9);
    QCOMPARE(int(state_.season.Schedule[1][1]), 13);
    QCOMPARE(int(state_.season.Scores[1][0]), 21);
    QCOMPARE(int(state_.season.Scores[1][1]), 20);
    QCOMPARE(platform_.busyDepth, 0);
}

void TestImportDialog::uncheckedResults_areNotImported()
{
    frmImportSeason dialog(state_, platform_);
    dialog.show();
    QTest::keyClicks(child<QLineEdit>(dialog, "txtFile"), Fixture);
    // The box starts out checked, so this click clears it. Overtime goes along with the results,
    // while kickoffs stay.
    click(child<QCheckBox>(dialog, "chkResults"));
    // The summary line is skipped; the week lines alone tell which kinds will be written.
    QCOMPARE(ListTexts(*child<QListWidget>(dialog, "lbxPreview")).mid(1),
             (QStringList{"Week 1: schedule, spreads, kickoffs", "Week 2: schedule, spreads, kickoffs"}));
    click(child<QPushButton>(dialog, "cmdOk"));
    QVERIFY(!ReadAll(state_.IniFile).contains("[RESULTS]"));
    QVERIFY(ReadAll(state_.IniFile).contains("[SPREAD]"));
}

// The first import runs in a block of its own, so its dialog is gone before the second one opens
// on the season it left in state_.
void TestImportDialog::sameYearAgain_nothingToChange()
{
    {
        frmImportSeason dialog(state_, platform_);
        QTest::keyClicks(child<QLineEdit>(dialog, "txtFile"), Fixture);
        click(child<QPushButton>(dialog, "cmdOk"));
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }
    const QByteArray imported = ReadAll(state_.IniFile);
    frmImportSeason dialog(state_, platform_);
    dialog.show();
    QTest::keyClicks(child<QLineEdit>(dialog, "txtFile"), Fixture);
    QCOMPARE(ListTexts(*child<QListWidget>(dialog, "lbxPreview")).mid(1),
             QStringList{"Nothing to change: the season file holds 2023 as the table has it."});
    // OK stays usable with nothing to change: the dialog accepts and leaves the file's bytes
    // alone.
    click(child<QPushButton>(dialog, "cmdOk"));
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(ReadAll(state_.IniFile), imported);
}

void TestImportDialog::thirtyTeamSeason_isRefusedInThePreview()
{
    // With no Teams key an existing file counts as a 30-team season, which is what the refusal
    // below rests on.
    const QByteArray thirty = "[GENERAL]\r\nMaxPlayers=1\r\n";
    useSeason(state_.IniFile, thirty);
    frmImportSeason dialog(state_, platform_);
    dialog.show();
    QTest::keyClicks(child<QLineEdit>(dialog, "txtFile"), Fixture);
    // The refusal is the entire preview: no summary or week lines stand beside it.
    QCOMPARE(ListTexts(*child<QListWidget>(dialog, "lbxPreview")),
             QStringList{"Cannot import: the season file is a 30-team season and 2023 was played by 32 teams; make a new season of the 32-team league (File > New Season..., or a new file for --season) and import into that"});
    QVERIFY(!child<QPushButton>(dialog, "cmdOk")->isEnabled());
    // The sample's own table and year go in.
    TypeYear(dialog, "1995");
    child<QLineEdit>(dialog, "txtFile")->setText(QStringLiteral(KESTREL_FIXTURES "/import/nfl-1995.csv"));
    const QStringList lines = ListTexts(*child<QListWidget>(dialog, "lbxPreview"));
    // 251 games over 21 weeks without spreads: the 42 records are two for each week.
    QCOMPARE(lines.value(0), QStringLiteral("1995: 21 weeks, 251 games, 0 spreads, 251 results; renamed teams: 14 Oakland; 42 week records changed"));
    // The team keeps its number 14, and with it its place in the schedule; its name is what
    // changes.
    QCOMPARE(lines.value(1), QStringLiteral("Team 14: LA Raiders becomes Oakland (Oak)"));
    QVERIFY(child<QPushButton>(dialog, "cmdOk")->isEnabled());
    // A preview, accepted or refused, leaves the season file untouched.
    QCOMPARE(ReadAll(state_.IniFile), thirty);
}

void TestImportDialog::cancel_writesNothing()
{
    frmImportSeason dialog(state_, platform_);
    dialog.show();
    // A cancelled file chooser leaves the box as it was.
    click(child<QPushButton>(dialog, "cmdBrowse"));
    QCOMPARE(child<QLineEdit>(dialog, "txtFile")->text(), QString());
    QTest::keyClicks(child<QLineEdit>(dialog, "txtFile"), Fixture);
    click(child<QPushButton>(dialog, "cmdCancel"));
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QCOMPARE(ReadAll(state_.IniFile), Modern);
}

void TestImportDialog::failedSave_isReportedAndDialogStays()
{
    // A file where the season's folder should be: the folder cannot be made.
    WriteAll(dir_->filePath(QStringLiteral("gone")), QByteArray());
    const QString nowhere = dir_->filePath(QStringLiteral("gone/POOL2023.INI"));
    // No bytes, as there is no folder to write them into. The season in memory is then the one a
    // missing file gives.
    useSeason(nowhere, {});
    frmImportSeason dialog(state_, platform_);
    dialog.show();
    QTest::keyClicks(child<QLineEdit>(dialog, "txtFile"), Fixture);
    // Without a file there is no 30-team season to protect, so 2023 brings its own frame of 32
    // teams, 22 weeks and 18 regular ones.
    QCOMPARE(ListTexts(*child<QListWidget>(dialog, "lbxPreview")).value(1),
             QStringLiteral("New season file: Teams=32, MaxWeeks=22, LastRegularWeek=18"));
    click(child<QPushButton>(dialog, "cmdOk"));
    QCOMPARE(platform_.messageTexts(),
             QStringList{"The imported season could not be saved to " + nowhere + ".\r\n\r\nThe folder "
                         + dir_->filePath(QStringLiteral("gone")) + " does not exist and could not be created."});
    QVERIFY(dialog.isVisible());
    QCOMPARE(child<QLineEdit>(dialog, "txtFile")->text(), Fixture);
    QVERIFY(!QFile::exists(nowhere));
    // Slot still empty: a save that fails must not leave the imported games in memory, where they
    // would differ from the disk.
    QCOMPARE(int(state_.season.Schedule[1][0]), 0);
}

void TestImportDialog::badTable_isRefusedInThePreview_data()
{
    QTest::addColumn<QByteArray>("csv"); // empty: a FIFO nobody writes to
    QTest::addColumn<QString>("refusal"); // %1: the table's path
    const QByteArray header = "season,game_type,week,gameday,gametime,away_team,away_score,home_team,home_score,overtime,spread_line\n";
    const QByteArray detKc = "2023,REG,1,2023-09-07,20:20,DET,21,KC,20,0,4\n";
    QTest::newRow("a FIFO") << QByteArray() << "Cannot import: %1 is not a regular file";
    QTest::newRow("a huge spread") << QByteArray(header + detKc + "2023,REG,1,2023-09-10,13:00,CAR,10,ATL,24,0,1e308\n")
                                   << "Cannot import: line 3: spread_line 1e308 is out of range (at most 99.9 points)";
    // The row breaks off inside the score 24. The 2 that is left would pass for a score, so the
    // missing columns have to give the cut away.
    QTest::newRow("cut short") << QByteArray(header + detKc + "2023,REG,1,2023-09-10,13:00,CAR,10,ATL,2")
                               << "Cannot import: line 3: the table ends inside its last row (9 of 11 columns)";
}

void TestImportDialog::badTable_isRefusedInThePreview()
{
    QFETCH(QByteArray, csv);
    QFETCH(QString, refusal);
    const QString table = dir_->filePath(QStringLiteral("games.csv"));
    // An empty csv selects the FIFO, where a plain open for reading would wait for a writer and
    // hang the test.
    if (csv.isEmpty())
        QCOMPARE(::mkfifo(QFile::encodeName(table).constData(), 0600), 0);
    else
        WriteAll(table, csv);
    frmImportSeason dialog(state_, platform_);
    dialog.show();
    // Typed letter by letter, as a user would: no path on the way may block.
    QTest::keyClicks(child<QLineEdit>(dialog, "txtFile"), table);
    // replace fills in the path and returns the string itself; refusals without %1 pass through
    // unchanged.
    QCOMPARE(ListTexts(*child<QListWidget>(dialog, "lbxPreview")), QStringList{refusal.replace(QLatin1String("%1"), table)});
    QVERIFY(!child<QPushButton>(dialog, "cmdOk")->isEnabled());
    QCOMPARE(ReadAll(state_.IniFile), Modern);
}

void TestImportDialog::tableSpoiledAfterThePreview_isRefusedOnOk()
{
    const QString table = dir_->filePath(QStringLiteral("games.csv"));
    // A copy in the test's folder, since the shared fixture must not be altered.
    WriteAll(table, ReadAll(Fixture));
    frmImportSeason dialog(state_, platform_);
    dialog.show();
    QTest::keyClicks(child<QLineEdit>(dialog, "txtFile"), table);
    QVERIFY(child<QPushButton>(dialog, "cmdOk")->isEnabled());
    // Another program rewrites the table with a score the file cannot hold.
    QByteArray spoiled = ReadAll(Fixture);
    // Only the visitor's score changes, 21 to 121. Two digits are the most a score has room for,
    // so 99 is the limit.
    spoiled.replace("2023_01_DET_KC,2023,REG,1,2023-09-07,Thursday,20:20,DET,21,KC,20",
                    "2023_01_DET_KC,2023,REG,1,2023-09-07,Thursday,20:20,DET,121,KC,20");
    WriteAll(table, spoiled);
    click(child<QPushButton>(dialog, "cmdOk"));
    // OK reads the table afresh instead of relying on the preview, and reports in a message box
    // what the preview would have listed.
    QCOMPARE(platform_.messageTexts(), QStringList{"The season cannot be imported: line 3: away_score 121 is above 99, the highest "
                                                   "score a season file holds"});
    QVERIFY(dialog.isVisible());
    QCOMPARE(ReadAll(state_.IniFile), Modern);
}

KESTREL_TEST_MAIN(TestImportDialog)
#include "test_import_dialog.moc"
