#pragma once

#include "cli/cli.h"

namespace kestrel::cli {

// kestrel-cli history [--season-dir DIR | --season FILE]
// Writes the Pool History document of the season folder, the one the
// window's Print puts on the clipboard. Seasons that cannot be read are
// listed with the reason and told on stderr; exit 1 only when no season
// could be read.
int RunHistoryCommand(const Invocation& args, const Context& ctx);

} // namespace kestrel::cli
