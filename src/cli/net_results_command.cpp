#include "report_commands.h"

#include "net_results_report.h"
#include "standings_report.h"

#include <QDateTime>

namespace kestrel::cli {

int RunNetResultsCommand(const QStringList& argsIn, const Context& ctx)
{
    ReportCommand cmd(QStringLiteral("net-results"), QStringLiteral("net-results --week N"));
    QStringList args = argsIn;
    bool error = false;
    const std::optional<QString> weekText = TakeOption(args, QStringLiteral("--week"), error);
    if (error)
        return ExitUsage;
    if (const auto refused = cmd.RefuseLeftovers(args))
        return *refused;
    int exitCode = ExitUsage;
    const std::optional<int> week = cmd.Week(weekText, exitCode);
    if (!week)
        return exitCode;
    if (!cmd.Load(ctx, exitCode))
        return exitCode;
    if (const auto refused = cmd.RefuseWeek(*week))
        return *refused;

    const NetResults results = BuildNetResults(cmd.season(), *week);
    const QString title = NetResultsTitle(cmd.seasonName());
    const QString date = StandingsDateLine(QDateTime::currentDateTime());
    return cmd.Write([&](ReportOutput& out) { PrintNetResults(out, results, title, date, 1); });
}

} // namespace kestrel::cli
