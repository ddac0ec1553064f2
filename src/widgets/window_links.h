#pragma once

#include "season/app_state.h"
#include "widgets/platform.h"

#include <functional>
#include <memory>

class QWidget;

namespace kestrel {

// Windows that lead into another window (a view's double click into the
// picks dialog, a table's into team statistics) get the way there from the
// main window, so no window library links another one. A link that is not
// set leaves the gesture doing nothing.
struct WindowLinks {
    using Link = std::function<void(AppState&, Platform&, QWidget* parent)>;
    // The Enter Picks dialog, modal, on state.CurrentWeek and state.CurrentPlayer.
    Link OpenPicks;
    // Team statistics, modal, on state.SelectedTeam.
    Link OpenTeamStats;
    // File > New Season, modal, with the 32-team league chosen; a season it
    // makes becomes state.IniFile.
    Link OpenNewSeason;
};

// The opener of a modal dialog built as Window(AppState&, Platform&, QWidget* parent).
template <class Window>
WindowLinks::Link ModalLink()
{
    return [](AppState& state, Platform& platform, QWidget* parent) {
        std::unique_ptr<Window> window;
        {
            // The dialog's own opening ends the busy pointer; it must not
            // stay busy while the dialog waits for the user.
            BusyGuard busy(platform);
            window = std::make_unique<Window>(state, platform, parent);
        }
        window->exec();
    };
}

} // namespace kestrel
