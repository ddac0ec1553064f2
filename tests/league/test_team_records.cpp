// Game outcomes, team records and percentages shared by the league views.
#include "league_builder.h"

#include "pool/standings.h"
#include "league/team_records.h"

#include <QtTest>

using namespace kestrel;
using namespace kestrel::test;

// Checks the rules that turn game scores into outcomes, team records and percentages. The scoring
// functions are called directly with plain numbers, while the tests of reading order and of bad
// team numbers build a small season first and read it back through ReadGame and
// ForEachCountedGame. Team number 0 stands for no team, and spreads are in tenths of a point, so
// the arithmetic stays in whole numbers. The two declarations here let the enums serve as column
// types in the data tables.
Q_DECLARE_METATYPE(kestrel::Outcome)
Q_DECLARE_METATYPE(kestrel::Side)

class TestTeamRecords : public QObject {
    Q_OBJECT

private slots:
    void outcomes_data();
    void outcomes();
    void resultFromEachSide();
    void countedGames_data();
    void countedGames();
    void addOutcomeUsesRawScores();
    void percentage_data();
    void percentage();
    void percentageShownAsDecimalsAreShown();
    void countedGamesInWeekAndGameOrder();
    void slotBeyondTheLeagueReadsEmpty();
    void exchangeOrderFollowsTheProcedure();
};

// A spread is a handicap added to its side's score, so the side given more is the underdog and the
// other the favourite. In the first row the visitor loses 17-20, yet 17 x 10 + 35 = 205 beats 20 x
// 10 = 200, so it wins against the spread.
void TestTeamRecords::outcomes_data()
{
    QTest::addColumn<int>("visitorScore");
    QTest::addColumn<int>("homeScore");
    QTest::addColumn<int>("visitorSpread");
    QTest::addColumn<int>("homeSpread");
    QTest::addColumn<Outcome>("straightUp");
    QTest::addColumn<Outcome>("againstSpread");
    QTest::addColumn<Side>("favorite");
    QTest::newRow("underdog covers 3½") << 17 << 20 << 35 << 0 << Outcome::HomeWin << Outcome::VisitorWin << Side::Home;
    // 170 + 30 equals 200 exactly. Only a whole-point spread can push like this, since a half
    // point leaves a 5 in the last digit.
    QTest::newRow("whole-point spread pushes") << 17 << 20 << 30 << 0 << Outcome::HomeWin << Outcome::Tie << Side::Home;
    // The favourite covers by the smallest margin here: 270 against 200 + 65 = 265.
    QTest::newRow("favourite covers") << 27 << 20 << 0 << 65 << Outcome::VisitorWin << Outcome::VisitorWin
                                      << Side::Visitor;
    QTest::newRow("home underdog wins outright") << 21 << 24 << 0 << 35 << Outcome::HomeWin << Outcome::HomeWin
                                                 << Side::Visitor;
    QTest::newRow("pick'em") << 20 << 17 << 0 << 0 << Outcome::VisitorWin << Outcome::VisitorWin << Side::None;
    QTest::newRow("tie") << 10 << 10 << 0 << 0 << Outcome::Tie << Outcome::Tie << Side::None;
    // Equal spreads cancel out: 100 + 20 = 120 against 130 + 20 = 150. No side is the favourite,
    // even though neither spread is zero.
    QTest::newRow("equal spreads both given") << 10 << 13 << 20 << 20 << Outcome::HomeWin << Outcome::HomeWin
                                              << Side::None;
}

void TestTeamRecords::outcomes()
{
    QFETCH(int, visitorScore);
    QFETCH(int, homeScore);
    QFETCH(int, visitorSpread);
    QFETCH(int, homeSpread);
    QFETCH(Outcome, straightUp);
    QFETCH(Outcome, againstSpread);
    QFETCH(Side, favorite);
    QCOMPARE(StraightUpOutcome(visitorScore, homeScore), straightUp);
    QCOMPARE(SpreadOutcome(visitorScore, homeScore, visitorSpread, homeSpread), againstSpread);
    QCOMPARE(FavoriteSide(visitorSpread, homeSpread), favorite);
    QCOMPARE(AdjustedScore(visitorScore, visitorSpread), 10 * visitorScore + visitorSpread);
}

// An outcome names the winning side, not a team, so one outcome has to read as opposite results
// from the two sides; a tie reads the same from both.
void TestTeamRecords::resultFromEachSide()
{
    QCOMPARE(ResultFor(Outcome::VisitorWin, Side::Visitor), Result::Won);
    QCOMPARE(ResultFor(Outcome::VisitorWin, Side::Home), Result::Lost);
    QCOMPARE(ResultFor(Outcome::HomeWin, Side::Visitor), Result::Lost);
    QCOMPARE(ResultFor(Outcome::HomeWin, Side::Home), Result::Won);
    QCOMPARE(ResultFor(Outcome::Tie, Side::Visitor), Result::Tied);
    QCOMPARE(ResultFor(Outcome::Tie, Side::Home), Result::Tied);
}

// A game counts when both teams are set and at least one side has scored. A single zero score must
// still count as a shut-out; only 0-0 means not played, so a real scoreless tie cannot be told
// from a game still to come.
void TestTeamRecords::countedGames_data()
{
    QTest::addColumn<int>("visitor");
    QTest::addColumn<int>("home");
    QTest::addColumn<int>("visitorScore");
    QTest::addColumn<int>("homeScore");
    QTest::addColumn<bool>("counted");
    QTest::newRow("played") << Dallas << NYGiants << 21 << 14 << true;
    QTest::newRow("shut-out by the visitor") << Dallas << NYGiants << 35 << 0 << true;
    QTest::newRow("shut-out by the home team") << Dallas << NYGiants << 0 << 3 << true;
    QTest::newRow("0-0 is not played") << Dallas << NYGiants << 0 << 0 << false;
    QTest::newRow("no home team") << Dallas << 0 << 21 << 14 << false;
    QTest::newRow("no visitor") << 0 << NYGiants << 21 << 14 << false;
}

void TestTeamRecords::countedGames()
{
    QFETCH(int, visitor);
    QFETCH(int, home);
    QFETCH(int, visitorScore);
    QFETCH(int, homeScore);
    QFETCH(bool, counted);
    QCOMPARE(IsCountedGame(visitor, home, visitorScore, homeScore), counted);
}

// The result is passed in, not derived from the scores: the first call records a win although 17
// is less than 20. Points for and against therefore add up unadjusted, 17 + 10 + 3 = 30 and 20 +
// 10 + 31 = 61.
void TestTeamRecords::addOutcomeUsesRawScores()
{
    TeamRecord r;
    AddOutcome(r, 17, 20, Result::Won); // a win against the spread
    AddOutcome(r, 10, 10, Result::Tied);
    AddOutcome(r, 3, 31, Result::Lost);
    QCOMPARE(r.W, 1);
    QCOMPARE(r.L, 1);
    QCOMPARE(r.T, 1);
    QCOMPARE(r.F, 30);
    QCOMPARE(r.A, 61);
    QCOMPARE(r.Pct, 0); // only ComputePercentage fills it
}

// Percentages are whole thousandths, with a tie worth half a win: 5-2-1 gives 5.5 / 8 = .6875,
// stored as 688. The shown text is five characters wide, with a blank in place of the leading
// zero, so it lines up with 1.000.
void TestTeamRecords::percentage_data()
{
    QTest::addColumn<int>("w");
    QTest::addColumn<int>("l");
    QTest::addColumn<int>("t");
    QTest::addColumn<int>("pct");
    QTest::addColumn<QString>("shown");
    QTest::newRow("2-1-0") << 2 << 1 << 0 << 667 << " .667";
    QTest::newRow("1-2-0") << 1 << 2 << 0 << 333 << " .333";
    QTest::newRow("1-1-1") << 1 << 1 << 1 << 500 << " .500";
    QTest::newRow("0-0-1") << 0 << 0 << 1 << 500 << " .500";
    QTest::newRow("5-2-1") << 5 << 2 << 1 << 688 << " .688";
    QTest::newRow("1-0-1") << 1 << 0 << 1 << 750 << " .750";
    QTest::newRow("4-0-0") << 4 << 0 << 0 << 1000 << "1.000";
    QTest::newRow("0-3-0") << 0 << 3 << 0 << 0 << " .000";
    // With no games there is nothing to divide by, and the record must still give 0.
    QTest::newRow("no games") << 0 << 0 << 0 << 0 << " .000";
    QTest::newRow("11-5-0") << 11 << 5 << 0 << 688 << " .688";
    // 1 / 16 is 62.5 thousandths, so halves go up to 63; rounding halves to the even number would
    // give 62. The 13-3-0 row, 812.5 to 813, pins the same rule.
    QTest::newRow("1-15-0") << 1 << 15 << 0 << 63 << " .063";
    QTest::newRow("13-3-0") << 13 << 3 << 0 << 813 << " .813";
}

void TestTeamRecords::percentage()
{
    QFETCH(int, w);
    QFETCH(int, l);
    QFETCH(int, t);
    QFETCH(int, pct);
    QFETCH(QString, shown);
    // Only the three counts are set, which shows that the percentage depends on them and not on
    // the points.
    TeamRecord r;
    r.W = w;
    r.L = l;
    r.T = t;
    ComputePercentage(r);
    QCOMPARE(r.Pct, pct);
    QCOMPARE(FormatPct(r.Pct), shown);
}

void TestTeamRecords::percentageShownAsDecimalsAreShown()
{
    // Every percentage shows as a single-precision thousandth shown with three
    // decimals would (the rounding of the standings' figures).
    for (int pct = 0; pct <= 1000; ++pct)
        QCOMPARE(FormatPct(pct), FormatSingle(static_cast<float>(pct) / 1000.0f, 3, false).rightJustified(5));
}

void TestTeamRecords::countedGamesInWeekAndGameOrder()
{
    // The games go in out of order on purpose. With week 2 as the limit, the walk must give week
    // 1's game 15 before week 2's games 1 and 3, skip the two games that do not count, and leave
    // out week 3.
    LeagueBuilder b(4);
    b.game(2, 3, Dallas, NYGiants, 21, 14)
        .game(1, 15, Chicago, GreenBay, 10, 13)
        .game(1, 2, Denver, Buffalo, 0, 0)   // not yet played
        .game(1, 1, Miami, 0, 28, 7)         // one team only
        .game(2, 1, Washington, Arizona, 3, 0)
        .game(3, 1, Philadelphia, Dallas, 17, 3);
    QList<QPair<int, int>> seen;
    ForEachCountedGame(b.s, 2, [&](const LeagueGame& g) { seen.append({g.Visitor, g.Game}); });
    const QList<QPair<int, int>> expected{{Chicago, 15}, {Washington, 1}, {Dallas, 3}};
    QCOMPARE(seen, expected);

    // A week beyond the season is not read.
    seen.clear();
    // The same season read past its end gives the three games from before and the one of week 3.
    ForEachCountedGame(b.s, 99, [&](const LeagueGame& g) { seen.append({g.Visitor, g.Game}); });
    QCOMPARE(seen.size(), 4);
}

void TestTeamRecords::slotBeyondTheLeagueReadsEmpty()
{
    LeagueBuilder b(2);
    // Team numbers 31 and 99 lie outside the league. The last argument marks overtime.
    b.game(1, 1, 31, Dallas, 21, 14).game(1, 2, Dallas, 99, 7, 3, 0, 0, true);
    const LeagueGame first = ReadGame(b.s, 1, 1);
    QCOMPARE(first.Visitor, 0);
    // A bad number clears only its own side; the other team and the overtime flag stay readable,
    // but the game no longer counts.
    QCOMPARE(first.Home, Dallas);
    QVERIFY(!first.Counted());
    const LeagueGame second = ReadGame(b.s, 1, 2);
    QCOMPARE(second.Home, 0);
    QVERIFY(second.Overtime);
    QVERIFY(!second.Counted());
    // Out of the season: an empty game.
    QCOMPARE(ReadGame(b.s, 3, 1).Visitor, 0);
    // Weeks start at 1, so week 0 is as far outside the season as week 3 of 2.
    QCOMPARE(ReadGame(b.s, 0, 1).Visitor, 0);
    QCOMPARE(TeamName(b.s, 31), QString());
    QCOMPARE(TeamName(b.s, Dallas), QString("Dallas"));
}

void TestTeamRecords::exchangeOrderFollowsTheProcedure()
{
    // A relation with no order (each beats the next in a circle) gives the
    // order of the procedure's comparisons, not that of any sort.
    auto beats = [](int a, int b) { return (a == 1 && b == 2) || (a == 2 && b == 3) || (a == 3 && b == 1); };
    // Only the last two trade places here, as 3 beats 1, while 2 stays ahead of the 3 it beats.
    // Comparing the front pair first would have swapped it, since 1 beats 2, so the result depends
    // on the order of comparisons.
    std::vector<int> order{2, 1, 3};
    ExchangeOrder(order, beats);
    QCOMPARE(order, (std::vector<int>{2, 3, 1}));
    order = {3, 2, 1};
    ExchangeOrder(order, beats);
    QCOMPARE(order, (std::vector<int>{3, 1, 2}));
    // Equal entries keep their places.
    order = {5, 4, 6};
    ExchangeOrder(order, [](int, int) { return false; });
    QCOMPARE(order, (std::vector<int>{5, 4, 6}));
    order = {};
    ExchangeOrder(order, beats);
    QVERIFY(order.empty());
}

QTEST_GUILESS_MAIN(TestTeamRecords)
#include "test_team_records.moc"
