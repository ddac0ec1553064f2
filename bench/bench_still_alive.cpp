// Times who can still win for 1,000 players: 10 open games of which 3 can end
// level (3,456 scenarios), 13 open of which 3 can end level (27,648), all 15
// open without a push (32,768), for each key of the pool's order; then one
// question just inside the bound of work. Prints the median of a few runs and
// the peak memory, which does not grow with the scenarios.

#include "still_alive.h"

#include <QString>

#include <sys/resource.h>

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

// Weeks before the last are played; of the last week's games, open are
// unplayed and the first level of them have whole-point spreads.
Pool MakePool(int players, int open, int level, int poolSort)
{
    Pool pool;
    Season& s = pool.season;
    s.MaxPlayers = players;
    s.MaxWeeks = 8;
    s.PoolSort = poolSort;
    s.SizeWeekArrays();
    s.SizePoolArrays();
    std::mt19937 rng(2026);
    auto roll = [&rng](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    for (int w = FirstWeek; w <= s.MaxWeeks; ++w) {
        for (int g = FirstGame; g <= MaxGames; ++g) {
            const auto [v, h] = GameSlots(g);
            s.Schedule[w][v] = static_cast<std::int16_t>(2 * g - 1);
            s.Schedule[w][h] = static_cast<std::int16_t>(2 * g);
            const int fromEnd = MaxGames - g; // open games are the last ones
            const bool unplayed = w == s.MaxWeeks && fromEnd < open;
            const bool whole = unplayed && fromEnd < level;
            s.Spread[w][roll(2) ? v : h] = static_cast<std::int16_t>(whole ? 10 * (1 + roll(7)) : 5 + 10 * roll(7));
            if (!unplayed) {
                s.Scores[w][v] = static_cast<std::int16_t>(roll(40));
                s.Scores[w][h] = static_cast<std::int16_t>(1 + roll(40));
            }
        }
    }
    pool.names.resize(static_cast<std::size_t>(players) + 1);
    for (int p = FirstPlayer; p <= players; ++p) {
        pool.names[p] = QStringLiteral("Player %1").arg(p);
        for (int w = FirstWeek; w <= s.MaxWeeks; ++w) {
            std::vector<int> confidence(MaxGames);
            for (int g = 0; g < MaxGames; ++g)
                confidence[g] = g + 1;
            std::shuffle(confidence.begin(), confidence.end(), rng);
            for (int g = FirstGame; g <= MaxGames; ++g) {
                s.Picks[p][w][g] = static_cast<std::int16_t>(1 + roll(2));
                s.Confidence[p][w][g] = static_cast<std::int16_t>(confidence[g - 1]);
            }
        }
    }
    return pool;
}

double MedianSeconds(const Pool& pool, StandingsPeriod period, StillAliveResult& last)
{
    StandingsOptions options;
    options.Period = period;
    std::vector<double> times;
    for (int run = 0; run < 5; ++run) {
        const auto start = std::chrono::steady_clock::now();
        last = ComputeStillAlive(pool.season, pool.names, pool.season.MaxWeeks, options);
        times.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

long PeakKiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

} // namespace

int main()
{
    struct Case {
        const char* name;
        int open, level;
    };
    const Case cases[] = {{"10 open, 3 can end level", 10, 3},
                          {"13 open, 3 can end level", 13, 3},
                          {"15 open, no push", MaxGames, 0}};
    const struct {
        const char* name;
        int sort;
    } keys[] = {{"Confidence Points", PoolSortConfidence}, {"Total Wins", PoolSortTotalWins},
                {"Percentage", PoolSortPercentage}};
    for (const Case& c : cases) {
        for (const auto& k : keys) {
            for (StandingsPeriod period : {StandingsPeriod::OneWeek, StandingsPeriod::ToDate}) {
                const Pool pool = MakePool(1000, c.open, c.level, k.sort);
                StillAliveResult r;
                const double seconds = MedianSeconds(pool, period, r);
                int alive = 0;
                for (const StillAlivePlayer& p : r.Players)
                    alive += p.Status != StillAliveStatus::Out;
                std::printf("%-26s %-18s %-9s %6llu scenarios, %4d players: %7.3f s (%d not out), peak %ld KiB\n",
                            c.name, k.name, period == StandingsPeriod::OneWeek ? "one week" : "to date",
                            static_cast<unsigned long long>(r.Scenarios), r.ListedPlayers, seconds, alive,
                            PeakKiB());
            }
        }
    }
    {
        // 3^12 scenarios for 750 players: just inside the bound.
        const Pool pool = MakePool(750, 12, 12, PoolSortPercentage);
        StandingsOptions options;
        const auto start = std::chrono::steady_clock::now();
        const StillAliveResult r = ComputeStillAlive(pool.season, pool.names, pool.season.MaxWeeks, options);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::printf("at the bound: %llu scenarios x %d players = %llu of %llu, refused %d: %.2f s, peak %ld KiB\n",
                    static_cast<unsigned long long>(r.Scenarios), r.ListedPlayers,
                    static_cast<unsigned long long>(r.Scenarios * static_cast<std::uint64_t>(r.ListedPlayers)),
                    static_cast<unsigned long long>(StillAliveWorkLimit), int(r.Refusal != StillAliveRefusal::None),
                    seconds, PeakKiB());
    }
    return 0;
}
