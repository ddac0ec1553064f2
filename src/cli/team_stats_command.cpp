/*
 * Prints the statistics of one team, chosen by number. Only the league's part of the season file
 * is loaded. The number is parsed before the load but judged after it, since its upper limit
 * belongs to the season.
 */
#include "cli/league_commands.h"

#include "cli/report_commands.h"
#include "print/report_output.h"
#include "league/team_stats_report.h"
#include "season/teams.h"

namespace kestrel::cli {

int RunTeamStatsCommand(const Invocation& args, const Context& ctx)
{
    ReportCommand cmd(args);
    const std::optional<QString> teamText = cmd.Option(QStringLiteral("--team"));
    if (!cmd.ArgumentsTaken())
        return cmd.status();
    if (!teamText)
        return cmd.Usage(QStringLiteral("--team is required"));
    bool ok = false;
    // Text that is not a number leaves ok false and team 0; the range check below turns both into
    // the same message.
    const int team = teamText->toInt(&ok);

    if (!cmd.Load(ctx, SeasonPart::League))
        return cmd.status();
    const Season& s = cmd.season();
    // The league's last team is known once the season is loaded.
    if (!ok || team <= NoTeam || team > s.League.LastTeam)
        return cmd.Fail(QStringLiteral("--team needs a team number from 1 to %1, not \"%2\"")
                            .arg(s.League.LastTeam).arg(*teamText));
    // The range check above has to come first, because team is used as an index here.
    if (!IsTeamInUse(s.TeamLocation[team]))
        return cmd.Fail(QStringLiteral("team %1 is not in use in this season").arg(team));

    const TeamStatsReport report = BuildTeamStatsReport(s, team, cmd.seasonName());
    return cmd.Write([&](ReportOutput& out) { PrintTeamStats(out, report, 1); });
}

} // namespace kestrel::cli
