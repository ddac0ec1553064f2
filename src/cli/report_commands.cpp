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
    PrintError(QStringLiteral("kestrel-cli: ") + name_ + QStringLiteral(": ") + text);
    return ExitUsage;
}

int ReportCommand::Usage(const QString& text) const
{
    PrintError(QStringLiteral("kestrel-cli: ") + name_ + QStringLiteral(": ") + text
               + QStringLiteral("\nusage: kestrel-cli [--season PATH] ") + usage_);
    return ExitUsage;
}

bool ReportCommand::TakeFlag(QStringList& args, const QString& flag)
{
    return args.removeAll(flag) > 0;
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
    if (!text) {
        exitCode = Usage(QStringLiteral("--week is required"));
        return std::nullopt;
    }
    bool ok = false;
    const int week = text->toInt(&ok);
    if (!ok) {
        exitCode = Fail(QStringLiteral("--week needs a week number, not \"%1\"").arg(*text));
        return std::nullopt;
    }
    return week;
}

bool ReportCommand::Load(const Context& ctx, int& exitCode)
{
    const QString& path = ctx.seasonFile;
    if (!QFileInfo(path).isFile()) {
        exitCode = Fail(QStringLiteral("no season file at %1").arg(path));
        return false;
    }
    if (QFile probe(path); !probe.open(QIODevice::ReadOnly)) {
        exitCode = Fail(QStringLiteral("the season file %1 cannot be read: %2").arg(path, probe.errorString()));
        return false;
    }
    doc_ = CachedIniFile(path);
    if (!doc_->existed()) {
        exitCode = Fail(QStringLiteral("the season file %1 cannot be read").arg(path));
        return false;
    }
    StderrSink sink;
    LoadWholeSeason(season_, *doc_, true, sink);
    seasonName_ = SeasonName(path, ctx.defaultIniFile, sink);
    return true;
}

std::optional<int> ReportCommand::RefuseWeek(int week) const
{
    if (week >= FirstWeek && week <= season_.MaxWeeks)
        return std::nullopt;
    return Fail(QStringLiteral("week %1 is outside 1 to %2").arg(week).arg(season_.MaxWeeks));
}

int ReportCommand::Write(const std::function<void(ReportOutput&)>& print) const
{
    QByteArray document;
    {
        ReportOutput out = ReportOutput::ToText([&document](const QString& doc) { document = doc.toUtf8(); },
                                                season_.ConvertHalves);
        print(out);
    }
    const std::size_t written = std::fwrite(document.constData(), 1, static_cast<std::size_t>(document.size()), stdout);
    if (written != static_cast<std::size_t>(document.size()) || std::fflush(stdout) != 0) {
        PrintError(QStringLiteral("kestrel-cli: ") + name_ + QStringLiteral(": cannot write to standard output"));
        return ExitFailed;
    }
    return ExitOk;
}

} // namespace kestrel::cli
