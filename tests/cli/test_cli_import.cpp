// kestrel-cli import: what lands in the season file, byte for byte, and what is refused.
#include "cli_run.h"
#include "file_bytes.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace kestrel::test;

namespace {

// Runs the import command on tables of games and compares the season file it leaves, in most cases
// byte for byte. The expected records are kept as constants, so that a new file, an existing one
// and a repeated import are measured against the same text. Refusals are checked from both sides:
// the message on stderr, and a season file that is unchanged or was not created. The exit statuses
// seen here are 0 for success, 1 for a file that cannot be read or saved, 2 for refused input and
// 3 for an import that left out bad rows.
const QString Fixture = QStringLiteral(KESTREL_FIXTURES "/import/nfl-2023-weeks-1-2.csv");
// Week 17 and the playoffs of 2018, one of the years with 17 regular weeks.
const QString Fixture2018 = QStringLiteral(KESTREL_FIXTURES "/import/nfl-2018-week-17-playoffs.csv");

// Small tables in the public table's layout, with rows of week 1 of 2023.
const QByteArray Header = "season,game_type,week,gameday,gametime,away_team,away_score,home_team,home_score,overtime,spread_line\n";
const QByteArray DetKc = "2023,REG,1,2023-09-07,20:20,DET,21,KC,20,0,4\n";
const QByteArray CarAtl = "2023,REG,1,2023-09-10,13:00,CAR,10,ATL,24,0,3.5\n";
const QByteArray BufNyj = "2023,REG,1,2023-09-11,20:15,BUF,16,NYJ,22,1,-2.5\n";
// The 1995 layout differs in more than its names: the home team comes before the visitors, and the
// teams are written as nicknames instead of codes.
const QByteArray Header1995 = "season,week,kickoff,home_team,home_score,visitors_score,visiting_team\n";
// MaxWeeks=18 matters for the row with a game in week 19, which has to be refused as past the end
// of this season.
const QByteArray ModernSeason = "[GENERAL]\r\nTeams=32\r\nMaxWeeks=18\r\n[PLAYER1]\r\nName=Ann\r\n";
// Without a Teams key the file counts as a season of the 30-team league, so it goes with the
// tables of 1995.
const QByteArray BuiltInSeason = "[GENERAL]\r\nMaxPlayers=3\r\n[PLAYER1]\r\nName=Ann\r\n";

// Weeks 1 and 2 of 2023 as the import writes them (checked by hand against the table).
const QByteArray Week1Schedule = "0913300232310506291227171119252301281004140816242218152607200321";
// Sixteen games of four digits, the visitors' team number and then the home team's. The last game,
// CLE at PIT, is 0623. The other records use the same order of games, so a game is found by its
// place: number 16 here is also the last group of the week's results, spreads, overtimes and
// kickoffs.
const QByteArray Week2Schedule = "1722100214033105260912321329042724112001251521072808161819300623";
const QByteArray Week1Results = "2120102409250324312120171516300716203820171636342520301340001622";
// Two digits for the visitors' score and two for the home team's: 2226 at the end is CLE 22, PIT
// 26. This is why a score above 99 cannot be stored.
const QByteArray Week2Results = "2834242510382724373131201709172724273128302310303533241720172226";
const QByteArray Week1Spread = "040000035000095000000010000040040000030000000015070000010000030000030000000035045000000035000025";
// Six digits a game, in tenths of a point. A positive spread_line goes into the first three and a
// negative one into the last three: 3.5 is written 035000 and -2.5 is written 000025. Three digits
// reach 99.9, the limit named in the refusals.
const QByteArray Week2Spread = "060000030000075000035000045000000010000035025000000025000050000075085000040000000020000030000025";
const QByteArray Week1Overtime = "0000000000000001";
// One digit a game, 1 for overtime: here games 5 and 9, which ended 37-31 and 24-27.
const QByteArray Week2Overtime = "0000100010000000";
// Each game's gameday and gametime from the table, in the games' order above.
const QByteArray Week1Kickoff = "202309072020202309101300202309101300202309101300202309101300202309101300202309101300202309101300"
                                "202309101300202309101625202309101625202309101625202309101625202309101625202309102020202309112015";
// Twelve digits a game, year to minute. The last group, 202309182015, is the Monday game at 20:15.
const QByteArray Week2Kickoff = "202309142015202309171300202309171300202309171300202309171300202309171300202309171300202309171300"
                                "202309171300202309171605202309171605202309171625202309171625202309172020202309181915202309182015";
// Both weeks stand in one section because kickoff times are known before a game is played; the
// import of a half-played table writes this section whole.
const QByteArray KickoffSection = "[KICKOFF]\r\nWeek1=" + Week1Kickoff + "\r\nWeek2=" + Week2Kickoff + "\r\n";

} // namespace

class TestCliImport : public QObject {
    Q_OBJECT

private slots:
    void newFile_holdsTheYear();
    void existingFile_keepsPlayersAndOptions_rerunAddsOnlyResults();
    void unknownCode_nothingWritten();
    void thirtyTeamFile_refusedForAModernYear();
    void saveFailure_isReported();
    void usage_data();
    void usage();
    void badTable_refused_data();
    void badTable_refused();
    void specialFiles_areNotRead_data();
    void specialFiles_areNotRead();
    void skipBadRows_importsTheRestAndListsThem();
    void seventeenWeekYear_endsTheRegularSeasonAtWeek17();
    void maxWeeksZero_takesTheLeaguesWeeks();
    void sampleSeason_isTheImportPlusThePool();
};

// The summary goes to stderr, and stdout stays empty. The ten changed records are five sections
// times two weeks. Besides those the new file gets the league's settings for the year: 22 weeks in
// all, of which 18 are regular, and 7 playoff teams.
void TestCliImport::newFile_holdsTheYear()
{
    QTemporaryDir dir;
    const QString season = dir.filePath(QStringLiteral("POOL2023.INI"));
    const CliRun r = RunCli({"import", "--csv", Fixture, "--year", "2023", "--season", season});
    QCOMPARE(r.exitCode, 0);
    QCOMPARE(r.out, QString());
    QCOMPARE(r.err, QStringLiteral("kestrel-cli: import: 2023 into %1 (new file): 2 weeks, 32 games, 32 spreads, 32 results; "
                                   "renamed teams: none; 10 week records changed\n").arg(season));
    const QByteArray expected = "[GENERAL]\r\nTeams=32\r\nMaxWeeks=22\r\nLastRegularWeek=18\r\nPlayoffTeams=7\r\n"
                                "[SCHEDULES]\r\nWeek1=" + Week1Schedule + "\r\nWeek2=" + Week2Schedule + "\r\n"
                                "[RESULTS]\r\nWeek1=" + Week1Results + "\r\nWeek2=" + Week2Results + "\r\n"
                                "[SPREAD]\r\nWeek1=" + Week1Spread + "\r\nWeek2=" + Week2Spread + "\r\n"
                                "[OVERTIME]\r\nWeek1=" + Week1Overtime + "\r\nWeek2=" + Week2Overtime + "\r\n" + KickoffSection;
    QCOMPARE(ReadAll(season), expected);
}

void TestCliImport::existingFile_keepsPlayersAndOptions_rerunAddsOnlyResults()
{
    QTemporaryDir dir;
    const QString season = dir.filePath(QStringLiteral("POOL2023.INI"));
    // A comment, options, blank lines and a player's picks, which the import has to leave exactly
    // as they are. The expected file is this text with the new sections behind it, so even the
    // [GENERAL] section gains no key here.
    const QByteArray before = "; our office pool\r\n[GENERAL]\r\nTeams=32\r\nMaxPlayers=2\r\nPoolSort=3\r\nCurrentWeek=2\r\n\r\n"
                              "[PLAYER1]\r\nName=Ann\r\nWeek1=1212121212121212221241\r\n\r\n[PLAYER2]\r\nName=Bo\r\n\r\n";
    QVERIFY(WriteBytes(season, before));

    // The table on the Sunday of week 2, before any of its games were played.
    QString early = QString::fromUtf8(ReadAll(Fixture));
    // Turns both scores and the overtime column of the week 2 rows into NA and keeps the rest, the
    // spread included. The multiline option lets ^ match at the start of each row; without it just
    // the first line of the table could match.
    early.replace(QRegularExpression(QStringLiteral("^(2023_02_[^,]*,2023,REG,2,[^,]*,[^,]*,[^,]*,[A-Z]+),\\d+,([A-Z]+),\\d+,Home,\\d,"),
                                     QRegularExpression::MultilineOption),
                  QStringLiteral("\\1,NA,\\2,NA,Home,NA,"));
    // Makes sure that the pattern still fits the fixture. If it matched nothing, the early table
    // would hold all the results, and the steps below would test something else.
    QVERIFY(early.contains(QLatin1String("2023_02_CLE_PIT,2023,REG,2,2023-09-18,Monday,20:15,CLE,NA,PIT,NA,Home,NA,-2.5")));
    const QString earlyCsv = dir.filePath(QStringLiteral("early.csv"));
    QVERIFY(WriteBytes(earlyCsv, early.toUtf8()));

    CliRun r = RunCli({"import", "--csv", earlyCsv, "--year", "2023", "--season", season});
    QCOMPARE(r.exitCode, 0);
    const QByteArray first = ReadAll(season);
    // Games without a score still give a schedule, a spread and a kickoff time. Results and
    // overtime have no Week2 record yet, not even one of zeros.
    QCOMPARE(first, before + "[SCHEDULES]\r\nWeek1=" + Week1Schedule + "\r\nWeek2=" + Week2Schedule + "\r\n"
                        "[RESULTS]\r\nWeek1=" + Week1Results + "\r\n"
                        "[SPREAD]\r\nWeek1=" + Week1Spread + "\r\nWeek2=" + Week2Spread + "\r\n"
                        "[OVERTIME]\r\nWeek1=" + Week1Overtime + "\r\n" + KickoffSection);

    // A later day: the results are in; only they are added.
    r = RunCli({"import", "--csv", Fixture, "--year", "2023", "--season", season});
    QCOMPARE(r.exitCode, 0);
    QVERIFY2(r.err.endsWith(QLatin1String("renamed teams: none; 2 week records changed\n")), qPrintable(r.err));
    // The expected file is made from the one before by adding a Week2 line behind Week1 in two
    // sections. This also fixes where a new record goes: into the section that is there, next to
    // its neighbour, not at the end of the file. Those two lines are the two changed records of
    // the message.
    QByteArray expected = first;
    expected.replace("[RESULTS]\r\nWeek1=" + Week1Results + "\r\n", "[RESULTS]\r\nWeek1=" + Week1Results + "\r\nWeek2=" + Week2Results + "\r\n");
    expected.replace("[OVERTIME]\r\nWeek1=" + Week1Overtime + "\r\n", "[OVERTIME]\r\nWeek1=" + Week1Overtime + "\r\nWeek2=" + Week2Overtime + "\r\n");
    QCOMPARE(ReadAll(season), expected);

    // And once more: nothing changes.
    r = RunCli({"import", "--csv", Fixture, "--year", "2023", "--season", season});
    QCOMPARE(r.exitCode, 0);
    // A repeated import of the same table must count no change and leave the same bytes.
    QVERIFY2(r.err.endsWith(QLatin1String("0 week records changed\n")), qPrintable(r.err));
    QCOMPARE(ReadAll(season), expected);
}

void TestCliImport::unknownCode_nothingWritten()
{
    QTemporaryDir dir;
    QString csv = QString::fromUtf8(ReadAll(Fixture));
    // One wrong code in one row. The other rows of the table are good, so the test shows that they
    // are not written by themselves.
    csv.replace(QLatin1String("2023_01_DET_KC,2023,REG,1,2023-09-07,Thursday,20:20,DET"),
                QLatin1String("2023_01_DET_KC,2023,REG,1,2023-09-07,Thursday,20:20,DTX"));
    const QString badCsv = dir.filePath(QStringLiteral("bad.csv"));
    QVERIFY(WriteBytes(badCsv, csv.toUtf8()));

    const QString season = dir.filePath(QStringLiteral("POOL2023.INI"));
    const QByteArray before = "[GENERAL]\r\nTeams=32\r\n[PLAYER1]\r\nName=Ann\r\n";
    QVERIFY(WriteBytes(season, before));
    CliRun r = RunCli({"import", "--csv", badCsv, "--year", "2023", "--season", season});
    QCOMPARE(r.exitCode, 2);
    QCOMPARE(r.err, QStringLiteral("kestrel-cli: import: line 3: unknown team DTX; nothing was written\n"));
    QCOMPARE(ReadAll(season), before);

    // The same table with a season path that does not exist: a refused import must not leave a new
    // file behind.
    const QString missing = dir.filePath(QStringLiteral("NEW.INI"));
    r = RunCli({"import", "--csv", badCsv, "--year", "2023", "--season", missing});
    QCOMPARE(r.exitCode, 2);
    QVERIFY(!QFile::exists(missing));
}

void TestCliImport::thirtyTeamFile_refusedForAModernYear()
{
    QTemporaryDir dir;
    const QString season = dir.filePath(QStringLiteral("POOL2023.INI"));
    // A real 30-team season with its players. Its team numbers belong to the other league, so the
    // year 2023 is refused as a whole and the file stays as it was.
    const QByteArray sample = ReadAll(QStringLiteral(KESTREL_EXAMPLES "/season-1995/KESTREL.INI"));
    QVERIFY(!sample.isEmpty());
    QVERIFY(WriteBytes(season, sample));
    const CliRun r = RunCli({"import", "--csv", Fixture, "--year", "2023", "--season", season});
    QCOMPARE(r.exitCode, 2);
    QCOMPARE(r.err, QStringLiteral("kestrel-cli: import: the season file is a 30-team season and 2023 was played by 32 teams; make a new season of the 32-team league (File > New Season..., or a new file for --season) and import into that; "
                                   "nothing was written\n"));
    QCOMPARE(ReadAll(season), sample);
}

void TestCliImport::saveFailure_isReported()
{
    QTemporaryDir dir;
    // The table is good and the folder for the season is missing, so the failure comes at saving.
    // That is status 1, not the 2 of bad input, and the summary with its count of changed records
    // must not appear.
    const QString season = dir.filePath(QStringLiteral("no-such-folder/KESTREL.INI"));
    const CliRun r = RunCli({"import", "--csv", Fixture, "--year", "2023", "--season", season});
    QCOMPARE(r.exitCode, 1);
    QVERIFY2(r.err.startsWith(QStringLiteral("kestrel-cli: import: cannot save %1: The folder ").arg(season)), qPrintable(r.err));
    QVERIFY(!r.err.contains(QLatin1String("records changed")));
}

void TestCliImport::usage_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("err");
    QTest::newRow("no year") << QStringList{"import", "--csv", Fixture} << 2
                             << "kestrel-cli: import: --csv and --year are required\nusage: kestrel-cli import --csv FILE --year YYYY "
                                "[--season PATH] [--no-spreads] [--no-results] [--skip-bad-rows]\n";
    QTest::newRow("bad year") << QStringList{"import", "--csv", Fixture, "--year", "twenty"} << 2
                              << "kestrel-cli: import: --year needs a year, not \"twenty\"\n";
    // A table that cannot be opened gives status 1, while the two mistakes in the arguments above
    // give 2.
    QTest::newRow("no table") << QStringList{"import", "--csv", "/no/such.csv", "--year", "2023", "--season", "/tmp/never-written.ini"} << 1
                              << "kestrel-cli: import: cannot read /no/such.csv: No such file or directory; nothing was written\n";
}

void TestCliImport::usage()
{
    QFETCH(QStringList, args);
    QFETCH(int, exitCode);
    QFETCH(QString, err);
    const CliRun r = RunCli(args);
    QCOMPARE(r.exitCode, exitCode);
    QCOMPARE(r.err, err);
}

void TestCliImport::badTable_refused_data()
{
    QTest::addColumn<QByteArray>("csv");
    QTest::addColumn<QByteArray>("season"); // empty: no season file
    QTest::addColumn<int>("year");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<bool>("rowsMayBeSkipped"); // only bad values of single rows can be left out
    const QByteArray huge = Header + DetKc + "2023,REG,1,2023-09-10,13:00,CAR,10,ATL,24,0,";
    // 1e10 and the two values after it are valid numbers, so reading them succeeds. They are
    // refused for their size, before they are turned into the three digits of a spread record.
    QTest::newRow("spread 1e10") << QByteArray(huge + "1e10\n" + BufNyj) << ModernSeason << 2023
                                 << "line 3: spread_line 1e10 is out of range (at most 99.9 points)" << true;
    QTest::newRow("spread -3e9") << QByteArray(huge + "-3e9\n" + BufNyj) << ModernSeason << 2023
                                 << "line 3: spread_line -3e9 is out of range (at most 99.9 points)" << true;
    QTest::newRow("spread 1e308") << QByteArray(huge + "1e308\n" + BufNyj) << ModernSeason << 2023
                                  << "line 3: spread_line 1e308 is out of range (at most 99.9 points)" << true;
    QTest::newRow("spread no number") << QByteArray(huge + "three\n") << ModernSeason << 2023 << "line 3: spread_line three is no number" << true;
    QTest::newRow("score above 99") << QByteArray(Header + DetKc + "2023,REG,1,2023-09-10,13:00,CAR,100,ATL,24,0,3.5\n") << ModernSeason
                                    << 2023 << "line 3: away_score 100 is above 99, the highest score a season file holds" << true;
    QTest::newRow("overtime 2") << QByteArray(Header + DetKc + "2023,REG,1,2023-09-10,13:00,CAR,10,ATL,24,2,3.5\n") << ModernSeason << 2023
                                << "line 3: overtime 2 is neither 0 nor 1" << true;
    // The season's own MaxWeeks sets the limit, and the message names it. Week 19 would be within
    // the 22 weeks that a new file of 2023 gets.
    QTest::newRow("week past MaxWeeks")
        << QByteArray(Header + DetKc + "2023,WC,19,2024-01-13,16:30,CLE,14,HOU,45,0,-2.5\n") << ModernSeason << 2023
        << "line 3: week 19 is after the season's last week (MaxWeeks=18)" << true;
    QTest::newRow("every bad row named") << QByteArray(Header + "2023,REG,1,2023-09-07,20:20,DET,21,KC,200,0,4\n" + CarAtl
                                                       + "2023,REG,1,2023-09-11,20:15,BUF,16,NYJ,22,1,2e9\n")
                                         << ModernSeason << 2023
                                         << "line 2: home_score 200 is above 99, the highest score a season file holds; "
                                            "line 4: spread_line 2e9 is out of range (at most 99.9 points)" << true;
    // The last row stops in the middle of the home score and has no line end, so it has 9 of 11
    // columns. The next case has 9 as well, but its row is ended and another follows, and the
    // message differs.
    QTest::newRow("cut inside the last row") << QByteArray(Header + DetKc + "2023,REG,1,2023-09-10,13:00,CAR,10,ATL,2") << ModernSeason
                                             << 2023 << "line 3: the table ends inside its last row (9 of 11 columns)" << false;
    QTest::newRow("row without its last columns") << QByteArray(Header + "2023,REG,1,2023-09-07,20:20,DET,21,KC,20\n" + CarAtl)
                                                  << ModernSeason << 2023 << "line 2: the row has 9 of the header's 11 columns" << false;
    QTest::newRow("quote never closed") << QByteArray(Header + DetKc + "2023,REG,1,2023-09-10,13:00,CAR,10,ATL,24,0,\"3.5\n" + BufNyj)
                                        << ModernSeason << 2023 << "line 3: a quoted field is never closed" << false;
    // KC is at home in both games. Conflicts between rows are false for skipping, because neither
    // row is wrong by itself and the program could not tell which one to leave out.
    QTest::newRow("team twice in a week") << QByteArray(Header + DetKc + "2023,REG,1,2023-09-10,13:00,CAR,10,KC,24,0,3.5\n")
                                          << ModernSeason << 2023 << "line 3: KC plays twice in week 1 (line 2 too)" << false;
    QTest::newRow("team plays itself") << QByteArray(Header + CarAtl + "2023,REG,1,2023-09-10,13:00,DET,10,DET,24,0,3.5\n")
                                       << ModernSeason << 2023 << "line 3: DET plays itself" << false;
    // Both teams of the repeated game also play twice in the week, yet the message has to speak of
    // the game listed twice. The season is empty, so this case also checks that no file is
    // created.
    QTest::newRow("game listed twice") << QByteArray(Header + DetKc + CarAtl + DetKc) << QByteArray() << 2023
                                       << "line 4: DET at KC in week 1 is listed twice (line 2 too)" << false;
    // The same rules for the table of 1995, where the message uses the nicknames of that layout.
    QTest::newRow("1995: team twice in a week")
        << QByteArray(Header1995 + "1995,1,1995-09-03T00:00:00+00:00,Bears,31,14,Vikings\n"
                      "1995,1,1995-09-03T00:00:00+00:00,Broncos,22,7,Vikings\n")
        << BuiltInSeason << 1995 << "line 3: Vikings plays twice in week 1 (line 2 too)" << false;
    QTest::newRow("1995: game listed twice")
        << QByteArray(Header1995 + "1995,2,1995-09-10T00:00:00+00:00,Bears,25,24,Buccaneers\n"
                      "1995,2,1995-09-10T00:00:00+00:00,Broncos,38,31,Cowboys\n"
                      "1995,2,1995-09-10T00:00:00+00:00,Bears,25,24,Buccaneers\n")
        << QByteArray() << 1995 << "line 4: Buccaneers at Bears in week 2 is listed twice (line 2 too)" << false;
    QTest::newRow("1995: team plays itself") << QByteArray(Header1995 + "1995,1,1995-09-03T00:00:00+00:00,Bears,31,14,Bears\n")
                                             << BuiltInSeason << 1995 << "line 2: Bears plays itself" << false;
    // The year decides here, not the row, which is well formed. 1999 lies before the 32-team
    // league and is not 1995.
    QTest::newRow("1999: neither league") << QByteArray(Header + "1999,REG,1,1999-09-12,13:00,MIN,17,ATL,14,0,-4\n") << ModernSeason
                                          << 1999
                                          << "1999 fits neither league of this program: the 32-team league began in 2002, and of the "
                                             "years before it only 1995 is that of the 30-team league" << false;
}

void TestCliImport::badTable_refused()
{
    QFETCH(QByteArray, csv);
    QFETCH(QByteArray, season);
    QFETCH(int, year);
    QFETCH(QString, reason);
    QFETCH(bool, rowsMayBeSkipped);
    QTemporaryDir dir;
    const QString table = dir.filePath(QStringLiteral("games.csv"));
    QVERIFY(WriteBytes(table, csv));
    const QString seasonFile = dir.filePath(QStringLiteral("KESTREL.INI"));
    if (!season.isEmpty())
        QVERIFY(WriteBytes(seasonFile, season));
    const QStringList args{"import", "--csv", table, "--year", QString::number(year), "--season", seasonFile};
    // A table that is wrong as a whole is refused even when bad rows may be left out.
    for (const QStringList& extra : {QStringList(), QStringList{"--skip-bad-rows"}}) {
        // With the option, a bad value in a row would be left out and the import would succeed in
        // part, so those cases run once, without it. The others run twice and must give the same
        // message both times.
        if (rowsMayBeSkipped && !extra.isEmpty())
            continue;
        const CliRun r = RunCli(args + extra);
        QCOMPARE(r.exitCode, 2);
        QCOMPARE(r.err, QStringLiteral("kestrel-cli: import: %1; nothing was written\n").arg(reason));
        // An empty season in the data means that the import started without a file, and there must
        // still be none. Otherwise the bytes must be those written above.
        if (season.isEmpty())
            QVERIFY(!QFile::exists(seasonFile));
        else
            QCOMPARE(ReadAll(seasonFile), season);
    }
}

void TestCliImport::specialFiles_areNotRead_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason"); // %1: the path
    // Reading /dev/zero does not end, and opening a FIFO for reading waits for a writer. A program
    // that did not look at the kind of file first would hang here instead of failing.
    QTest::newRow("a device without end") << "/dev/zero" << "%1 is not a regular file";
    QTest::newRow("a FIFO nobody writes to") << "fifo" << "%1 is not a regular file";
    QTest::newRow("a folder") << "folder" << "%1 is not a regular file";
    QTest::newRow("a file of 64 MB and a byte") << "huge" << "%1 is larger than 64 MB, far more than any games table";
}

void TestCliImport::specialFiles_areNotRead()
{
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    // For the device the kind is itself the path; the other kinds replace it with something made
    // in the temporary folder.
    QString table = kind;
    if (kind == QLatin1String("fifo")) {
        table = dir.filePath(QStringLiteral("games.csv"));
        QCOMPARE(::mkfifo(QFile::encodeName(table).constData(), 0600), 0);
    } else if (kind == QLatin1String("folder")) {
        table = dir.path();
    } else if (kind == QLatin1String("huge")) {
        // Sparse: the size without the bytes.
        table = dir.filePath(QStringLiteral("games.csv"));
        // 64 << 20 is 67,108,864 bytes, and one more puts the file just over the limit. It starts
        // with a good header, so its content is no reason for a refusal. The file object ends with
        // this block, which closes the file before the program is run.
        QFile f(table);
        QVERIFY(f.open(QIODevice::WriteOnly) && f.write(Header) == Header.size() && f.resize((qint64(64) << 20) + 1));
    }
    const QString season = dir.filePath(QStringLiteral("KESTREL.INI"));
    QVERIFY(WriteBytes(season, ModernSeason));
    const CliRun r = RunCli({"import", "--csv", table, "--year", "2023", "--season", season});
    QCOMPARE(r.exitCode, 1);
    QCOMPARE(r.err, QStringLiteral("kestrel-cli: import: %1; nothing was written\n").arg(reason.replace(QLatin1String("%1"), table)));
    QCOMPARE(ReadAll(season), ModernSeason);
}

void TestCliImport::skipBadRows_importsTheRestAndListsThem()
{
    QTemporaryDir dir;
    const QString table = dir.filePath(QStringLiteral("games.csv"));
    QVERIFY(WriteBytes(table, Header + DetKc + "2023,REG,1,2023-09-10,13:00,CAR,10,ATL,24,2,3.5\n" + BufNyj
                                  + "2023,REG,2,2023-09-17,13:00,GB,24,ATL,250,0,1.5\n"));
    const QString season = dir.filePath(QStringLiteral("KESTREL.INI"));
    QVERIFY(WriteBytes(season, ModernSeason));
    const CliRun r = RunCli({"import", "--csv", table, "--year", "2023", "--season", season, "--skip-bad-rows"});
    // Status 3 tells a caller that the file was written but rows are missing, apart from both
    // success and refusal.
    QCOMPARE(r.exitCode, 3);
    QCOMPARE(r.err, QStringLiteral("kestrel-cli: import: skipped line 3: overtime 2 is neither 0 nor 1\n"
                                   "kestrel-cli: import: skipped line 5: home_score 250 is above 99, the highest score a season file holds\n"
                                   "kestrel-cli: import: 2023 into %1: 1 weeks, 2 games, 2 spreads, 2 results; renamed teams: none; "
                                   "5 week records changed\n").arg(season));
    // DET at KC is game 1 and BUF at NYJ, Monday night, game 16; nothing of the skipped rows.
    const QByteArray zeros4(14 * 4, '0');
    // The fourteen places between the two games are filled with zeros at the width of each record:
    // 4 digits for schedule and results, 6 for the spread, 1 for overtime and 12 for the kickoff.
    // The Monday game keeps place 16 although just two games are there.
    QCOMPARE(ReadAll(season), ModernSeason + "[SCHEDULES]\r\nWeek1=0913" + zeros4 + "0321\r\n"
                                  "[RESULTS]\r\nWeek1=2120" + zeros4 + "1622\r\n"
                                  "[SPREAD]\r\nWeek1=040000" + QByteArray(14 * 6, '0') + "000025\r\n"
                                  "[OVERTIME]\r\nWeek1=0000000000000001\r\n"
                                  "[KICKOFF]\r\nWeek1=202309072020" + QByteArray(14 * 12, '0') + "202309112015\r\n");
}

void TestCliImport::seventeenWeekYear_endsTheRegularSeasonAtWeek17()
{
    QTemporaryDir dir;
    const QString season = dir.filePath(QStringLiteral("POOL2018.INI"));
    const CliRun r = RunCli({"import", "--csv", Fixture2018, "--year", "2018", "--season", season});
    QCOMPARE(r.exitCode, 0);
    // The 27 games are 16 of week 17 and then 4, 4, 2 and 1 of the playoffs. Team 14 had another
    // name that year, so the file gets Location14 and ShortName14 to go with the old results.
    QCOMPARE(r.err, QStringLiteral("kestrel-cli: import: 2018 into %1 (new file): 5 weeks, 27 games, 27 spreads, 27 results; "
                                   "renamed teams: 14 Oakland; 21 week records changed\n").arg(season));
    const QByteArray file = ReadAll(season);
    // The playoffs follow week 17: wild card 18 .. final 21.
    QVERIFY2(file.startsWith("[GENERAL]\r\nTeams=32\r\nMaxWeeks=21\r\nLastRegularWeek=17\r\nPlayoffTeams=6\r\n[TEAM]\r\nLocation14=Oakland\r\nShortName14=Oak\r\n"
                             "[SCHEDULES]\r\n"
                             "Week17=1603091029322118301907200227063124081413251504170523012622281211\r\n"
                             "Week18=123226072431" + QByteArray(12 * 4, '0') + "2204\r\n"
                             "Week19=121307152418" + QByteArray(12 * 4, '0') + "2219\r\n"
                             "Week20=1519" + QByteArray(14 * 4, '0') + "1813\r\n"
                             "Week21=" + QByteArray(15 * 4, '0') + "1815\r\n"
                             "[RESULTS]\r\n"),
             file.constData());
    QVERIFY(!file.contains("Week22"));

    // Week 17 ends with IND at TEN on Sunday night; week 18 is a playoff week.
    CliRun report = RunCli({"--season", season, "net-results", "--week", "17"});
    QCOMPARE(report.exitCode, 0);
    QVERIFY2(report.out.contains(QLatin1String("Sunday Night Football\nIndianapolis")), qPrintable(report.out));
    report = RunCli({"--season", season, "net-results", "--week", "18"});
    QCOMPARE(report.exitCode, 0);
    QVERIFY2(report.out.contains(QLatin1String("Tie Break Football\nPhiladelphia")), qPrintable(report.out));

    // A 32-team file of that year made before (18 regular weeks by default) gets the table's 17.
    const QString older = dir.filePath(QStringLiteral("KESTREL.INI"));
    const QByteArray before = "[GENERAL]\r\nTeams=32\r\nMaxPlayers=1\r\n[PLAYER1]\r\nName=Ann\r\n";
    QVERIFY(WriteBytes(older, before));
    const CliRun again = RunCli({"import", "--csv", Fixture2018, "--year", "2018", "--season", older});
    QCOMPARE(again.exitCode, 0);
    // LastRegularWeek is the one key added to [GENERAL], at its end and before the player's
    // section. MaxWeeks and PlayoffTeams, which a new file gets, are not put into an existing one.
    QVERIFY(ReadAll(older).startsWith("[GENERAL]\r\nTeams=32\r\nMaxPlayers=1\r\nLastRegularWeek=17\r\n[PLAYER1]\r\nName=Ann\r\n"));
}

void TestCliImport::maxWeeksZero_takesTheLeaguesWeeks()
{
    // MaxWeeks=0 is read as the league's 22 weeks, so the final goes in.
    QTemporaryDir dir;
    const QString season = dir.filePath(QStringLiteral("KESTREL.INI"));
    const QByteArray before = "[GENERAL]\r\nTeams=32\r\nMaxWeeks=0\r\n";
    QVERIFY(WriteBytes(season, before));
    // The fixture for 2023 also holds one game of 2022, its week 22. A limit of 0 weeks taken
    // literally would refuse that game.
    const CliRun r = RunCli({"import", "--csv", Fixture, "--year", "2022", "--season", season});
    QCOMPARE(r.exitCode, 0);
    QVERIFY2(r.err.endsWith(QLatin1String(": 1 weeks, 1 games, 1 spreads, 1 results; renamed teams: none; 4 week records changed\n")),
             qPrintable(r.err));
    // MaxWeeks=0 stays in the file as it was written. The final takes the last of the sixteen
    // places, behind fifteen empty ones.
    QVERIFY(ReadAll(season).startsWith(before + "[SCHEDULES]\r\nWeek22=" + QByteArray(15 * 4, '0') + "1322\r\n"));
}

void TestCliImport::sampleSeason_isTheImportPlusThePool()
{
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("POOL2023.INI"));
    QProcess p;
    // The script is given the program under test, the 1995 table and the path to write, so the
    // sample season is made anew by the current import.
    p.start(QStringLiteral("python3"), {QStringLiteral(KESTREL_EXAMPLES "/make_sample_season.py"), QStringLiteral("--cli"),
                                        QStringLiteral(KESTREL_CLI), QStringLiteral(KESTREL_FIXTURES "/import/nfl-1995.csv"), out});
    QVERIFY2(p.waitForFinished(60000), "make_sample_season.py did not finish");
    QVERIFY2(p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0, p.readAllStandardError().constData());
    const QByteArray sample = ReadAll(QStringLiteral(KESTREL_EXAMPLES "/season-1995/KESTREL.INI"));
    QVERIFY(!sample.isEmpty());
    // A change in what the import writes makes this fail until the checked-in sample season is
    // made again.
    QVERIFY(ReadAll(out) == sample);
}

// Creates no application object. The process started in this file is waited for with
// waitForFinished, which works without an event loop.
QTEST_APPLESS_MAIN(TestCliImport)
#include "test_cli_import.moc"
