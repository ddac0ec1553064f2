#include "cli/cli.h"

#include "season/loaders.h"
#include "season/season_files.h"
#include "season/season_keys.h"
#include "storage/ini_file_map.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include <unistd.h>

namespace kestrel::cli {

void StderrSink::showMessage(MsgIcon, const QString& text)
{
    PrintError(text);
}

namespace {

// The first failure of a write to stdout; later ones are the same failure.
int outputError = 0;

// --output FILE: the file, what is being written (a QSaveFile, or a QFile
// when FILE is a device or a pipe, which cannot be replaced), and why not.
QString outputPath;
std::unique_ptr<QFileDevice> outputDevice;
QString outputFailure;

bool OpenOutputFile()
{
    if (outputDevice || !outputFailure.isEmpty())
        return outputFailure.isEmpty();
    const QFileInfo info(outputPath);
    if (info.isDir()) {
        outputFailure = QStringLiteral("it is a folder");
        return false;
    }
    if (info.exists() && !info.isFile()) {
        outputDevice = std::make_unique<QFile>(outputPath);
    } else {
        auto save = std::make_unique<QSaveFile>(outputPath);
        // Never write into the file itself: a failure must leave it as it was.
        save->setDirectWriteFallback(false);
        outputDevice = std::move(save);
    }
    if (!outputDevice->open(QIODevice::WriteOnly)) {
        outputFailure = outputDevice->errorString();
        outputDevice.reset();
        return false;
    }
    return true;
}

void WriteOutputFile(const QByteArray& b)
{
    if (!OpenOutputFile())
        return;
    if (outputDevice->write(b) != b.size())
        outputFailure = outputDevice->errorString();
}

// Renames the finished file into place; false with the reason kept when it fails.
bool CommitOutputFile()
{
    if (!OpenOutputFile())
        return false;
    if (auto* save = dynamic_cast<QSaveFile*>(outputDevice.get())) {
        if (!save->commit())
            outputFailure = save->errorString();
    } else if (!outputDevice->flush()) {
        outputFailure = outputDevice->errorString();
    } else {
        outputDevice->close();
    }
    return outputFailure.isEmpty();
}

} // namespace

void SetOutputFile(const QString& path)
{
    outputPath = path;
}

bool OutputIsTerminal()
{
    return outputPath.isEmpty() && isatty(fileno(stdout)) != 0;
}

void WriteOut(const QByteArray& b)
{
    if (b.isEmpty())
        return;
    if (!outputPath.isEmpty()) {
        if (outputFailure.isEmpty())
            WriteOutputFile(b);
        return;
    }
    if (outputError != 0)
        return;
    if (std::fwrite(b.constData(), 1, static_cast<std::size_t>(b.size()), stdout) != static_cast<std::size_t>(b.size()))
        outputError = errno != 0 ? errno : EIO;
}

void PrintOut(const QString& text)
{
    WriteOut(text.toUtf8());
}

int FinishOutput(int status)
{
    // What was read of a season that another program cut short meanwhile is not the season.
    if (status == ExitOk && AnyFileMappingCutShort()) {
        PrintError(QStringLiteral("kestrel-cli: another program cut the season file short while it was being read; "
                                  "run the command again"));
        status = ExitFailed;
    }
    if (!outputPath.isEmpty()) {
        // An unfinished or refused document never replaces the file.
        if (status != ExitOk) {
            if (auto* save = dynamic_cast<QSaveFile*>(outputDevice.get()))
                save->cancelWriting();
            outputDevice.reset();
            return status;
        }
        const bool written = CommitOutputFile();
        outputDevice.reset();
        if (written)
            return status;
        PrintError(QStringLiteral("kestrel-cli: cannot write the output to %1: %2").arg(outputPath, outputFailure));
        return ExitFailed;
    }
    errno = 0;
    if (std::fflush(stdout) != 0 && outputError == 0)
        outputError = errno != 0 ? errno : EIO;
    if (outputError == 0 && std::ferror(stdout))
        outputError = EIO;
    if (outputError == 0)
        return status;
    PrintError(QStringLiteral("kestrel-cli: cannot write the output: %1").arg(QString::fromLocal8Bit(std::strerror(outputError))));
    return ExitFailed;
}

std::shared_ptr<const IniFile> ReadSeasonFile(const Context& ctx, const QString& command, int& status)
{
    const QString prefix = QStringLiteral("kestrel-cli: ") + (command.isEmpty() ? QString() : command + QStringLiteral(": "));
    // A report only reads, so the players' sections need no index; the
    // league's reports never look at them at all.
    auto doc = std::make_shared<const IniFile>(IniFile::loadReadOnly(ctx.seasonFile, PlayerSectionPrefix));
    switch (doc->loadState()) {
    case IniFile::LoadState::Read:
        status = ExitOk;
        return doc;
    case IniFile::LoadState::Missing:
        PrintError(prefix + QStringLiteral("no season file at %1").arg(ctx.seasonFile));
        status = ExitUsage;
        return nullptr;
    case IniFile::LoadState::Unreadable: break;
    }
    PrintError(prefix + doc->loadError());
    status = ExitFailed;
    return nullptr;
}

void PrintError(const QString& text)
{
    // The engines' messages are written for message boxes, with CR LF.
    const QByteArray b = QString(text).replace(QLatin1String("\r\n"), QLatin1String("\n")).toUtf8() + '\n';
    std::fwrite(b.constData(), 1, static_cast<std::size_t>(b.size()), stderr);
}

std::optional<QString> TakeOption(const Invocation& args, const QString& name, bool&)
{
    return args.Option(name);
}

bool TakeFlag(const Invocation& args, const QString& name)
{
    return args.Flag(name);
}

int Refuse(const QString& command, const QString& text)
{
    PrintError(QStringLiteral("kestrel-cli: ") + command + QStringLiteral(": ") + text);
    return ExitUsage;
}

std::optional<int> WeekNumber(const QString& command, const std::optional<QString>& weekText, const QString& usage,
                              int& status)
{
    status = ExitUsage;
    if (!weekText) {
        Refuse(command, QStringLiteral("--week is required\nusage: ") + usage);
        return std::nullopt;
    }
    bool ok = false;
    const int week = weekText->toInt(&ok);
    if (!ok) {
        Refuse(command, QStringLiteral("--week needs a week number, not \"%1\"").arg(*weekText));
        return std::nullopt;
    }
    status = ExitOk;
    return week;
}

bool WeekInSeason(const QString& command, int week, const Season& s, int& status)
{
    if (week >= FirstWeek && week <= s.MaxWeeks)
        return true;
    status = Refuse(command, QStringLiteral("week %1 is outside 1 to %2").arg(week).arg(s.MaxWeeks));
    return false;
}

std::optional<StandingsPeriod> PeriodNamed(const std::optional<QString>& name)
{
    const QString n = name.value_or(QStringLiteral("one-week"));
    if (n == QLatin1String("one-week"))
        return StandingsPeriod::OneWeek;
    if (n == QLatin1String("to-date"))
        return StandingsPeriod::ToDate;
    if (n == QLatin1String("postseason"))
        return StandingsPeriod::Postseason;
    return std::nullopt;
}

int RefuseLeftOver(const QString& command, const QStringList& args, const QString& usage)
{
    const QString& first = args.first();
    return Refuse(command, (first.startsWith(QLatin1String("--")) ? QStringLiteral("unknown option %1")
                                                                   : QStringLiteral("unexpected argument %1"))
                               .arg(first)
                               + QStringLiteral("\nusage: ") + usage);
}

int RefuseLeftOver(const QString& command, const Invocation& args, const QString& usage)
{
    return RefuseLeftOver(command, args.Arguments(), usage);
}

std::optional<LoadedSeason> LoadSeasonFile(const Context& ctx, const QString& command, MessageSink& sink, int& status,
                                           SeasonPart part)
{
    LoadedSeason loaded;
    loaded.doc = ReadSeasonFile(ctx, command, status);
    if (!loaded.doc)
        return std::nullopt;
    if (part == SeasonPart::Whole)
        LoadWholeSeason(loaded.season, *loaded.doc, true, sink);
    else
        LoadLeagueSeason(loaded.season, *loaded.doc, true, sink);
    loaded.name = SeasonName(ctx.seasonFile, ctx.defaultIniFile, sink);
    return loaded;
}

void WriteDocumentPieces(QStringView document)
{
    constexpr qsizetype Piece = 32768;
    for (qsizetype at = 0; at < document.size();) {
        qsizetype length = std::min(Piece, document.size() - at);
        // A character outside the basic plane stays whole.
        if (at + length < document.size() && document[at + length - 1].isHighSurrogate())
            --length;
        WriteOut(document.mid(at, length).toUtf8());
        at += length;
    }
}

int WriteDocument(const QString& document)
{
    // Whether it all arrived is told once, when the command ends.
    WriteOut(document.toUtf8());
    return ExitOk;
}

} // namespace kestrel::cli
