#pragma once

#include "season/app_state.h"
#include "widgets/platform.h"

namespace kestrel {

// File > Publish Season: asks for a folder, asks again before it publishes
// into one that holds other files, writes the season's site up to the
// current week, and says where it went or why it could not. true when the
// site was written.
bool PublishSeason(AppState& state, Platform& platform);

} // namespace kestrel
