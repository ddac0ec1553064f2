#include "report_commands.h"

#include "loaders.h"
#include "report_output.h"
#include "season_files.h"

#include <QFile>
#include <QFileInfo>

#include <cstdio>

namespace kestrel::cli {

int ReportCommand::Fail(const QString& text) const
{
    return Refuse(name_, text);
}

int ReportCommand::Usage(const QString& text) const
{
    PrintError(QStringLiteral("kestrel-cli: ") + name_ + QStringLiteral(": ") + text
               + QStringLiteral("\nusage: kestrel-cli [--season PATH] ") + usage_);
    return ExitUsage;
}

bool ReportCommand::TakeFlag(QStringList& args, const QString& flag)
{
    return cli::TakeFlag(args, flag);
}

std::optional<int> ReportCommand::RefuseLeftovers(const QStringList& args) const
{
    if (args.isEmpty())
        return std::nullopt;
    return Usage(args.first().startsWith(QLatin1String("--"))
                     ? QStringLiteral("unknown option %1").arg(args.first())
                     : QStringLiteral("unexpected argument %1").arg(args.first()));
}

std::optional<int> ReportCommand::Week(const std::optional<QString>& text, int& exitCode) const
{
    return WeekNumber(name_, text, QStringLiteral("kestrel-cli [--season PATH] ") + usage_, exitCode);
}

bool ReportCommand::Load(const Context& ctx, int& exitCode)
{
    StderrSink sink;
    std::optional<LoadedSeason> loaded = LoadSeasonFile(ctx, name_, sink, exitCode);
    if (!loaded)
        return false;
    doc_ = std::move(loaded->doc);
    season_ = std::move(loaded->season);
    seasonName_ = std::move(loaded->name);
    return true;
}

std::optional<int> ReportCommand::RefuseWeek(int week) const
{
    int status = ExitOk;
    if (WeekInSeason(name_, week, season_, status))
        return std::nullopt;
    return status;
}

int ReportCommand::Write(const std::function<void(ReportOutput&)>& print) const
{
    QString document;
    {
        ReportOutput out = ReportOutput::ToText([&document](const QString& doc) { document = doc; }, season_.ConvertHalves);
        print(out);
    }
    return WriteDocument(document);
}

} // namespace kestrel::cli
