/*
 * Works out who can still win for a week and period, and prints the answer as a table or a report.
 * Arguments and format are settled before the season is loaded, then one computation gives either
 * a refusal, turned into a message here, or a result for printing. A note about undecided players
 * goes through PrintError, apart from the document itself.
 */
#include "cli/still_alive_command.h"

#include "cli/report_commands.h"
#include "season/settings_access.h"
#include "pool/standings_report.h"
#include "pool/still_alive_report.h"

#include <QDateTime>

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
    // Asked for early, so that an unknown format or a PDF to a terminal is refused before the load
    // and the computation.
    const std::optional<ReportFormat> format = cmd.Format();
    if (!format)
        return cmd.status();

    // Load is used rather than LoadForWeek because ComputeStillAlive reports a week outside the
    // season itself, as one of the refusals below.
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
    // Undecided players and ranges of places are answers, not failures.
    if (r.Undecided > 0 || r.Bounded)
        PrintError(QStringLiteral("kestrel-cli: still-alive: %1 undecided; a range of places such as 2-7 is a bound")
                       .arg(r.Undecided == 1 ? QStringLiteral("1 player") : QStringLiteral("%1 players").arg(r.Undecided)));
    // Text is finished here, so the report and Write below serve only the other formats.
    if (*format == ReportFormat::Text)
        return WriteDocument(StillAliveTable(r));
    // The other forms are the window's printed page.
    const StillAliveReport report =
        BuildStillAliveReport(r, week, options.Period, cmd.seasonName(), QDateTime::currentDateTime());
    return cmd.Write([&](ReportOutput& out) { PrintStillAlive(out, report, 1); });
}

} // namespace kestrel::cli
