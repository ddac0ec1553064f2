// Times who can still win for 1,000 players: 10 open games of which 3 can end
// level (3,456 scenarios), 13 open of which 3 can end level (27,648), all 15
// open without a push (32,768), for each key of the pool's order; the same
// for the 32-team league, whose 16 games open without a push make 65,536;
// then one question just inside the bound of work. Prints the median of a few runs and
// the peak memory, which does not grow with the scenarios.

#include "bench_timing.h"
#include "season_maker.h"
#include "still_alive.h"

#include <sys/resource.h>

#include <cstdint>
#include <cstdio>
#include <vector>

using namespace kestrel;

namespace {

// Weeks before the last are played; of the last week's games, open are
// unplayed and the first level of them have whole-point spreads.
Pool MakeOpenPool(const LeagueSize& league, int players, int open, int level, int poolSort)
{
    Pool pool = MakePool({.league = league, .weeks = 8, .players = players, .openGames = open, .levelGames = level,
                          .seed = 2026});
    pool.season.PoolSort = poolSort;
    return pool;
}

double MedianSeconds(const Pool& pool, StandingsPeriod period, StillAliveResult& last)
{
    StandingsOptions options;
    options.Period = period;
    const std::vector<double> ms = Repeat([&] {
        return TimeMs([&] { last = ComputeStillAlive(pool.season, pool.names, pool.season.MaxWeeks, options); });
    }, 5, 0);
    return Median(ms) / 1000;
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
        LeagueSize league;
        int open, level;
    };
    const Case cases[] = {{"10 open, 3 can end level", BuiltInLeague(), 10, 3},
                          {"13 open, 3 can end level", BuiltInLeague(), 13, 3},
                          {"15 open, no push", BuiltInLeague(), BuiltInLeague().MaxGames, 0},
                          {"32 teams: 10 open, 3 level", ModernLeague(), 10, 3},
                          {"32 teams: 13 open, 3 level", ModernLeague(), 13, 3},
                          {"32 teams: 16 open, no push", ModernLeague(), MostGames, 0}};
    const struct {
        const char* name;
        int sort;
    } keys[] = {{"Confidence Points", PoolSortConfidence}, {"Total Wins", PoolSortTotalWins},
                {"Percentage", PoolSortPercentage}};
    for (const Case& c : cases) {
        for (const auto& k : keys) {
            for (StandingsPeriod period : {StandingsPeriod::OneWeek, StandingsPeriod::ToDate}) {
                const Pool pool = MakeOpenPool(c.league, 1000, c.open, c.level, k.sort);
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
        const Pool pool = MakeOpenPool(BuiltInLeague(), 750, 12, 12, PoolSortPercentage);
        StandingsOptions options;
        StillAliveResult r;
        const double seconds = TimeMs([&] {
            r = ComputeStillAlive(pool.season, pool.names, pool.season.MaxWeeks, options);
        }) / 1000;
        std::printf("at the bound: %llu scenarios x %d players = %llu of %llu, refused %d: %.2f s, peak %ld KiB\n",
                    static_cast<unsigned long long>(r.Scenarios), r.ListedPlayers,
                    static_cast<unsigned long long>(r.Scenarios * static_cast<std::uint64_t>(r.ListedPlayers)),
                    static_cast<unsigned long long>(StillAliveWorkLimit), int(r.Refusal != StillAliveRefusal::None),
                    seconds, PeakKiB());
    }
    return 0;
}
