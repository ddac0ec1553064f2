#include "storage/season_save.h"

#include "storage/backups.h"
#include "storage/ini_cache.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStringList>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

namespace kestrel {

namespace {

QString native(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

std::string_view sv(const QByteArray& a)
{
    return std::string_view(a.constData(), static_cast<std::size_t>(a.size()));
}

QString folderOf(const QString& path)
{
    return QFileInfo(path).absolutePath();
}

// The file a save replaces: the target of a symbolic link, else the path.
QString saveTarget(const QString& path)
{
    const QFileInfo info(path);
    if (info.isSymLink()) {
        const QString target = info.canonicalFilePath();
        return target.isEmpty() ? info.symLinkTarget() : target;
    }
    return info.absoluteFilePath();
}

bool writeAll(const IniFileIo& io, int fd, const char* p, qsizetype n, int& error)
{
    while (n > 0) {
        const ssize_t w = io.write(fd, p, static_cast<size_t>(n));
        if (w < 0) {
            if (errno == EINTR)
                continue;
            error = errno;
            return false;
        }
        if (w == 0) {
            error = ENOSPC;
            return false;
        }
        p += w;
        n -= w;
    }
    return true;
}

// The old file's extended attributes, its access list among them
// (system.posix_acl_access), so that whoever the list lets in still may.
// Labels the system gives a new file itself (security.*) are left to it.
QString copyAttributes(const QByteArray& from, int to)
{
    std::vector<char> names;
    for (;;) {
        const ssize_t size = ::listxattr(from.constData(), nullptr, 0);
        if (size < 0)
            return errno == ENOTSUP ? QString() : QStringLiteral("its extended attributes could not be read: ") + systemReason(errno);
        names.resize(static_cast<std::size_t>(size));
        const ssize_t got = size == 0 ? 0 : ::listxattr(from.constData(), names.data(), names.size());
        if (got >= 0) {
            names.resize(static_cast<std::size_t>(got));
            break;
        }
        if (errno != ERANGE) // ERANGE: the list grew meanwhile
            return QStringLiteral("its extended attributes could not be read: ") + systemReason(errno);
    }
    std::vector<char> value;
    for (std::size_t at = 0; at < names.size();) {
        const char* name = names.data() + at;
        at += std::strlen(name) + 1;
        if (std::strncmp(name, "security.", 9) == 0)
            continue;
        const ssize_t size = ::getxattr(from.constData(), name, nullptr, 0);
        if (size < 0 && errno == ENODATA)
            continue; // removed meanwhile
        ssize_t got = -1;
        if (size >= 0) {
            value.resize(static_cast<std::size_t>(size));
            got = ::getxattr(from.constData(), name, value.data(), value.size());
        }
        if (got < 0 || ::fsetxattr(to, name, value.data(), static_cast<std::size_t>(got), 0) != 0)
            return QStringLiteral("its extended attribute %1 could not be kept: %2")
                .arg(QString::fromLocal8Bit(name), systemReason(errno));
    }
    return {};
}

} // namespace

QStringList RemoveLeftoverTemporaryFiles(const QString& seasonPath, const QString& keep)
{
    const QFileInfo season(seasonPath);
    const QString folder = season.absolutePath();
    const QRegularExpression leftover(QStringLiteral("^\\.%1\\.[0-9]+\\.tmp$")
                                          .arg(QRegularExpression::escape(season.fileName())));
    const QString kept = QFileInfo(keep).fileName();
    QStringList notes;
    for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (name == kept || !leftover.match(name).hasMatch())
            continue;
        const QByteArray file = QFile::encodeName(folder + QLatin1Char('/') + name);
        const int fd = ::open(file.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat st {};
        // A save that is still writing holds its lock; only an abandoned file lets it be taken.
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0
            && ::unlink(file.constData()) != 0 && errno != ENOENT)
            notes += QStringLiteral("A temporary file %1 that an interrupted save left behind could not be removed: %2")
                         .arg(native(QFile::decodeName(file)), systemReason(errno));
        ::close(fd);
    }
    return notes;
}

SeasonLock::SeasonLock(const QString& seasonPath, std::chrono::milliseconds timeout)
{
    const QString folder = folderOf(saveTarget(seasonPath));
    fd_ = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd_ < 0) {
        const int error = errno;
        error_ = error == ENOENT ? QStringLiteral("The folder %1 does not exist.").arg(native(folder))
                                 : QStringLiteral("%1 could not be written: %2").arg(native(seasonPath), systemReason(error));
        return;
    }
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
        if (errno != EWOULDBLOCK && errno != EINTR) {
            // A file system without locks still lets a single writer save.
            if (errno == ENOLCK || errno == EOPNOTSUPP || errno == ENOSYS)
                return;
            error_ = QStringLiteral("%1 could not be locked: %2").arg(native(seasonPath), systemReason(errno));
            break;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            error_ = QStringLiteral("%1 could not be saved: the season is being saved by another program.")
                         .arg(native(seasonPath));
            break;
        }
        // Short waits, so a writer saving many times in a row cannot starve this one.
        ::usleep(1000);
    }
    if (!error_.isEmpty()) {
        ::close(fd_);
        fd_ = -1;
    }
}

SeasonLock::~SeasonLock()
{
    if (fd_ >= 0)
        ::close(fd_); // closing releases the lock
}

IniResult WriteSeasonFile(const QString& path, const QByteArray& bytes, const QByteArray* replaced,
                          const SaveSeams& seams)
{
    return WriteSeasonFile(path, std::vector<std::string_view>{sv(bytes)}, replaced, seams);
}

IniResult WriteSeasonFile(const QString& path, const std::vector<std::string_view>& pieces, const QByteArray* replaced,
                          const SaveSeams& seams)
{
    const QString target = saveTarget(path);
    const QString folder = folderOf(target);
    if (!QFileInfo(folder).isDir())
        return IniResult::failure(QStringLiteral("The folder %1 does not exist.").arg(native(folder)));
    auto failed = [&](int error) {
        return IniResult::failure(QStringLiteral("%1 could not be written: %2").arg(native(path), systemReason(error)));
    };

    struct stat old {};
    const bool replacing = ::stat(QFile::encodeName(target).constData(), &old) == 0;
    // The rename would replace a file the user may not write; a read-only season stays so.
    if (replacing && ::access(QFile::encodeName(target).constData(), W_OK) != 0)
        return failed(errno);
    // Hidden, so that no season listing ever shows a half-written file.
    const QString base = folder + QLatin1String("/.") + QFileInfo(target).fileName() + QLatin1String(".");
    QByteArray temp;
    int fd = -1;
    for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
        temp = QFile::encodeName(base + QString::number(QRandomGenerator::global()->generate() % 1000000000u) + QLatin1String(".tmp"));
        // A new file gets the mode the user's umask gives; a replaced one its old mode below.
        fd = ::open(temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            return failed(errno);
    }
    if (fd < 0)
        return failed(EEXIST);
    // Held until the rename, so another save can tell this file from one a
    // killed save left behind. A file system without locks keeps leftovers.
    const bool locked = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    const int holder = locked ? ::dup(fd) : -1;
    auto release = [&] {
        if (holder >= 0)
            ::close(holder);
    };
    auto abandon = [&](int error) {
        ::close(fd);
        ::unlink(temp.constData());
        release();
        return failed(error);
    };
    QStringList notes;
    if (locked)
        notes += RemoveLeftoverTemporaryFiles(target, QFile::decodeName(temp));
    if (replacing) {
        // Root may keep the owner; anyone may keep a group they belong to.
        if (::fchown(fd, old.st_uid, old.st_gid) != 0)
            (void)::fchown(fd, static_cast<uid_t>(-1), old.st_gid);
        if (::fchmod(fd, old.st_mode & 07777) != 0)
            return abandon(errno);
        if (const QString why = copyAttributes(QFile::encodeName(target), fd); !why.isEmpty()) {
            ::close(fd);
            ::unlink(temp.constData());
            release();
            return IniResult::failure(QStringLiteral("%1 could not be written: %2").arg(native(path), why));
        }
    }
    int error = 0;
    // Short pieces go out together, long ones straight from where they are.
    constexpr std::size_t Gather = 1 << 16;
    std::string staging;
    staging.reserve(Gather);
    auto flushStaging = [&] {
        const bool ok = writeAll(seams.io, fd, staging.data(), static_cast<qsizetype>(staging.size()), error);
        staging.clear();
        return ok;
    };
    for (std::string_view p : pieces) {
        if (staging.size() + p.size() <= Gather) {
            staging.append(p);
            continue;
        }
        if (!flushStaging() || !writeAll(seams.io, fd, p.data(), static_cast<qsizetype>(p.size()), error))
            return abandon(error);
    }
    if (!flushStaging())
        return abandon(error);
    if (seams.io.fsync(fd) != 0)
        return abandon(errno);
    if (::close(fd) != 0) {
        const int e = errno;
        ::unlink(temp.constData());
        release();
        return failed(e);
    }
    const BackupMade backup = replacing ? BackUpBeforeReplacing(target, replaced, seams.backupFolder) : BackupMade();
    if (::rename(temp.constData(), QFile::encodeName(target).constData()) != 0) {
        const int e = errno;
        ::unlink(temp.constData());
        release();
        if (!backup.path.isEmpty())
            QFile::remove(backup.path);
        return failed(e);
    }
    release();
    // Told once the caller has released the season lock, never while holding it.
    if (const QString warning = BackupWarningOnce(backup.error); !warning.isEmpty())
        notes.prepend(warning);
    // The new file is in place and other programs read it, so a folder that
    // cannot be synced is no failed save: the user hears that it may not
    // survive a crash.
    int dirError = 0;
    const int dir = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0 || seams.io.fsync(dir) != 0)
        dirError = errno;
    if (dir >= 0)
        ::close(dir);
    if (dirError != 0)
        notes += QStringLiteral("The season %1 was saved, but the system did not confirm that the change reached the disk "
                                "(the folder %2: %3). Save again before you switch the computer off.")
                     .arg(native(path), native(folder), systemReason(dirError));
    IniResult saved;
    saved.warning = notes.join(QStringLiteral("\r\n\r\n"));
    return saved;
}

IniBatch::IniBatch(const QString& path, SaveSeams seams) : path_(path), seams_(std::move(seams)) {}

void IniBatch::write(QStringView section, QStringView key, QStringView value)
{
    ops_.push_back(IniFile::Edit{section.toString(), key.toString(), value.toString()});
}

void IniBatch::remove(QStringView section, QStringView key)
{
    ops_.push_back(IniFile::Edit{section.toString(), key.toString(), std::nullopt});
}

IniResult IniBatch::commit()
{
    // Also a delete, which may change nothing, fails for a folder that is not there.
    const QString folder = QFileInfo(path_).absolutePath();
    if (!QFileInfo(folder).isDir())
        return IniResult::failure(QStringLiteral("The folder %1 does not exist.").arg(native(folder)));
    const SeasonLock lock(path_, seams_.lockTimeout);
    if (!lock)
        return IniResult::failure(lock.error());
    // Read under the lock: what another writer saved a moment ago is kept.
    const std::shared_ptr<const IniFile> doc = CachedIniFile(path_, seams_.io);
    if (doc->loadState() == IniFile::LoadState::Unreadable)
        return IniResult::failure(doc->loadError());
    IniFile::Rewrite rewritten;
    if (IniResult r = doc->rewrite(ops_, rewritten); !r)
        return r;
    IniResult saved;
    if (rewritten.changed) {
        saved = WriteSeasonFile(path_, rewritten.pieces,
                                doc->loadState() == IniFile::LoadState::Read ? &doc->bytes() : nullptr, seams_);
        if (!saved)
            return saved;
        // The next reader reads the file again: cheaper than building the
        // new bytes whole here, and this process's own save is no outside change.
        NoteOwnSave(path_);
    }
    ops_.clear();
    return saved;
}

} // namespace kestrel
