#include "window_openers.h"

#include "main_window.h"
#include "open_season_dialog.h"
#include "options_dialog.h"
#include "picks_dialog.h"
#include "results_dialog.h"
#include "schedule_dialog.h"
#include "spread_dialog.h"
#include "players_dialog.h"
#include "standings_window.h"
#include "team_names_dialog.h"

namespace kestrel {

// One line per window, e.g.
//     w.SetOpener(MenuCommand::EditPicks, ModalWindow<frmPicks>());
// for a modal window built as frmPicks(AppState&, Platform&, QWidget* parent)
// (or with const WindowLinks& before the parent, for a window that leads
// into others); a command that is a job rather than one window takes a
// lambda on CommandContext and calls Ready() before it shows anything modal.
// A command without an opener stays disabled in the menu.
void RegisterWindows(frmKestrel& w)
{
    w.Links().OpenPicks = ModalLink<frmPicks>();

    w.SetOpener(MenuCommand::EditPicks, ModalWindow<frmPicks>());
    w.SetOpener(MenuCommand::EditSchedule, ModalWindow<frmSchedule>());
    w.SetOpener(MenuCommand::EditSpread, ModalWindow<frmSpread>());
    w.SetOpener(MenuCommand::EditResults, ModalWindow<frmResults>());
    w.SetOpener(MenuCommand::ViewPoolStandings, ModalWindow<frmStandings>());
    w.SetOpener(MenuCommand::EditPlayerlist, ModalWindow<frmPlayers>());
    w.SetOpener(MenuCommand::EditTeamdetails, ModalWindow<frmTeamNames>());
    w.SetOpener(MenuCommand::ToolsOptions, ModalWindow<frmOptions>());
    w.SetOpener(MenuCommand::FileOpen, ModalWindow<frmOpenSeason>());
}

} // namespace kestrel
