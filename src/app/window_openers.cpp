#include "window_openers.h"

#include "main_window.h"
#include "picks_dialog.h"
#include "standings_window.h"
#include "stats_window.h"
#include "tables_window.h"
#include "team_stats_window.h"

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
    w.Links().OpenTeamStats = ModalLink<frmTeamStats>();

    w.SetOpener(MenuCommand::EditPicks, ModalWindow<frmPicks>());
    w.SetOpener(MenuCommand::ViewPoolStandings, ModalWindow<frmStandings>());
    w.SetOpener(MenuCommand::ViewTables, ModalWindow<frmTables>());
    w.SetOpener(MenuCommand::ViewNFLStats, ModalWindow<frmStats>());
    w.SetOpener(MenuCommand::ViewTeamStats, ModalWindow<frmTeamStats>());
}

} // namespace kestrel
