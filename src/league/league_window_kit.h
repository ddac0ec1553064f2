#pragma once

#include "season/app_state.h"
#include "widgets/platform.h"
#include "league/team_records.h"
#include "widgets/view_kit.h"
#include "widgets/window_links.h"

#include <QString>

#include <array>
#include <vector>

class QListWidget;
class QListWidgetItem;

namespace kestrel {

// What the three league windows share besides the view kit: lines that
// carry their team, the league or conference choice, and a team's
// statistics opened from a line.

// The data role of a line's team.
inline constexpr int TeamRole = Qt::UserRole;

// The captions of the league / AFC / NFC options, in LeagueFilter order.
std::array<QString, 3> DivTypeCaptions();

// Refills the list with the lines, each carrying its team.
void ShowTeamLines(QListWidget& list, const std::vector<TeamLine>& lines);
// The lines of a report, each carrying the team beside it.
void ShowTeamLines(QListWidget& list, const std::vector<QString>& texts, const std::vector<int>& teams);

// A line's double click: its team becomes the SelectedTeam and its statistics open.
void OpenTeamStatsOf(QListWidgetItem* item, AppState& state, Platform& platform, const WindowLinks& links,
                     QWidget* parent);

} // namespace kestrel
