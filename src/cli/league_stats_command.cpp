#include "league_commands.h"

#include "league_stats_report.h"
#include "report_output.h"

#include <QDateTime>

namespace kestrel::cli {

namespace {
const QString Command = QStringLiteral("league-stats");
const QString Usage = QStringLiteral(
    "kestrel-cli [--season PATH] league-stats --week N [--category 1..11] [--conference nfl|afc|nfc] [--vs-spread]");
} // namespace

int RunLeagueStatsCommand(const QStringList& argsIn, const Context& ctx)
{
    QStringList args = argsIn;
    bool error = false;
    const std::optional<QString> weekText = TakeOption(args, QStringLiteral("--week"), error);
    const std::optional<QString> categoryText = TakeOption(args, QStringLiteral("--category"), error);
    const std::optional<QString> conferenceText = TakeOption(args, QStringLiteral("--conference"), error);
    StatsChoice choice;
    choice.VsSpread = TakeFlag(args, QStringLiteral("--vs-spread"));
    if (error)
        return ExitUsage;
    if (!args.isEmpty())
        return RefuseLeftOver(Command, args, Usage);
    int status = ExitOk;
    const std::optional<int> weekNumber = WeekNumber(Command, weekText, Usage, status);
    if (!weekNumber)
        return status;
    const int week = *weekNumber;

    const QString category = categoryText.value_or(QString::number(FirstCategory));
    bool ok = false;
    const int number = category.toInt(&ok);
    if (!ok || number < FirstCategory || number > LastCategory)
        return Refuse(Command, QStringLiteral("--category needs a number from %1 to %2, not \"%3\"")
                                   .arg(FirstCategory).arg(LastCategory).arg(category));
    choice.Category = static_cast<StatsCategory>(number);

    const QString conference = conferenceText.value_or(QStringLiteral("nfl"));
    if (conference == QLatin1String("nfl"))
        choice.Filter = LeagueFilter::League;
    else if (conference == QLatin1String("afc"))
        choice.Filter = LeagueFilter::AFC;
    else if (conference == QLatin1String("nfc"))
        choice.Filter = LeagueFilter::NFC;
    else
        return Refuse(Command, QStringLiteral("--conference needs nfl, afc or nfc, not \"%1\"").arg(conference));

    StderrSink sink;
    const std::optional<LoadedSeason> loaded = LoadSeasonFile(ctx, Command, sink, status);
    if (!loaded)
        return status;
    const Season& s = loaded->season;
    if (!WeekInSeason(Command, week, s, status))
        return status;

    const StatsReport report =
        BuildStatsReport(s, week, choice, loaded->name, QDateTime::currentDateTime(), sink);
    QString document;
    ReportOutput out = ReportOutput::ToText([&document](const QString& text) { document = text; }, s.ConvertHalves);
    PrintStats(out, report, 1);
    return WriteDocument(document);
}

} // namespace kestrel::cli
