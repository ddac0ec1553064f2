// Times the pool standings of a full season: grading every pick of 21 weeks,
// ranking and formatting the lines, To Date at week 21, for a large and a
// small pool. Prints the median of many runs and the ratio of the two.

#include "bench_timing.h"
#include "season_maker.h"
#include "pool/standings.h"

#include <cstddef>

using namespace kestrel;

namespace {

// One pick in ten left out; ranked by winning margin when the points are level.
Pool MakeStandingsPool(int players, const LeagueSize& league = BuiltInLeague())
{
    Pool pool = MakePool({.league = league, .players = players, .missedPicks = 10});
    pool.season.TieBust = true;
    pool.season.TieBreak = TieBreakWinningMargin;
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
    return TimeMs([&] {
        const Standings st = ComputeStandings(pool.season, pool.names, pool.season.MaxWeeks, options);
        lines = RankAndListStandings(pool.season, st, options).size();
    });
}

} // namespace

int main()
{
    const Pool large = MakeStandingsPool(1000);
    const Pool small = MakeStandingsPool(100);
    const Pool modern = MakeStandingsPool(1000, ModernLeague());
    ReportPoolSizes("standings To Date, week 21, 21 weeks x 15 games", "standings To Date, week 22, 22 weeks x 16 games (32 teams)", "lines",
                    [&](std::size_t& n) { return TimeOnce(large, n); }, [&](std::size_t& n) { return TimeOnce(small, n); },
                    [&](std::size_t& n) { return TimeOnce(modern, n); });
    return 0;
}
