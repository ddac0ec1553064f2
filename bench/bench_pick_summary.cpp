// Times the pick matrix of one week: header rows, every named player's pick
// row and confidence row, counts and percentages, for a large and a small
// pool. Prints the median of many runs and the ratio of the two.

#include "bench_timing.h"
#include "pool/pick_summary.h"
#include "season_maker.h"

#include <cstddef>

using namespace kestrel;

namespace {

constexpr int Week = 9;

// Wall time of one matrix, in milliseconds.
double TimeOnce(const Pool& pool, std::size_t& rows)
{
    return TimeMs([&] { rows = BuildPickSummary(pool.season, pool.names, Week, PickFilter::All, true).Rows.size(); });
}

} // namespace

int main()
{
    // One player in ten has not entered the week.
    const Pool large = MakePool({.players = 1000, .missedWeeks = 10});
    const Pool small = MakePool({.players = 100, .missedWeeks = 10});
    const Pool modern = MakePool({.league = ModernLeague(), .players = 1000, .missedWeeks = 10});
    ReportPoolSizes("pick summary, one week of 15 games, all players with confidence rows",
                    "pick summary, one week of 16 games (32 teams)", "rows",
                    [&](std::size_t& n) { return TimeOnce(large, n); }, [&](std::size_t& n) { return TimeOnce(small, n); },
                    [&](std::size_t& n) { return TimeOnce(modern, n); });
    return 0;
}
