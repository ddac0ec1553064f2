#include "report_commands.h"

#include "pick_summary_report.h"
#include "season_keys.h"

#include <QDateTime>

namespace kestrel::cli {

int RunPickSummaryCommand(const QStringList& argsIn, const Context& ctx)
{
    ReportCommand cmd(QStringLiteral("pick-summary"),
                      QStringLiteral("pick-summary --week N [--filter all|in|out] [--hide-confidence]"));
    QStringList args = argsIn;
    bool error = false;
    const std::optional<QString> weekText = TakeOption(args, QStringLiteral("--week"), error);
    const std::optional<QString> filterText = TakeOption(args, QStringLiteral("--filter"), error);
    const bool hideConfidence = ReportCommand::TakeFlag(args, QStringLiteral("--hide-confidence"));
    if (error)
        return ExitUsage;
    if (const auto refused = cmd.RefuseLeftovers(args))
        return *refused;
    int exitCode = ExitUsage;
    const std::optional<int> week = cmd.Week(weekText, exitCode);
    if (!week)
        return exitCode;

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

    if (!cmd.Load(ctx, exitCode))
        return exitCode;
    if (const auto refused = cmd.RefuseWeek(*week))
        return *refused;
    const Season& s = cmd.season();
    const bool confidence = UsesConfidence(s, ReadFileSettings(cmd.doc()));
    if (hideConfidence && !confidence)
        return cmd.Fail(QStringLiteral("--hide-confidence needs a season that uses confidence points"));

    const std::vector<QString> names = ReadPlayerNames(cmd.doc(), s.MaxPlayers);
    const PickSummary matrix = BuildPickSummary(s, names, *week, filter, confidence && !hideConfidence);
    const PickSummaryReport report =
        BuildPickSummaryReport(matrix, *week, filter, cmd.seasonName(), QDateTime::currentDateTime());
    return cmd.Write([&](ReportOutput& out) { PrintPickSummary(out, report, 1); });
}

} // namespace kestrel::cli
