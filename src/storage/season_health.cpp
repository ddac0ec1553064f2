/*
 * Judges a season file before the program relies on it, by content and by permissions, and words
 * the result for the user. The content check looks for a section header line by line; its path
 * overload reads only the start of the file and passes those bytes on. CheckSeasonAccess sorts the
 * permissions into one SeasonAccess value, which ReadOnlySeasonMessage turns into text. Nothing
 * here changes a file.
 */
#include "storage/season_health.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <unistd.h>

namespace kestrel {

// The messages' paragraph break, as in the season model's other messages.
namespace {
constexpr const char* CRLF = "\r\n";
}

bool LooksLikeSeasonFile(const QByteArray& bytes)
{
    bool anyText = false;
    // trimmed() does not strip a UTF-8 byte order mark, so a header on the first line would be
    // missed if it were not skipped.
    qsizetype start = bytes.startsWith("\xef\xbb\xbf") ? 3 : 0;
    while (start < bytes.size()) {
        qsizetype end = bytes.indexOf('\n', start);
        if (end < 0)
            end = bytes.size();
        const QByteArray line = bytes.mid(start, end - start).trimmed();
        // The name between the brackets must not be empty: "[A]" has its bracket at index 2 and
        // passes, "[]" at 1 and "[A" at -1 do not. Indents and a trailing CR are already trimmed.
        if (line.startsWith('[') && line.indexOf(']') > 1)
            return true;
        if (!line.isEmpty())
            anyText = true;
        start = end + 1;
    }
    return !anyText;
}

bool LooksLikeSeasonFile(const QString& path)
{
    // Only a regular file is read here: a pipe or a device would never end.
    // What is no regular file is the load's to refuse.
    if (!QFileInfo(path).isFile())
        return true;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return true; // an unreadable file is another problem, told by the load
    // A header that starts after the first 1,048,576 bytes is not seen.
    return LooksLikeSeasonFile(f.read(SeasonFileCheckBytes));
}

QString NotASeasonFileMessage(const QString& path)
{
    return QStringLiteral("The file ") + QDir::toNativeSeparators(path)
        + QStringLiteral(" does not look like a season file: it holds text but no [SECTION] line.")
        + QLatin1String(CRLF) + QLatin1String(CRLF)
        + QStringLiteral("Kestrel shows it as an empty season and writes nothing to it, not even the current week, "
                         "until you save something yourself.");
}

SeasonAccess CheckSeasonAccess(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return SeasonAccess::Missing;
    const QByteArray file = QFile::encodeName(info.absoluteFilePath());
    const QByteArray folder = QFile::encodeName(info.absolutePath());
    // Asked before the folder, so when both are read-only the file is the one reported.
    if (::access(file.constData(), W_OK) != 0)
        return SeasonAccess::FileReadOnly;
    // Creating a file in a folder takes search permission as well as write permission.
    if (::access(folder.constData(), W_OK | X_OK) != 0)
        return SeasonAccess::FolderReadOnly;
    return SeasonAccess::Writable;
}

QString ReadOnlySeasonMessage(const QString& path, SeasonAccess access)
{
    const QString tail = QLatin1String(CRLF) + QLatin1String(CRLF)
        + QStringLiteral("You can look at the season, but every save will fail until this is changed.");
    switch (access) {
    case SeasonAccess::FileReadOnly:
        return QStringLiteral("The season file ") + QDir::toNativeSeparators(path)
            + QStringLiteral(" is read-only: you may not write to it.") + tail;
    case SeasonAccess::FolderReadOnly:
        return QStringLiteral("The folder ") + QDir::toNativeSeparators(QFileInfo(path).absolutePath())
            + QStringLiteral(" of the season file is read-only: a save writes a new copy of ")
            + QFileInfo(path).fileName() + QStringLiteral(" there, and you may not create files in it.") + tail;
    // Neither state needs a report, so both fall through to the empty string.
    case SeasonAccess::Writable:
    case SeasonAccess::Missing:
        break;
    }
    return {};
}

} // namespace kestrel
