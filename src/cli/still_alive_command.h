#pragma once

#include "cli.h"

namespace kestrel::cli {

// Refused for want of time: more scenarios than an answer can go through.
inline constexpr int ExitTooMuchWork = 3;

// kestrel-cli still-alive --week N [--period one-week|to-date|postseason]
int RunStillAliveCommand(const Invocation& args, const Context& ctx);

} // namespace kestrel::cli
