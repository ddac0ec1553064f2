#include "program_files.h"

#include <QDir>
#include <QFileInfo>

#ifndef KESTREL_DATA_FROM_BIN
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
        if (QFileInfo(d.filePath(QStringLiteral("help/index.html"))).isFile()
            || QFileInfo(d.filePath(QStringLiteral("default/KESTREL.INI"))).isFile())
            return candidate;
    }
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

QString SampleSeason(const QString& programDir)
{
    return QDir(ProgramDataFolder(programDir)).filePath(QStringLiteral("sample-1995/KESTREL.INI"));
}

} // namespace kestrel
