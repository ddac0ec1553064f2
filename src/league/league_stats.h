#pragma once

#include "season/message_sink.h"
#include "league/team_records.h"

#include <QString>

#include <array>
#include <vector>

namespace kestrel {

inline constexpr const char* StatsCaption = "League Statistics";

// The rankings, numbered in the order the window lists them.
enum class StatsCategory {
    Overall = 1,
    AtHome,
    OnTheRoad,
    WinningStreak,
    LosingStreak,
    Favorites,
    Underdogs,
    PointsScored,
    PointsAllowed,
    OvertimeWLT,
    OvertimeCount,
};
inline constexpr int FirstCategory = static_cast<int>(StatsCategory::Overall);
inline constexpr int LastCategory = static_cast<int>(StatsCategory::OvertimeCount);

// Which teams a ranking lists: the whole league or one conference.
enum class LeagueFilter { League = 0, AFC = 1, NFC = 2 };

// The category's item text ("Overall", "At Home" ...).
QString CategoryText(StatsCategory category);
// Counts (streaks, overtime games) show one figure; the rest a record.
bool ShowsCount(StatsCategory category);
// The 40-character column header of a category.
QString StatsHeader(StatsCategory category);
// The printout's second title line: "AFC Favorites vs.Spread".
QString StatsSubtitle(StatsCategory category, LeagueFilter filter, bool vsSpread);

using StatsRecords = std::array<TeamRecord, MostTeams + 1>; // [team]; 0 unused

// The category's records through week: outcomes against the spread when
// vsSpread is on (favourites and underdogs always), straight up otherwise.
StatsRecords ComputeStats(const Season& season, int week, StatsCategory category, bool vsSpread);

// Whether team a ranks above team b in the category.
bool RanksAboveInStats(const Season& season, const StatsRecords& records, StatsCategory category, int a, int b);

// Every team number 1 .. the league's LastTeam in ranking order (teams not in use included).
std::vector<int> OrderStats(const Season& season, const StatsRecords& records, StatsCategory category);

// The ranked lines of the teams in use that the filter lets through, numbered
// from 1: " 1) " + FormatStatsLine. A team in no division is reported through sink.
std::vector<TeamLine> ShowStats(const Season& season, const StatsRecords& records, StatsCategory category,
                                LeagueFilter filter, MessageSink& sink);

// A team's line after its rank: the record (36 characters) or the count (20).
QString FormatStatsLine(const Season& season, const StatsRecords& records, StatsCategory category, int team);

} // namespace kestrel
