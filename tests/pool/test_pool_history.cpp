// The pool's history: every season of the folder ranked as its standings to
// date at the end of the regular season rank it, and the players across them.
#include "file_bytes.h"
#include "storage/ini_file.h"
#include "season/loaders.h"
#include "pool/pool_history.h"
#include "pool/pool_history_report.h"
#include "season/season_keys.h"
#include "pool/standings_report.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

using namespace kestrel;
using namespace kestrel::test;

namespace {

const QString Seasons = QStringLiteral(KESTREL_FIXTURES "/history/seasons");

// The fixture seasons in a folder of their own, with the two that cannot be
// read beside them: a folder named as a season and a UTF-16 file.
void CopySeasons(const QTemporaryDir& dir)
{
    for (const QString& name : QDir(Seasons).entryList(QDir::Files))
        QVERIFY(QFile::copy(Seasons + u'/' + name, dir.filePath(name)));
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("KES1999.INI")));
    WriteAll(dir.filePath(QStringLiteral("KES1998.INI")), QByteArray("\xFF\xFE[\0G\0]\0", 8));
}

QStringList Names(const std::vector<PlayerStanding>& players)
{
    QStringList out;
    for (const PlayerStanding& p : players)
        out << p.Name;
    return out;
}

QStringList Places(const std::vector<SeasonPlace>& ranked)
{
    QStringList out;
    for (const SeasonPlace& p : ranked)
        out << QStringLiteral("%1 %2").arg(p.Place).arg(p.Name);
    return out;
}

QStringList Records(const std::vector<PlayerRecord>& players)
{
    QStringList out;
    for (const PlayerRecord& p : players)
        out << QStringLiteral("%1: %2 seasons, %3 wins, best %4").arg(p.Name).arg(p.Seasons).arg(p.Wins).arg(p.BestPlace);
    return out;
}

// Two weeks, games 1 and 15 each, every one played. Week 1: visitor 20-10,
// then home 21-14 (35 points). Week 2: home 24-17, then visitor 30-3.
QByteArray TwoWeekSeason(const QByteArray& general, const QByteArray& ann, const QByteArray& bob)
{
    return "[GENERAL]\nMaxPlayers=2\nMaxWeeks=2\nLastRegularWeek=2\nTieBust=0\n" + general
           + "\n[SCHEDULES]\nWeek1=010200000000000000000000000000000000000000000000000000000304\n"
             "Week2=050600000000000000000000000000000000000000000000000000000708\n"
             "[RESULTS]\nWeek1=201000000000000000000000000000000000000000000000000000001421\n"
             "Week2=172400000000000000000000000000000000000000000000000000003003\n"
             "[PLAYER1]\nName=Ann\n"
           + ann + "\n[PLAYER2]\nName=Bob\n" + bob + "\n";
}

SeasonHistory HistoryOfText(const QByteArray& text)
{
    const IniFile doc = IniFile::fromBytes(QStringLiteral("KES2000.INI"), text);
    Season s;
    SilentSink sink;
    LoadWholeSeason(s, doc, true, sink);
    return SeasonHistoryOf(s, doc);
}

} // namespace

class TestPoolHistory : public QObject {
    Q_OBJECT

private slots:
    void folderOfSeasons();
    void winnerIsWhomTheStandingsPutFirst_data();
    void winnerIsWhomTheStandingsPutFirst();
    void levelPlayersShareTheWin_data();
    void levelPlayersShareTheWin();
    void unfinishedSeasonHasALeader();
    void seasonThatCannotBeRead_data();
    void seasonThatCannotBeRead();
    void currentSeasonYear_data();
    void currentSeasonYear();
    void playersAcrossSeasons();
    void emptyFolder();
    void reportIsPlainValues();
    void linesCutLongNames();
};

// The fixture seasons, worked out from their picks by hand:
// - 2000, Total Wins over weeks 1-3 (week 4 is the postseason). Ann Arbor
//   wins 2+1+1 and loses 0+1+1, tie-break errors 0, 3, 0; Bob wins 1+2+1,
//   loses 1+0+1, errors 3, 0, 0. Both 4-2, .667, no busts, T/B 1.0: level
//   on every key, so they share the win. Cy is 3-2 (.600, T/B 27/3 = 9.0);
//   his perfect postseason week would have made him first. Dee never picks
//   and is not ranked.
// - 2001, Confidence Points with a three-week minimum; game 1 of week 2 is
//   level against the spread (17+7 to 24), half the confidence value.
//   bob: 1+2, 0.5+2, 1+2 = 8.5; Ann Arbor: 2+1, 1+1, 2+0 = 7.0; Cy: 0+1,
//   1+0, 2+1 = 5.0; Eve: 1+9, 9+2 = 21.0 in only two weeks, so she ranks
//   below the qualified three. bob wins; Cy's postseason (18 points) does
//   not count.
// - 2002, the current season, a Percentage pool two of three weeks in: Bob
//   4-0 (1.000), Ann Arbor 3-1 (.750), Fay 1-1 (.500). Week 3 is unplayed,
//   so Bob leads an unfinished season.
void TestPoolHistory::folderOfSeasons()
{
    QTemporaryDir dir;
    CopySeasons(dir);
    const PoolHistory h = ComputePoolHistory(dir.filePath(QStringLiteral("KESTREL.INI")));

    QStringList years, problems, players, winners, finished;
    for (const SeasonHistory& s : h.Seasons) {
        years << s.Year;
        problems << s.Problem;
        players << (s.Readable() ? QString::number(s.Players()) : QStringLiteral("-"));
        winners << Names(s.Winners).join(u'+');
        finished << (s.Finished ? QStringLiteral("finished") : QStringLiteral("open"));
    }
    QCOMPARE(years, (QStringList{"1998", "1999", "2000", "2001", "2002"}));
    QCOMPARE(problems, (QStringList{"KES1998.INI is UTF-16 text; save it as UTF-8", "KES1999.INI is not a regular file",
                                    "", "", ""}));
    QCOMPARE(players, (QStringList{"-", "-", "3", "4", "3"}));
    QCOMPARE(winners, (QStringList{"", "", "Ann Arbor+Bob", "bob", "Bob"}));
    QCOMPARE(finished, (QStringList{"open", "open", "finished", "finished", "open"}));
    QVERIFY(h.Seasons.back().Current);
    QCOMPARE(h.ReadableSeasons(), 3);

    const SeasonHistory& s2000 = h.Seasons[2];
    QCOMPARE(Places(s2000.Ranked), (QStringList{"1 Ann Arbor", "1 Bob", "3 Cy"}));
    QCOMPARE(s2000.Winners[0].Wins, 4);
    QCOMPARE(s2000.Winners[0].Losses, 2);
    QCOMPARE(s2000.Winners[0].TieBreakAverage, 1.0f);
    const SeasonHistory& s2001 = h.Seasons[3];
    QCOMPARE(Places(s2001.Ranked), (QStringList{"1 bob", "2 Ann Arbor", "3 Cy", "4 Eve"}));
    QCOMPARE(s2001.Winners[0].Points, 8.5f);
    QCOMPARE(Places(h.Seasons[4].Ranked), (QStringList{"1 Bob", "2 Ann Arbor", "3 Fay"}));

    // bob of 2001 is Bob; the current season counts as played, not yet as won.
    QCOMPARE(Records(h.Players), (QStringList{"Bob: 3 seasons, 2 wins, best 1", "Ann Arbor: 3 seasons, 1 wins, best 1",
                                              "Cy: 2 seasons, 0 wins, best 3", "Eve: 1 seasons, 0 wins, best 4",
                                              "Fay: 1 seasons, 0 wins, best 0"}));
}

void TestPoolHistory::winnerIsWhomTheStandingsPutFirst_data()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("2000") << "KES2000.INI";
    QTest::newRow("2001") << "KES2001.INI";
    QTest::newRow("current") << "KESTREL.INI";
}

// The history and the standings window opened on the last regular week To
// Date agree on who is first.
void TestPoolHistory::winnerIsWhomTheStandingsPutFirst()
{
    QFETCH(QString, file);
    const QString path = Seasons + u'/' + file;
    const SeasonHistory h = ReadSeasonHistory(path, QStringLiteral("2000"), file == QLatin1String("KESTREL.INI"));
    QVERIFY(h.Readable());

    const IniFile doc = IniFile::load(path);
    Season s;
    SilentSink sink;
    LoadWholeSeason(s, doc, true, sink);
    StandingsOptions options;
    options.Period = StandingsPeriod::ToDate;
    ApplyFileSettings(options, ReadFileSettings(doc));
    const StandingsRun run = BuildStandingsReport(s, ReadPlayerNames(doc, s.MaxPlayers), s.LastRegularWeek, options,
                                                  QString(), QDateTime());
    QVERIFY(!run.lines.empty());
    QCOMPARE(run.standings.Players[run.lines.front().PlayerKey].Name, h.Winners.front().Name);
    const auto ranked = std::count_if(run.lines.begin(), run.lines.end(), [](const StandingsLine& l) { return l.PlayerKey > 0; });
    QCOMPARE(static_cast<int>(ranked), h.Players());
}

void TestPoolHistory::levelPlayersShareTheWin_data()
{
    QTest::addColumn<QByteArray>("general");
    QTest::addColumn<QByteArray>("ann");
    QTest::addColumn<QByteArray>("bob");
    QTest::addColumn<QStringList>("places");

    // Pick records: game 1, thirteen empty games, game 15, the tie-break guess.
    QTest::newRow("confidence, the same picks") << QByteArray("PoolSort=3") << QByteArray("Week1=20000000000000135")
                                                << QByteArray("Week1=20000000000000135")
                                                << QStringList{"1 Ann", "1 Bob"};
    // Errors 2 and 1: the last key of the chain decides.
    QTest::newRow("confidence, closer guess") << QByteArray("PoolSort=3") << QByteArray("Week1=20000000000000133")
                                              << QByteArray("Week1=20000000000000136")
                                              << QStringList{"1 Bob", "2 Ann"};
    // Both guess exactly; 1-1 against 2-0 decides a Tie Break pool last.
    QTest::newRow("tie break, percentage last") << QByteArray("PoolSort=2") << QByteArray("Week1=10000000000000135")
                                                << QByteArray("Week1=20000000000000135")
                                                << QStringList{"1 Bob", "2 Ann"};
    // 1-1 each by other picks, both guesses exact.
    QTest::newRow("total wins, level") << QByteArray("PoolSort=1") << QByteArray("Week1=20000000000000235")
                                       << QByteArray("Week1=10000000000000135") << QStringList{"1 Ann", "1 Bob"};
    // Both 1.000 without a tie-break guess; only Bob has the two weeks.
    QTest::newRow("percentage, the minimum parts them")
        << QByteArray("PoolSort=0\nMinPoolWeeks=2") << QByteArray("Week1=20000000000000000")
        << QByteArray("Week1=20000000000000000\nWeek2=10000000000000000") << QStringList{"1 Bob", "2 Ann"};
    QTest::newRow("percentage, no minimum")
        << QByteArray("PoolSort=0") << QByteArray("Week1=20000000000000000")
        << QByteArray("Week1=20000000000000000\nWeek2=10000000000000000") << QStringList{"1 Ann", "1 Bob"};
    QTest::newRow("nobody picked") << QByteArray("PoolSort=0") << QByteArray() << QByteArray() << QStringList{};
}

void TestPoolHistory::levelPlayersShareTheWin()
{
    QFETCH(QByteArray, general);
    QFETCH(QByteArray, ann);
    QFETCH(QByteArray, bob);
    QFETCH(QStringList, places);
    const SeasonHistory h = HistoryOfText(TwoWeekSeason(general, ann, bob));
    QCOMPARE(Places(h.Ranked), places);
    QStringList winners;
    for (const QString& p : places)
        if (p.startsWith(QLatin1String("1 ")))
            winners << p.mid(2);
    QCOMPARE(Names(h.Winners), winners);
    QVERIFY(h.Finished);
}

void TestPoolHistory::unfinishedSeasonHasALeader()
{
    // The last regular week holds a game without a score.
    QByteArray text = TwoWeekSeason("PoolSort=0", "Week1=20000000000000000", "Week1=10000000000000000");
    text.replace("MaxWeeks=2\nLastRegularWeek=2", "MaxWeeks=3\nLastRegularWeek=3");
    text.replace("[RESULTS]", "Week3=091000000000000000000000000000000000000000000000000000000000\n[RESULTS]");
    const SeasonHistory h = HistoryOfText(text);
    QVERIFY(!h.Finished);
    QCOMPARE(h.LastRegularWeek, 3);
    QCOMPARE(Names(h.Winners), QStringList{"Ann"});
}

void TestPoolHistory::seasonThatCannotBeRead_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("problem");
    QTest::newRow("folder") << "folder" << "KES1997.INI is not a regular file";
    QTest::newRow("fifo") << "fifo" << "KES1997.INI is not a regular file";
    QTest::newRow("utf-16") << "utf-16" << "KES1997.INI is UTF-16 text; save it as UTF-8";
    QTest::newRow("utf-32") << "utf-32" << "KES1997.INI is UTF-32 text; save it as UTF-8";
    QTest::newRow("other text") << "text" << "KES1997.INI holds text but no [SECTION] line: no season";
    QTest::newRow("broken link") << "link" << "KES1997.INI is a link to a file that is not there";
    QTest::newRow("empty file") << "empty" << "";
}

// Listed with the reason, between the seasons that can be read.
void TestPoolHistory::seasonThatCannotBeRead()
{
    QFETCH(QString, kind);
    QFETCH(QString, problem);
    QTemporaryDir dir;
    QVERIFY(QFile::copy(Seasons + QStringLiteral("/KES2000.INI"), dir.filePath(QStringLiteral("KES1996.INI"))));
    QVERIFY(QFile::copy(Seasons + QStringLiteral("/KES2001.INI"), dir.filePath(QStringLiteral("KES1998.INI"))));
    const QString path = dir.filePath(QStringLiteral("KES1997.INI"));
    if (kind == QLatin1String("folder"))
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("KES1997.INI")));
    else if (kind == QLatin1String("fifo"))
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    else if (kind == QLatin1String("utf-16"))
        WriteAll(path, QByteArray("\xFE\xFF\0[\0G", 6));
    else if (kind == QLatin1String("utf-32"))
        WriteAll(path, QByteArray("\xFF\xFE\0\0[\0\0\0", 8));
    else if (kind == QLatin1String("link"))
        QVERIFY(QFile::link(dir.filePath(QStringLiteral("gone.ini")), path));
    else if (kind == QLatin1String("text"))
        WriteAll(path, "Remember to buy the trophy.\n");
    else
        WriteAll(path, QByteArray());

    const PoolHistory h = ComputePoolHistory(dir.filePath(QStringLiteral("KESTREL.INI")));
    QCOMPARE(h.Seasons.size(), std::size_t(3));
    QCOMPARE(h.Seasons[1].Year, QString("1997"));
    QCOMPARE(h.Seasons[1].Problem, problem);
    QCOMPARE(h.Seasons[1].Players(), 0);
    QCOMPARE(Names(h.Seasons[0].Winners), (QStringList{"Ann Arbor", "Bob"}));
    QCOMPARE(Names(h.Seasons[2].Winners), QStringList{"bob"});
    QCOMPARE(h.ReadableSeasons(), problem.isEmpty() ? 3 : 2);
}

void TestPoolHistory::currentSeasonYear_data()
{
    QTest::addColumn<QByteArray>("kickoffs");
    QTest::addColumn<QString>("year");
    const QByteArray rest(14 * KickoffWidth, '0');
    QTest::newRow("no kickoffs") << QByteArray() << "Current";
    QTest::newRow("September before January")
        << "[KICKOFF]\nWeek4=200301051300" + rest + "\nWeek1=200209081300" + rest + "\n" << "2002";
    QTest::newRow("only the postseason's") << "[KICKOFF]\nWeek4=200301051300" + rest + "\n" << "2003";
    QTest::newRow("zeros only") << "[KICKOFF]\nWeek1=" + QByteArray(15 * KickoffWidth, '0') + "\n" << "Current";
}

void TestPoolHistory::currentSeasonYear()
{
    QFETCH(QByteArray, kickoffs);
    QFETCH(QString, year);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("KESTREL.INI"));
    WriteAll(path, "[GENERAL]\nMaxWeeks=4\n" + kickoffs);
    const PoolHistory h = ComputePoolHistory(path);
    QCOMPARE(h.Seasons.size(), std::size_t(1));
    QCOMPARE(h.Seasons[0].Year, year);
    QVERIFY(h.Seasons[0].Current);
}

void TestPoolHistory::playersAcrossSeasons()
{
    auto season = [](bool finished, std::vector<SeasonPlace> ranked) {
        SeasonHistory s;
        s.Finished = finished;
        s.Ranked = std::move(ranked);
        return s;
    };
    const std::vector<SeasonHistory> seasons{
        season(true, {{"ann  arbor", 1}, {"Zed", 2}, {"Zed", 3}}),
        // Two entries of one name: one season, its better place, one win.
        season(true, {{"Zed", 1}, {"Zed", 1}, {"Ann Arbor", 3}}),
        season(true, {{"Cy", 1}, {"Ann Arbor", 2}, {"Zed", 3}}),
        // Still in play: counted as played, not for wins or places.
        season(false, {{"Dee", 1}, {"ANN ARBOR", 2}}),
        season(true, {{"Cy", 1}, {"Bo", 2}}),
    };
    QCOMPARE(Records(ComputePlayerRecords(seasons)),
             (QStringList{"Cy: 2 seasons, 2 wins, best 1", "ANN ARBOR: 4 seasons, 1 wins, best 1",
                          "Zed: 3 seasons, 1 wins, best 1", "Bo: 1 seasons, 0 wins, best 2",
                          "Dee: 1 seasons, 0 wins, best 0"}));
}

void TestPoolHistory::emptyFolder()
{
    QTemporaryDir dir;
    WriteAll(dir.filePath(QStringLiteral("KESNOTES.INI")), "[GENERAL]\n");
    WriteAll(dir.filePath(QStringLiteral("standings.txt")), "1) Bob\n");
    const PoolHistory h = ComputePoolHistory(dir.filePath(QStringLiteral("KESTREL.INI")));
    QVERIFY(h.Seasons.empty());
    QVERIFY(h.Players.empty());
    QCOMPARE(h.Folder, QDir(dir.path()).absolutePath());
}

// The report's rows hold the values without padding, a row per winner;
// the fixed-width lines are made from them.
void TestPoolHistory::reportIsPlainValues()
{
    QTemporaryDir dir;
    CopySeasons(dir);
    const PoolHistoryReport r =
        BuildPoolHistoryReport(ComputePoolHistory(dir.filePath(QStringLiteral("KESTREL.INI"))), QDateTime());
    QStringList columns;
    for (const HistoryColumn& c : r.Seasons.Columns)
        columns << c.Name;
    QCOMPARE(columns, (QStringList{"Year", "Players", "Winner", "W", "L", "T", "Pts", "Pct%", "T/B", "Note"}));
    QStringList rows;
    for (const HistoryRow& row : r.Seasons.Rows)
        rows << QStringList(row.Cells.begin(), row.Cells.end()).join(u'|') + (row.SameSeason ? "  (same season)" : "");
    QCOMPARE(rows, (QStringList{"1998|||||||||KES1998.INI is UTF-16 text; save it as UTF-8",
                                "1999|||||||||KES1999.INI is not a regular file",
                                "2000|3|Ann Arbor|4|2|0|4.0|.667|1.0|",
                                "2000|3|Bob|4|2|0|4.0|.667|1.0|  (same season)",
                                "2001|4|bob|5|0|1|8.5|.917|1.7|",
                                "2002|3|Bob|4|0|0|4.0|1.000|4.0|not finished"}));
    rows.clear();
    for (const HistoryRow& row : r.Players.Rows)
        rows << QStringList(row.Cells.begin(), row.Cells.end()).join(u'|');
    QCOMPARE(rows, (QStringList{"Bob|3|2|1", "Ann Arbor|3|1|1", "Cy|2|0|3", "Eve|1|0|4", "Fay|1|0|"}));
    QCOMPARE(r.Problems, (std::vector<QString>{"KES1998.INI is UTF-16 text; save it as UTF-8",
                                               "KES1999.INI is not a regular file"}));
    QCOMPARE(r.Subtitle, QString("5 seasons: 1998 to 2002"));
}

void TestPoolHistory::linesCutLongNames()
{
    HistoryTable t;
    t.Columns = {{"Player", 20, false}, {"Wins", 6, true}};
    // Twenty characters end in the middle of the clef; it is left out whole.
    t.Rows = {{{"Christopher Columbus-Smith", "2"}, false}, {{QString("Nineteen characters") + QChar(0xD834) + QChar(0xDD1E) + "x", "1"}, false}};
    // The name in 20, one blank, the number right-aligned in 6.
    QCOMPARE(HistoryHeader(t), "Player" + QString(14 + 1 + 2, u' ') + "Wins");
    QCOMPARE(HistoryLines(t), (std::vector<QString>{"Christopher Columbus" + QString(1 + 5, u' ') + "2",
                                                    "Nineteen characters" + QString(1 + 1 + 5, u' ') + "1"}));
}

QTEST_GUILESS_MAIN(TestPoolHistory)
#include "test_pool_history.moc"
