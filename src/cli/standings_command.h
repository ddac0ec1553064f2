#pragma once

#include "cli/cli.h"

namespace kestrel::cli {

// kestrel-cli standings --week N [--period one-week|to-date|postseason]
//                               [--if actual|visitor|home|tie]
// Writes the standings document the window prints to the clipboard.
int RunStandingsCommand(const Invocation& args, const Context& ctx);

} // namespace kestrel::cli
