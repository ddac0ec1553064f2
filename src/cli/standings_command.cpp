#include "standings_command.h"

#include "loaders.h"
#include "report_output.h"
#include "season_files.h"
#include "settings_access.h"
#include "standings_report.h"

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

namespace kestrel::cli {

namespace {

int Fail(const QString& text)
{
    return Refuse(QStringLiteral("standings"), text);
}

const QString UsageLine = QStringLiteral("kestrel-cli [--season PATH] standings --week N "
                                         "[--period one-week|to-date|postseason] [--if actual|visitor|home|tie]");

int Usage(const QString& text)
{
    return Refuse(QStringLiteral("standings"), text + QStringLiteral("\nusage: ") + UsageLine);
}

} // namespace

int RunStandingsCommand(const QStringList& argsIn, const Context& ctx)
{
    QStringList args = argsIn;
    bool error = false;
    const std::optional<QString> weekText = TakeOption(args, QStringLiteral("--week"), error);
    const std::optional<QString> periodText = TakeOption(args, QStringLiteral("--period"), error);
    const std::optional<QString> ifText = TakeOption(args, QStringLiteral("--if"), error);
    if (error)
        return ExitUsage;
    if (!args.isEmpty())
        return Usage(args.first().startsWith(QLatin1String("--"))
                         ? QStringLiteral("unknown option %1").arg(args.first())
                         : QStringLiteral("unexpected argument %1").arg(args.first()));
    int status = ExitOk;
    const std::optional<int> weekNumber = WeekNumber(QStringLiteral("standings"), weekText, UsageLine, status);
    if (!weekNumber)
        return status;
    const int week = *weekNumber;

    StandingsOptions options;
    const std::optional<StandingsPeriod> period = PeriodNamed(periodText);
    if (!period)
        return Usage(QStringLiteral("unknown period \"%1\"").arg(*periodText));
    options.Period = *period;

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
        return Usage(QStringLiteral("unknown outcome \"%1\" for --if").arg(outcome));

    StderrSink sink;
    const std::optional<LoadedSeason> loaded = LoadSeasonFile(ctx, QStringLiteral("standings"), sink, status);
    if (!loaded)
        return status;
    const auto& doc = loaded->doc;
    const Season& s = loaded->season;
    if (week < FirstWeek || week > s.MaxWeeks)
        return Fail(QStringLiteral("week %1 is outside 1 to %2").arg(week).arg(s.MaxWeeks));
    if (options.Period == StandingsPeriod::Postseason && !PostseasonAvailable(week, s.League.FixedRegularSeasonEnd))
        return Fail(QStringLiteral("postseason standings need a week after %1").arg(s.League.FixedRegularSeasonEnd));

    ApplyFileSettings(options, ReadFileSettings(*doc));

    const std::vector<QString> names = ReadPlayerNames(*doc, s.MaxPlayers);
    const QString& seasonName = loaded->name;
    const StandingsRun run =
        BuildStandingsReport(s, names, week, options, seasonName, QDateTime::currentDateTime());
    if (options.possibility != Possibility::Actual && !WhatIfAvailable(run.standings.LastGame)) {
        const bool anyNamed = std::any_of(names.begin(), names.end(), [](const QString& n) { return !n.isEmpty(); });
        return Fail(anyNamed ? QStringLiteral("--if %1 needs two teams in game %2 of week %3")
                                   .arg(outcome).arg(s.League.MaxGames).arg(week)
                             : QStringLiteral("--if %1 needs a player with a name").arg(outcome));
    }

    QString document;
    ReportOutput report = ReportOutput::ToText([&document](const QString& text) { document = text; }, s.ConvertHalves);
    PrintStandings(report, run.report, 1);
    return WriteDocument(document);
}

} // namespace kestrel::cli
