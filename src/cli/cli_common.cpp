#include "cli.h"

#include "loaders.h"
#include "season_files.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>

namespace kestrel::cli {

void StderrSink::showMessage(MsgIcon, const QString& text)
{
    PrintError(QString(text).replace(QLatin1String("\r\n"), QLatin1String("\n")));
}

void PrintOut(const QString& text)
{
    const QByteArray b = text.toUtf8();
    std::fwrite(b.constData(), 1, static_cast<std::size_t>(b.size()), stdout);
}

void PrintError(const QString& text)
{
    const QByteArray b = text.toUtf8() + '\n';
    std::fwrite(b.constData(), 1, static_cast<std::size_t>(b.size()), stderr);
}

std::optional<QString> TakeOption(QStringList& args, const QString& name, bool& error)
{
    const qsizetype i = args.indexOf(name);
    if (i < 0)
        return std::nullopt;
    if (i + 1 >= args.size()) {
        PrintError(QStringLiteral("kestrel-cli: option %1 needs a value").arg(name));
        error = true;
        args.removeAt(i);
        return std::nullopt;
    }
    QString value = args.at(i + 1);
    args.remove(i, 2);
    return value;
}

bool TakeFlag(QStringList& args, const QString& name)
{
    return args.removeAll(name) > 0;
}

int Refuse(const QString& command, const QString& text)
{
    PrintError(QStringLiteral("kestrel-cli: ") + command + QStringLiteral(": ") + text);
    return ExitUsage;
}

int RefuseLeftOver(const QString& command, const QStringList& args, const QString& usage)
{
    const QString& first = args.first();
    return Refuse(command, (first.startsWith(QLatin1String("--")) ? QStringLiteral("unknown option %1")
                                                                   : QStringLiteral("unexpected argument %1"))
                               .arg(first)
                               + QStringLiteral("\nusage: ") + usage);
}

std::optional<LoadedSeason> LoadSeasonFile(const Context& ctx, const QString& command, MessageSink& sink)
{
    const QString& path = ctx.seasonFile;
    if (!QFileInfo(path).isFile()) {
        Refuse(command, QStringLiteral("no season file at %1").arg(path));
        return std::nullopt;
    }
    if (QFile probe(path); !probe.open(QIODevice::ReadOnly)) {
        Refuse(command, QStringLiteral("the season file %1 cannot be read: %2").arg(path, probe.errorString()));
        return std::nullopt;
    }
    LoadedSeason loaded;
    loaded.doc = CachedIniFile(path);
    if (!loaded.doc->existed()) {
        Refuse(command, QStringLiteral("the season file %1 cannot be read").arg(path));
        return std::nullopt;
    }
    LoadWholeSeason(loaded.season, *loaded.doc, true, sink);
    loaded.name = SeasonName(path, ctx.defaultIniFile, sink);
    return loaded;
}

int WriteDocument(const QString& command, const QString& document)
{
    const QByteArray bytes = document.toUtf8();
    const std::size_t written = std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stdout);
    if (written != static_cast<std::size_t>(bytes.size()) || std::fflush(stdout) != 0 || std::ferror(stdout)) {
        const int error = errno;
        PrintError(QStringLiteral("kestrel-cli: ") + command + QStringLiteral(": the report could not be written: ")
                   + QString::fromLocal8Bit(std::strerror(error)));
        return ExitFailed;
    }
    return ExitOk;
}

} // namespace kestrel::cli
