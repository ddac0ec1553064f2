/*
 * Builds the division tables for a week from the league's part of the season file and writes them
 * as a report. LoadWeekOnly deals with the arguments, the week and the load in one step.
 */
#include "cli/league_commands.h"

#include "league/division_tables_report.h"
#include "cli/report_commands.h"
#include "print/report_output.h"

#include <QDateTime>

namespace kestrel::cli {

int RunTablesCommand(const Invocation& args, const Context& ctx)
{
    ReportCommand cmd(args);
    const std::optional<int> week = cmd.LoadWeekOnly(ctx, SeasonPart::League);
    if (!week)
        return cmd.status();

    const TablesReport report =
        BuildTablesReport(cmd.season(), *week, cmd.seasonName(), QDateTime::currentDateTime(), cmd.sink());
    return cmd.Write([&](ReportOutput& out) { PrintTables(out, report, 1); });
}

} // namespace kestrel::cli
