/*
 * Prints the playoff picture as of a week, either as bare TSV or as a laid-out report. The format
 * name is checked before the season is loaded, and seasons without the modern league layout are
 * refused after it.
 */
#include "cli/league_commands.h"

#include "league/playoff_report.h"
#include "cli/report_commands.h"
#include "print/report_output.h"

#include <QDateTime>

namespace kestrel::cli {

int RunPlayoffSeedsCommand(const Invocation& args, const Context& ctx)
{
    ReportCommand cmd(args);
    const QString format = cmd.Option(QStringLiteral("--format")).value_or(QStringLiteral("text"));
    if (format != QLatin1String("tsv") && !ReportFormatNamed(format))
        return cmd.Fail(QStringLiteral("--format needs text, tsv, pdf, html or csv, not \"%1\"").arg(format));
    const std::optional<int> week = cmd.LoadWeekOnly(ctx);
    if (!week)
        return cmd.status();
    if (!cmd.season().League.Modern())
        return cmd.Fail(QStringLiteral("the playoff picture needs a 32-team season (Teams=32)"));

    // TSV has to leave here: Write deals only in ReportFormat values, and tsv is accepted above as
    // a separate name.
    if (format == QLatin1String("tsv"))
        return WriteDocument(PlayoffSeedsTsv(cmd.season(), ComputePlayoffPicture(cmd.season(), *week)));
    const PlayoffReport report = BuildPlayoffReport(cmd.season(), *week, cmd.seasonName(), QDateTime::currentDateTime());
    return cmd.Write([&](ReportOutput& out) { PrintPlayoff(out, report, 1); });
}

} // namespace kestrel::cli
