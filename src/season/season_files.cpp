/*
 * Locates the season file and derives a season's display name from its path. FindSeasonFiles picks
 * a starting folder, reads that folder's file for INIPath and, if one is set, moves on to the
 * folder it names. The result is an absolute, cleaned path even when no file is there, with exists
 * telling the two cases apart. SeasonName relies on these paths, since it compares and cuts them
 * as plain text.
 */
#include "season/season_files.h"

#include "season/constants.h"
#include "storage/ini_cache.h"
#include "storage/program_files.h"
#include "season/season_keys.h"
#include "season/settings_access.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace kestrel {

namespace {

// The season file in folder, matched without regard to case since the files
// come from a system that ignores it; the canonical name when there is none.
QString seasonFileIn(const QString& folder)
{
    const QDir dir(folder);
    // Sorting by name settles which file wins when names differ only in case, as the loop returns
    // the first match.
    const QStringList found = dir.entryList({QString::fromLatin1(DefaultIniName)}, QDir::Files, QDir::Name);
    for (const QString& f : found)
        if (f.compare(QLatin1String(DefaultIniName), Qt::CaseInsensitive) == 0)
            return dir.filePath(f);
    return dir.filePath(QString::fromLatin1(DefaultIniName));
}

bool hasSeasonFile(const QString& folder)
{
    // QDir takes an empty path as the working directory, so an empty folder is ruled out first.
    // The isFile test is needed because seasonFileIn returns a path even when it finds nothing.
    return !folder.isEmpty() && QFileInfo(seasonFileIn(folder)).isFile();
}

} // namespace

SeasonLocation FindSeasonFiles(const QString& seasonDir, const QString& programDir)
{
    return FindSeasonFiles(seasonDir, programDir, [](const QString& file) { return CachedIniFile(file); });
}

SeasonLocation FindSeasonFiles(const QString& seasonDir, const QString& programDir, const SeasonDocumentFn& read)
{
    // A given seasonDir is used even if it holds no season file; the fallbacks apply only when it
    // is empty.
    QString folder = seasonDir;
    if (folder.isEmpty())
        folder = hasSeasonFile(programDir)
            ? programDir
            : QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/kestrel");

    SeasonLocation loc;
    loc.DefaultIniFile = QDir::cleanPath(QDir(folder).absolutePath() + QLatin1Char('/') + QFileInfo(seasonFileIn(folder)).fileName());
    loc.HelpFile = QDir(HelpFolder(programDir)).filePath(QStringLiteral("index.html"));

    // The result of read is dereferenced at once and before any check that the file exists, so
    // read must return a document for a missing file too.
    QString p = ReadIniString(*read(loc.DefaultIniFile), QLatin1String(GeneralSection), QStringLiteral("INIPath"), QString());
    if (!p.isEmpty()) {
        p.replace(QLatin1Char('\\'), QLatin1Char('/'));
        if (!p.endsWith(QLatin1Char('/')))
            p += QLatin1Char('/');
        // A relative path is taken from the folder of the file that names it.
        const QString target = QDir(QFileInfo(loc.DefaultIniFile).absolutePath()).absoluteFilePath(p);
        // The redirection is followed once: an INIPath in the target file is not read. With
        // INIPath "old\a", a file in /s leads to the one in /s/old/a.
        loc.DefaultIniFile = QDir::cleanPath(QDir(target).absolutePath() + QLatin1Char('/') + QFileInfo(seasonFileIn(target)).fileName());
    }
    loc.exists = QFileInfo(loc.DefaultIniFile).isFile();
    return loc;
}

QString MissingIniMessage(const QString& defaultIniFile)
{
    return QStringLiteral("The INI file ") + defaultIniFile + QStringLiteral(" could not be found.") + QLatin1String(CRLF)
        + QLatin1String(CRLF) + QStringLiteral("Please copy the default INI file that came with the software to this location and try again.");
}

QString SeasonName(const QString& iniFile, const QString& defaultIniFile, MessageSink& sink)
{
    if (iniFile == defaultIniFile)
        return QStringLiteral("Current");
    // The folder length comes from the default path, so an archived file has to lie in the same
    // folder. For "/d/KESTREL.INI" it is 14 - 11 = 3, the name part starts at 6, and
    // "/d/KES1999.INI" gives "1999".
    const qsizetype folderLength = defaultIniFile.size() - qsizetype(std::char_traits<char>::length(DefaultIniName));
    const qsizetype star = folderLength + 3; // "KES*.INI"
    QString name = iniFile.mid(star);
    const qsizetype dot = name.indexOf(QLatin1Char('.'));
    if (dot > 0)
        name.truncate(dot);
    const QByteArray latin = name.toLatin1();
    // Converting to a number and back shows up anything but a plain number: "01999" returns as
    // "1999", and a value beyond 16 bits returns as "0".
    if (QString::number(ValField(std::string_view(latin.constData(), static_cast<std::size_t>(latin.size())))) != name)
        sink.showMessage(MsgIcon::Exclamation, QStringLiteral("Year name <") + name + QStringLiteral("> is not valid!"));
    return name;
}

} // namespace kestrel
