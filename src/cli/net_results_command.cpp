/*
 * Loads the season for the requested week, builds the net results with their title and date line,
 * and hands Write a callback that prints them; without a week it returns the command's status.
 */
#include "cli/report_commands.h"

#include "pool/net_results_report.h"
#include "pool/standings_report.h"

#include <QDateTime>

namespace kestrel::cli {

int RunNetResultsCommand(const Invocation& args, const Context& ctx)
{
    ReportCommand cmd(args);
    const std::optional<int> week = cmd.LoadWeekOnly(ctx);
    if (!week)
        return cmd.status();

    const NetResults results = BuildNetResults(cmd.season(), *week);
    const QString title = NetResultsTitle(cmd.seasonName());
    const QString date = StandingsDateLine(QDateTime::currentDateTime());
    return cmd.Write([&](ReportOutput& out) { PrintNetResults(out, results, title, date, 1); });
}

} // namespace kestrel::cli
