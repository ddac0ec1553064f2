// kestrel-cli: the season file, its reports and its settings from a shell.

#include "cli.h"
#include "history_command.h"
#include "report_commands.h"
#include "league_commands.h"
#include "standings_command.h"
#include "still_alive_command.h"

#include "constants.h"
#include "season_files.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <functional>
#include <map>

using namespace kestrel;
using namespace kestrel::cli;

namespace {

using Command = std::function<int(const QStringList&, const Context&)>;

const std::map<QString, Command>& commands()
{
    static const std::map<QString, Command> table = {
        {QStringLiteral("ini"), RunIniCommand},
        {QStringLiteral("export"), RunExportCommand},
        {QStringLiteral("standings"), RunStandingsCommand},
        {QStringLiteral("pick-summary"), RunPickSummaryCommand},
        {QStringLiteral("net-results"), RunNetResultsCommand},
        {QStringLiteral("pick-sheets"), RunPickSheetsCommand},
        {QStringLiteral("tables"), RunTablesCommand},
        {QStringLiteral("league-stats"), RunLeagueStatsCommand},
        {QStringLiteral("team-stats"), RunTeamStatsCommand},
        {QStringLiteral("still-alive"), RunStillAliveCommand},
        {QStringLiteral("import"), RunImportCommand},
        {QStringLiteral("history"), RunHistoryCommand},
    };
    return table;
}

void printUsage()
{
    QString names;
    for (const auto& [name, run] : commands())
        names += QStringLiteral("  ") + name + QLatin1Char('\n');
    PrintError(QStringLiteral("usage: kestrel-cli [--season PATH | --season-dir DIR] COMMAND [ARGS]\n"
                              "commands:\n") + names.chopped(1));
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    if (args.contains(QStringLiteral("--help")) || args.contains(QStringLiteral("-h"))) {
        printUsage();
        return ExitOk;
    }
    if (args.contains(QStringLiteral("--version"))) {
        PrintOut(QStringLiteral("kestrel-cli %1\n").arg(QLatin1String(ApplicationVersion)));
        return FinishOutput(ExitOk);
    }

    // Global options stand before the command word.
    Context ctx;
    ctx.programDir = QCoreApplication::applicationDirPath();
    QString season, seasonDir;
    while (!args.isEmpty() && args.first().startsWith(QLatin1String("--"))) {
        const QString opt = args.takeFirst();
        if ((opt == QLatin1String("--season") || opt == QLatin1String("--season-dir")) && !args.isEmpty()) {
            (opt == QLatin1String("--season") ? season : seasonDir) = args.takeFirst();
            continue;
        }
        PrintError(QStringLiteral("kestrel-cli: unknown option or missing value: %1").arg(opt));
        return ExitUsage;
    }
    if (args.isEmpty()) {
        printUsage();
        return ExitUsage;
    }
    if (season.isEmpty()) {
        ctx.seasonFile = ctx.defaultIniFile = FindSeasonFiles(seasonDir, ctx.programDir).DefaultIniFile;
    } else {
        // A file named on the command line is current when it is its folder's KESTREL.INI.
        const QFileInfo info(season);
        ctx.seasonFile = info.absoluteFilePath();
        ctx.defaultIniFile = info.fileName().compare(QLatin1String(DefaultIniName), Qt::CaseInsensitive) == 0
            ? ctx.seasonFile
            : info.absoluteDir().filePath(QLatin1String(DefaultIniName));
    }

    const QString name = args.takeFirst();
    const auto it = commands().find(name);
    if (it == commands().end()) {
        PrintError(QStringLiteral("kestrel-cli: unknown command %1").arg(name));
        printUsage();
        return ExitUsage;
    }
    return FinishOutput(it->second(args, ctx));
}
