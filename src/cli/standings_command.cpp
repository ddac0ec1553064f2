/*
 * Prints the standings for a week and period, either as they are or as they would be under the
 * outcome named by --if. Options are translated into StandingsOptions before the season is loaded;
 * the file's settings are added afterwards. Some refusals need the season, and one needs the
 * finished standings, so checks continue until just before the report is written.
 */
#include "cli/standings_command.h"

#include "cli/report_commands.h"
#include "print/report_output.h"
#include "season/settings_access.h"
#include "pool/standings_report.h"

#include <QDateTime>

#include <algorithm>

namespace kestrel::cli {

int RunStandingsCommand(const Invocation& args, const Context& ctx)
{
    ReportCommand cmd(args);
    const std::optional<QString> weekText = cmd.Option(QStringLiteral("--week"));
    const std::optional<QString> periodText = cmd.Option(QStringLiteral("--period"));
    const std::optional<QString> ifText = cmd.Option(QStringLiteral("--if"));
    StandingsOptions options;
    // Also fills options.Period, and refuses left-over arguments, a bad week or an unknown period.
    const std::optional<int> weekNumber = cmd.StandingsWeek(weekText, periodText, options.Period);
    if (!weekNumber)
        return cmd.status();
    const int week = *weekNumber;

    const QString outcome = ifText.value_or(QStringLiteral("actual"));
    if (outcome == QLatin1String("actual"))
        options.possibility = Possibility::Actual;
    else if (outcome == QLatin1String("visitor"))
        options.possibility = Possibility::Visitor;
    else if (outcome == QLatin1String("home"))
        options.possibility = Possibility::Home;
    else if (outcome == QLatin1String("tie"))
        options.possibility = Possibility::Tie;
    else
        return cmd.Usage(QStringLiteral("unknown outcome \"%1\" for --if").arg(outcome));

    if (!cmd.LoadForWeek(ctx, week))
        return cmd.status();
    const Season& s = cmd.season();
    // The boundary is the season's own last regular week, hence the check after the load.
    if (options.Period == StandingsPeriod::Postseason && !PostseasonAvailable(week, s.League.FixedRegularSeasonEnd))
        return cmd.Fail(QStringLiteral("postseason standings need a week after %1").arg(s.League.FixedRegularSeasonEnd));

    ApplyFileSettings(options, ReadFileSettings(cmd.doc()));

    const std::vector<QString> names = cmd.PlayerNames();
    // Settings and names have been read by now. From here on doc() must not be used; the season
    // and its name are held separately and stay valid.
    cmd.ReleaseDocument();
    const StandingsRun run =
        BuildStandingsReport(s, names, week, options, cmd.seasonName(), QDateTime::currentDateTime());
    // LastGame is a result of the run, so a what-if can be refused only after the standings are
    // built.
    if (options.possibility != Possibility::Actual && !WhatIfAvailable(run.standings.LastGame)) {
        // Picks the message: with no named player at all the missing name is the reason given,
        // otherwise the last game's teams are.
        const bool anyNamed = std::any_of(names.begin(), names.end(), [](const QString& n) { return !n.isEmpty(); });
        return cmd.Fail(anyNamed ? QStringLiteral("--if %1 needs two teams in game %2 of week %3")
                                       .arg(outcome).arg(s.League.MaxGames).arg(week)
                                 : QStringLiteral("--if %1 needs a player with a name").arg(outcome));
    }

    return cmd.Write([&](ReportOutput& out) { PrintStandings(out, run.report, 1); });
}

} // namespace kestrel::cli
