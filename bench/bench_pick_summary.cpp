// Times the pick matrix of one week: header rows, every named player's pick
// row and confidence row, counts and percentages, for a large and a small
// pool. Prints the median of many runs and the ratio of the two.

#include "bench_timing.h"
#include "pick_summary.h"

#include <QString>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <vector>

using namespace kestrel;

namespace {

constexpr int Week = 9;

struct Pool {
    Season season;
    std::vector<QString> names;
};

// league: the built-in one, or the modern league (32 teams, 16 games).
Pool MakePool(int players, const LeagueSize& league = BuiltInLeague())
{
    Pool pool;
    Season& s = pool.season;
    s.League = league;
    s.MaxPlayers = players;
    s.SizeWeekArrays();
    s.SizePoolArrays();
    std::mt19937 rng(1995);
    auto roll = [&rng](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    for (int t = 1; t <= league.LastTeam; ++t)
        s.TeamShortName[t] = QStringLiteral("T%1").arg(t, 2, 10, QLatin1Char('0'));
    std::vector<int> teams(static_cast<std::size_t>(league.LastTeam));
    for (int t = 0; t < league.LastTeam; ++t)
        teams[t] = t + 1;
    std::shuffle(teams.begin(), teams.end(), rng);
    for (int slot = FirstSlot; slot <= league.LastSlot; ++slot)
        s.Schedule[Week][slot] = static_cast<std::int16_t>(teams[slot]);
    for (int g = FirstGame; g <= league.MaxGames; ++g) {
        const auto [v, h] = GameSlots(g);
        s.Spread[Week][roll(2) ? v : h] = static_cast<std::int16_t>(5 * roll(30));
    }
    pool.names.resize(static_cast<std::size_t>(players) + 1);
    for (int p = FirstPlayer; p <= players; ++p) {
        pool.names[p] = QStringLiteral("Player %1").arg(p);
        // One player in ten has not entered the week.
        if (roll(10) == 0)
            continue;
        for (int g = FirstGame; g <= league.MaxGames; ++g) {
            s.Picks[p][Week][g] = static_cast<std::int16_t>(1 + roll(2));
            s.Confidence[p][Week][g] = static_cast<std::int16_t>(g);
        }
        s.Picks[p][Week][league.TieBreakIndex] = static_cast<std::int16_t>(roll(60));
    }
    return pool;
}

// Wall time of one matrix, in milliseconds.
double TimeOnce(const Pool& pool, std::size_t& rows)
{
    const auto start = std::chrono::steady_clock::now();
    const PickSummary m = BuildPickSummary(pool.season, pool.names, Week, PickFilter::All, true);
    const auto stop = std::chrono::steady_clock::now();
    rows = m.Rows.size();
    return std::chrono::duration<double, std::milli>(stop - start).count();
}

} // namespace

int main()
{
    const Pool large = MakePool(1000);
    const Pool small = MakePool(100);
    std::size_t largeRows = 0, smallRows = 0;
    const TurnTimes times = TakeTurns([&] { return TimeOnce(large, largeRows); },
                                      [&] { return TimeOnce(small, smallRows); });
    const std::vector<double>& largeTimes = times.large;
    const std::vector<double>& smallTimes = times.small;
    const double largeMs = Median(largeTimes);
    const double smallMs = Median(smallTimes);
    std::printf("pick summary, one week of 15 games, all players with confidence rows\n");
    std::printf("  1000 players: %8.3f ms (median of %zu runs, %zu rows)\n", largeMs, largeTimes.size(), largeRows);
    std::printf("   100 players: %8.3f ms (median of %zu runs, %zu rows)\n", smallMs, smallTimes.size(), smallRows);
    std::printf("  ratio 1000/100: %.1f\n", largeMs / smallMs);

    const Pool modern = MakePool(1000, ModernLeague());
    std::size_t modernRows = 0;
    const std::vector<double> modernTimes = Repeat([&] { return TimeOnce(modern, modernRows); });
    std::printf("pick summary, one week of 16 games (32 teams)\n");
    std::printf("  1000 players: %8.3f ms (median of %zu runs, %zu rows)\n", Median(modernTimes), modernTimes.size(),
                modernRows);
    return 0;
}
