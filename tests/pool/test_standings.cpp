/*
 * Checks how picks become standings: grading against the spread, adding up over a period, the
 * tie-break, ranking, and the text of the listed lines. The computing tests fill a small season
 * through PoolBuilder and read the result of compute(), while the ranking and listing tests skip
 * that step and hand finished PlayerStanding rows to the ranking through FromPlayers(). The last
 * test runs the whole path from a season file to the printed lines. Players are numbered from 1
 * throughout, in picks, in results and in the expected orders. A function ending in _data supplies
 * the rows for the test of the same name, and QTEST compares a value with the column it names.
 */
#include "built_in_league.h"
#include "pool_builder.h"

#include "season/loaders.h"
#include "season/settings_access.h"
#include "pool/standings.h"

#include <QRandomGenerator>
#include <QtTest>

#include <cmath>
#include <functional>
#include <limits>

using namespace kestrel;
using namespace kestrel::test;
using kestrel::test::PoolBuilder;

using PlayerList = std::vector<PlayerStanding>;
// Lets a test column carry a whole list of players through addColumn and QFETCH. The macro
// specializes a Qt template, so it has to stand at global scope, before the namespace opens.
Q_DECLARE_METATYPE(PlayerList)

namespace kestrel::test {

namespace {

// Sets the two choices that most tests vary and leaves the rest at their defaults. Tests of the
// minimum set MinimumCount and CountByWeeks on the result.
StandingsOptions Options(StandingsPeriod period, Possibility possibility = Possibility::Actual)
{
    StandingsOptions o;
    o.Period = period;
    o.possibility = possibility;
    return o;
}

// Takes each figure as given and derives none from another. The percentage need not agree with
// wins and losses, which lets a ranking row set one key against the others, as with 9 wins and 1
// loss at .5.
PlayerStanding Player(const QString& name, int wins, int losses, int ties, float pct, float tba = 0,
                      int tbw = 0, int busts = 0, int weeks = 1, float points = 0)
{
    PlayerStanding p;
    p.Name = name;
    p.Wins = wins;
    p.Losses = losses;
    p.Ties = ties;
    p.Percentage = pct;
    p.TieBreakAverage = tba;
    p.TieBreakWeeks = tbw;
    p.Busts = busts;
    p.Weeks = weeks;
    p.Points = points;
    return p;
}

// Shifts the list by one so that the index is the player's number: three players give four slots,
// with slot 0 left blank and the first player in slot 1. The numbers that ranking returns refer to
// these slots.
Standings FromPlayers(const PlayerList& players)
{
    Standings st;
    st.Players.resize(players.size() + 1);
    for (std::size_t i = 0; i < players.size(); ++i)
        st.Players[i + 1] = players[i];
    return st;
}

} // namespace

// The class has no fields. Each test builds the season, players or values it needs, so the tests
// do not depend on their order.
class TestStandings : public QObject {
    Q_OBJECT

private slots:
    void grading_data();
    void grading();
    void pickValue_data();
    void pickValue();
    void periods_data();
    void periods();
    void tieBreak_data();
    void tieBreak();
    void whatIfTouchesOnlyTheChosenWeeksTieBreakGame();
    void missingGameSlotsMoveTheTieBreakGame();
    void averagesAreSinglePrecisionQuotients();
    void lastGame_data();
    void lastGame();
    void weekOutsideTheSeason_data();
    void weekOutsideTheSeason();
    void ranking_data();
    void ranking();
    void rankingMatchesTheBubbleOrder();
    void listing_data();
    void listing();
    void positionsWidenBeyondNine();
    void formatLine_data();
    void formatLine();
    void formatSingle_data();
    void formatSingle();
    void minimumRule_data();
    void minimumRule();
    void fixtureSeason_data();
    void fixtureSeason();
};

void TestStandings::grading_data()
{
    QTest::addColumn<int>("sv");
    QTest::addColumn<int>("sh");
    QTest::addColumn<int>("pv");
    QTest::addColumn<int>("ph");
    QTest::addColumn<bool>("ignoreSpread");
    QTest::addColumn<int>("pick");
    QTest::addColumn<int>("wins");
    QTest::addColumn<int>("losses");
    QTest::addColumn<int>("ties");
    QTest::addColumn<float>("points");
    QTest::addColumn<int>("weeks");

    QTest::newRow("visitor +3.5 falls short, home pick wins") << 20 << 24 << 35 << 0 << false << 1 << 1 << 0 << 0 << 1.0f << 1;
    QTest::newRow("visitor +3.5 falls short, visitor pick loses") << 20 << 24 << 35 << 0 << false << 2 << 0 << 1 << 0 << 0.0f << 1;
    // 20 + 4 equals 24 exactly, so either pick is a tie and earns half a point.
    QTest::newRow("visitor +4 pushes, home pick ties") << 20 << 24 << 40 << 0 << false << 1 << 0 << 0 << 1 << 0.5f << 1;
    QTest::newRow("visitor +4 pushes, visitor pick ties") << 20 << 24 << 40 << 0 << false << 2 << 0 << 0 << 1 << 0.5f << 1;
    QTest::newRow("visitor +4.5 covers in a loss") << 20 << 24 << 45 << 0 << false << 2 << 1 << 0 << 0 << 1.0f << 1;
    QTest::newRow("home +3.5 covers in a loss") << 24 << 21 << 0 << 35 << false << 1 << 1 << 0 << 0 << 1.0f << 1;
    // With the spread the visitor would have 24.5 against 24 and this pick would lose. The win
    // shows that only the plain score was used.
    QTest::newRow("ignore spread: home win whatever the spread") << 20 << 24 << 45 << 0 << true << 1 << 1 << 0 << 0 << 1.0f << 1;
    QTest::newRow("ignore spread: visitor pick loses") << 20 << 24 << 45 << 0 << true << 2 << 0 << 1 << 0 << 0.0f << 1;
    QTest::newRow("ignore spread: level score ties") << 17 << 17 << 35 << 0 << true << 2 << 0 << 0 << 1 << 0.5f << 1;
    QTest::newRow("level score, no spread, ties") << 17 << 17 << 0 << 0 << false << 1 << 0 << 0 << 1 << 0.5f << 1;
    // A score of 0-0 marks a game as not played. Were it graded, the visitor's 3.5 points would
    // turn this home pick into a loss and the week would count.
    QTest::newRow("0-0 is not played") << 0 << 0 << 35 << 0 << false << 1 << 0 << 0 << 0 << 0.0f << 0;
    QTest::newRow("1-0 is played") << 1 << 0 << 0 << 0 << false << 2 << 1 << 0 << 0 << 1.0f << 1;
    // The game has been played, but the week counts for a player only when one of his picks was
    // graded.
    QTest::newRow("no pick grades nothing") << 20 << 24 << 0 << 0 << false << 0 << 0 << 0 << 0 << 0.0f << 0;
}

void TestStandings::grading()
{
    QFETCH(int, sv);
    QFETCH(int, sh);
    QFETCH(int, pv);
    QFETCH(int, ph);
    QFETCH(bool, ignoreSpread);
    QFETCH(int, pick);

    PoolBuilder b(1);
    b.s.IgnoreSpread = ignoreSpread;
    b.game(1, 3, sv, sh, pv, ph).pick(1, 1, 3, pick);
    // The player is copied out of the returned standings, which are gone at the end of this
    // statement.
    const PlayerStanding p = b.compute(1).Players[1];
    QTEST(p.Wins, "wins");
    QTEST(p.Losses, "losses");
    QTEST(p.Ties, "ties");
    QTEST(p.Points, "points");
    QTEST(p.Weeks, "weeks");
}

void TestStandings::pickValue_data()
{
    QTest::addColumn<int>("poolSort");
    QTest::addColumn<bool>("confidenceAlways");
    QTest::addColumn<float>("points");

    // A win worth 7, a tie worth 5 and a loss worth 9.
    QTest::newRow("percentage: every pick is worth 1") << PoolSortPercentage << false << 1.5f;
    QTest::newRow("total wins: every pick is worth 1") << PoolSortTotalWins << false << 1.5f;
    // The win earns its full 7, the tie half of 5 and the loss nothing: 7 + 2.5 + 0 = 9.5. A loss
    // does not take its 9 off. When confidence does not count, the same picks give 1 + 0.5 = 1.5.
    QTest::newRow("confidence points: the confidence counts") << PoolSortConfidence << false << 9.5f;
    QTest::newRow("confidence always counts with any sort") << PoolSortTieBreak << true << 9.5f;
}

void TestStandings::pickValue()
{
    QFETCH(int, poolSort);
    QFETCH(bool, confidenceAlways);
    PoolBuilder b(1);
    b.s.PoolSort = poolSort;
    // Without a spread these three games give one result each: the home pick wins 20-10, the
    // visitor pick ties 14-14, and the home pick loses 20-30. The last argument of pick() is the
    // confidence.
    b.game(1, 1, 10, 20).pick(1, 1, 1, 1, 7);
    b.game(1, 2, 14, 14).pick(1, 1, 2, 2, 5);
    b.game(1, 3, 30, 20).pick(1, 1, 3, 1, 9);
    StandingsOptions o;
    o.ConfidenceAlways = confidenceAlways;
    const PlayerStanding p = b.compute(1, o).Players[1];
    QCOMPARE(p.Wins, 1);
    QCOMPARE(p.Ties, 1);
    QCOMPARE(p.Losses, 1);
    QTEST(p.Points, "points");
}

void TestStandings::periods_data()
{
    QTest::addColumn<int>("period");
    QTest::addColumn<int>("week");
    QTest::addColumn<int>("weeks");
    QTest::addColumn<int>("wins");
    QTest::addColumn<int>("losses");

    QTest::newRow("one week with a win") << int(StandingsPeriod::OneWeek) << 1 << 1 << 1 << 0;
    QTest::newRow("one week of losses still counts") << int(StandingsPeriod::OneWeek) << 2 << 1 << 0 << 1;
    // Week 3 has a pick on a game without a score and a scored game without a pick. Neither is
    // graded, so the week itself does not count.
    QTest::newRow("picks only on unplayed or unpicked games") << int(StandingsPeriod::OneWeek) << 3 << 0 << 0 << 0;
    QTest::newRow("to date from week 1") << int(StandingsPeriod::ToDate) << 3 << 2 << 1 << 1;
    // Weeks 1, 17, 18 and 19 are wins and week 2 is a loss, which makes 5 weeks at 4-1. Week 3
    // adds nothing, and neither do the weeks without games.
    QTest::newRow("to date over the whole season") << int(StandingsPeriod::ToDate) << 19 << 5 << 4 << 1;
    QTest::newRow("postseason starts at week 18") << int(StandingsPeriod::Postseason) << 18 << 1 << 1 << 0;
    QTest::newRow("postseason to week 19") << int(StandingsPeriod::Postseason) << 19 << 2 << 2 << 0;
    // Weeks 20 and 21 have no games, so the result is the same as at week 19.
    QTest::newRow("postseason with empty later weeks") << int(StandingsPeriod::Postseason) << 21 << 2 << 2 << 0;
}

void TestStandings::periods()
{
    QFETCH(int, period);
    QFETCH(int, week);
    PoolBuilder b(1);
    // Were the postseason to follow this setting, it would start at week 16 and take in the win of
    // week 17. The postseason row for week 18 would then show two weeks instead of one.
    b.s.LastRegularWeek = 15; // the postseason is fixed after week 17 regardless
    for (int w : {1, 17, 18, 19})
        b.game(w, 1, 10, 20).pick(1, w, 1, 1);
    b.game(2, 1, 10, 20).pick(1, 2, 1, 2);
    b.game(3, 1, 0, 0).pick(1, 3, 1, 1);   // not played yet
    b.game(3, 2, 10, 20).pick(1, 3, 2, 0); // played, no pick
    const PlayerStanding p = b.compute(week, Options(StandingsPeriod(period))).Players[1];
    QTEST(p.Weeks, "weeks");
    QTEST(p.Wins, "wins");
    QTEST(p.Losses, "losses");
}

// The average is the distance between the guess and the result of the tie-break game, here over a
// single week. A guess above the result is also a bust if TieBust is set. The result is either the
// total of both scores or the margin by which the picked team beat the spread, which is negative
// for a pick that failed.
void TestStandings::tieBreak_data()
{
    QTest::addColumn<int>("method");
    QTest::addColumn<bool>("tieBust");
    QTest::addColumn<int>("sv");
    QTest::addColumn<int>("sh");
    QTest::addColumn<int>("pv");
    QTest::addColumn<int>("possibility");
    QTest::addColumn<int>("pick");
    QTest::addColumn<int>("guess");
    QTest::addColumn<QString>("wlt");
    QTest::addColumn<float>("points");
    QTest::addColumn<float>("average");
    QTest::addColumn<int>("tieBreakWeeks");
    QTest::addColumn<int>("busts");
    QTest::addColumn<int>("weeks");

    const int tp = TieBreakTotalPoints, wm = TieBreakWinningMargin;
    const int actual = int(Possibility::Actual), visitor = int(Possibility::Visitor), home = int(Possibility::Home),
              tie = int(Possibility::Tie);
    // The total is 17 + 20 = 37. A guess of 40 is 3 away and over, so it is a bust, while 37 is
    // exact and 30 is 7 under, and neither of those is.
    QTest::newRow("total points, guess over busts") << tp << true << 17 << 20 << 0 << actual << 1 << 40 << "1-0-0" << 1.0f << 3.0f << 1 << 1 << 1;
    QTest::newRow("total points, exact guess") << tp << true << 17 << 20 << 0 << actual << 1 << 37 << "1-0-0" << 1.0f << 0.0f << 1 << 0 << 1;
    QTest::newRow("total points, guess under") << tp << true << 17 << 20 << 0 << actual << 2 << 30 << "0-1-0" << 0.0f << 7.0f << 1 << 0 << 1;
    QTest::newRow("total points, no busts when off") << tp << false << 17 << 20 << 0 << actual << 1 << 40 << "1-0-0" << 1.0f << 3.0f << 1 << 0 << 1;
    QTest::newRow("total points ignores the spread") << tp << true << 20 << 24 << 35 << actual << 1 << 44 << "1-0-0" << 1.0f << 0.0f << 1 << 0 << 1;
    // The home team covers by 24 - 23.5 = 0.5. A guess of 3 is 2.5 too high and a bust, and a
    // guess of 0 in the next row is 0.5 too low and none.
    QTest::newRow("margin of a home cover, guess 3") << wm << true << 20 << 24 << 35 << actual << 1 << 3 << "1-0-0" << 1.0f << 2.5f << 1 << 1 << 1;
    QTest::newRow("margin of a home cover, guess 0") << wm << true << 20 << 24 << 35 << actual << 1 << 0 << "1-0-0" << 1.0f << 0.5f << 1 << 0 << 1;
    // Seen from the visitor's side the margin is 23.5 - 24 = -0.5, so even a guess of 0 is over it
    // and counts as a bust.
    QTest::newRow("margin of a visitor pick that failed") << wm << true << 20 << 24 << 35 << actual << 2 << 0 << "0-1-0" << 0.0f << 0.5f << 1 << 1 << 1;
    QTest::newRow("margin of a push") << wm << true << 20 << 24 << 40 << actual << 2 << 0 << "0-0-1" << 0.5f << 0.0f << 1 << 0 << 1;
    // A guess counts only together with a pick on the tie-break game. Without the pick the 5 is
    // dropped and no tie-break week is added.
    QTest::newRow("no pick on the tie-break game") << tp << true << 17 << 20 << 0 << actual << 0 << 5 << "0-0-0" << 0.0f << 0.0f << 0 << 0 << 0;
    QTest::newRow("actual, tie-break game unplayed") << tp << true << 0 << 0 << 0 << actual << 2 << 7 << "0-0-0" << 0.0f << 0.0f << 0 << 0 << 0;
    // The assumed result grades the pick but supplies no score. The guess is measured against 0
    // and becomes the error itself, 7, and it is no bust although it lies above 0. The week is not
    // counted either, since no game was played in it.
    QTest::newRow("visitor if unplayed, visitor pick") << tp << true << 0 << 0 << 35 << visitor << 2 << 7 << "1-0-0" << 1.0f << 7.0f << 1 << 0 << 0;
    QTest::newRow("visitor if unplayed, home pick") << wm << true << 0 << 0 << 35 << visitor << 1 << 7 << "0-1-0" << 0.0f << 7.0f << 1 << 0 << 0;
    QTest::newRow("home if unplayed, home pick") << tp << true << 0 << 0 << 0 << home << 1 << 45 << "1-0-0" << 1.0f << 45.0f << 1 << 0 << 0;
    QTest::newRow("tie if unplayed") << wm << true << 0 << 0 << 0 << tie << 1 << 3 << "0-0-1" << 0.5f << 3.0f << 1 << 0 << 0;
    // An assumed result also replaces that of a game already played: the visitor won 30-10, yet
    // the home pick wins. Total points still come from the real score, so 45 against 40 is 5 over,
    // and the week counts.
    QTest::newRow("home if played, total points of the real score") << tp << true << 30 << 10 << 0 << home << 1 << 45 << "1-0-0" << 1.0f << 5.0f << 1 << 1 << 1;
    // For a played game the assumed margin is 1 for the team taken to win, whatever the score. A
    // guess of 3 is therefore 2 over, where the real margin of -20 would have made it 23.
    QTest::newRow("home if played, margin of the home pick is 1") << wm << true << 30 << 10 << 0 << home << 1 << 3 << "1-0-0" << 1.0f << 2.0f << 1 << 1 << 1;
    // The picked visitor is taken to lose by 1, so a guess of 0 is 1 above the margin of -1 and a
    // bust.
    QTest::newRow("home if played, margin of the visitor pick is -1") << wm << true << 30 << 10 << 0 << home << 2 << 0 << "0-1-0" << 0.0f << 1.0f << 1 << 1 << 1;
    QTest::newRow("visitor if played beats the spread") << wm << false << 10 << 30 << 0 << visitor << 2 << 2 << "1-0-0" << 1.0f << 1.0f << 1 << 0 << 1;
    // An assumed tie has margin 0 for both teams, which leaves the guess of 2 as the error and
    // makes it a bust.
    QTest::newRow("tie if played, margin 0") << wm << true << 30 << 10 << 0 << tie << 2 << 2 << "0-0-1" << 0.5f << 2.0f << 1 << 1 << 1;
}

void TestStandings::tieBreak()
{
    QFETCH(int, method);
    QFETCH(bool, tieBust);
    QFETCH(int, sv);
    QFETCH(int, sh);
    QFETCH(int, pv);
    QFETCH(int, possibility);
    QFETCH(int, pick);
    QFETCH(int, guess);
    QFETCH(QString, wlt);

    PoolBuilder b(1);
    b.s.TieBreak = method;
    b.s.TieBust = tieBust;
    // The last slot, MaxGames, is the tie-break game as long as no game slots are missing. It is
    // the only game here, so the record, the points and the tie-break all come from it.
    b.game(1, MaxGames, sv, sh, pv).pick(1, 1, MaxGames, pick).guess(1, 1, guess);
    const PlayerStanding p = b.compute(1, Options(StandingsPeriod::OneWeek, Possibility(possibility))).Players[1];
    // Wins, losses and ties are compared as one text, so a failure shows all three together.
    QCOMPARE(QStringLiteral("%1-%2-%3").arg(p.Wins).arg(p.Losses).arg(p.Ties), wlt);
    QTEST(p.Points, "points");
    QTEST(p.TieBreakAverage, "average");
    QTEST(p.TieBreakWeeks, "tieBreakWeeks");
    QTEST(p.Busts, "busts");
    QTEST(p.Weeks, "weeks");
}

void TestStandings::whatIfTouchesOnlyTheChosenWeeksTieBreakGame()
{
    PoolBuilder b(1);
    for (int w : {1, 2}) {
        b.game(w, MaxGames, 0, 0).pick(1, w, MaxGames, 2).guess(1, w, 4);
        b.game(w, 5, 0, 0).pick(1, w, 5, 2); // unplayed, but not the tie-break game
    }
    // Both weeks have an unplayed tie-break game with a visitor pick, but the assumed visitor win
    // applies to week 2 alone. Were week 1 or game 5 included, there would be more than one win.
    // The average is 4 because the guess is measured against 0.
    const Standings st = b.compute(2, Options(StandingsPeriod::ToDate, Possibility::Visitor));
    const PlayerStanding& p = st.Players[1];
    QCOMPARE(p.Wins, 1);
    QCOMPARE(p.Losses + p.Ties, 0);
    QCOMPARE(p.TieBreakWeeks, 1);
    QCOMPARE(p.TieBreakAverage, 4.0f);
    // The one win is an assumed one. Neither week has a played game, so no week is counted.
    QCOMPARE(p.Weeks, 0);
}

void TestStandings::missingGameSlotsMoveTheTieBreakGame()
{
    // Pick records of 14 games: game 14 is the tie-break game.
    PoolBuilder b(1);
    b.s.MissingGameSlots = 1;
    b.game(1, 14, 0, 0).pick(1, 1, 14, 1).guess(1, 1, 6);
    b.game(1, 15, 0, 0).pick(1, 1, 15, 1);
    // The assumed home win reaches game 14 only. Game 15 stays unplayed, as a second win would
    // show.
    const PlayerStanding what = b.compute(1, Options(StandingsPeriod::OneWeek, Possibility::Home)).Players[1];
    QCOMPARE(what.Wins, 1);
    QCOMPARE(what.TieBreakWeeks, 1);
    QCOMPARE(what.TieBreakAverage, 6.0f);

    // Calling game() again gives the two games their scores, and the picks made earlier still
    // stand. The home pick wins 13-10 in game 14 and loses 0-21 in game 15. Taking the total from
    // game 15 would give an error of 15 instead of 17.
    b.game(1, 14, 10, 13).game(1, 15, 21, 0);
    const PlayerStanding real = b.compute(1).Players[1];
    QCOMPARE(real.Wins, 1);
    QCOMPARE(real.Losses, 1);
    QCOMPARE(real.TieBreakAverage, 17.0f); // |6 - 23| from game 14, not game 15
}

void TestStandings::averagesAreSinglePrecisionQuotients()
{
    // Player 1: twenty tie-break errors summing to 263; player 2: 94 wins,
    // 105 losses and one tie.
    PoolBuilder b(2);
    // Each tie-break game totals 20. A guess of 33 is 13 off in nineteen weeks and 36 is 16 off in
    // week 20: 247 + 16 = 263, and 263 / 20 = 13.15. The remaining games are 20-10 home wins for
    // the second player to pick from.
    for (int w = 1; w <= 20; ++w) {
        b.game(w, MaxGames, 10, 10).pick(1, w, MaxGames, 1).guess(1, w, w == 20 ? 36 : 33);
        for (int g = 1; g < MaxGames; ++g)
            b.game(w, g, 10, 20);
    }
    // Counts the picks handed to player 2 across weeks and stops both loops at 199. The first 94
    // pick the home team and win, and numbers 94 to 198 pick the visitor and lose, which is 105.
    int given = 0;
    for (int w = 1; w <= 20 && given < 199; ++w)
        for (int g = 1; g < MaxGames && given < 199; ++g, ++given)
            b.pick(2, w, g, given < 94 ? 1 : 2);
    // The 10-10 game of week 1 adds the tie and brings the total to 200 games: 94.5 / 200 = .4725.
    b.pick(2, 1, MaxGames, 2);

    const Standings st = b.compute(20, Options(StandingsPeriod::ToDate));
    QCOMPARE(st.Players[1].TieBreakAverage, 13.15f);
    QCOMPARE(st.Players[1].Percentage, 0.5f);
    QCOMPARE(st.Players[2].Wins, 94);
    QCOMPARE(st.Players[2].Losses, 105);
    QCOMPARE(st.Players[2].Ties, 1);
    QCOMPARE(st.Players[2].Percentage, 0.4725f);
    // As a float 13.15 is stored slightly low, near 13.1499996, and would round to 13.1 if all its
    // digits were used. The formatter must round it up to 13.2. The tie-break figure starts at
    // column 51 of the line.
    QCOMPARE(FormatStandingLine(st.Players[1], false).mid(51), QStringLiteral("  13.2"));
    // Columns 36 to 50 hold the points and the percentage. The stored value of .4725 is also a
    // little low and must still print as .473.
    QCOMPARE(FormatStandingLine(st.Players[2], false).mid(36, 15), QStringLiteral("    94.5   .473"));
}

void TestStandings::lastGame_data()
{
    QTest::addColumn<int>("visitor");
    QTest::addColumn<int>("home");
    QTest::addColumn<int>("sv");
    QTest::addColumn<int>("sh");
    QTest::addColumn<bool>("ignoreSpread");
    QTest::addColumn<bool>("named");
    QTest::addColumn<QString>("expected"); // visitor home sv sh scheduled played av ah

    QTest::newRow("played with a spread") << 7 << 9 << 20 << 24 << false << true << "7 9 20 24 1 1 23.5 24";
    // The visitor's adjusted score stays at 20. With the spread of 35 it is 20 + 3.5 = 23.5, as in
    // the row above.
    QTest::newRow("spread left out") << 7 << 9 << 20 << 24 << true << true << "7 9 20 24 1 1 20 24";
    // The adjusted scores stay at 0 until the game has been played. The spread alone does not show
    // up as 3.5.
    QTest::newRow("not yet played") << 7 << 9 << 0 << 0 << false << true << "7 9 0 0 1 0 0 0";
    // A game counts as scheduled only when both teams are set, though the one known team is still
    // reported.
    QTest::newRow("one team only") << 7 << 0 << 0 << 0 << false << true << "7 0 0 0 0 0 0 0";
    // When the pool has no named player, the last game is not filled in at all, even though it was
    // played.
    QTest::newRow("no named player") << 7 << 9 << 20 << 24 << false << false << "0 0 0 0 0 0 0 0";
}

void TestStandings::lastGame()
{
    QFETCH(int, visitor);
    QFETCH(int, home);
    QFETCH(int, sv);
    QFETCH(int, sh);
    QFETCH(bool, ignoreSpread);
    QFETCH(bool, named);
    QFETCH(QString, expected);
    PoolBuilder b(2);
    b.s.IgnoreSpread = ignoreSpread;
    b.game(4, MaxGames, sv, sh, 35, 0, visitor, home);
    if (!named)
        b.names.assign(b.names.size(), QString());
    // The game reported is the tie-break game of the chosen week, week 4, also for a period that
    // covers several weeks.
    const LastGameInfo g = b.compute(4, Options(StandingsPeriod::ToDate)).LastGame;
    // All eight values go into one text, so that a single column can hold the expected result. As
    // doubles, the adjusted scores print without trailing zeros, 24 and not 24.0.
    QCOMPARE(QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8")
                 .arg(g.Visitor)
                 .arg(g.Home)
                 .arg(g.VisitorScore)
                 .arg(g.HomeScore)
                 .arg(int(g.Scheduled()))
                 .arg(int(g.Played()))
                 .arg(double(g.AdjustedVisitor))
                 .arg(double(g.AdjustedHome)),
             expected);
}

void TestStandings::weekOutsideTheSeason_data()
{
    QTest::addColumn<int>("week");
    QTest::newRow("week 0") << 0;
    QTest::newRow("negative week") << -3;
    QTest::newRow("after the last week") << DefaultMaxWeeks + 1;
}

void TestStandings::weekOutsideTheSeason()
{
    QFETCH(int, week);
    PoolBuilder b(2);
    // Each valid week gives player 1 a win. If a week outside the range were moved to the nearest
    // valid one, or a to-date sum ran past the end of the season, his game count would no longer
    // be 0.
    for (int w = 1; w <= DefaultMaxWeeks; ++w)
        b.game(w, MaxGames, 10, 20).pick(1, w, MaxGames, 1);
    for (StandingsPeriod period : {StandingsPeriod::OneWeek, StandingsPeriod::ToDate, StandingsPeriod::Postseason}) {
        const Standings st = b.compute(week, Options(period));
        // The names are filled in even when the week is refused. The list is empty because the
        // players have no games, not because they have no names.
        QCOMPARE(st.Players[1].Name, QStringLiteral("Player 1"));
        QCOMPARE(st.Players[1].Games(), 0);
        QVERIFY(!st.LastGame.Scheduled());
        QVERIFY(RankAndListStandings(b.s, st, Options(period)).empty());
    }
}

// The columns set the sort, the period and the minimum, and the last one gives the expected player
// numbers from first to last. A row makes the earlier keys equal, or sets them against the later
// ones, to show which key decides.
void TestStandings::ranking_data()
{
    QTest::addColumn<int>("poolSort");
    QTest::addColumn<int>("period");
    QTest::addColumn<int>("minimum");
    QTest::addColumn<bool>("byWeeks");
    QTest::addColumn<PlayerList>("players");
    QTest::addColumn<QList<int>>("order");

    const int oneWeek = int(StandingsPeriod::OneWeek), toDate = int(StandingsPeriod::ToDate),
              post = int(StandingsPeriod::Postseason);
    QTest::newRow("percentage, higher first")
        << PoolSortPercentage << oneWeek << 0 << false
        << PlayerList{Player("A", 1, 1, 0, .5f), Player("B", 3, 1, 0, .75f), Player("C", 3, 2, 0, .6f)}
        << QList<int>{2, 3, 1};
    // The percentages are equal, so A with a bust comes last although its average of 1 is the
    // best. Among the others 2 comes before 5, and C and D match in every key and keep the order
    // of their numbers.
    QTest::newRow("percentage, then busts, then T/B, then number")
        << PoolSortPercentage << oneWeek << 0 << false
        << PlayerList{Player("A", 1, 1, 0, .5f, 1, 1, 1), Player("B", 1, 1, 0, .5f, 5, 1, 0),
                      Player("C", 1, 1, 0, .5f, 2, 1, 0), Player("D", 1, 1, 0, .5f, 2, 1, 0)}
        << QList<int>{3, 4, 2, 1};
    // The first value is the float just below .5. Both print as .500, but ranking compares the
    // stored values and tells them apart.
    QTest::newRow("percentage keys compare exactly")
        << PoolSortPercentage << oneWeek << 0 << false
        << PlayerList{Player("A", 1, 1, 0, std::nextafter(.5f, 0.f)), Player("B", 1, 1, 0, .5f)}
        << QList<int>{2, 1};
    QTest::newRow("total wins before percentage")
        << PoolSortTotalWins << oneWeek << 0 << false
        << PlayerList{Player("A", 10, 10, 0, .5f), Player("B", 9, 1, 0, .9f), Player("C", 10, 6, 0, .625f)}
        << QList<int>{3, 1, 2};
    QTest::newRow("total wins, then busts, then T/B")
        << PoolSortTotalWins << oneWeek << 0 << false
        << PlayerList{Player("A", 10, 10, 0, .5f, 0, 2, 1), Player("B", 10, 10, 0, .5f, 3, 2, 0),
                      Player("C", 10, 10, 0, .5f, 1, 2, 0)}
        << QList<int>{3, 2, 1};
    // An average of 0 can mean exact guesses or no guess at all, and the count of tie-break weeks
    // decides between them. B with 3 weeks and D with 1 come before A with none, and C with a real
    // error of .5 comes last.
    QTest::newRow("tie break: no counted guess between exact and positive")
        << PoolSortTieBreak << oneWeek << 0 << false
        << PlayerList{Player("A", 1, 0, 0, 1, 0, 0), Player("B", 1, 0, 0, 1, 0, 3), Player("C", 1, 0, 0, 1, .5f, 2),
                      Player("D", 1, 0, 0, 1, 0, 1)}
        << QList<int>{2, 4, 1, 3};
    QTest::newRow("tie break, then busts, then percentage")
        << PoolSortTieBreak << oneWeek << 0 << false
        << PlayerList{Player("A", 9, 1, 0, .9f, 2, 2, 1), Player("B", 4, 6, 0, .4f, 2, 2, 0),
                      Player("C", 6, 4, 0, .6f, 2, 2, 0)}
        << QList<int>{3, 2, 1};
    // E leads on 25 points despite the worst figures elsewhere. Of those with 20 points, A has the
    // most tie-break weeks and is last, B follows the other two because of its bust, and D's
    // average of 1 beats C's 4.
    QTest::newRow("confidence: points, fewer tie-break weeks, busts, T/B")
        << PoolSortConfidence << oneWeek << 0 << false
        << PlayerList{Player("A", 1, 0, 0, 1, 0, 3, 0, 1, 20), Player("B", 1, 0, 0, 1, 0, 2, 1, 1, 20),
                      Player("C", 1, 0, 0, 1, 4, 2, 0, 1, 20), Player("D", 1, 0, 0, 1, 1, 2, 0, 1, 20),
                      Player("E", 1, 0, 0, 1, 9, 9, 9, 1, 25)}
        << QList<int>{5, 4, 3, 2, 1};
    // A leads on points and wins but has the lower percentage. B comes first because a value that
    // matches none of the known sorts falls back to percentage.
    QTest::newRow("unknown sort value sorts by percentage")
        << 7 << oneWeek << 0 << false
        << PlayerList{Player("A", 9, 1, 0, .5f, 0, 0, 0, 1, 9), Player("B", 1, 0, 0, .75f)}
        << QList<int>{2, 1};
    // A player without a name is skipped, but the others keep their numbers: C is still 3.
    QTest::newRow("unnamed players are left out")
        << PoolSortPercentage << oneWeek << 0 << false
        << PlayerList{Player("A", 1, 1, 0, .5f), Player("", 3, 0, 0, 1), Player("C", 3, 1, 0, .75f)}
        << QList<int>{3, 1};
    // A has the most points but only 2 of the 3 weeks needed, and ranks below both others. Exactly
    // 3 weeks are enough for B.
    QTest::newRow("to date: qualified by weeks first")
        << PoolSortConfidence << toDate << 3 << true
        << PlayerList{Player("A", 1, 0, 0, 1, 0, 0, 0, 2, 40), Player("B", 1, 0, 0, 1, 0, 0, 0, 3, 10),
                      Player("C", 1, 0, 0, 1, 0, 0, 0, 4, 12)}
        << QList<int>{3, 2, 1};
    // Ties count as games, so C reaches 4 + 4 + 2 = 10 and qualifies. B has 12 games and the same
    // percentage, and goes first by number.
    QTest::newRow("to date: qualified by games first")
        << PoolSortPercentage << toDate << 10 << false
        << PlayerList{Player("A", 5, 0, 0, 1), Player("B", 6, 6, 0, .5f), Player("C", 4, 4, 2, .5f)}
        << QList<int>{2, 3, 1};
    QTest::newRow("one week ignores the minimum")
        << PoolSortConfidence << oneWeek << 3 << true
        << PlayerList{Player("A", 1, 0, 0, 1, 0, 0, 0, 1, 40), Player("B", 1, 0, 0, 1, 0, 0, 0, 3, 10)}
        << QList<int>{1, 2};
    QTest::newRow("postseason ignores the minimum")
        << PoolSortPercentage << post << 10 << false
        << PlayerList{Player("A", 2, 0, 0, 1), Player("B", 6, 6, 0, .5f)}
        << QList<int>{1, 2};
}

void TestStandings::ranking()
{
    QFETCH(int, poolSort);
    QFETCH(int, period);
    QFETCH(int, minimum);
    QFETCH(bool, byWeeks);
    QFETCH(PlayerList, players);
    QFETCH(QList<int>, order);
    Season s;
    s.PoolSort = poolSort;
    StandingsOptions o = Options(StandingsPeriod(period));
    o.MinimumCount = minimum;
    o.CountByWeeks = byWeeks;
    const std::vector<int> ranked = RankPlayers(s, FromPlayers(players), o);
    // The order is copied into a QList because that is the type of the expected column.
    QCOMPARE(QList<int>(ranked.begin(), ranked.end()), order);
}

void TestStandings::rankingMatchesTheBubbleOrder()
{
    // The order of a bubble pass from the bottom that lifts a named player
    // only when it strictly precedes its neighbour, for large pools full of
    // ties; "strictly precedes" is written out here from the table of keys.
    QRandomGenerator rng(20261220);
    for (int poolSort = PoolSortPercentage; poolSort <= PoolSortConfidence; ++poolSort) {
        for (StandingsPeriod period : {StandingsPeriod::OneWeek, StandingsPeriod::ToDate}) {
            PlayerList players;
            // The small ranges are deliberate: bounded(n) gives 0 to n - 1, so 90 players share
            // few different values and many comparisons go down to the last key or end in a full
            // tie.
            for (int i = 0; i < 90; ++i) {
                const int w = rng.bounded(4), l = rng.bounded(3), t = rng.bounded(2);
                const float pct = w + l + t > 0 ? (w + t / 2.0f) / float(w + l + t) : 0.0f;
                // Leaves players at 5, 22, 39, 56 and 73 without a name, spread through the list
                // so that skipping them shifts positions but not numbers.
                const QString name = i % 17 == 5 ? QString() : QString::number(i);
                players.push_back(Player(name, w, l, t, pct, float(rng.bounded(3)) / 2.0f, rng.bounded(3),
                                         rng.bounded(2), rng.bounded(4), float(rng.bounded(5))));
            }
            const int minimum = 2;
            // Switches between weeks and games as the measure of the minimum from one sort to the
            // next, so that both are covered.
            const bool byWeeks = poolSort % 2 == 0;
            const bool toDate = period == StandingsPeriod::ToDate;

            using Key = std::function<double(const PlayerStanding&)>;
            const Key points = [](const PlayerStanding& p) { return double(p.Points); };
            const Key tieBreakWeeks = [](const PlayerStanding& p) { return double(p.TieBreakWeeks); };
            const Key busts = [](const PlayerStanding& p) { return double(p.Busts); };
            const Key average = [](const PlayerStanding& p) { return double(p.TieBreakAverage); };
            const Key percentage = [](const PlayerStanding& p) { return double(p.Percentage); };
            const Key wins = [](const PlayerStanding& p) { return double(p.Wins); };
            const bool higher = true, lower = false;
            // The keys in the order they are asked, each with true if the higher value goes first.
            // The number of tie-break weeks counts in opposite directions: fewer is better when
            // sorting by confidence, more when sorting by tie-break.
            std::vector<std::pair<Key, bool>> chain;
            switch (poolSort) {
            case PoolSortConfidence: chain = {{points, higher}, {tieBreakWeeks, lower}, {busts, lower}, {average, lower}}; break;
            case PoolSortTieBreak: chain = {{average, lower}, {tieBreakWeeks, higher}, {busts, lower}, {percentage, higher}}; break;
            case PoolSortTotalWins: chain = {{wins, higher}, {percentage, higher}, {busts, lower}, {average, lower}}; break;
            default: chain = {{percentage, higher}, {busts, lower}, {average, lower}}; break;
            }
            auto qualifies = [&](const PlayerStanding& p) {
                return (byWeeks ? p.Weeks : p.Wins + p.Losses + p.Ties) >= minimum;
            };
            auto strictlyPrecedes = [&](int a, int b) {
                const PlayerStanding& x = players[std::size_t(a - 1)];
                const PlayerStanding& y = players[std::size_t(b - 1)];
                // The minimum splits the players only in standings to date. There it comes before
                // every key, so a player below it cannot pass one who meets it.
                if (toDate && qualifies(x) != qualifies(y))
                    return qualifies(x);
                // The first key that differs decides, and later ones are not looked at. Each value
                // is turned into a double, which holds these counts and floats exactly, so two
                // values are equal here only if they are equal in the player.
                for (const auto& [key, higherFirst] : chain)
                    if (key(x) != key(y))
                        return higherFirst ? key(x) > key(y) : key(x) < key(y);
                // A full tie is not a precedence, so the two players are not swapped and the lower
                // number stays in front.
                return false;
            };

            std::vector<int> bubble;
            for (int p = 1; p <= int(players.size()); ++p)
                if (!players[std::size_t(p - 1)].Name.isEmpty())
                    bubble.push_back(p);
            // After pass i the player at position i is final, so the inner loop stops there.
            // Swapping only on a strict precedence keeps tied players in number order, which the
            // ranking has to match.
            for (std::size_t i = 0; i < bubble.size(); ++i)
                for (std::size_t j = bubble.size() - 1; j > i; --j)
                    if (strictlyPrecedes(bubble[j], bubble[j - 1]))
                        std::swap(bubble[j], bubble[j - 1]);

            Season s;
            s.PoolSort = poolSort;
            StandingsOptions o = Options(period);
            o.MinimumCount = minimum;
            o.CountByWeeks = byWeeks;
            QCOMPARE(RankPlayers(s, FromPlayers(players), o), bubble);
        }
    }
}

void TestStandings::listing_data()
{
    QTest::addColumn<int>("period");
    QTest::addColumn<int>("minimum");
    QTest::addColumn<bool>("byWeeks");
    QTest::addColumn<PlayerList>("players");
    QTest::addColumn<QStringList>("lines"); // position and name, or the whole separator
    QTest::addColumn<QList<int>>("keys");

    // Ann has 2 games over 3 weeks, Bob 10 over 2 and Cy 10 over 4, so a minimum in weeks and one
    // in games separate different players. Dee has no games and the last player no name, and
    // neither of them appears in the expected lines.
    const PlayerList pool{Player("Ann", 1, 1, 0, .5f, 0, 0, 0, 3), Player("Bob", 9, 1, 0, .9f, 0, 0, 0, 2),
                          Player("Cy", 4, 6, 0, .4f, 0, 0, 0, 4), Player("Dee", 0, 0, 0, 0, 0, 0, 0, 0),
                          Player("", 5, 0, 0, 1, 0, 0, 0, 5)};
    const int toDate = int(StandingsPeriod::ToDate);
    // Bob has the best percentage but only 2 weeks, so he comes after the separator. The separator
    // takes no position: the count goes from 2 to 3 across it. Its key is 0, which is no player's
    // number.
    QTest::newRow("weeks minimum, positions run on")
        << toDate << 3 << true << pool
        << QStringList{"  1) Ann", "  2) Cy", "--------------------- Minimum Weeks set at 3 ----------------------",
                       "  3) Bob"}
        << QList<int>{1, 3, 0, 2};
    // Counted in games, Bob and Cy reach the 10 exactly and Ann with 2 drops below the line. The
    // number is one digit longer here and the dashes after it one fewer, which keeps the width the
    // same.
    QTest::newRow("games minimum")
        << toDate << 10 << false << pool
        << QStringList{"  1) Bob", "  2) Cy", "--------------------- Minimum Games set at 10 ---------------------",
                       "  3) Ann"}
        << QList<int>{2, 3, 0, 1};
    // Bob has just the 2 weeks required, so no one listed is below the minimum and the separator
    // is left out. Dee's 0 weeks do not bring it back, since she is not listed.
    QTest::newRow("nobody below the minimum") << toDate << 2 << true << pool
                                              << QStringList{"  1) Bob", "  2) Ann", "  3) Cy"} << QList<int>{2, 1, 3};
    QTest::newRow("one week has no separator") << int(StandingsPeriod::OneWeek) << 3 << true << pool
                                               << QStringList{"  1) Bob", "  2) Ann", "  3) Cy"} << QList<int>{2, 1, 3};
}

void TestStandings::listing()
{
    QFETCH(int, period);
    QFETCH(int, minimum);
    QFETCH(bool, byWeeks);
    QFETCH(PlayerList, players);
    QFETCH(QStringList, lines);
    QFETCH(QList<int>, keys);
    Season s;
    StandingsOptions o = Options(StandingsPeriod(period));
    o.MinimumCount = minimum;
    o.CountByWeeks = byWeeks;
    const std::vector<StandingsLine> out = RankAndListStandings(s, FromPlayers(players), o);
    QStringList texts;
    QList<int> gotKeys;
    for (const StandingsLine& l : out) {
        // A key of 0 marks the separator, which is compared whole. From a player's line only the
        // five characters of the position and the name without its padding are kept, as the
        // figures have tests of their own.
        texts << (l.PlayerKey ? l.Text.left(5) + l.Text.mid(5, NameWidth).trimmed() : l.Text);
        gotKeys << l.PlayerKey;
        // Five characters of position and a standings line of 57 without a busts column make 62.
        if (l.PlayerKey)
            QCOMPARE(l.Text.size(), 62);
    }
    QCOMPARE(texts, lines);
    QCOMPARE(gotKeys, keys);
}

void TestStandings::positionsWidenBeyondNine()
{
    // Wins fall from 12 to 1 out of 12 games, so the percentages differ and the players must come
    // out in the order A to L.
    PlayerList players;
    for (int i = 0; i < 12; ++i)
        players.push_back(Player(QString(QChar(u'A' + i)), 12 - i, i, 0, (12 - i) / 12.0f));
    const std::vector<StandingsLine> out = RankAndListStandings(Season(), FromPlayers(players), StandingsOptions());
    QCOMPARE(out.size(), std::size_t(12));
    // The number is set to the right in three places, so the names stay in line when it grows from
    // 9 to 10.
    QCOMPARE(out[8].Text.left(7), QStringLiteral("  9) I "));
    QCOMPARE(out[9].Text.left(7), QStringLiteral(" 10) J "));
    QCOMPARE(out[11].Text.left(7), QStringLiteral(" 12) L "));
}

// The name takes 20 columns, the weeks, wins, losses and ties 4 each, the points 8, the percentage
// 7 and the tie-break average 6, which makes 57. Busts add up to 5 more, and only when there are
// any to show.
void TestStandings::formatLine_data()
{
    QTest::addColumn<PlayerList>("player");
    QTest::addColumn<bool>("tieBust");
    QTest::addColumn<QString>("line");

    QTest::newRow("a full line with two busts")
        << PlayerList{Player("Alice", 30, 12, 3, .7f, 2.25f, 3, 2, 3, 31.5f)} << true
        << "Alice                  3  30  12   3    31.5   .700   2.3   2*";
    // Points and percentage drop the zero before the decimal point, while the tie-break average
    // keeps it. No busts means that nothing follows the average.
    QTest::newRow("zeros")
        << PlayerList{Player("Bob", 0, 0, 0, 0, 0, 0, 0, 0, 0)} << true
        << "Bob                    0   0   0   0      .0   .000   0.0";
    // A single bust is shown by the star alone, in the column where the star stands after a
    // number.
    QTest::newRow("one bust is a lone star")
        << PlayerList{Player("Cy", 1, 0, 0, 1, 12, 1, 1, 1, 1)} << true
        << "Cy                     1   1   0   0     1.0  1.000  12.0    *";
    QTest::newRow("busts hidden when the option is off")
        << PlayerList{Player("Cy", 1, 0, 0, 1, 12, 1, 3, 1, 1)} << false
        << "Cy                     1   1   0   0     1.0  1.000  12.0";
    QTest::newRow("double-digit busts")
        << PlayerList{Player("Di", 1, 0, 0, 1, 0, 1, 12, 1, .5f)} << true
        << "Di                     1   1   0   0      .5  1.000   0.0  12*";
    QTest::newRow("long names are cut to 20")
        << PlayerList{Player("Bartholomew Q. Longname", 2, 1, 1, .625f, 0, 0, 0, 1, 2.5f)} << false
        << "Bartholomew Q. Longn   1   2   1   1     2.5   .625   0.0";
    // Three-digit wins and five-digit points still fit their columns. 99.95 is stored slightly low
    // as a float and must still round up, and the carry fills the width of the average.
    QTest::newRow("large figures, 99.95 rounds up")
        << PlayerList{Player("Ed", 300, 15, 0, 300 / 315.0f, 99.95f, 21, 0, 21, 11340)} << false
        << "Ed                    21 300  15   0 11340.0   .952 100.0";
}

void TestStandings::formatLine()
{
    QFETCH(PlayerList, player);
    QFETCH(bool, tieBust);
    // The column holds a list because that is the type registered for test data. Only its one
    // player is used.
    QTEST(FormatStandingLine(player.front(), tieBust), "line");
}

// The last input tells whether a value below 1 keeps its zero before the decimal point. Several
// rows sit on or beside a half, where the way of rounding decides the last digit.
void TestStandings::formatSingle_data()
{
    QTest::addColumn<float>("value");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<bool>("leadingZero");
    QTest::addColumn<QString>("text");

    QTest::newRow("points 0") << 0.0f << 1 << false << ".0";
    QTest::newRow("points 0.5") << 0.5f << 1 << false << ".5";
    QTest::newRow("points 12.5") << 12.5f << 1 << false << "12.5";
    QTest::newRow("2.25 rounds half up") << 2.25f << 1 << false << "2.3";
    QTest::newRow("0.05 rounds up to .1") << 0.05f << 1 << false << ".1";
    QTest::newRow("0.04 rounds down") << 0.04f << 1 << false << ".0";
    // The carry runs through the whole number and adds a digit: 9.96 becomes 10.0.
    QTest::newRow("9.96 carries") << 9.96f << 1 << false << "10.0";
    QTest::newRow("pct 0.75") << 0.75f << 3 << false << ".750";
    QTest::newRow("pct 1") << 1.0f << 3 << false << "1.000";
    QTest::newRow("pct 0") << 0.0f << 3 << false << ".000";
    QTest::newRow("pct 0.8125") << 0.8125f << 3 << false << ".813";
    // 0.0625 is exact in binary, so this is a true half. Rounding to the even digit would give
    // .062, and the rule here is always up, to .063.
    QTest::newRow("pct 0.0625 not half-even") << 0.0625f << 3 << false << ".063";
    QTest::newRow("pct 0.3125 not half-even") << 0.3125f << 3 << false << ".313";
    QTest::newRow("pct 94.5 of 200") << 94.5f / 200.0f << 3 << false << ".473";
    // The rounding turns a value below 1 into 1.000, so the digit before the point must appear
    // although leading zeros are off.
    QTest::newRow("pct 0.9996 carries to 1") << 0.9996f << 3 << false << "1.000";
    QTest::newRow("pct 2 of 3") << 2.0f / 3.0f << 3 << false << ".667";
    QTest::newRow("T/B 0") << 0.0f << 1 << true << "0.0";
    QTest::newRow("T/B 2.5") << 2.5f << 1 << true << "2.5";
    QTest::newRow("T/B 0.25") << 0.25f << 1 << true << "0.3";
    QTest::newRow("T/B 263 over 20") << 263.0f / 20.0f << 1 << true << "13.2";
    QTest::newRow("T/B 0.0001") << 0.0001f << 1 << true << "0.0";
    // Decimals beyond what the formatter holds are bounded, never written past its buffer.
    QTest::newRow("50 decimals give the most there are") << 1.5f << 50 << true << "1.5000000000000000";
    // Only seven digits of the value are used, 3402823, and the other places before the point are
    // zeros. With 39 digits and 16 decimals this is the longest positive text, and the next row
    // adds the minus sign.
    QTest::newRow("most decimals of the largest float")
        << std::numeric_limits<float>::max() << MaxSingleDecimals << false
        << "340282300000000000000000000000000000000.0000000000000000";
    QTest::newRow("most decimals of the most negative float")
        << -std::numeric_limits<float>::max() << 1000 << false
        << "-340282300000000000000000000000000000000.0000000000000000";
    // A negative count is treated as 0: no decimal point is written and 1.5 rounds up to 2.
    QTest::newRow("negative decimals give none") << 1.5f << -3 << true << "2";
}

void TestStandings::formatSingle()
{
    QFETCH(float, value);
    QFETCH(int, decimals);
    QFETCH(bool, leadingZero);
    QTEST(FormatSingle(value, decimals, leadingZero), "text");
}

// A minimum in weeks takes precedence over one in games, so 3 and 40 give 3 weeks. If no weeks are
// set the games apply, and negative numbers end as a minimum of 0.
void TestStandings::minimumRule_data()
{
    QTest::addColumn<int>("weeks");
    QTest::addColumn<int>("games");
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("byWeeks");
    QTest::newRow("weeks win") << 3 << 40 << 3 << true;
    QTest::newRow("games when no weeks") << 0 << 40 << 40 << false;
    QTest::newRow("negative games mean none") << -2 << -5 << 0 << false;
}

void TestStandings::minimumRule()
{
    QFETCH(int, weeks);
    QFETCH(int, games);
    const MinimumRule r = MakeMinimumRule(weeks, games);
    QTEST(r.MinimumCount, "count");
    QTEST(r.CountByWeeks, "byWeeks");
}

void TestStandings::fixtureSeason_data()
{
    QTest::addColumn<int>("week");
    QTest::addColumn<int>("period");
    QTest::addColumn<int>("possibility");
    QTest::addColumn<QStringList>("lines");

    const QString separator = QStringLiteral("--------------------- Minimum Weeks set at 2 ----------------------");
    // The percentages follow from the records: 3.5 of 4 is .875, 5 of 7 is .714 and 3 of 7 is
    // .429. Dee has 1.000 but a single week against the minimum of 2, so she is listed after the
    // separator.
    QTest::newRow("to date, actual")
        << 3 << int(StandingsPeriod::ToDate) << int(Possibility::Actual)
        << QStringList{"  1) Christopher Columbus   2   3   0   1     3.5   .875   0.0",
                       "  2) Ann Arbor              3   4   1   2     5.0   .714   0.5    *",
                       "  3) Bob                    3   2   3   2     3.0   .429   8.0    *",
                       separator,
                       "  4) Dee                    1   1   0   0     1.0  1.000   0.0"};
    // The assumed home win adds a loss for Ann and Dee and a win for Bob, and their weeks stay the
    // same. Eve appears only here: the assumed win is her one result, which gives her a line with
    // 0 weeks.
    QTest::newRow("to date, if the home team wins monday")
        << 3 << int(StandingsPeriod::ToDate) << int(Possibility::Home)
        << QStringList{"  1) Christopher Columbus   2   3   0   1     3.5   .875   0.0",
                       "  2) Ann Arbor              3   4   2   2     5.0   .625  13.0    *",
                       "  3) Bob                    3   3   3   2     4.0   .500  20.3    *",
                       separator,
                       "  4) Eve                    0   1   0   0     1.0  1.000  35.0",
                       "  5) Dee                    1   1   1   0     1.0   .500  47.0"};
    // A single week has no minimum, so both players are listed without a separator although they
    // have 1 week each.
    QTest::newRow("one week, push on monday")
        << 2 << int(StandingsPeriod::OneWeek) << int(Possibility::Actual)
        << QStringList{"  1) Ann Arbor              1   2   0   1     2.5   .833   0.0",
                       "  2) Bob                    1   1   1   1     1.5   .500   6.0    *"};
}

void TestStandings::fixtureSeason()
{
    QFETCH(int, week);
    QFETCH(int, period);
    QFETCH(int, possibility);
    const IniFile doc = IniFile::load(QStringLiteral(KESTREL_FIXTURES "/pool/KES1999.INI"));
    // A missing fixture stops the test here, before an empty season can lead to a confusing
    // difference in the lines.
    QVERIFY(doc.existed());
    Season s;
    SilentSink sink;
    LoadWholeSeason(s, doc, true, sink);
    StandingsOptions o = Options(StandingsPeriod(period), Possibility(possibility));
    // Puts the file's own settings on top of the row's choices. The minimum of 2 weeks seen in the
    // separator comes from here, as the test does not set one.
    ApplyFileSettings(o, ReadFileSettings(doc));
    const std::vector<QString> names = ReadPlayerNames(doc, s.MaxPlayers);
    QCOMPARE(names.size(), std::size_t(7));
    // The fixture has a gap among its names. The expected lines have no entry without a name, so
    // the gap must be skipped.
    QVERIFY(names[3].isEmpty());
    // The same options go to both steps: computing uses the period and the assumed result, and
    // listing uses the period and the minimum.
    const std::vector<StandingsLine> lines = RankAndListStandings(s, ComputeStandings(s, names, week, o), o);
    QStringList texts;
    for (const StandingsLine& l : lines)
        texts << l.Text;
    QTEST(texts, "lines");
}

} // namespace kestrel::test

// These tests open no window, so the main function without a GUI is enough. It stands outside the
// namespace and therefore needs the full class name.
QTEST_GUILESS_MAIN(kestrel::test::TestStandings)
#include "test_standings.moc"
