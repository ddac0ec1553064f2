/*
 * Prints the pick summary of one week. The options and the filter name are settled first, so a bad
 * command line is refused before the season file is read. The loaded season then decides whether
 * confidence points can be shown, and the summary built from it becomes a dated report that goes
 * out through ReportCommand::Write.
 */
#include "cli/report_commands.h"

#include "pool/pick_summary_report.h"
#include "season/season_keys.h"

#include <QDateTime>

namespace kestrel::cli {

int RunPickSummaryCommand(const Invocation& args, const Context& ctx)
{
    ReportCommand cmd(args);
    const std::optional<QString> weekText = cmd.Option(QStringLiteral("--week"));
    const std::optional<QString> filterText = cmd.Option(QStringLiteral("--filter"));
    const bool hideConfidence = cmd.Flag(QStringLiteral("--hide-confidence"));
    if (!cmd.ArgumentsTaken())
        return cmd.status();
    const std::optional<int> week = cmd.Week(weekText);
    if (!week)
        return cmd.status();

    PickFilter filter = PickFilter::All;
    const QString filterName = filterText.value_or(QStringLiteral("all"));
    if (filterName == QLatin1String("all"))
        filter = PickFilter::All;
    else if (filterName == QLatin1String("in"))
        filter = PickFilter::In;
    else if (filterName == QLatin1String("out"))
        filter = PickFilter::Out;
    else
        return cmd.Usage(QStringLiteral("unknown filter \"%1\"").arg(filterName));

    if (!cmd.LoadForWeek(ctx, *week))
        return cmd.status();
    const Season& s = cmd.season();
    const bool confidence = UsesConfidence(s, ReadFileSettings(cmd.doc()));
    // This can be judged only after the load, because both the season and the file's settings
    // decide whether confidence points are in use.
    if (hideConfidence && !confidence)
        return cmd.Fail(QStringLiteral("--hide-confidence needs a season that uses confidence points"));

    const std::vector<QString> names = cmd.PlayerNames();
    // The last argument is true only when the season uses confidence points and the flag is
    // absent.
    const PickSummary matrix = BuildPickSummary(s, names, *week, filter, confidence && !hideConfidence);
    const PickSummaryReport report =
        BuildPickSummaryReport(matrix, *week, filter, cmd.seasonName(), QDateTime::currentDateTime());
    return cmd.Write([&](ReportOutput& out) { PrintPickSummary(out, report, 1); });
}

} // namespace kestrel::cli
