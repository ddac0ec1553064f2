#include "league_commands.h"

#include "division_tables_report.h"
#include "report_output.h"

#include <QDateTime>

namespace kestrel::cli {

namespace {
const QString Command = QStringLiteral("tables");
const QString Usage = QStringLiteral("kestrel-cli [--season PATH] tables --week N");
} // namespace

int RunTablesCommand(const QStringList& argsIn, const Context& ctx)
{
    QStringList args = argsIn;
    bool error = false;
    const std::optional<QString> weekText = TakeOption(args, QStringLiteral("--week"), error);
    if (error)
        return ExitUsage;
    if (!args.isEmpty())
        return RefuseLeftOver(Command, args, Usage);
    int status = ExitOk;
    const std::optional<int> weekNumber = WeekNumber(Command, weekText, Usage, status);
    if (!weekNumber)
        return status;
    const int week = *weekNumber;

    StderrSink sink;
    const std::optional<LoadedSeason> loaded = LoadSeasonFile(ctx, Command, sink, status);
    if (!loaded)
        return status;
    const Season& s = loaded->season;
    if (!WeekInSeason(Command, week, s, status))
        return status;

    const TablesReport report = BuildTablesReport(s, week, loaded->name, QDateTime::currentDateTime(), sink);
    QString document;
    ReportOutput out = ReportOutput::ToText([&document](const QString& text) { document = text; }, s.ConvertHalves);
    PrintTables(out, report, 1);
    return WriteDocument(document);
}

} // namespace kestrel::cli
