#include "still_alive_command.h"

#include "loaders.h"
#include "settings_access.h"
#include "still_alive_report.h"

namespace kestrel::cli {

namespace {

int Fail(const QString& text, int status = ExitUsage)
{
    PrintError(QStringLiteral("kestrel-cli: still-alive: ") + text);
    return status;
}

const QString UsageLine = QStringLiteral("kestrel-cli [--season PATH] still-alive --week N "
                                         "[--period one-week|to-date|postseason]");

int Usage(const QString& text)
{
    return Fail(text + QStringLiteral("\nusage: ") + UsageLine);
}

} // namespace

int RunStillAliveCommand(const QStringList& argsIn, const Context& ctx)
{
    QStringList args = argsIn;
    bool error = false;
    const std::optional<QString> weekText = TakeOption(args, QStringLiteral("--week"), error);
    const std::optional<QString> periodText = TakeOption(args, QStringLiteral("--period"), error);
    if (error)
        return ExitUsage;
    if (!args.isEmpty())
        return Usage(args.first().startsWith(QLatin1String("--"))
                         ? QStringLiteral("unknown option %1").arg(args.first())
                         : QStringLiteral("unexpected argument %1").arg(args.first()));
    int status = ExitOk;
    const std::optional<int> weekNumber = WeekNumber(QStringLiteral("still-alive"), weekText, UsageLine, status);
    if (!weekNumber)
        return status;
    const int week = *weekNumber;

    StandingsOptions options;
    const std::optional<StandingsPeriod> period = PeriodNamed(periodText);
    if (!period)
        return Usage(QStringLiteral("unknown period \"%1\"").arg(*periodText));
    options.Period = *period;

    StderrSink sink;
    const std::optional<LoadedSeason> loaded = LoadSeasonFile(ctx, QStringLiteral("still-alive"), sink, status);
    if (!loaded)
        return status;
    const auto& doc = loaded->doc;
    const Season& s = loaded->season;
    ApplyFileSettings(options, ReadFileSettings(*doc));
    const std::vector<QString> names = ReadPlayerNames(*doc, s.MaxPlayers);

    const StillAliveResult r = ComputeStillAlive(s, names, week, options);
    switch (r.Refusal) {
    case StillAliveRefusal::None: break;
    case StillAliveRefusal::WeekOutsideSeason:
        return Fail(QStringLiteral("week %1 is outside 1 to %2").arg(week).arg(s.MaxWeeks));
    case StillAliveRefusal::PostseasonTooEarly:
        return Fail(QStringLiteral("postseason standings need a week after %1").arg(s.League.FixedRegularSeasonEnd));
    case StillAliveRefusal::TieBreakPool:
        return Fail(QStringLiteral("a pool ranked by Tie Break has no key that picks decide"));
    case StillAliveRefusal::TooManyScenarios:
        return Fail(QStringLiteral("%1 scenarios for %2 players are too many to go through now; "
                                   "ask again once fewer games remain")
                        .arg(r.Scenarios)
                        .arg(r.ListedPlayers),
                    ExitTooMuchWork);
    }
    return WriteDocument(StillAliveTable(r));
}

} // namespace kestrel::cli
