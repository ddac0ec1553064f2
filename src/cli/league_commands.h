#pragma once

#include "cli/cli.h"

namespace kestrel::cli {

// Each writes the document the league window's Print puts on the clipboard
// for one copy, as the window shows it opened with these choices.

// kestrel-cli tables --week N
int RunTablesCommand(const Invocation& args, const Context& ctx);
// kestrel-cli league-stats --week N [--category 1..11] [--conference nfl|afc|nfc] [--vs-spread]
int RunLeagueStatsCommand(const Invocation& args, const Context& ctx);
// kestrel-cli playoff-seeds --week N [--format text|tsv]: the playoff picture
// page of the tables' Print; tsv lists the seeded clubs. 32-team seasons only.
int RunPlayoffSeedsCommand(const Invocation& args, const Context& ctx);
// kestrel-cli team-stats --team ID
int RunTeamStatsCommand(const Invocation& args, const Context& ctx);

} // namespace kestrel::cli
