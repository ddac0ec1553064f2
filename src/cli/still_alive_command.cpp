#include "still_alive_command.h"

#include "report_commands.h"
#include "settings_access.h"
#include "still_alive_report.h"

namespace kestrel::cli {

int RunStillAliveCommand(const Invocation& args, const Context& ctx)
{
    ReportCommand cmd(args);
    const std::optional<QString> weekText = cmd.Option(QStringLiteral("--week"));
    const std::optional<QString> periodText = cmd.Option(QStringLiteral("--period"));
    StandingsOptions options;
    const std::optional<int> weekNumber = cmd.StandingsWeek(weekText, periodText, options.Period);
    if (!weekNumber)
        return cmd.status();
    const int week = *weekNumber;

    if (!cmd.Load(ctx))
        return cmd.status();
    const Season& s = cmd.season();
    ApplyFileSettings(options, ReadFileSettings(cmd.doc()));
    const std::vector<QString> names = cmd.PlayerNames();

    const StillAliveResult r = ComputeStillAlive(s, names, week, options);
    switch (r.Refusal) {
    case StillAliveRefusal::None: break;
    case StillAliveRefusal::WeekOutsideSeason:
        return cmd.Fail(QStringLiteral("week %1 is outside 1 to %2").arg(week).arg(s.MaxWeeks));
    case StillAliveRefusal::PostseasonTooEarly:
        return cmd.Fail(QStringLiteral("postseason standings need a week after %1").arg(s.League.FixedRegularSeasonEnd));
    case StillAliveRefusal::TieBreakPool:
        return cmd.Fail(QStringLiteral("a pool ranked by Tie Break has no key that picks decide"));
    }
    const int status = WriteDocument(StillAliveTable(r));
    // Undecided players and ranges of places are answers, not failures.
    if (r.Undecided > 0 || r.Bounded)
        PrintError(QStringLiteral("kestrel-cli: still-alive: %1 undecided; a range of places such as 2-7 is a bound")
                       .arg(r.Undecided == 1 ? QStringLiteral("1 player") : QStringLiteral("%1 players").arg(r.Undecided)));
    return status;
    return WriteDocument(StillAliveTable(r));
}

} // namespace kestrel::cli
