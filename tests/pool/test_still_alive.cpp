// Who can still win: the walk over every outcome against a plain enumeration
// that plays each scenario into the scores and grades it with the standings.

#include "built_in_league.h"
#include "pool_builder.h"

#include "print/report_output.h"
#include "pool/still_alive.h"
#include "pool/still_alive_report.h"

#include <QBuffer>
#include <QtTest>

#include <functional>
#include <random>

using namespace kestrel;
using namespace kestrel::test;
using kestrel::test::PoolBuilder;

namespace {

StandingsOptions Options(StandingsPeriod period = StandingsPeriod::OneWeek)
{
    StandingsOptions o;
    o.Period = period;
    return o;
}

// Scores that give the outcome against the spread, found by trying them all;
// none when no score of 0 to 99 does.
std::optional<std::pair<int, int>> ScoresFor(const Season& s, int week, int game, Possibility outcome)
{
    const auto [vs, hs] = GameSlots(game);
    const int pv = s.IgnoreSpread ? 0 : s.Spread[week][vs];
    const int ph = s.IgnoreSpread ? 0 : s.Spread[week][hs];
    for (int sv = 0; sv <= 99; ++sv)
        for (int sh = 0; sh <= 99; ++sh) {
            if (sv == 0 && sh == 0)
                continue;
            const int lead = 10 * sv + pv - (10 * sh + ph);
            if ((outcome == Possibility::Visitor && lead > 0) || (outcome == Possibility::Home && lead < 0)
                || (outcome == Possibility::Tie && lead == 0))
                return std::make_pair(sv, sh);
        }
    return std::nullopt;
}

double KeyOf(const Season& s, const PlayerStanding& p)
{
    switch (s.PoolSort) {
    case PoolSortConfidence: return p.Points;
    case PoolSortTotalWins: return p.Wins;
    default: return p.Percentage;
    }
}

// Every scenario written into the scores and graded by the standings.
StillAliveResult BruteForce(const Season& season, const std::vector<QString>& names, int week,
                            const StandingsOptions& options)
{
    StillAliveResult r;
    std::vector<int> unplayed;
    std::vector<std::vector<std::pair<int, int>>> scores;
    for (int g = FirstGame; g <= MaxGames; ++g) {
        const auto [vs, hs] = GameSlots(g);
        if (season.Schedule[week][vs] == 0 || season.Schedule[week][hs] == 0 || season.Scores[week][vs] != 0
            || season.Scores[week][hs] != 0)
            continue;
        unplayed.push_back(g);
        scores.emplace_back();
        for (Possibility o : {Possibility::Visitor, Possibility::Home, Possibility::Tie})
            if (const auto sc = ScoresFor(season, week, g, o))
                scores.back().push_back(*sc);
    }
    r.UnplayedGames = static_cast<int>(unplayed.size());
    r.Scenarios = 1;
    for (const auto& s : scores)
        r.Scenarios *= s.size();

    std::vector<std::vector<double>> keys; // [scenario][player]
    std::vector<char> listed(names.size(), 0);
    std::vector<std::size_t> digit(unplayed.size(), 0);
    for (std::uint64_t n = 0; n < r.Scenarios; ++n) {
        Season s = season;
        for (std::size_t i = 0; i < unplayed.size(); ++i) {
            const auto [vs, hs] = GameSlots(unplayed[i]);
            s.Scores[week][vs] = static_cast<std::int16_t>(scores[i][digit[i]].first);
            s.Scores[week][hs] = static_cast<std::int16_t>(scores[i][digit[i]].second);
        }
        const Standings st = ComputeStandings(s, names, week, options);
        keys.emplace_back(names.size(), 0.0);
        for (int p = FirstPlayer; p < static_cast<int>(st.Players.size()); ++p) {
            keys.back()[p] = KeyOf(s, st.Players[p]);
            if (!st.Players[p].Name.isEmpty() && st.Players[p].Games() > 0)
                listed[p] = 1;
        }
        for (std::size_t i = 0; i < digit.size() && ++digit[i] == scores[i].size(); ++i)
            digit[i] = 0;
    }
    for (int p = FirstPlayer; p < static_cast<int>(names.size()); ++p) {
        if (!listed[p])
            continue;
        StillAlivePlayer out{p, names[p], StillAliveStatus::Out, INT_MAX, 0};
        bool alwaysAlone = true;
        for (const auto& k : keys) {
            int higher = 0, level = 0;
            for (int q = FirstPlayer; q < static_cast<int>(names.size()); ++q) {
                if (!listed[q] || q == p)
                    continue;
                higher += k[q] > k[p];
                level += k[q] == k[p];
            }
            out.Best = std::min(out.Best, higher + 1);
            out.Worst = std::max(out.Worst, higher + 1);
            alwaysAlone = alwaysAlone && higher == 0 && level == 0;
        }
        out.Status = alwaysAlone ? StillAliveStatus::Clinched
                     : out.Best == 1 ? StillAliveStatus::Alive
                                     : StillAliveStatus::Out;
        r.Players.push_back(out);
    }
    r.ListedPlayers = static_cast<int>(r.Players.size());
    return r;
}

QString Describe(const StillAliveResult& r)
{
    QString text = QStringLiteral("refusal %1 cancelled %2 games %3 scenarios %4 listed %5\n")
                       .arg(static_cast<int>(r.Refusal))
                       .arg(r.Cancelled)
                       .arg(r.UnplayedGames)
                       .arg(r.Scenarios)
                       .arg(r.ListedPlayers);
    for (const StillAlivePlayer& p : r.Players)
        text += QStringLiteral("%1 %2 %3 %4 %5\n")
                    .arg(p.Player)
                    .arg(p.Name, StillAliveStatusWord(p.Status))
                    .arg(p.Best)
                    .arg(p.Worst);
    return text;
}

// A small random pool: week 1 played, week 2 partly played, odd codes and
// confidence values now and then, one player without a name.
// The open games are in the last week, weeks + 1.
PoolBuilder RandomPool(std::uint32_t seed, int players, int unplayed, int poolSort, bool ignoreSpread,
                       int maxValue = 4, int weeks = 1)
{
    std::mt19937 rng(seed);
    auto roll = [&rng](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    PoolBuilder b(players, weeks + 1);
    b.s.PoolSort = poolSort;
    b.s.IgnoreSpread = ignoreSpread;
    b.names[players] = QString();
    const int spreads[] = {0, 5, 10, 30, 35, 70, 985, 990, 995};
    for (int w = 1; w <= weeks + 1; ++w) {
        const int scheduled = 4 + unplayed;
        for (int g = 1; g <= scheduled; ++g) {
            const bool open = w == weeks + 1 && g > scheduled - unplayed;
            const int spread = spreads[roll(9)];
            const bool onVisitor = roll(2) == 0;
            // Drawn one at a time, the home score first: a call's arguments
            // are evaluated in an order each compiler chooses.
            const int homeScore = open ? 0 : 1 + roll(30);
            const int visitorScore = open ? 0 : roll(30);
            b.game(w, g, visitorScore, homeScore, onVisitor ? spread : 0, onVisitor ? 0 : spread,
                   2 * g - 1, 2 * g);
            for (int p = 1; p <= players; ++p) {
                const int r = roll(12);
                const int code = r < 5 ? 1 : r < 10 ? 2 : r < 11 ? 0 : 7;
                b.pick(p, w, g, code, maxValue - roll(std::min(maxValue, 4000)));
            }
        }
    }
    return b;
}

} // namespace

class TestStillAlive : public QObject {
    Q_OBJECT

private slots:
    void unplayedOutcomes_data();
    void unplayedOutcomes();
    void matchesEveryScenarioPlayed_data();
    void matchesEveryScenarioPlayed();
    void oneGameLeftOppositeSides();
    void clinchedWithThreeGamesLeft();
    void pushKeepsThirdPlayerAlive_data();
    void pushKeepsThirdPlayerAlive();
    void percentageWithDifferentGameCounts();
    void noUnplayedGameIsTodaysStandings();
    void pointsBeyondSinglePrecision();
    void listsOnlyPlayersWithGradedPicks();
    void refusals_data();
    void refusals();
    void answeredAtTheDefaultBound_data();
    void answeredAtTheDefaultBound();
    void boundsHoldWithoutSearch_data();
    void boundsHoldWithoutSearch();
    void boundedLines();
    void progressAndCancel();
    void cliTableAndDisplayOrder();
    void printProcedure();
};

void TestStillAlive::unplayedOutcomes_data()
{
    QTest::addColumn<int>("visitorSpread");
    QTest::addColumn<int>("homeSpread");
    QTest::addColumn<bool>("ignoreSpread");
    QTest::addColumn<QString>("outcomes"); // V, H, T

    QTest::newRow("no spread") << 0 << 0 << false << "VHT";
    QTest::newRow("half point") << 35 << 0 << false << "VH";
    QTest::newRow("whole points on the home team") << 0 << 70 << false << "VHT";
    QTest::newRow("99 points on the home team") << 0 << 990 << false << "HT";
    QTest::newRow("99.5 on the home team") << 0 << 995 << false << "H";
    QTest::newRow("99 points on the visitor") << 990 << 0 << false << "VT";
    QTest::newRow("99.5 on the visitor") << 995 << 0 << false << "V";
    QTest::newRow("spread ignored") << 995 << 0 << true << "VHT";
}

void TestStillAlive::unplayedOutcomes()
{
    QFETCH(int, visitorSpread);
    QFETCH(int, homeSpread);
    QFETCH(bool, ignoreSpread);
    QFETCH(QString, outcomes);
    PoolBuilder b(1, 2);
    b.s.IgnoreSpread = ignoreSpread;
    b.game(1, 1, 0, 0, visitorSpread, homeSpread);
    b.game(1, 2, 3, 0);                            // played
    b.game(1, 3, 0, 0, 0, 0, 5, 0);                // one team
    const std::vector<UnplayedGame> games = FindUnplayedGames(b.s, 1);
    QCOMPARE(games.size(), std::size_t{1});
    QCOMPARE(games[0].Game, 1);
    QString got;
    for (Possibility o : games[0].Outcomes)
        got += o == Possibility::Visitor ? u'V' : o == Possibility::Home ? u'H' : u'T';
    QCOMPARE(got, outcomes);
    // The scores agree.
    QString byScores;
    for (Possibility o : {Possibility::Visitor, Possibility::Home, Possibility::Tie})
        if (ScoresFor(b.s, 1, 1, o))
            byScores += o == Possibility::Visitor ? u'V' : o == Possibility::Home ? u'H' : u'T';
    QCOMPARE(byScores, outcomes);
}

void TestStillAlive::matchesEveryScenarioPlayed_data()
{
    QTest::addColumn<uint>("seed");
    QTest::addColumn<int>("players");
    QTest::addColumn<int>("unplayed");
    QTest::addColumn<int>("poolSort");
    QTest::addColumn<int>("period");
    QTest::addColumn<bool>("ignoreSpread");
    QTest::addColumn<bool>("confidenceAlways");
    QTest::addColumn<int>("maxValue");
    QTest::addColumn<int>("weeks");

    const int sorts[] = {PoolSortPercentage, PoolSortTotalWins, PoolSortConfidence};
    const char* sortNames[] = {"percentage", "wins", "points"};
    for (uint seed = 1; seed <= 24; ++seed) {
        const int sort = static_cast<int>(seed % 3);
        const int period = static_cast<int>((seed / 3) % 2);
        const bool ignore = seed % 5 == 0;
        const int players = 2 + static_cast<int>(seed % 6);
        const int unplayed = static_cast<int>((seed * 5) % 6);
        QTest::addRow("%s %s seed %u, %d players, %d open", sortNames[sort], period ? "to date" : "one week", seed,
                      players, unplayed)
            << seed << players << unplayed << sorts[sort] << period << ignore << (seed % 7 == 0) << 4 << 1;
    }
    // Many players, and a larger walk.
    QTest::newRow("points, 9 players, 6 open") << 101u << 9 << 6 << PoolSortConfidence << 1 << false << false << 4 << 1;
    QTest::newRow("percentage, 9 players, 6 open") << 102u << 9 << 6 << PoolSortPercentage << 1 << true << false << 4 << 1;
    QTest::newRow("wins, 9 players, 6 open") << 103u << 9 << 6 << PoolSortTotalWins << 0 << false << false << 4 << 1;
    QTest::newRow("wins, 2 players, no game open") << 104u << 2 << 0 << PoolSortTotalWins << 0 << false << false << 4 << 1;
    // Enough players that each has hundreds of opponents who can go either way.
    QTest::newRow("points, 300 players, 4 open") << 108u << 300 << 4 << PoolSortConfidence << 0 << false << false << 4 << 1;
    QTest::newRow("points to date, 300 players, 3 open") << 109u << 300 << 3 << PoolSortConfidence << 1 << false << false << 4 << 1;
    QTest::newRow("wins, 300 players, 4 open") << 110u << 300 << 4 << PoolSortTotalWins << 0 << true << false << 4 << 1;
    // So many scenarios beside the players that margins are worked out
    // first, until a player with many opponents hands all to the walk.
    QTest::newRow("wins, 300 players, 8 open") << 116u << 300 << 8 << PoolSortTotalWins << 0 << false << false << 4 << 1;
    QTest::newRow("points to date, 300 players, 8 open") << 135u << 300 << 8 << PoolSortConfidence << 1 << false << false << 4 << 1;
    // Few scenarios, walked for everyone: keys wide apart, keys beyond 16
    // bits, a player clinched and none clinched.
    QTest::newRow("points, wide keys, 2 open") << 313u << 6 << 2 << PoolSortConfidence << 1 << false << false << 3000 << 3;
    QTest::newRow("points, keys past 16 bits, 2 open") << 315u << 6 << 2 << PoolSortConfidence << 1 << false << false << 32767 << 20;
    QTest::newRow("wins, one clinched, 2 open") << 349u << 5 << 2 << PoolSortTotalWins << 1 << false << false << 4 << 3;
    QTest::newRow("wins, none clinched, 2 open") << 335u << 5 << 2 << PoolSortTotalWins << 1 << false << false << 4 << 3;
    // Keys too far apart to count in one table.
    QTest::newRow("points, large values") << 105u << 7 << 4 << PoolSortConfidence << 1 << false << false << 3000 << 3;
    QTest::newRow("percentage, many weeks") << 106u << 7 << 4 << PoolSortPercentage << 1 << false << false << 4 << 20;
    QTest::newRow("points, largest values") << 107u << 5 << 3 << PoolSortConfidence << 1 << false << false << 32767 << 20;
    // A percentage where every open game can push and players count
    // different games: ranks many beside the players, and few.
    QTest::newRow("percentage, all can push, 40 players, 6 open") << 140u << 40 << 6 << PoolSortPercentage << 1 << true << false << 4 << 3;
    QTest::newRow("percentage, all can push, 600 players, 6 open") << 141u << 600 << 6 << PoolSortPercentage << 1 << true << false << 4 << 20;
}

void TestStillAlive::matchesEveryScenarioPlayed()
{
    QFETCH(uint, seed);
    QFETCH(int, players);
    QFETCH(int, unplayed);
    QFETCH(int, poolSort);
    QFETCH(int, period);
    QFETCH(bool, ignoreSpread);
    QFETCH(bool, confidenceAlways);
    QFETCH(int, maxValue);
    QFETCH(int, weeks);
    PoolBuilder b = RandomPool(seed, players, unplayed, poolSort, ignoreSpread, maxValue, weeks);
    StandingsOptions o = Options(StandingsPeriod(period));
    o.ConfidenceAlways = confidenceAlways;
    const StillAliveResult expected = BruteForce(b.s, b.names, weeks + 1, o);
    const StillAliveResult got = ComputeStillAlive(b.s, b.names, weeks + 1, o);
    QCOMPARE(Describe(got), Describe(expected));
    QCOMPARE(got.UnplayedGames, unplayed);
}

void TestStillAlive::oneGameLeftOppositeSides()
{
    PoolBuilder b(2, 1);
    b.s.PoolSort = PoolSortTotalWins;
    b.game(1, 1, 21, 14).game(1, 2, 0, 0, 35, 0);
    b.pick(1, 1, 1, 2).pick(2, 1, 1, 2); // level: one win each
    b.pick(1, 1, 2, 2).pick(2, 1, 2, 1); // opposite sides of the last game
    const StillAliveResult r = ComputeStillAlive(b.s, b.names, 1, Options());
    QCOMPARE(Describe(r), QString("refusal 0 cancelled 0 games 1 scenarios 2 listed 2\n"
                                  "1 Player 1 alive 1 2\n"
                                  "2 Player 2 alive 1 2\n"));
}

void TestStillAlive::clinchedWithThreeGamesLeft()
{
    PoolBuilder b(3, 1);
    b.s.PoolSort = PoolSortTotalWins;
    for (int g = 1; g <= 7; ++g)
        b.game(1, g, 20, 10);
    for (int g = 8; g <= 10; ++g)
        b.game(1, g, 0, 0); // a push is possible in each
    for (int g = 1; g <= 10; ++g) {
        b.pick(1, 1, g, g <= 7 ? 2 : 1);                // seven wins, home on every open game
        b.pick(2, 1, g, g <= 2 ? 2 : 1);                // two wins, the same open picks
        b.pick(3, 1, g, g <= 3 ? 2 : (g <= 7 ? 1 : 2)); // three wins, the other side
    }
    const StillAliveResult r = ComputeStillAlive(b.s, b.names, 1, Options());
    QCOMPARE(r.Scenarios, std::uint64_t{27});
    // Player 3 reaches six wins at most.
    QCOMPARE(Describe(r), QString("refusal 0 cancelled 0 games 3 scenarios 27 listed 3\n"
                                  "1 Player 1 clinched 1 1\n"
                                  "2 Player 2 out 2 3\n"
                                  "3 Player 3 out 2 3\n"));
    QCOMPARE(Describe(r), Describe(BruteForce(b.s, b.names, 1, Options())));
}

void TestStillAlive::pushKeepsThirdPlayerAlive_data()
{
    QTest::addColumn<int>("spread");
    QTest::addColumn<QString>("third");
    QTest::newRow("whole points: a push") << 30 << "3 Player 3 alive 1 2\n";
    QTest::newRow("half a point: no push") << 35 << "3 Player 3 out 2 2\n";
}

void TestStillAlive::pushKeepsThirdPlayerAlive()
{
    QFETCH(int, spread);
    QFETCH(QString, third);
    PoolBuilder b(3, 1);
    b.s.PoolSort = PoolSortConfidence;
    b.game(1, 1, 30, 10).game(1, 2, 0, 0, spread, 0);
    b.pick(1, 1, 1, 2, 9).pick(2, 1, 1, 2, 9).pick(3, 1, 1, 2, 10);
    b.pick(1, 1, 2, 2, 2).pick(2, 1, 2, 1, 2); // a push gives each 10
    const StillAliveResult r = ComputeStillAlive(b.s, b.names, 1, Options());
    QVERIFY2(Describe(r).endsWith(third), qPrintable(Describe(r)));
    QVERIFY(Describe(r).contains("1 Player 1 alive 1 3\n"));
    QCOMPARE(Describe(r), Describe(BruteForce(b.s, b.names, 1, Options())));
}

void TestStillAlive::percentageWithDifferentGameCounts()
{
    // Week 1 played; week 2 has one game left, which only player 1 picked.
    PoolBuilder b(5, 2);
    b.s.PoolSort = PoolSortPercentage;
    for (int g = 1; g <= 8; ++g)
        b.game(1, g, 20, 10);
    b.game(2, 1, 0, 0, 35, 0);
    auto record = [&](int p, int wins, int losses) {
        for (int g = 1; g <= wins + losses; ++g)
            b.pick(p, 1, g, g <= wins ? 2 : 1);
    };
    record(1, 3, 0); // 1.000 now: 4-0 or 3-1 (.750)
    record(2, 7, 1); // .875
    record(3, 1, 0); // 1.000 whatever happens
    record(4, 4, 2); // .667
    record(5, 2, 1); // .667, the same single-precision value
    b.pick(1, 2, 1, 2);
    const StillAliveResult r = ComputeStillAlive(b.s, b.names, 2, Options(StandingsPeriod::ToDate));
    QCOMPARE(Describe(r), QString("refusal 0 cancelled 0 games 1 scenarios 2 listed 5\n"
                                  "1 Player 1 alive 1 3\n"
                                  "2 Player 2 out 2 3\n"
                                  "3 Player 3 alive 1 1\n"
                                  "4 Player 4 out 4 4\n"
                                  "5 Player 5 out 4 4\n"));
    QCOMPARE(Describe(r), Describe(BruteForce(b.s, b.names, 2, Options(StandingsPeriod::ToDate))));
}

void TestStillAlive::noUnplayedGameIsTodaysStandings()
{
    PoolBuilder b(3, 1);
    b.s.PoolSort = PoolSortTotalWins;
    b.game(1, 1, 20, 10).game(1, 2, 20, 10);
    b.pick(1, 1, 1, 2).pick(1, 1, 2, 2).pick(2, 1, 1, 2).pick(3, 1, 1, 1);
    const StillAliveResult r = ComputeStillAlive(b.s, b.names, 1, Options());
    QCOMPARE(Describe(r), QString("refusal 0 cancelled 0 games 0 scenarios 1 listed 3\n"
                                  "1 Player 1 clinched 1 1\n"
                                  "2 Player 2 out 2 2\n"
                                  "3 Player 3 out 3 3\n"));
}

void TestStillAlive::pointsBeyondSinglePrecision()
{
    // Near ten million points a half point is lost in single precision, and
    // the standings rank by the single-precision value.
    PoolBuilder b(4, 21);
    b.s.PoolSort = PoolSortConfidence;
    for (int w = 1; w <= 20; ++w)
        for (int g = FirstGame; g <= MaxGames; ++g) {
            b.game(w, g, 20, 10);
            for (int p = 1; p <= 4; ++p)
                b.pick(p, w, g, 2, 32767);
        }
    b.pick(4, 1, 1, 2, 32766);
    for (int g = 1; g <= 3; ++g)
        b.game(21, g, 0, 0);
    b.pick(1, 21, 1, 2, 1).pick(2, 21, 1, 1, 1).pick(3, 21, 2, 2, 1).pick(4, 21, 3, 1, 3);
    const StillAliveResult r = ComputeStillAlive(b.s, b.names, 21, Options(StandingsPeriod::ToDate));
    QCOMPARE(r.Scenarios, std::uint64_t{27});
    QCOMPARE(Describe(r), Describe(BruteForce(b.s, b.names, 21, Options(StandingsPeriod::ToDate))));
}

void TestStillAlive::listsOnlyPlayersWithGradedPicks()
{
    PoolBuilder b(5, 1);
    b.s.PoolSort = PoolSortTotalWins;
    b.game(1, 1, 20, 10).game(1, 2, 0, 0, 35, 0).game(1, 3, 0, 0, 0, 0);
    b.pick(1, 1, 1, 2);          // graded in the period
    b.pick(2, 1, 2, 1);          // only on an open game
    b.pick(3, 1, 2, 7);          // an odd code where no push can happen: never graded
    b.pick(4, 1, 3, 7);          // an odd code where a push can: graded as a tie then
    b.names[5] = QString();      // no name
    b.pick(5, 1, 1, 2);
    const StillAliveResult r = ComputeStillAlive(b.s, b.names, 1, Options());
    QStringList listed;
    for (const StillAlivePlayer& p : r.Players)
        listed << QString::number(p.Player);
    QCOMPARE(listed.join(u','), QString("1,2,4"));
    QCOMPARE(Describe(r), Describe(BruteForce(b.s, b.names, 1, Options())));
}

void TestStillAlive::refusals_data()
{
    QTest::addColumn<int>("week");
    QTest::addColumn<int>("period");
    QTest::addColumn<int>("poolSort");
    QTest::addColumn<quint64>("limit");
    QTest::addColumn<int>("refusal");
    const quint64 normal = StillAliveWorkLimit;
    QTest::newRow("week 0") << 0 << 0 << PoolSortTotalWins << normal << int(StillAliveRefusal::WeekOutsideSeason);
    QTest::newRow("week after the season") << 22 << 0 << PoolSortTotalWins << normal
                                           << int(StillAliveRefusal::WeekOutsideSeason);
    QTest::newRow("postseason in week 17") << 17 << 2 << PoolSortTotalWins << normal
                                           << int(StillAliveRefusal::PostseasonTooEarly);
    QTest::newRow("tie-break pool") << 18 << 2 << PoolSortTieBreak << normal << int(StillAliveRefusal::TieBreakPool);
    // 8 scenarios for 3 players, and no work allowed: answered all the same.
    QTest::newRow("no work at all, wins") << 18 << 0 << PoolSortTotalWins << quint64(0) << int(StillAliveRefusal::None);
    QTest::newRow("no work at all, points") << 18 << 2 << PoolSortConfidence << quint64(0)
                                            << int(StillAliveRefusal::None);
    QTest::newRow("no work at all, percentage") << 18 << 0 << PoolSortPercentage << quint64(0)
                                                << int(StillAliveRefusal::None);
}

void TestStillAlive::refusals()
{
    QFETCH(int, week);
    QFETCH(int, period);
    QFETCH(int, poolSort);
    QFETCH(quint64, limit);
    QFETCH(int, refusal);
    PoolBuilder b(3);
    b.s.PoolSort = poolSort;
    for (int g = 1; g <= 3; ++g)
        b.game(18, g, 0, 0, 35, 0);
    for (int p = 1; p <= 3; ++p)
        b.pick(p, 18, 1, 1 + p % 2);
    const StillAliveResult r = ComputeStillAlive(b.s, b.names, week, Options(StandingsPeriod(period)), {}, limit);
    QCOMPARE(int(r.Refusal), refusal);
    QCOMPARE(r.Players.empty(), refusal != int(StillAliveRefusal::None));
    if (refusal == int(StillAliveRefusal::None)) {
        QCOMPARE(r.Scenarios, std::uint64_t{8});
        QCOMPARE(r.ListedPlayers, 3);
        QCOMPARE(StillAliveRefusalSentence(r), QString());
    }
}

void TestStillAlive::answeredAtTheDefaultBound_data()
{
    QTest::addColumn<int>("poolSort");
    QTest::newRow("wins") << PoolSortTotalWins;
    QTest::newRow("points") << PoolSortConfidence;
    QTest::newRow("percentage") << PoolSortPercentage;
}

void TestStillAlive::answeredAtTheDefaultBound()
{
    // Every game open, a push possible in each: 3^15 scenarios for 120
    // players, who all picked the same. They stay level whatever happens.
    QFETCH(int, poolSort);
    PoolBuilder b(120, 1);
    b.s.PoolSort = poolSort;
    for (int g = FirstGame; g <= MaxGames; ++g)
        b.game(1, g, 0, 0);
    for (int p = 1; p <= 120; ++p)
        b.pick(p, 1, 1, 1);
    const StillAliveResult r = ComputeStillAlive(b.s, b.names, 1, Options());
    QCOMPARE(r.Refusal, StillAliveRefusal::None);
    QCOMPARE(r.Scenarios, std::uint64_t{14348907});
    QCOMPARE(StillAliveSummaryLine(r), QString("15 unplayed games, 14,348,907 scenarios"));
    QCOMPARE(r.Players.size(), std::size_t{120});
    QCOMPARE(r.Undecided, 0);
    for (const StillAlivePlayer& p : r.Players) {
        QCOMPARE(p.Status, StillAliveStatus::Alive);
        QCOMPARE(p.Best, 1);
        QVERIFY(p.BestExact());
        // A bound, where one is given, holds the true place 1.
        QCOMPARE(p.WorstExact() ? p.Worst : p.WorstFrom, 1);
    }
}

void TestStillAlive::boundsHoldWithoutSearch_data()
{
    QTest::addColumn<uint>("seed");
    QTest::addColumn<int>("poolSort");
    QTest::addColumn<int>("period");
    QTest::addColumn<quint64>("limit");
    QTest::addColumn<int>("players");
    const int sorts[] = {PoolSortPercentage, PoolSortTotalWins, PoolSortConfidence};
    const char* sortNames[] = {"percentage", "wins", "points"};
    for (uint seed = 201; seed <= 236; ++seed) {
        const int sort = static_cast<int>(seed % 3);
        const quint64 limit = seed % 2 ? 0 : 40;
        QTest::addRow("%s seed %u, work %llu", sortNames[sort], seed, static_cast<unsigned long long>(limit))
            << seed << sorts[sort] << static_cast<int>((seed / 3) % 2) << limit << 9;
    }
    // Hundreds of opponents each, and no walk allowed.
    for (uint seed = 237; seed <= 242; ++seed) {
        const int sort = static_cast<int>(seed % 3);
        QTest::addRow("%s seed %u, 300 players", sortNames[sort], seed)
            << seed << sorts[sort] << static_cast<int>(seed % 2) << quint64(0) << 300;
    }
}

void TestStillAlive::boundsHoldWithoutSearch()
{
    // With (almost) no work allowed, what is said must still be true: a
    // status given is the status, and the true place lies in each range.
    QFETCH(uint, seed);
    QFETCH(int, poolSort);
    QFETCH(int, period);
    QFETCH(quint64, limit);
    QFETCH(int, players);
    PoolBuilder b = RandomPool(seed, players, 5, poolSort, seed % 4 == 0);
    const StandingsOptions o = Options(StandingsPeriod(period));
    const StillAliveResult expected = BruteForce(b.s, b.names, 2, o);
    const StillAliveResult got = ComputeStillAlive(b.s, b.names, 2, o, {}, limit);
    QCOMPARE(got.Players.size(), expected.Players.size());
    int undecided = 0;
    bool bounded = false;
    for (std::size_t i = 0; i < got.Players.size(); ++i) {
        const StillAlivePlayer& g = got.Players[i];
        const StillAlivePlayer& e = expected.Players[i];
        const QString who = QStringLiteral("player %1: %2 %3-%4 %5-%6, truly %7 %8 %9")
                                .arg(g.Player)
                                .arg(StillAliveStatusWord(g.Status))
                                .arg(g.Best)
                                .arg(g.BestUpTo)
                                .arg(g.WorstFrom)
                                .arg(g.Worst)
                                .arg(StillAliveStatusWord(e.Status))
                                .arg(e.Best)
                                .arg(e.Worst);
        QCOMPARE(g.Player, e.Player);
        const int bestTo = g.BestExact() ? g.Best : g.BestUpTo;
        const int worstFrom = g.WorstExact() ? g.Worst : g.WorstFrom;
        // Undecided claims no status: with no work allowed even a clinched
        // player may be left to its ranges, which must still hold. Neither a
        // scenario with the player first nor a proof that none exists was
        // found, so its best place runs from first to below first.
        if (g.Status == StillAliveStatus::Undecided) {
            ++undecided;
            QVERIFY2(g.Best == 1 && bestTo > 1, qPrintable(who));
        } else {
            QVERIFY2(g.Status == e.Status, qPrintable(who));
        }
        QVERIFY2(g.Best <= e.Best && e.Best <= bestTo, qPrintable(who));
        QVERIFY2(worstFrom <= e.Worst && e.Worst <= g.Worst, qPrintable(who));
        bounded = bounded || !g.BestExact() || !g.WorstExact();
    }
    QCOMPARE(got.Undecided, undecided);
    QCOMPARE(got.Bounded, bounded);
}

void TestStillAlive::progressAndCancel()
{
    PoolBuilder b(4, 1);
    for (int g = 1; g <= 10; ++g)
        b.game(1, g, 0, 0); // 59,049 scenarios
    for (int p = 1; p <= 4; ++p)
        for (int g = 1; g <= 10; ++g)
            b.pick(p, 1, g, 1 + (p + g) % 2);
    std::vector<std::uint64_t> seen;
    const StillAliveResult done = ComputeStillAlive(b.s, b.names, 1, Options(), [&](std::uint64_t n, std::uint64_t total) {
        seen.push_back(n);
        return total == 59049;
    });
    QVERIFY(!done.Cancelled);
    QCOMPARE(done.Players.size(), std::size_t{4});
    QVERIFY(seen.size() > 2);
    QVERIFY(std::is_sorted(seen.begin(), seen.end()));
    QCOMPARE(seen.back(), std::uint64_t{59049});

    int calls = 0;
    const StillAliveResult cancelled = ComputeStillAlive(b.s, b.names, 1, Options(), [&](std::uint64_t, std::uint64_t) {
        return ++calls < 2;
    });
    QVERIFY(cancelled.Cancelled);
    QCOMPARE(calls, 2);
    QVERIFY(cancelled.Players.empty());
}

void TestStillAlive::cliTableAndDisplayOrder()
{
    StillAliveResult r;
    r.Players = {{1, "Ann", StillAliveStatus::Out, 2, 3},
                 {2, "Bob", StillAliveStatus::Alive, 1, 3},
                 {3, "Cy", StillAliveStatus::Alive, 1, 2},
                 {4, "Di", StillAliveStatus::Out, 2, 2}};
    QCOMPARE(StillAliveTable(r), QString("player\tname\tstatus\tbest\tworst\n"
                                         "1\tAnn\tout\t2\t3\n"
                                         "2\tBob\talive\t1\t3\n"
                                         "3\tCy\talive\t1\t2\n"
                                         "4\tDi\tout\t2\t2\n"));
    QStringList lines;
    for (const StillAlivePlayer& p : StillAliveDisplayOrder(r.Players))
        lines << StillAliveLine(p);
    QCOMPARE(lines, QStringList({"Cy                    Alive        1     2",
                                 "Bob                   Alive        1     3",
                                 "Di                    Out          2     2",
                                 "Ann                   Out          2     3"}));
    QCOMPARE(StillAliveColumnHeader(), QString("Player                Status    Best Worst"));
}

void TestStillAlive::boundedLines()
{
    StillAliveResult r;
    r.Players = {{1, "Ann", StillAliveStatus::Out, 2, 9, 4, 5},
                 {2, "Bob", StillAliveStatus::Undecided, 1, 12, 3, 10},
                 {3, "Cy", StillAliveStatus::Alive, 1, 3, 1, 2}};
    r.Undecided = 1;
    r.Bounded = true;
    QCOMPARE(StillAliveTable(r), QString("player\tname\tstatus\tbest\tworst\n"
                                         "1\tAnn\tout\t2-4\t5-9\n"
                                         "2\tBob\tundecided\t1-3\t10-12\n"
                                         "3\tCy\talive\t1\t2-3\n"));
    QStringList lines;
    for (const StillAlivePlayer& p : StillAliveDisplayOrder(r.Players))
        lines << StillAliveLine(p);
    QCOMPARE(lines, QStringList({"Cy                    Alive        1   2-3",
                                 "Bob                   Undecided  1-3 10-12",
                                 "Ann                   Out        2-4   5-9"}));
    QCOMPARE(StillAliveBoundNote(r), QString("1 player is undecided. A range of places such as 2-7 is a bound: "
                                             "the exact place would take too long to find."));
    r.Undecided = 0;
    QCOMPARE(StillAliveBoundNote(r),
             QString("A range of places such as 2-7 is a bound: the exact place would take too long to find."));
    r.Bounded = false;
    QCOMPARE(StillAliveBoundNote(r), QString());
}

void TestStillAlive::printProcedure()
{
    StillAliveReport report{"Who Can Still Win - 1999", "Week 3 - To Date", "Sun 1/3/99 4:05pm",
                            "2 unplayed games, 6 scenarios", StillAliveColumnHeader(), {"line one", "line two"}};
    QBuffer buffer;
    QVERIFY(buffer.open(QIODevice::WriteOnly));
    ReportOutput out = ReportOutput::ToDevice(buffer, false);
    PrintStillAlive(out, report, 2);
    const QString page = "Who Can Still Win - 1999\nWeek 3 - To Date\nSun 1/3/99 4:05pm\n\n"
                         "2 unplayed games, 6 scenarios\n\n"
                         "  Player                Status    Best Worst\n  line one\n  line two\n";
    QCOMPARE(QString::fromUtf8(buffer.data()), page + "\n[New Page]\n\n" + page);
}

QTEST_GUILESS_MAIN(TestStillAlive)
#include "test_still_alive.moc"
