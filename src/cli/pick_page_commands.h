#pragma once

// kestrel-cli serve and pick-links: the pick page on the network, and the
// players' personal links to it.

#include "cli/cli.h"

#include <optional>

namespace kestrel::cli {

int RunServeCommand(const Invocation& args, const Context& ctx);
int RunPickLinksCommand(const Invocation& args, const Context& ctx);

// The context with the season named after the command word, when it was.
Context WithSeasonOption(const Context& ctx, const std::optional<QString>& season);

// The numbers of the players with a name, in order.
std::vector<int> NamedPlayers(const std::vector<QString>& names);

} // namespace kestrel::cli
