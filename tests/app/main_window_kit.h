#pragma once

// The main window as the program starts it, for the tests that go through
// its menus.

#include "season/app_state.h"
#include "app/main_window.h"
#include "widgets/platform.h"
#include "app/window_openers.h"

#include <memory>

namespace kestrel::test {

// Every window registered, started on the season folder (which stands for
// the program's folder too).
inline std::unique_ptr<frmKestrel> StartMainWindow(AppState& state, Platform& platform, const QString& folder)
{
    auto window = std::make_unique<frmKestrel>(state, platform);
    RegisterWindows(*window);
    window->Startup(folder, folder);
    return window;
}

} // namespace kestrel::test
