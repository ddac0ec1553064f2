#pragma once

#include "league/team_records.h"

#include <QString>

#include <vector>

namespace kestrel {

inline constexpr const char* TeamStatsCaption = "Team Statistics";
// The 51-character column header over the week lines.
inline constexpr const char* TeamStatsHeader = "Week      Opponent        Score      W- L- T   Pct%";

// The team's season week by week, 1 .. MaxWeeks: the opponent ("@" for a
// game on the road), the score with "OT" after overtime and the straight-up
// record after that week; a line of dashes after the last regular week. Each
// line stands for that week's opponent (0: a week without a game, the dashes).
// Team 0 lists nothing.
std::vector<TeamLine> ShowTeam(const Season& season, int team);

} // namespace kestrel
