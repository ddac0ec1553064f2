/*
 * Picks the folder whose seasons are reported, from the context or from one of two options that
 * exclude each other, then computes its history, builds a report and prints it into a string.
 * Problems with single seasons go out as errors before the document does. The exit status is
 * settled last, so a report in which no season was readable is still written before the command
 * fails.
 */
#include "cli/history_command.h"

#include "pool/pool_history_report.h"
#include "cli/report_commands.h"
#include "print/report_output.h"
#include "season/season_files.h"
#include "season/settings_access.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

namespace kestrel::cli {

int RunHistoryCommand(const Invocation& args, const Context& ctx)
{
    ReportCommand cmd(args);
    // The folder may also be named after the command word.
    const std::optional<QString> seasonDir = cmd.Option(QStringLiteral("--season-dir"));
    const std::optional<QString> season = cmd.Option(QStringLiteral("--season"));
    if (!cmd.ArgumentsTaken())
        return cmd.status();
    if (seasonDir && season)
        return cmd.Usage(QStringLiteral("give --season-dir or --season, not both"));

    QString seasonFile = ctx.seasonFile;
    QString defaultIniFile = ctx.defaultIniFile;
    if (seasonDir) {
        // Both paths become the folder's default ini, so ConvertHalves is later read from that
        // file too.
        seasonFile = defaultIniFile = FindSeasonFiles(*seasonDir, ctx.programDir).DefaultIniFile;
    } else if (season) {
        const QFileInfo info(*season);
        seasonFile = info.absoluteFilePath();
        // A season file that is itself the default ini, in whatever letter case, serves as both;
        // otherwise the default ini is looked for beside it.
        defaultIniFile = info.fileName().compare(QLatin1String(DefaultIniName), Qt::CaseInsensitive) == 0
            ? seasonFile
            : info.absoluteDir().filePath(QLatin1String(DefaultIniName));
    }

    const PoolHistory history = ComputePoolHistory(defaultIniFile);
    if (history.Seasons.empty())
        return cmd.Fail(QStringLiteral("no season files in %1").arg(QDir::toNativeSeparators(history.Folder)),
                        ExitFailed);
    const PoolHistoryReport report = BuildPoolHistoryReport(history, QDateTime::currentDateTime());
    for (const QString& problem : report.Problems)
        PrintError(QStringLiteral("kestrel-cli: history: ") + problem);

    // Halves are written as the season in use has them printed.
    const bool convertHalves = ReadIniBool(QStringLiteral("GENERAL"), QStringLiteral("ConvertHalves"), false, seasonFile);
    QString document;
    {
        // The lambda fills document by reference, and the inner block destroys the output before
        // document is used.
        ReportOutput out = ReportOutput::ToText([&document](const QString& doc) { document = doc; }, convertHalves);
        PrintPoolHistory(out, report, 1);
    }
    const int written = WriteDocument(document);
    if (history.ReadableSeasons() == 0)
        return cmd.Fail(QStringLiteral("none of the seasons in %1 could be read").arg(QDir::toNativeSeparators(history.Folder)),
                        ExitFailed);
    return written;
}

} // namespace kestrel::cli
