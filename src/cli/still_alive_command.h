#pragma once

#include "cli/cli.h"

namespace kestrel::cli {

// kestrel-cli still-alive --week N [--period one-week|to-date|postseason]
int RunStillAliveCommand(const Invocation& args, const Context& ctx);

} // namespace kestrel::cli
