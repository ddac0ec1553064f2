/*
 * Finds the files that come with the program and makes seasons on disk from them. The short path
 * functions join a fixed relative name to the folder ProgramDataFolder picks and do not check that
 * the result exists; CopySeasonFile is where a missing source is reported. CopySeasonFile reads
 * the source whole, creates the folder, takes the season lock, and only then looks at the target
 * and writes it. CurrentSeasonFileFor stands apart: it works from the season file's own folder.
 */
#include "storage/program_files.h"

#include "storage/ini_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#ifndef KESTREL_DATA_FROM_BIN
// A build may define another value. A relative one is resolved against the program's folder, an
// absolute one is used as it stands.
#define KESTREL_DATA_FROM_BIN "../share/kestrel"
#endif

namespace kestrel {

QString ProgramDataFolder(const QString& programDir)
{
    const QDir program(programDir);
    // Beside the program first, so a build never picks up an installed copy.
    for (const QString& candidate : {program.absolutePath(),
                                     QDir::cleanPath(program.absoluteFilePath(QStringLiteral(KESTREL_DATA_FROM_BIN)))}) {
        const QDir d(candidate);
        // Either file is enough to mark the folder. With the program in /usr/bin and neither file
        // there, the default setting gives /usr/bin/../share/kestrel, which cleanPath turns into
        // /usr/share/kestrel.
        if (QFileInfo(d.filePath(QStringLiteral("help/index.html"))).isFile()
            || QFileInfo(d.filePath(QStringLiteral("default/KESTREL.INI"))).isFile())
            return candidate;
    }
    // With no marker in either place the caller still gets a path, and the failure shows when a
    // file under it is opened.
    return program.absolutePath();
}

QString HelpFolder(const QString& programDir)
{
    return QDir(ProgramDataFolder(programDir)).filePath(QStringLiteral("help"));
}

QString DefaultSeasonTemplate(const QString& programDir)
{
    return QDir(ProgramDataFolder(programDir)).filePath(QStringLiteral("default/KESTREL.INI"));
}

QString DefaultSeasonTemplate32(const QString& programDir)
{
    return QDir(ProgramDataFolder(programDir)).filePath(QStringLiteral("default-32/KESTREL.INI"));
}

QString SampleSeason(const QString& programDir)
{
    return QDir(ProgramDataFolder(programDir)).filePath(QStringLiteral("sample-1995/KESTREL.INI"));
}

QString CurrentSeasonFileFor(const QString& seasonFile)
{
    const QFileInfo file(seasonFile);
    const QString name = file.fileName();
    // KES1994.INI counts as archived; kestrel.ini does not, because the comparison ignores case.
    const bool archived = name.startsWith(QLatin1String("KES"), Qt::CaseInsensitive)
                          && name.endsWith(QLatin1String(".INI"), Qt::CaseInsensitive)
                          && name.compare(QLatin1String("KESTREL.INI"), Qt::CaseInsensitive) != 0;
    // An archive with no KESTREL.INI beside it is returned as its own current season.
    if (archived && QFileInfo::exists(file.dir().filePath(QStringLiteral("KESTREL.INI"))))
        return QDir::cleanPath(file.dir().absoluteFilePath(QStringLiteral("KESTREL.INI")));
    return QDir::cleanPath(file.absoluteFilePath());
}

QString CopySeasonFile(const QString& from, const QString& to, bool replace)
{
    const QString shownFrom = QDir::toNativeSeparators(from);
    const QString shownTo = QDir::toNativeSeparators(to);
    QFile source(from);
    if (!QFileInfo(from).isFile())
        return QStringLiteral("The file ") + shownFrom + QStringLiteral(" that came with Kestrel is missing.");
    if (!source.open(QIODevice::ReadOnly))
        return QStringLiteral("The file ") + shownFrom + QStringLiteral(" that came with Kestrel could not be read: ")
            + source.errorString();
    const QByteArray bytes = source.readAll();
    // readAll returns whatever it got before a failure, so without this check a truncated season
    // could be written.
    if (source.error() != QFileDevice::NoError)
        return QStringLiteral("The file ") + shownFrom + QStringLiteral(" that came with Kestrel could not be read: ")
            + source.errorString();

    const QString folder = QFileInfo(to).absolutePath();
    std::error_code why;
    // The season lock opens this folder, so the folder must exist before the lock is taken. One
    // that already exists is no error.
    std::filesystem::create_directories(std::filesystem::path(QFile::encodeName(folder).toStdString()), why);
    if (why)
        return QStringLiteral("The folder ") + QDir::toNativeSeparators(folder) + QStringLiteral(" could not be created: ")
            + QString::fromStdString(why.message());

    // Held while the file is looked at and written, so that a season another
    // program makes there at the same moment is not replaced unasked.
    SeasonLock lock(to);
    if (!lock)
        return QStringLiteral("The season ") + shownTo + QStringLiteral(" could not be made: ") + lock.error();
    const QFileInfo target(to);
    // Refused even when replace is set, since only a regular file can be replaced here.
    if (target.exists() && !target.isFile())
        return QStringLiteral("The season ") + shownTo + QStringLiteral(" could not be made: ")
            + QString::fromLocal8Bit(std::strerror(EISDIR));
    QByteArray old;
    if (target.exists()) {
        if (!replace)
            return QStringLiteral("The season ") + shownTo + QStringLiteral(" could not be made: ")
                + QString::fromLocal8Bit(std::strerror(EEXIST));
        QFile current(to);
        if (current.open(QIODevice::ReadOnly))
            old = current.readAll();
    }
    // A null pointer says that there is no old content to back up. The lock taken above must still
    // be held during this call.
    const IniResult written = WriteSeasonFile(to, bytes, target.exists() ? &old : nullptr);
    if (!written)
        return QStringLiteral("The file ") + shownFrom + QStringLiteral(" could not be copied to ") + shownTo
            + QStringLiteral(": ") + written.error;
    ForgetIniFile(to);
    return {};
}

} // namespace kestrel
