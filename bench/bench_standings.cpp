// Times the pool standings of a full season: grading every pick of 21 weeks,
// ranking and formatting the lines, To Date at week 21, for a large and a
// small pool. Prints the median of many runs and the ratio of the two.

#include "bench_timing.h"
#include "standings.h"

#include <QString>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <vector>

using namespace kestrel;

namespace {

struct Pool {
    Season season;
    std::vector<QString> names;
};

// league: the built-in one, or the modern league (32 teams, 16 games, 22 weeks).
Pool MakePool(int players, const LeagueSize& league = BuiltInLeague())
{
    Pool pool;
    Season& s = pool.season;
    s.League = league;
    s.MaxPlayers = players;
    s.MaxWeeks = league.DefaultMaxWeeks;
    s.TieBust = true;
    s.TieBreak = TieBreakWinningMargin;
    s.SizeWeekArrays();
    s.SizePoolArrays();
    std::mt19937 rng(1995);
    auto roll = [&rng](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };

    for (int w = FirstWeek; w <= s.MaxWeeks; ++w) {
        std::vector<int> teams(static_cast<std::size_t>(league.LastTeam));
        for (int t = 0; t < league.LastTeam; ++t)
            teams[t] = t + 1;
        std::shuffle(teams.begin(), teams.end(), rng);
        for (int slot = FirstSlot; slot <= league.LastSlot; ++slot) {
            s.Schedule[w][slot] = static_cast<std::int16_t>(teams[slot]);
            s.Scores[w][slot] = static_cast<std::int16_t>(roll(45));
        }
        for (int g = FirstGame; g <= league.MaxGames; ++g) {
            const auto [v, h] = GameSlots(g);
            s.Spread[w][roll(2) ? v : h] = static_cast<std::int16_t>(5 * roll(30));
        }
    }
    pool.names.resize(static_cast<std::size_t>(players) + 1);
    for (int p = FirstPlayer; p <= players; ++p) {
        pool.names[p] = QStringLiteral("Player %1").arg(p);
        for (int w = FirstWeek; w <= s.MaxWeeks; ++w) {
            std::vector<int> confidence(static_cast<std::size_t>(league.MaxGames));
            for (int g = 0; g < league.MaxGames; ++g)
                confidence[g] = g + 1;
            std::shuffle(confidence.begin(), confidence.end(), rng);
            for (int g = FirstGame; g <= league.MaxGames; ++g) {
                s.Picks[p][w][g] = static_cast<std::int16_t>(roll(10) == 0 ? 0 : 1 + roll(2));
                s.Confidence[p][w][g] = static_cast<std::int16_t>(confidence[g - 1]);
            }
            s.Picks[p][w][league.TieBreakIndex] = static_cast<std::int16_t>(roll(60));
        }
    }
    return pool;
}

StandingsOptions ToDateOptions()
{
    StandingsOptions options;
    options.Period = StandingsPeriod::ToDate;
    options.ConfidenceAlways = true;
    const MinimumRule rule = MakeMinimumRule(3, 0);
    options.MinimumCount = rule.MinimumCount;
    options.CountByWeeks = rule.CountByWeeks;
    return options;
}

// Wall time of one standings computation, in milliseconds.
double TimeOnce(const Pool& pool, std::size_t& lines)
{
    static const StandingsOptions options = ToDateOptions();
    const auto start = std::chrono::steady_clock::now();
    const Standings st = ComputeStandings(pool.season, pool.names, pool.season.MaxWeeks, options);
    const std::vector<StandingsLine> out = RankAndListStandings(pool.season, st, options);
    const auto stop = std::chrono::steady_clock::now();
    lines = out.size();
    return std::chrono::duration<double, std::milli>(stop - start).count();
}

} // namespace

int main()
{
    const Pool large = MakePool(1000);
    const Pool small = MakePool(100);
    std::size_t largeLines = 0, smallLines = 0;
    const TurnTimes times = TakeTurns([&] { return TimeOnce(large, largeLines); },
                                      [&] { return TimeOnce(small, smallLines); });
    const std::vector<double>& largeTimes = times.large;
    const std::vector<double>& smallTimes = times.small;
    const double largeMs = Median(largeTimes);
    const double smallMs = Median(smallTimes);
    std::printf("standings To Date, week 21, 21 weeks x 15 games\n");
    std::printf("  1000 players: %8.3f ms (median of %zu runs, %zu lines)\n", largeMs, largeTimes.size(), largeLines);
    std::printf("   100 players: %8.3f ms (median of %zu runs, %zu lines)\n", smallMs, smallTimes.size(), smallLines);
    std::printf("  ratio 1000/100: %.1f\n", largeMs / smallMs);

    const Pool modern = MakePool(1000, ModernLeague());
    std::size_t modernLines = 0;
    const std::vector<double> modernTimes = Repeat([&] { return TimeOnce(modern, modernLines); });
    std::printf("standings To Date, week 22, 22 weeks x 16 games (32 teams)\n");
    std::printf("  1000 players: %8.3f ms (median of %zu runs, %zu lines)\n", Median(modernTimes), modernTimes.size(),
                modernLines);
    return 0;
}
