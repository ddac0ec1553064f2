#include "app/window_openers.h"

#include "app/import_dialog.h"
#include "app/main_window.h"
#include "pool/net_results_window.h"
#include "app/new_season_dialog.h"
#include "app/open_season_dialog.h"
#include "app/pick_page_dialog.h"
#include "app/player_links_dialog.h"
#include "widgets/dialog_helpers.h"
#include "pickpage/pick_closing.h"
#include "app/options_dialog.h"
#include "print/pick_sheets.h"
#include "pool/pick_summary_window.h"
#include "entry/picks_dialog.h"
#include "pool/pool_history_window.h"
#include "entry/players_dialog.h"
#include "widgets/print_panel.h"
#include "app/publish_season.h"
#include "widgets/report_job.h"
#include "print/report_output.h"
#include "entry/results_dialog.h"
#include "entry/schedule_dialog.h"
#include "entry/spread_dialog.h"
#include "pool/standings_window.h"
#include "entry/team_names_dialog.h"
#include "league/stats_window.h"
#include "league/tables_window.h"
#include "league/team_stats_window.h"
#include "entry/week_grid_dialog.h"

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
    w.Links().OpenNewSeason = ModalLink<frmNewSeason>();

    w.SetOpener(MenuCommand::EditPicks, ModalWindow<frmPicks>());
    w.SetOpener(MenuCommand::EditWeekPicks, ModalWindow<frmWeekGrid>());
    w.SetOpener(MenuCommand::EditSchedule, ModalWindow<frmSchedule>());
    w.SetOpener(MenuCommand::EditSpread, ModalWindow<frmSpread>());
    w.SetOpener(MenuCommand::EditResults, ModalWindow<frmResults>());
    w.SetOpener(MenuCommand::ViewPoolStandings, ModalWindow<frmStandings>());
    w.SetOpener(MenuCommand::EditPlayerlist, ModalWindow<frmPlayers>());
    w.SetOpener(MenuCommand::EditTeamdetails, ModalWindow<frmTeamNames>());
    w.SetOpener(MenuCommand::ToolsOptions, ModalWindow<frmOptions>());
    w.SetOpener(MenuCommand::FileOpen, ModalWindow<frmOpenSeason>());
    w.SetOpener(MenuCommand::FileImport, ModalWindow<frmImportSeason>());
    w.SetOpener(MenuCommand::FileNew, ModalWindow<frmNewSeason>());
    w.SetOpener(MenuCommand::ViewPickSummary, ModalWindow<frmPickSummary>());
    w.SetOpener(MenuCommand::ViewNetResults, ModalWindow<frmViewResults>());
    w.SetOpener(MenuCommand::FilePrint, [](CommandContext& c) {
        c.state.PickSheetJob = true;
        c.state.PrintJobName = PrintJobTitle(QStringLiteral("Pick Sheets"));
        c.Ready();
        if (!PrinterReady(c.state, c.platform, c.parent()))
            return;
        // The comment and the tear-off choice as the file holds them now,
        // after the dialog may have saved a new comment.
        PickSheetJob job = [&c] {
            BusyGuard busy(c.platform);
            return ReadPickSheetJob(c.state.season, c.state.IniFile, c.state.CurrentWeek, c.state.PrintCopies);
        }();
        if (job.SheetNames.empty()) {
            c.platform.messageBox(NoPlayersForSheetsMessage(), MsgButtons::Ok, MsgIcon::Exclamation);
            return;
        }
        if (c.state.PickSheetLinks && c.state.PrintCopies == 0
            && !AddSheetLinks(c.state, c.platform, &c.mainWindow.PickPageServer(), job))
            return;
        ReportOutput out =
            OpenReportJob(c.state, c.platform, PrintJobTitle(QStringLiteral("Pick Sheets"), c.state.CurrentWeek));
        {
            BusyGuard busy(c.platform);
            PrintPickSheets(out, c.state.season, job);
        }
        ReportPrintFailure(c.platform, out);
    });
    w.SetOpener(MenuCommand::FilePublish, [](CommandContext& c) {
        c.Ready();
        PublishSeason(c.state, c.platform);
    });
    w.SetOpener(MenuCommand::ViewTables, ModalWindow<frmTables>());
    w.SetOpener(MenuCommand::ViewNFLStats, ModalWindow<frmStats>());
    w.SetOpener(MenuCommand::ViewTeamStats, ModalWindow<frmTeamStats>());
    w.SetOpener(MenuCommand::ViewPoolHistory, ModalWindow<frmPoolHistory>());
    w.SetOpener(MenuCommand::ToolsPickPage, [](CommandContext& c) {
        frmPickPage window(c.state, c.platform, c.mainWindow.PickPageServer(), c.parent());
        c.Ready();
        window.exec();
    });
    w.SetOpener(MenuCommand::ToolsPlayerLinks, [](CommandContext& c) {
        frmPlayerLinks window(c.state, c.platform, &c.mainWindow.PickPageServer(), c.parent());
        c.Ready();
        window.exec();
    });
    w.SetOpener(MenuCommand::ToolsCloseWeek, [](CommandContext& c) {
        const int week = c.state.CurrentWeek;
        const ClosedWeeks closed = ReadClosedWeeks(*SeasonDocument(c.state), c.state.season.MaxWeeks);
        const bool close = !(week >= 0 && week < static_cast<int>(closed.size()) && closed[week]);
        c.Ready();
        const QString crlf = QString::fromLatin1(CRLF);
        const QString question =
            close ? QStringLiteral("Close week %1 for picks?").arg(week) + crlf + crlf
                        + QStringLiteral("Players can no longer enter or change their picks of week %1 on the pick "
                                         "page. Games that kicked off are closed already.")
                              .arg(week)
                  : QStringLiteral("Reopen week %1 for picks?").arg(week) + crlf + crlf
                        + QStringLiteral("Players can enter and change their picks of week %1's games on the pick "
                                         "page again, up to each game's kickoff.")
                              .arg(week);
        if (c.platform.messageBox(question, MsgButtons::YesNo, MsgIcon::Question) != MsgAnswer::Yes)
            return;
        const Edit edit = CloseWeekEdit(week, close);
        SaveChanges(
            c.state, c.platform, close ? QStringLiteral("The closing of week %1").arg(week)
                                       : QStringLiteral("The reopening of week %1").arg(week),
            [edit](const IniFile& now) { return ForcedChanges(now, {edit}); }, {});
    });
}

} // namespace kestrel
