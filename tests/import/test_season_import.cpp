// Reading a games table and what importing one of its years changes in a season file.
#include "import/season_import.h"

#include <QTest>

using namespace kestrel;

namespace {

// Builds small games tables as CSV text, plans their import into a season file held in memory, and
// compares the planned edits as text. The usual path is Row, then Plan, which reads the table and
// plans against NoFile or File, then EditOf for one key or Edits for the ordered list. Records are
// fixed-width digit strings with one slot per game, so expected values are written as slots plus
// runs of zeros. The column order in this header must stay in step with Row.
const QByteArray Header = "season,game_type,week,gameday,gametime,away_team,away_score,home_team,home_score,overtime,spread_line\n";

// One row of the public table's layout above.
QByteArray Row(const char* type, int week, const char* day, const char* time, const char* away, const char* awayScore,
               const char* home, const char* homeScore, const char* overtime = "0", const char* spread = "NA", int year = 2023)
{
    // The single-value calls fill %1 to %3 and the eight-string call fills %4 to %11, so the
    // argument order is the column order of Header. Scores and spreads are text so that a test can
    // pass NA, an empty field or a malformed number.
    return QStringLiteral("%1,%2,%3,%4,%5,%6,%7,%8,%9,%10,%11\n")
        .arg(year)
        .arg(QLatin1String(type))
        .arg(week)
        .arg(QLatin1String(day), QLatin1String(time), QLatin1String(away), QLatin1String(awayScore), QLatin1String(home),
             QLatin1String(homeScore), QLatin1String(overtime), QLatin1String(spread))
        .toLatin1();
}

// Built from a path alone, with no text. A plan made against it has newFile set.
IniFile NoFile()
{
    return IniFile(QStringLiteral("/nowhere/KESTREL.INI"));
}

// Parses the given text as the existing season file, so a test states the settings and records it
// starts from in its own body.
IniFile File(const QByteArray& text)
{
    return IniFile::fromBytes(QStringLiteral("KESTREL.INI"), text);
}

// "SECTION/Key=value" or "SECTION/Key-" for a delete, for every edit.
QStringList Edits(const ImportPlan& plan)
{
    // Keeps the plan's own order. A test that compares the whole list therefore also fixes the
    // order of sections and weeks, and shows that no further edit was planned.
    QStringList out;
    for (const IniFile::Edit& e : plan.edits)
        out << e.section + u'/' + e.key + (e.value ? u'=' + *e.value : QStringLiteral("-"));
    return out;
}

// Returns the first edit of one key, with separate markers for an edit that deletes the key and
// for no edit at all. The difference matters where an import should leave a record alone, as
// spreads() expects for a pick'em.
QString EditOf(const ImportPlan& plan, const QString& section, const QString& key)
{
    for (const IniFile::Edit& e : plan.edits)
        if (e.section == section && e.key == key)
            return e.value ? *e.value : QStringLiteral("<deleted>");
    return QStringLiteral("<untouched>");
}

// Uses the same year for reading the table and for the options. The result is just a plan; writing
// it is the job of CommitImport, which refusals() calls.
ImportPlan Plan(const QByteArray& csv, int year, const IniFile& doc, bool spreads = true, bool results = true)
{
    ImportOptions o;
    o.year = year;
    o.spreads = spreads;
    o.results = results;
    return PlanImport(ReadGamesTable(csv, year), doc, o);
}

const QString Zeros2(2, u'0');

} // namespace

// Qt Test runs the private slots in the order declared here and calls a slot ending in _data
// first, to fill the rows for the test of the same name. Because Q_OBJECT stands in a .cpp file,
// the generated .moc file has to be included at the end.
class TestSeasonImport : public QObject {
    Q_OBJECT

private slots:
    void columns_byNameInAnyOrder_data();
    void columns_byNameInAnyOrder();
    void columns_missingOnesAreNamed();
    void quotedFields_andOtherYearsIgnored();
    void order_kickoffThenLastGameIsTieBreak();
    void order_byeWeekLeavesSlotsEmpty();
    void weeks_playoffRounds_data();
    void weeks_playoffRounds();
    void weeks_followTheYearsLastRegularWeek_data();
    void weeks_followTheYearsLastRegularWeek();
    void spreads_data();
    void spreads();
    void results_zeroZeroAndMissingScoresStayUnplayed();
    void relocations_data();
    void relocations();
    void refusals_data();
    void refusals();
    void newFile_getsTheModernLeague();
    void rerun_keepsOrderAndUpdatesOnlyResults();
    void rerun_keepsHandEnteredResultTheTableLacks();
    void rerun_otherGamesRewriteTheWeek();
    void options_noResultsNoSpreads();
    void builtInShape_playoffWeeksFollowInOrder();
};

// Three layouts of the same game, CAR at ATL with 10-24 and a spread of 3.5, that must read alike.
// The cells are made QByteArray explicitly because the type streamed into a row has to match the
// type of its column.
void TestSeasonImport::columns_byNameInAnyOrder_data()
{
    QTest::addColumn<QByteArray>("csv");
    QTest::newRow("public order") << QByteArray(Header + Row("REG", 1, "2023-09-10", "13:00", "CAR", "10", "ATL", "24", "0", "3.5"));
    QTest::newRow("shuffled, extra columns")
        << QByteArray("stadium,home_score,spread_line,home_team,week,away_score,gametime,overtime,game_id,away_team,gameday,game_type,season\n"
                      "Mercedes-Benz Stadium,24,3.5,ATL,1,10,13:00,0,2023_01_CAR_ATL,CAR,2023-09-10,REG,2023\n");
    // The blanks surround a header name as well as a value, and the lines end in CRLF. Without
    // trimming, the game_type column or the code CAR would not be recognised.
    QTest::newRow("CRLF, blanks around fields") << QByteArray(
        "season, game_type ,week,gameday,gametime,away_team,away_score,home_team,home_score,overtime,spread_line\r\n"
        "2023,REG,1,2023-09-10,13:00, CAR ,10,ATL,24,0,3.5\r\n");
}

void TestSeasonImport::columns_byNameInAnyOrder()
{
    QFETCH(QByteArray, csv);
    const GamesTable t = ReadGamesTable(csv, 2023);
    QCOMPARE(t.error, QString());
    QVERIFY(t.modern);
    QCOMPARE(t.games.size(), std::size_t(1));
    const ImportedGame& g = t.games.front();
    QCOMPARE(g.line, 2);
    QCOMPARE(g.week, 1);
    QCOMPARE(g.visitor, 30);
    QCOMPARE(g.home, 2);
    QCOMPARE(g.visitorScore.value_or(-1), 10);
    QCOMPARE(g.homeScore.value_or(-1), 24);
    // A positive spread_line favours the home team and gives the points to the visitor, in tenths:
    // 3.5 becomes 35 for the visitor and 0 for the home team. The fallback of -1 tells a missing
    // value from a real 0.
    QCOMPARE(g.visitorSpread.value_or(-1), 35);
    QCOMPARE(g.homeSpread.value_or(-1), 0);
}

// The header also lacks gametime, the scores, overtime and spread_line, yet the message names two
// columns: the others are optional.
void TestSeasonImport::columns_missingOnesAreNamed()
{
    const GamesTable t = ReadGamesTable("season,game_type,week,away_team\n2023,REG,1,CAR\n", 2023);
    QCOMPARE(t.error, QStringLiteral("the table's header lacks the columns gameday, home_team"));
}

void TestSeasonImport::quotedFields_andOtherYearsIgnored()
{
    // The quoted stadium holds a line break, a comma and doubled quotes, and must still count as
    // one field. Its row belongs to 2022 and is dropped, which leaves DET at KC.
    const QByteArray csv = "season,game_type,week,gameday,gametime,away_team,home_team,stadium\n"
                           "2022,SB,22,2023-02-12,18:30,KC,PHI,\"State Farm\nStadium, \"\"Glendale\"\"\"\n"
                           "2023,REG,1,2023-09-07,20:20,DET,KC,\"\"\n";
    const GamesTable t = ReadGamesTable(csv, 2023);
    QCOMPARE(t.error, QString());
    QCOMPARE(t.games.size(), std::size_t(1));
    // The quoted line break counts: the row starts on the file's line 4.
    QCOMPARE(t.games.front().line, 4);
    QCOMPARE(t.games.front().visitor, 9);
    QCOMPARE(t.games.front().home, 13);
    // A table without score columns is accepted; it is just marked as having none.
    QVERIFY(!t.hasScores);
}

// Games are sorted by day and time, but the week's last one goes to slot 16 and the gap stays
// before it. Five games fill slots 1 to 4 and 16, so the record has 16 + 44 + 4 = 64 digits.
void TestSeasonImport::order_kickoffThenLastGameIsTieBreak()
{
    // Two Monday games: the later one is game 16; same kickoffs keep the table's order.
    const QByteArray csv = Header + Row("REG", 2, "2023-09-17", "13:00", "GB", "24", "ATL", "25")
                         + Row("REG", 2, "2023-09-18", "20:15", "CLE", "22", "PIT", "26")
                         + Row("REG", 2, "2023-09-18", "19:15", "NO", "20", "CAR", "17")
                         + Row("REG", 2, "2023-09-14", "20:15", "MIN", "28", "PHI", "34")
                         + Row("REG", 2, "2023-09-17", "13:00", "LV", "10", "BUF", "38");
    const ImportPlan plan = Plan(csv, 2023, NoFile());
    QCOMPARE(plan.error, QString());
    //                      MIN@PHI GB@ATL  LV@BUF  NO@CAR                   (games 5 .. 15 empty)    CLE@PIT
    const QString schedule = QStringLiteral("1722") + "1002" + "1403" + "1930" + QString(11 * 4, u'0') + "0623";
    QCOMPARE(EditOf(plan, "SCHEDULES", "Week2"), schedule);
    // Scores sit in the same slots as the teams, visitor first: MIN 28 at PHI 34 is 2834 in slot
    // 1.
    QCOMPARE(EditOf(plan, "RESULTS", "Week2"), QStringLiteral("2834") + "2425" + "1038" + "2017" + QString(11 * 4, u'0') + "2226");
}

// The last game keeps slot 16 however short the week is. MIN at ATL takes slot 1, LAC at NYJ slot
// 16, and the 14 slots between them stay 0000.
void TestSeasonImport::order_byeWeekLeavesSlotsEmpty()
{
    const QByteArray csv = Header + Row("REG", 9, "2023-11-05", "13:00", "MIN", "31", "ATL", "28")
                         + Row("REG", 9, "2023-11-06", "20:15", "LAC", "27", "NYJ", "6");
    const ImportPlan plan = Plan(csv, 2023, NoFile());
    QCOMPARE(EditOf(plan, "SCHEDULES", "Week9"), QStringLiteral("1702") + QString(14 * 4, u'0') + "2421");
    QCOMPARE(plan.games, 2);
    QCOMPARE(plan.weeks, 1);
}

// tableWeek is what the table says, week what the import must store. With 18 regular weeks, WC,
// DIV, CON and SB become 19, 20, 21 and 22.
void TestSeasonImport::weeks_playoffRounds_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<int>("tableWeek");
    QTest::addColumn<int>("week");
    QTest::newRow("regular 1") << "REG" << 1 << 1;
    QTest::newRow("regular 18") << "REG" << 18 << 18;
    // Before 2021 the table numbers the rounds 18 .. 21; the game type decides.
    QTest::newRow("wild card, old numbering") << "WC" << 18 << 19;
    QTest::newRow("wild card") << "WC" << 19 << 19;
    QTest::newRow("division") << "DIV" << 20 << 20;
    QTest::newRow("conference") << "CON" << 21 << 21;
    QTest::newRow("final") << "SB" << 22 << 22;
}

void TestSeasonImport::weeks_playoffRounds()
{
    QFETCH(QString, type);
    QFETCH(int, tableWeek);
    QFETCH(int, week);
    // The game is dated January 2024 but its season column says 2023, and that column selects it.
    // The temporary from toLatin1() lives until the whole expression ends, so the pointer stays
    // valid while Row copies the text.
    const GamesTable t = ReadGamesTable(Header + Row(type.toLatin1().constData(), tableWeek, "2024-01-14", "16:30", "SEA", "23", "SF", "41"), 2023);
    QCOMPARE(t.error, QString());
    QCOMPARE(t.games.front().week, week);
}

// Playoff weeks count on from the last regular week: with 17 of them WC is 18 and SB is 17 + 4 =
// 21.
void TestSeasonImport::weeks_followTheYearsLastRegularWeek_data()
{
    QTest::addColumn<int>("lastTableWeek"); // the table's highest regular week
    QTest::addColumn<QString>("type");
    QTest::addColumn<int>("week");
    QTest::addColumn<int>("lastRegularWeek");
    QTest::newRow("17 weeks: wild card 18") << 17 << "WC" << 18 << 17;
    QTest::newRow("17 weeks: final 21") << 17 << "SB" << 21 << 17;
    QTest::newRow("18 weeks: wild card 19") << 18 << "WC" << 19 << 18;
    // A table of the first weeks cannot tell; the league's usual holds.
    QTest::newRow("first weeks only") << 2 << "WC" << 19 << 18;
}

void TestSeasonImport::weeks_followTheYearsLastRegularWeek()
{
    QFETCH(int, lastTableWeek);
    QFETCH(QString, type);
    QFETCH(int, week);
    QFETCH(int, lastRegularWeek);
    // The playoff row carries week 99, so the expected week cannot come from the table's number;
    // it has to follow from the game type and the last regular week.
    const QByteArray csv = Header + Row("REG", 1, "2018-09-06", "20:20", "ATL", "12", "PHI", "18", "0", "NA", 2018)
                         + Row("REG", lastTableWeek, "2018-12-30", "20:20", "IND", "33", "TEN", "17", "0", "NA", 2018)
                         + Row(type.toLatin1().constData(), 99, "2019-01-05", "16:35", "IND", "21", "HOU", "7", "0", "NA", 2018);
    const GamesTable t = ReadGamesTable(csv, 2018);
    QCOMPARE(t.error, QString());
    QCOMPARE(t.lastRegularWeek, lastRegularWeek);
    QCOMPARE(t.games.back().week, week);
    const ImportPlan plan = PlanImport(t, NoFile(), ImportOptions{2018, true, true, false});
    QCOMPARE(EditOf(plan, "GENERAL", "LastRegularWeek"), QString::number(lastRegularWeek));
    // Four playoff rounds follow the regular season, so 17 weeks give 21 and 18 give 22.
    QCOMPARE(EditOf(plan, "GENERAL", "MaxWeeks"), QString::number(lastRegularWeek + 4));
}

// A record has three digits for the visitor and three for the home team. Spreads go to the nearest
// half point, and the note drops the sign: 6.8 lies nearer to 7 than to 6.5, so -6.8 gives the
// home team 070.
void TestSeasonImport::spreads_data()
{
    QTest::addColumn<QString>("spreadLine");
    QTest::addColumn<QString>("record"); // visitor then home, tenths
    QTest::addColumn<QString>("note");
    QTest::newRow("home favoured") << "3" << "030000" << "";
    QTest::newRow("visitor favoured, half") << "-3.5" << "000035" << "";
    QTest::newRow("double digits") << "13.5" << "135000" << "";
    QTest::newRow("pick'em") << "0" << "000000" << "";
    QTest::newRow("quarter rounds up") << "2.25" << "025000" << "line 2: spread 2.25 rounded to 2.5";
    QTest::newRow("to a whole point") << "-6.8" << "000070" << "line 2: spread -6.8 rounded to 7";
    // The game is stored like a pick'em, but the note still tells that the table had another
    // value.
    QTest::newRow("down to pick'em") << "0.2" << "000000" << "line 2: spread 0.2 rounded to 0";
}

void TestSeasonImport::spreads()
{
    QFETCH(QString, spreadLine);
    QFETCH(QString, record);
    QFETCH(QString, note);
    const QByteArray csv = Header + Row("REG", 1, "2023-09-10", "13:00", "CAR", "10", "ATL", "24", "0", spreadLine.toLatin1().constData());
    const ImportPlan plan = Plan(csv, 2023, NoFile());
    QCOMPARE(plan.error, QString());
    // The week's sole game takes slot 16, so 15 empty slots of six digits come before it. An
    // all-zero week adds no SPREAD edit to a new file, hence the untouched marker.
    const QString expected = record == QLatin1String("000000") ? QStringLiteral("<untouched>") : QString(15 * 6, u'0') + record;
    QCOMPARE(EditOf(plan, "SPREAD", "Week1"), expected);
    QCOMPARE(plan.notes, note.isEmpty() ? QStringList() : QStringList{note});
}

// Of the four games just IND at BAL counts as played. A stored 0000 means no result, so a 0-0
// score could not be told from an unplayed game and gets a note. NA scores, and LA's 16 with an
// empty field for CIN, stay unplayed without one.
void TestSeasonImport::results_zeroZeroAndMissingScoresStayUnplayed()
{
    const QByteArray csv = Header + Row("REG", 3, "2023-09-24", "13:00", "IND", "22", "BAL", "19", "1")
                         + Row("REG", 3, "2023-09-24", "16:25", "DAL", "0", "ARI", "0", "0")
                         + Row("REG", 3, "2023-09-24", "20:20", "PIT", "NA", "LV", "NA", "NA")
                         + Row("REG", 3, "2023-09-25", "20:15", "LA", "16", "CIN", "", "0");
    const ImportPlan plan = Plan(csv, 2023, NoFile());
    QCOMPARE(plan.error, QString());
    QCOMPARE(EditOf(plan, "RESULTS", "Week3"), QStringLiteral("2219") + QString(15 * 4, u'0'));
    // One digit per slot, 16 in all; the first marks the overtime game in slot 1.
    QCOMPARE(EditOf(plan, "OVERTIME", "Week3"), QStringLiteral("1000000000000000"));
    QCOMPARE(plan.results, 1);
    QCOMPARE(plan.notes, QStringList{QStringLiteral("line 3: a 0-0 result cannot be stored; the game stays unplayed")});
}

// The names follow the year, not the teams in the table: 2015 also expects Oakland and San Diego,
// although of the three just STL plays. An empty list means that the built-in names already fit,
// as in 2020.
void TestSeasonImport::relocations_data()
{
    QTest::addColumn<int>("year");
    QTest::addColumn<QString>("away");
    QTest::addColumn<QString>("home");
    QTest::addColumn<QStringList>("teamEdits");
    QTest::newRow("Oakland 2019") << 2019 << "OAK" << "DEN"
                                  << QStringList{"TEAM/Location14=Oakland", "TEAM/ShortName14=Oak"};
    QTest::newRow("Las Vegas 2020") << 2020 << "LV" << "DEN" << QStringList{};
    QTest::newRow("San Diego 2016") << 2016 << "SD" << "KC"
                                    << QStringList{"TEAM/Location14=Oakland", "TEAM/ShortName14=Oak",
                                                   "TEAM/Location24=San Diego", "TEAM/ShortName24=SD"};
    QTest::newRow("St.Louis 2015") << 2015 << "STL" << "SF"
                                   << QStringList{"TEAM/Location14=Oakland", "TEAM/ShortName14=Oak",
                                                  "TEAM/Location24=San Diego", "TEAM/ShortName24=SD",
                                                  "TEAM/Location15=St.Louis", "TEAM/ShortName15=StL"};
    QTest::newRow("LA 2017") << 2017 << "LAC" << "LA" << QStringList{"TEAM/Location14=Oakland", "TEAM/ShortName14=Oak"};
}

void TestSeasonImport::relocations()
{
    QFETCH(int, year);
    QFETCH(QString, away);
    QFETCH(QString, home);
    QFETCH(QStringList, teamEdits);
    // The date is the same for all rows; the season column carries the year under test.
    const QByteArray csv = Header + Row("REG", 1, "2019-09-08", "13:00", away.toLatin1().constData(), "24", home.toLatin1().constData(), "16", "0", "NA", year);
    const ImportPlan plan = Plan(csv, year, NoFile());
    QCOMPARE(plan.error, QString());
    QStringList team;
    for (const QString& e : Edits(plan))
        if (e.startsWith(QLatin1String("TEAM/")))
            team << e;
    QCOMPARE(team, teamEdits);
    // One rename makes two edits, Location and ShortName, so three renamed teams give six. The
    // cast gives both sides of the comparison the same type.
    QCOMPARE(static_cast<qsizetype>(plan.renames.size()), teamEdits.size() / 2);
    // The same codes in an existing file already renamed: nothing again.
    QByteArray file = "[GENERAL]\nTeams=32\n[TEAM]\n";
    // Drops the five characters of TEAM/, which turns an expected edit into a line of the file
    // such as Location14=Oakland.
    for (const QString& e : teamEdits)
        file += e.mid(5).toLatin1() + '\n';
    const ImportPlan again = Plan(csv, year, File(file));
    QVERIFY(again.renames.empty());
    for (const QString& e : Edits(again))
        QVERIFY2(!e.startsWith(QLatin1String("TEAM/")), qPrintable(e));
}

// Pairs a table, a year and a season file with the exact message of the refusal. The cause lies in
// a row of the table, in the year, or in a file whose league size does not match.
void TestSeasonImport::refusals_data()
{
    QTest::addColumn<QByteArray>("csv");
    QTest::addColumn<int>("year");
    QTest::addColumn<QByteArray>("file"); // empty: no file
    QTest::addColumn<QString>("error");
    const QByteArray game2023 = Header + Row("REG", 1, "2023-09-10", "13:00", "CAR", "10", "ATL", "24");
    QTest::newRow("unknown code") << QByteArray(game2023 + Row("REG", 1, "2023-09-10", "13:00", "XYZ", "10", "ATL", "24"))
                                  << 2023 << QByteArray() << "line 3: unknown team XYZ";
    QTest::newRow("before the 32-team league")
        << QByteArray(Header + Row("REG", 1, "2001-09-09", "13:00", "CLE", "10", "BAL", "24", "0", "NA", 2001)) << 2001 << QByteArray()
        << "2001 fits neither league of this program: the 32-team league began in 2002, and of the years before it only 1995 is "
           "that of the 30-team league";
    // This file has no Teams key and is taken for a 30-team season.
    QTest::newRow("into a 30-team file") << game2023 << 2023 << QByteArray("[GENERAL]\nMaxPlayers=3\n")
                                         << "the season file is a 30-team season and 2023 was played by 32 teams; make a new season of the 32-team league (File > New Season..., or a new file for --season) and import into that";
    // This header, with kickoff and visiting_team in place of gameday and away_team, is the
    // 30-team layout. It names teams by nickname instead of code.
    QTest::newRow("30-team table into a 32-team file")
        << QByteArray("season,week,kickoff,home_team,home_score,visitors_score,visiting_team\n1995,1,1995-09-03,Bears,31,14,Vikings\n")
        << 1995 << QByteArray("[GENERAL]\nTeams=32\n")
        << "the season file is a 32-team season; a table of the 30-team league cannot go into it";
    QTest::newRow("30-team table, modern year")
        << QByteArray("season,week,kickoff,home_team,home_score,visitors_score,visiting_team\n2005,1,2005-09-11,Bears,31,14,Vikings\n")
        << 2005 << QByteArray() << "2005 was played by 32 teams; a table of the 30-team league cannot hold it";
    QTest::newRow("year not in the table") << game2023 << 2024 << QByteArray() << "the table has no games of 2024";
    // The score is the digit 1 followed by the letter O.
    QTest::newRow("bad score") << QByteArray(Header + Row("REG", 1, "2023-09-10", "13:00", "CAR", "1O", "ATL", "24")) << 2023
                               << QByteArray() << "line 2: away_score 1O is no score";
    QTest::newRow("unknown game type") << QByteArray(Header + Row("PRE", 1, "2023-08-10", "19:00", "CAR", "10", "ATL", "24")) << 2023
                                       << QByteArray() << "line 2: unknown game_type PRE";
    QByteArray crowded = Header;
    const char* codes[] = {"ARI", "ATL", "BUF", "CHI", "CIN", "CLE", "DAL", "DEN", "DET", "GB", "TEN", "IND", "KC", "LV", "LA", "MIA", "MIN",
                           "NE", "NO", "NYG", "NYJ", "PHI", "PIT", "LAC", "SF", "SEA", "TB", "WAS", "JAX", "CAR", "BAL", "HOU", "ARI", "ATL"};
    // Visitors stand at even positions with their hosts right after them. The bound 34 is the
    // length of codes and must change with it.
    for (int i = 0; i + 1 < 34; i += 2)
        crowded += Row("REG", 4, "2023-10-01", "13:00", codes[i], "1", codes[i + 1], "2");
    QTest::newRow("17 games in a week") << crowded << 2023 << QByteArray() << "line 18: ARI at ATL in week 4 is listed twice (line 2 too)";
}

// Messages are compared in full, so a change of wording, line number or team code in the importer
// has to be made in the rows above too. A refused plan must also fail to commit.
void TestSeasonImport::refusals()
{
    QFETCH(QByteArray, csv);
    QFETCH(int, year);
    QFETCH(QByteArray, file);
    QFETCH(QString, error);
    const ImportPlan plan = Plan(csv, year, file.isEmpty() ? NoFile() : File(file));
    QCOMPARE(plan.error, error);
    QVERIFY(plan.edits.empty() || !plan.error.isEmpty());
    QVERIFY(!CommitImport(plan, QStringLiteral("/nowhere/KESTREL.INI")).ok);
}

void TestSeasonImport::newFile_getsTheModernLeague()
{
    const ImportPlan plan = Plan(Header + Row("REG", 1, "2023-09-10", "13:00", "CAR", "10", "ATL", "24"), 2023, NoFile());
    QVERIFY(plan.newFile);
    // The settings come first in the plan, and mid(0, 3) leaves the edits after them out of the
    // comparison.
    QCOMPARE(Edits(plan).mid(0, 3), (QStringList{"GENERAL/Teams=32", "GENERAL/MaxWeeks=22", "GENERAL/LastRegularWeek=18"}));
    // An existing 32-team file keeps its settings.
    const ImportPlan existing = Plan(Header + Row("REG", 1, "2023-09-10", "13:00", "CAR", "10", "ATL", "24"), 2023,
                                     File("[GENERAL]\nTeams=32\nMaxWeeks=18\n"));
    // The file's MaxWeeks of 18 is below the 22 a new file gets, and the import must neither raise
    // it nor add a note.
    for (const QString& e : Edits(existing))
        QVERIFY2(!e.startsWith(QLatin1String("GENERAL/")), qPrintable(e));
    QCOMPARE(existing.notes, QStringList());
}

// Games are matched by their teams, so MIN at PHI stays in slot 1 and GB at ATL in slot 2 although
// MIN now kicks off later. That is why no SCHEDULES edit is expected.
void TestSeasonImport::rerun_keepsOrderAndUpdatesOnlyResults()
{
    // The file as a first import wrote it, before Monday's game was played.
    const QString schedule = QStringLiteral("1722") + "1002" + QString(13 * 4, u'0') + "0623";
    // The results end in 56 zeros: 13 empty slots and the unplayed game in slot 16. The spreads
    // give the visitors 6.0 and 3.0, the values the table still has for these two games.
    const QByteArray file = "[GENERAL]\nTeams=32\n[SCHEDULES]\nWeek2=" + schedule.toLatin1()
                          + "\n[RESULTS]\nWeek2=28342425" + QByteArray(13 * 4 + 4, '0') + "\n[SPREAD]\nWeek2=060000030000"
                          + QByteArray(13 * 6 + 6, '0') + "\n";
    // Now the table has the Monday score, the Thursday game moved to Sunday
    // (a later kickoff than GB@ATL) and a new spread for the Monday game.
    const QByteArray csv = Header + Row("REG", 2, "2023-09-17", "13:00", "GB", "24", "ATL", "25", "0", "3")
                         + Row("REG", 2, "2023-09-17", "16:25", "MIN", "28", "PHI", "34", "0", "6")
                         + Row("REG", 2, "2023-09-18", "20:15", "CLE", "22", "PIT", "26", "0", "-2.5");
    const ImportPlan plan = Plan(csv, 2023, File(file));
    QCOMPARE(plan.error, QString());
    // A changed record is written whole, with its old slots. The spread of -2.5 gives PIT 025, and
    // a kickoff takes 12 digits from year to minute.
    QCOMPARE(Edits(plan), (QStringList{"RESULTS/Week2=28342425" + QString(13 * 4, u'0') + "2226",
                                       "SPREAD/Week2=060000030000" + QString(13 * 6, u'0') + "000025",
                                       // The file had no kickoffs yet: the moved game has its new one.
                                       "KICKOFF/Week2=202309171625202309171300" + QString(13 * 12, u'0') + "202309182015"}));
    QCOMPARE(plan.preview, QStringList{QStringLiteral("Week 2: results, spreads, kickoffs")});
    // The counts cover what the table holds, so there are 3 results though one is new. The 3
    // changed records are the RESULTS, SPREAD and KICKOFF lines of week 2.
    QCOMPARE(plan.Summary(), QStringLiteral("1 weeks, 3 games, 3 spreads, 3 results; renamed teams: none; 3 week records changed"));
}

// BUF at NYJ has 16-22 after overtime in the file but NA in the table. The missing score must not
// erase the entry: 1622 stays in slot 16 while DET at KC gains 2120, and the overtime record needs
// no edit.
void TestSeasonImport::rerun_keepsHandEnteredResultTheTableLacks()
{
    const QString schedule = QStringLiteral("0913") + QString(14 * 4, u'0') + "0321";
    const QByteArray file = "[GENERAL]\nTeams=32\n[SCHEDULES]\nWeek1=" + schedule.toLatin1() + "\n[RESULTS]\nWeek1="
                          + QByteArray(15 * 4, '0') + "1622\n[OVERTIME]\nWeek1=0000000000000001\n";
    const QByteArray csv = Header + Row("REG", 1, "2023-09-07", "20:20", "DET", "21", "KC", "20", "0")
                         + Row("REG", 1, "2023-09-11", "20:15", "BUF", "NA", "NYJ", "NA", "NA");
    const ImportPlan plan = Plan(csv, 2023, File(file));
    QCOMPARE(Edits(plan), (QStringList{"RESULTS/Week1=2120" + QString(14 * 4, u'0') + "1622",
                                       "KICKOFF/Week1=202309072020" + QString(14 * 12, u'0') + "202309112015"}));
}

// The file has game 0102, which the table does not list, so its order cannot be kept. DET at KC,
// the week's sole game, moves to slot 16 and a note tells of the rewrite.
void TestSeasonImport::rerun_otherGamesRewriteTheWeek()
{
    const QByteArray file = "[GENERAL]\nTeams=32\n[SCHEDULES]\nWeek1=0102" + QByteArray(15 * 4, '0') + "\n";
    const ImportPlan plan = Plan(Header + Row("REG", 1, "2023-09-07", "20:20", "DET", "21", "KC", "20"), 2023, File(file));
    QCOMPARE(EditOf(plan, "SCHEDULES", "Week1"), QString(15 * 4, u'0') + "0913");
    QCOMPARE(plan.notes, QStringList{QStringLiteral("week 1: the file's schedule holds other games; the week is written anew in kickoff order")});
}

// The row has a score, overtime and a spread, so their absence from the plan is due to the two
// false options. Schedule and kickoff are written regardless.
void TestSeasonImport::options_noResultsNoSpreads()
{
    const QByteArray csv = Header + Row("REG", 1, "2023-09-07", "20:20", "DET", "21", "KC", "20", "1", "4");
    const ImportPlan plan = Plan(csv, 2023, File("[GENERAL]\nTeams=32\n"), false, false);
    QCOMPARE(Edits(plan), (QStringList{"SCHEDULES/Week1=" + QString(15 * 4, u'0') + "0913",
                                       "KICKOFF/Week1=" + QString(15 * 12, u'0') + "202309072020"}));
    QCOMPARE(plan.results, 0);
    QCOMPARE(plan.spreads, 0);
}

// The 30-team table skips from week 17 to 20 and 22, and these must become 17, 18 and 19 without a
// gap. Its weeks have 15 slots, so the last game goes to slot 15.
void TestSeasonImport::builtInShape_playoffWeeksFollowInOrder()
{
    const QByteArray csv = "season,week,kickoff,home_team,home_score,visitors_score,visiting_team\n"
                           "1995,17,1995-12-25T00:00:00+00:00,49ers,37,30,Vikings\n"
                           "1995,20,1996-01-14T00:00:00+00:00,Cowboys,38,27,Packers\n"
                           "1995,22,1996-01-28T00:00:00+00:00,Cowboys,27,17,Steelers\n"
                           "1995,17,1995-12-23T00:00:00+00:00,Raiders,10,19,Broncos\n";
    const ImportPlan plan = Plan(csv, 1995, NoFile());
    QCOMPARE(plan.error, QString());
    QCOMPARE(plan.league.MaxGames, 15);
    // The Raiders game stands last in the table but kicks off first, so 0814 opens week 17. The
    // table gives the home score first and the record the visitor's: 49ers 37, Vikings 30 becomes
    // 3037. This league gets no GENERAL or KICKOFF edits here.
    QCOMPARE(Edits(plan), (QStringList{
        "TEAM/Location14=Oakland", "TEAM/ShortName14=Oak",
        "SCHEDULES/Week17=0814" + QString(13 * 4, u'0') + "1725",
        "SCHEDULES/Week18=" + QString(14 * 4, u'0') + "1007",
        "SCHEDULES/Week19=" + QString(14 * 4, u'0') + "2307",
        "RESULTS/Week17=1910" + QString(13 * 4, u'0') + "3037",
        "RESULTS/Week18=" + QString(14 * 4, u'0') + "2738",
        "RESULTS/Week19=" + QString(14 * 4, u'0') + "1727",
    }));
}

// Creates no application object. A test that needs one, for instance for widgets, would require
// another main macro.
QTEST_APPLESS_MAIN(TestSeasonImport)
#include "test_season_import.moc"
