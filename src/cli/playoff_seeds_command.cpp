#include "league_commands.h"

#include "playoff_report.h"
#include "report_commands.h"
#include "report_output.h"

#include <QDateTime>

namespace kestrel::cli {

int RunPlayoffSeedsCommand(const QStringList& args, const Context& ctx)
{
    ReportCommand cmd(QStringLiteral("playoff-seeds"), QStringLiteral("playoff-seeds --week N [--format text|tsv]"), args);
    const std::optional<QString> weekText = cmd.Option(QStringLiteral("--week"));
    const std::optional<QString> formatText = cmd.Option(QStringLiteral("--format"));
    if (!cmd.ArgumentsTaken())
        return cmd.status();
    const std::optional<int> week = cmd.Week(weekText);
    if (!week)
        return cmd.status();
    const QString format = formatText.value_or(QStringLiteral("text"));
    if (format != QLatin1String("text") && format != QLatin1String("tsv"))
        return cmd.Fail(QStringLiteral("--format needs text or tsv, not \"%1\"").arg(format));
    if (!cmd.LoadForWeek(ctx, *week))
        return cmd.status();
    if (!cmd.season().League.Modern())
        return cmd.Fail(QStringLiteral("the playoff picture needs a 32-team season (Teams=32)"));

    if (format == QLatin1String("tsv"))
        return WriteDocument(PlayoffSeedsTsv(cmd.season(), ComputePlayoffPicture(cmd.season(), *week)));
    const PlayoffReport report = BuildPlayoffReport(cmd.season(), *week, cmd.seasonName(), QDateTime::currentDateTime());
    return cmd.Write([&](ReportOutput& out) { PrintPlayoff(out, report, 1); });
}

} // namespace kestrel::cli
