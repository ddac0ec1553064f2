#include "storage/backups.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <atomic>
#include <utility>
#include <vector>

namespace kestrel {

namespace {

// The part of the name that says whose copy it is.
QString seasonStem(const QString& seasonPath)
{
    return QFileInfo(seasonPath).completeBaseName();
}

QString seasonSuffix(const QString& seasonPath)
{
    const QString suffix = QFileInfo(seasonPath).suffix();
    return suffix.isEmpty() ? QStringLiteral("INI") : suffix;
}

// A copy's name is stem-yyyyMMdd-HHmmss-zzz[-n].suffix; the time part sorts as text.
bool isBackupOf(const QString& fileName, const QString& stem, const QString& suffix)
{
    const QString head = stem + QLatin1Char('-');
    const QString tail = QLatin1Char('.') + suffix;
    if (!fileName.startsWith(head, Qt::CaseInsensitive) || !fileName.endsWith(tail, Qt::CaseInsensitive))
        return false;
    const QString stamp = fileName.mid(head.size(), fileName.size() - head.size() - tail.size());
    // yyyyMMdd-HHmmss-zzz is 19 characters; a later "-n" tells copies of one moment apart.
    if (stamp.size() < 19 || stamp[8] != u'-' || stamp[15] != u'-')
        return false;
    for (qsizetype i = 0; i < stamp.size(); ++i)
        if (i != 8 && i != 15 && !stamp[i].isDigit() && !(i >= 19 && stamp[i] == u'-'))
            return false;
    return true;
}

std::atomic<bool> warned{false};

} // namespace

QString BackupFolder()
{
    QString state = qEnvironmentVariable("XDG_STATE_HOME");
    // The base directory rules ignore a relative path.
    if (state.isEmpty() || QDir::isRelativePath(state))
        state = QDir::homePath() + QStringLiteral("/.local/state");
    return QDir::cleanPath(state + QStringLiteral("/kestrel/backups"));
}

QString BackUpBeforeSave(const QString& seasonPath)
{
    return BackUpBeforeSave(seasonPath, BackupFolder(), QDateTime::currentDateTime());
}

QString SeasonBackupFolder(const QString& seasonPath, const QString& folder)
{
    const QFileInfo info(seasonPath);
    const QString canonical = info.canonicalFilePath();
    const QString key = canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
    const QFileInfo keyed(key);
    // The season's folder and file name tell the user whose copies these are.
    QString readable = keyed.dir().dirName();
    if (!readable.isEmpty() && readable != QLatin1String("/") && readable != QLatin1String("."))
        readable += QLatin1Char('-');
    else
        readable.clear();
    readable += keyed.fileName();
    for (QChar& c : readable)
        if (!(c.isLetterOrNumber() || c == u'.' || c == u'-' || c == u'_') || c.unicode() >= 0x80)
            c = u'_';
    if (readable.startsWith(u'.'))
        readable[0] = u'_';
    readable.truncate(80);
    const QByteArray hash = QCryptographicHash::hash(QFile::encodeName(key), QCryptographicHash::Sha1).toHex().left(8);
    return QDir(folder).filePath(readable + QLatin1Char('-') + QString::fromLatin1(hash));
}

QStringList SeasonBackups(const QString& seasonPath, const QString& backupFolder)
{
    const QString folder = SeasonBackupFolder(seasonPath, backupFolder);
    const QString stem = seasonStem(seasonPath);
    const QString suffix = seasonSuffix(seasonPath);
    // By time, then by the number of a second copy of the same moment.
    std::vector<std::pair<std::pair<QString, int>, QString>> found;
    for (const QString& name : QDir(folder).entryList(QDir::Files, QDir::Name))
        if (isBackupOf(name, stem, suffix)) {
            const QString stamp = name.mid(stem.size() + 1, name.size() - stem.size() - suffix.size() - 2);
            const int n = stamp.size() > 20 ? stamp.mid(20).toInt() : 1;
            found.push_back({{stamp.left(19), n}, QDir(folder).filePath(name)});
        }
    std::sort(found.begin(), found.end());
    QStringList out;
    for (const auto& f : found)
        out << f.second;
    return out;
}

namespace {

// made gets the copy's path. With linkFirst the copy is a second name of
// the file itself, which costs nothing: the save that follows puts a new
// file in the season's place, so the old one is then the backup's alone.
// Only the user may look into the copies, whatever the seasons' own modes.
QString makePrivateFolder(const QString& folder)
{
    if (!QDir().mkpath(folder) || !QFileInfo(folder).isDir())
        return QStringLiteral("The backup folder ") + folder + QStringLiteral(" could not be created.");
    if (::chmod(QFile::encodeName(folder).constData(), 0700) != 0)
        return QStringLiteral("The backup folder ") + folder + QStringLiteral(" could not be made private: ")
            + QString::fromLocal8Bit(std::strerror(errno));
    return {};
}

QString backUp(const QString& seasonPath, const QString& backupFolder, const QDateTime& now, const QByteArray* current,
               bool linkFirst, QString* made)
{
    struct stat season {};
    if (::stat(QFile::encodeName(seasonPath).constData(), &season) != 0)
        return {}; // the first save of a new season: nothing to keep
    const QString folder = SeasonBackupFolder(seasonPath, backupFolder);
    if (QString why = makePrivateFolder(backupFolder); !why.isEmpty())
        return why;
    if (QString why = makePrivateFolder(folder); !why.isEmpty())
        return why;

    const QString stem = seasonStem(seasonPath);
    const QString suffix = seasonSuffix(seasonPath);
    const QString stamp = now.toString(QStringLiteral("yyyyMMdd-HHmmss-zzz"));
    QString target = QDir(folder).filePath(stem + QLatin1Char('-') + stamp + QLatin1Char('.') + suffix);
    for (int n = 2; QFileInfo::exists(target); ++n)
        target = QDir(folder).filePath(stem + QLatin1Char('-') + stamp + QLatin1Char('-') + QString::number(n)
                                       + QLatin1Char('.') + suffix);

    auto prune = [&] {
        QStringList kept = SeasonBackups(seasonPath, backupFolder);
        while (kept.size() > BackupsKept)
            QFile::remove(kept.takeFirst());
    };
    // Another file system or a file of another user: a copy instead.
    if (linkFirst && ::link(QFile::encodeName(seasonPath).constData(), QFile::encodeName(target).constData()) == 0) {
        if (made)
            *made = target;
        prune();
        return {};
    }

    // Written under a temporary name and renamed, so a full disk leaves no
    // half copy that pruning would count as one of the kept ones.
    QByteArray bytes;
    if (current) {
        bytes = *current;
    } else {
        QFile source(seasonPath);
        if (!source.open(QIODevice::ReadOnly))
            return QStringLiteral("The season file ") + seasonPath + QStringLiteral(" could not be read for a backup: ")
                + source.errorString();
        bytes = source.readAll();
        if (source.error() != QFileDevice::NoError)
            return QStringLiteral("The season file ") + seasonPath + QStringLiteral(" could not be read for a backup: ")
                + source.errorString();
    }
    // A name of this process's own, so two programs saving at once never write one file.
    const QString partial = target + QLatin1Char('.') + QString::number(QCoreApplication::applicationPid()) + QStringLiteral(".part");
    QFile copy(partial);
    // Made for the user alone, then given the season's own mode: never wider than the season.
    bool written = copy.open(QIODevice::WriteOnly | QIODevice::Truncate, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QString why = copy.errorString();
    if (written && ::fchmod(copy.handle(), season.st_mode & 0777) != 0) {
        written = false;
        why = QString::fromLocal8Bit(std::strerror(errno));
    }
    if (written) {
        written = copy.write(bytes) == bytes.size() && copy.flush();
        why = copy.errorString();
    }
    copy.close();
    written = written && copy.error() == QFileDevice::NoError;
    if (!written) {
        QFile::remove(partial);
        return QStringLiteral("The backup ") + target + QStringLiteral(" could not be written: ") + why;
    }
    // A second name that fails when taken, so a copy made the same moment by
    // another program is never overwritten: the next free number is used.
    QString taken = target;
    for (int n = 2; ::link(QFile::encodeName(partial).constData(), QFile::encodeName(taken).constData()) != 0; ++n) {
        if (errno != EEXIST || n > 1000) {
            const QString reason = QString::fromLocal8Bit(std::strerror(errno));
            QFile::remove(partial);
            return QStringLiteral("The backup ") + taken + QStringLiteral(" could not be written: ") + reason;
        }
        taken = QDir(folder).filePath(stem + QLatin1Char('-') + stamp + QLatin1Char('-') + QString::number(n)
                                      + QLatin1Char('.') + suffix);
    }
    QFile::remove(partial);
    if (made)
        *made = taken;
    prune();
    return {};
}

} // namespace

QString BackUpBeforeSave(const QString& seasonPath, const QString& folder, const QDateTime& now, const QByteArray* current)
{
    return backUp(seasonPath, folder, now, current, false, nullptr);
}

BackupMade BackUpBeforeReplacing(const QString& seasonPath, const QByteArray* current, const QString& folder)
{
    BackupMade made;
    made.error = backUp(seasonPath, folder.isEmpty() ? BackupFolder() : folder, QDateTime::currentDateTime(), current,
                        true, &made.path);
    return made;
}

QString BackupWarningOnce(const QString& error)
{
    if (error.isEmpty() || warned.exchange(true))
        return {};
    return QStringLiteral("The season was saved, but its earlier version could not be kept as a backup.")
        + QStringLiteral("\r\n\r\n") + error
        + QStringLiteral("\r\n\r\nKestrel says this once per run; later saves may not be backed up either.");
}

} // namespace kestrel
