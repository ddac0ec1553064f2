#include "league_commands.h"

#include "report_output.h"
#include "team_stats_report.h"
#include "teams.h"

namespace kestrel::cli {

namespace {
const QString Command = QStringLiteral("team-stats");
const QString Usage = QStringLiteral("kestrel-cli [--season PATH] team-stats --team ID");
} // namespace

int RunTeamStatsCommand(const QStringList& argsIn, const Context& ctx)
{
    QStringList args = argsIn;
    bool error = false;
    const std::optional<QString> teamText = TakeOption(args, QStringLiteral("--team"), error);
    if (error)
        return ExitUsage;
    if (!args.isEmpty())
        return RefuseLeftOver(Command, args, Usage);
    if (!teamText)
        return Refuse(Command, QStringLiteral("--team is required\nusage: ") + Usage);
    bool ok = false;
    const int team = teamText->toInt(&ok);

    StderrSink sink;
    int status = ExitOk;
    const std::optional<LoadedSeason> loaded = LoadSeasonFile(ctx, Command, sink, status);
    if (!loaded)
        return status;
    const Season& s = loaded->season;
    // The league's last team is known once the season is loaded.
    if (!ok || team <= NoTeam || team > s.League.LastTeam)
        return Refuse(Command, QStringLiteral("--team needs a team number from 1 to %1, not \"%2\"")
                                   .arg(s.League.LastTeam).arg(*teamText));
    if (!IsTeamInUse(s.TeamLocation[team]))
        return Refuse(Command, QStringLiteral("team %1 is not in use in this season").arg(team));

    const TeamStatsReport report = BuildTeamStatsReport(s, team, loaded->name);
    QString document;
    ReportOutput out = ReportOutput::ToText([&document](const QString& text) { document = text; }, s.ConvertHalves);
    PrintTeamStats(out, report, 1);
    return WriteDocument(document);
}

} // namespace kestrel::cli
