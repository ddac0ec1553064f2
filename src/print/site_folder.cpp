#include "print/site_folder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSet>
#include <QTemporaryDir>

#include <cstdio>

namespace kestrel {

namespace {

QString ListPath(const QString& folder)
{
    return QDir(folder).filePath(QLatin1String(SiteListName));
}

// What the last publish wrote, as its list says.
QStringList LastSite(const QString& folder)
{
    QFile list(ListPath(folder));
    if (!list.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(list.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

bool WriteWhole(const QString& path, const QByteArray& bytes, QString& why)
{
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
        why = QStringLiteral("cannot make the folder of ") + path;
        return false;
    }
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size() || !file.flush()) {
        why = QStringLiteral("cannot write ") + path + QStringLiteral(": ") + file.errorString();
        return false;
    }
    file.close();
    return true;
}

// A relative path that stays inside the site.
bool InsideSite(const QString& relative)
{
    if (relative.isEmpty() || QDir::isAbsolutePath(relative))
        return false;
    const QString clean = QDir::cleanPath(relative);
    return clean != QLatin1String("..") && !clean.startsWith(QLatin1String("../"));
}

} // namespace

QString SiteFolderRefusal(const QString& folder, const bool force)
{
    const QFileInfo info(folder);
    if (info.exists() && !info.isDir())
        return folder + QStringLiteral(" is a file, not a folder");
    if (!info.exists())
        return {}; // made by the publish, or the reason it cannot be
    if (!info.isWritable())
        return folder + QStringLiteral(" cannot be written");
    const QStringList entries = QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    if (!entries.isEmpty() && !force && !QFileInfo::exists(ListPath(folder)))
        return folder + QStringLiteral(" holds other files; give --force to publish into it");
    return {};
}

QString PublishSite(const QString& folder, const SitePages& pages)
{
    for (const auto& [relative, bytes] : pages)
        if (!InsideSite(relative) || relative == QLatin1String(SiteListName))
            return QStringLiteral("the page name ") + relative + QStringLiteral(" is not one of the site's");
    const QFileInfo info(folder);
    const bool fresh = !info.exists();
    // Beside a folder still to be made, inside one that is there: the same
    // file system either way, so the pages move by renaming.
    const QString base = fresh ? info.absolutePath() : info.absoluteFilePath();
    if (fresh && !QDir().mkpath(base))
        return QStringLiteral("cannot make the folder ") + folder;
    QTemporaryDir staging(QDir(base).filePath(QStringLiteral(".kestrel-publish-XXXXXX")));
    if (!staging.isValid())
        return QStringLiteral("cannot write in ") + base + QStringLiteral(": ") + staging.errorString();

    QString why;
    QStringList written;
    for (const auto& [relative, bytes] : pages) {
        if (!WriteWhole(staging.filePath(relative), bytes, why))
            return why;
        written << relative;
    }
    if (!WriteWhole(staging.filePath(QLatin1String(SiteListName)), written.join(QLatin1Char('\n')).toUtf8() + '\n', why))
        return why;

    if (fresh) {
        // The whole site appears at once.
        if (!QDir().rename(staging.path(), info.absoluteFilePath()))
            return QStringLiteral("cannot move the site into ") + folder;
        staging.setAutoRemove(false);
        return {};
    }

    const QStringList before = LastSite(folder);
    const QDir target(folder);
    for (const QString& relative : written) {
        const QString to = target.filePath(relative);
        if (!QDir().mkpath(QFileInfo(to).absolutePath()))
            return QStringLiteral("cannot make the folder of ") + to;
        // rename(2) replaces the page a reader may have open in one step.
        if (std::rename(QFile::encodeName(staging.filePath(relative)).constData(), QFile::encodeName(to).constData()) != 0)
            return QStringLiteral("cannot move ") + relative + QStringLiteral(" into ") + folder;
    }
    const QSet<QString> now(written.begin(), written.end());
    for (const QString& relative : before)
        if (!now.contains(relative) && InsideSite(relative) && QFile::remove(target.filePath(relative)))
            target.rmdir(QFileInfo(relative).path()); // only when nothing else is left in it
    // The list goes last: until it is there, the folder still lists the old site's pages.
    if (std::rename(QFile::encodeName(staging.filePath(QLatin1String(SiteListName))).constData(),
                    QFile::encodeName(ListPath(folder)).constData())
        != 0)
        return QStringLiteral("cannot write the list of the site's pages in ") + folder;
    return {};
}

} // namespace kestrel
