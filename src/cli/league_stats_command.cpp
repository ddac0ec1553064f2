/*
 * Turns the options into a week and a StatsChoice, loads the season for that week, builds the
 * report and hands Write a callback that prints it. The choices are checked before the load, so a
 * wrong option is refused without opening the season. After a failed step the command object holds
 * the status to return.
 */
#include "cli/league_commands.h"

#include "league/league_stats_report.h"
#include "cli/report_commands.h"
#include "print/report_output.h"

#include <QDateTime>

namespace kestrel::cli {

int RunLeagueStatsCommand(const Invocation& args, const Context& ctx)
{
    ReportCommand cmd(args);
    const std::optional<QString> weekText = cmd.Option(QStringLiteral("--week"));
    const std::optional<QString> categoryText = cmd.Option(QStringLiteral("--category"));
    const std::optional<QString> conferenceText = cmd.Option(QStringLiteral("--conference"));
    StatsChoice choice;
    choice.VsSpread = cmd.Flag(QStringLiteral("--vs-spread"));
    if (!cmd.ArgumentsTaken())
        return cmd.status();
    const std::optional<int> week = cmd.Week(weekText);
    if (!week)
        return cmd.status();

    // The default takes the form of text too, so given and missing options pass through the same
    // check.
    const QString category = categoryText.value_or(QString::number(FirstCategory));
    bool ok = false;
    const int number = category.toInt(&ok);
    if (!ok || number < FirstCategory || number > LastCategory)
        return cmd.Fail(QStringLiteral("--category needs a number from %1 to %2, not \"%3\"")
                            .arg(FirstCategory).arg(LastCategory).arg(category));
    // The cast relies on the range check above, which lets through only numbers from FirstCategory
    // to LastCategory.
    choice.Category = static_cast<StatsCategory>(number);

    // The comparison is exact, so "AFC" in capitals is refused.
    const QString conference = conferenceText.value_or(QStringLiteral("nfl"));
    if (conference == QLatin1String("nfl"))
        choice.Filter = LeagueFilter::League;
    else if (conference == QLatin1String("afc"))
        choice.Filter = LeagueFilter::AFC;
    else if (conference == QLatin1String("nfc"))
        choice.Filter = LeagueFilter::NFC;
    else
        return cmd.Fail(QStringLiteral("--conference needs nfl, afc or nfc, not \"%1\"").arg(conference));

    if (!cmd.LoadForWeek(ctx, *week, SeasonPart::League))
        return cmd.status();

    const StatsReport report =
        BuildStatsReport(cmd.season(), *week, choice, cmd.seasonName(), QDateTime::currentDateTime(), cmd.sink());
    return cmd.Write([&](ReportOutput& out) { PrintStats(out, report, 1); });
}

} // namespace kestrel::cli
