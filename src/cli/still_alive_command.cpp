#include "still_alive_command.h"

#include "report_commands.h"
#include "settings_access.h"
#include "standings_report.h"
#include "still_alive_report.h"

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
    case StillAliveRefusal::TooManyScenarios:
        return cmd.Fail(QStringLiteral("%1 scenarios for %2 players are too many to go through now; "
                                       "ask again once fewer games remain")
                            .arg(r.Scenarios)
                            .arg(r.ListedPlayers),
                        ExitTooMuchWork);
    }
    const std::optional<ReportFormat> format = cmd.Format();
    if (!format)
        return cmd.status();
    if (*format == ReportFormat::Text)
        return WriteDocument(StillAliveTable(r));
    // The other forms are the window's printed page.
    StillAliveReport report;
    report.Title = StillAliveTitle(cmd.seasonName());
    report.WeekLine = StandingsWeekLine(week, options.Period);
    report.DateLine = StandingsDateLine(QDateTime::currentDateTime());
    report.Summary = StillAliveSummaryLine(r);
    report.Header = StillAliveColumnHeader();
    for (const StillAlivePlayer& p : StillAliveDisplayOrder(r.Players))
        report.Lines.push_back(StillAliveLine(p));
    return cmd.Write([&](ReportOutput& out) { PrintStillAlive(out, report, 1); });
}

} // namespace kestrel::cli
