// Times who can still win in a 32-team league, the last week's games open:
// 16 without a push for 10,000 players to date (65,536 scenarios), 12 that
// can all push for 1,000 players (531,441), 16 that can all push for 1,000
// and 10,000 players (43,046,721), and one week of 16 open games for 10,000
// players, for each key of the pool's order. Prints the median of a few
// runs, how many answers are left undecided or as a range, and the peak
// memory.
//
// bench_still_alive [CASE [KEY]]: only the case of that number (1 to 5), and
// of it only the key of that number (1 wins, 2 points, 3 percentage), so
// that the peak memory of one case can be read on its own.

#include "bench_timing.h"
#include "season_maker.h"
#include "pool/still_alive.h"

#include <sys/resource.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

using namespace kestrel;

namespace {

// Weeks before the last are played; of the last week's games, open are
// unplayed and the first level of them have whole-point spreads.
Pool MakeOpenPool(int players, int open, int level, int poolSort)
{
    Pool pool = MakePool({.league = ModernLeague(), .weeks = 8, .players = players, .openGames = open,
                          .levelGames = level, .seed = 2026});
    pool.season.PoolSort = poolSort;
    return pool;
}

long PeakKiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

} // namespace

int main(int argc, char** argv)
{
    struct Case {
        const char* name;
        int players, open, level;
        StandingsPeriod period;
        int runs;
    };
    const Case cases[] = {
        {"16 open, no push, to date", 10000, 16, 0, StandingsPeriod::ToDate, 5},
        {"12 open, all can push, to date", 1000, 12, 12, StandingsPeriod::ToDate, 5},
        {"16 open, all can push, to date", 1000, 16, 16, StandingsPeriod::ToDate, 3},
        {"16 open, all can push, to date", 10000, 16, 16, StandingsPeriod::ToDate, 3},
        {"one week, 16 open, no push", 10000, 16, 0, StandingsPeriod::OneWeek, 5},
    };
    const struct {
        const char* name;
        int sort;
    } keys[] = {{"Total Wins", PoolSortTotalWins}, {"Confidence Points", PoolSortConfidence},
                {"Percentage", PoolSortPercentage}};
    const int only = argc > 1 ? std::atoi(argv[1]) : 0;
    const int onlyKey = argc > 2 ? std::atoi(argv[2]) : 0;
    int number = 0;
    for (const Case& c : cases) {
        ++number;
        if (only != 0 && only != number)
            continue;
        int keyNumber = 0;
        for (const auto& k : keys) {
            if (++keyNumber != onlyKey && onlyKey != 0)
                continue;
            const Pool pool = MakeOpenPool(c.players, c.open, c.level, k.sort);
            StandingsOptions options;
            options.Period = c.period;
            StillAliveResult r;
            const std::vector<double> ms = Repeat([&] {
                return TimeMs([&] { r = ComputeStillAlive(pool.season, pool.names, pool.season.MaxWeeks, options); });
            }, c.runs, 0);
            int notOut = 0, ranges = 0;
            for (const StillAlivePlayer& p : r.Players) {
                notOut += p.Status != StillAliveStatus::Out;
                ranges += !p.BestExact() || !p.WorstExact();
            }
            std::printf("%d. %-32s %5d players %-18s %9llu scenarios: %7.3f s; %d not out, %d undecided, "
                        "%d with a range; peak %ld KiB\n",
                        number, c.name, r.ListedPlayers, k.name, static_cast<unsigned long long>(r.Scenarios),
                        Median(ms) / 1000, notOut, r.Undecided, ranges, PeakKiB());
            std::fflush(stdout);
        }
    }
    return 0;
}
