#pragma once

#include "storage/ini_file.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <chrono>
#include <string_view>
#include <vector>

namespace kestrel {

// How long a writer waits for another before it gives up.
inline constexpr std::chrono::milliseconds DefaultLockTimeout{5000};

// What a save works with, passed to it rather than set for the whole
// process: the system calls, where the copies of replaced files go, and how
// long to wait for another writer.
struct SaveSeams {
    IniFileIo io;
    // Empty: BackupFolder(), as the environment says when the save runs.
    QString backupFolder;
    std::chrono::milliseconds lockTimeout = DefaultLockTimeout;
};

// Several edits of one file saved with one rename; the dialogs' way of saving.
class IniBatch {
public:
    explicit IniBatch(const QString& path, SaveSeams seams = {});
    void write(QStringView section, QStringView key, QStringView value);
    void remove(QStringView section, QStringView key);
    bool empty() const { return ops_.empty(); }
    // Applies every edit to the file as it is on disk now and saves it once,
    // holding the season lock so that no other writer's edits are lost.
    IniResult commit();

private:
    QString path_;
    SaveSeams seams_;
    std::vector<IniFile::Edit> ops_;
};

// Replaces the file at path by bytes atomically (a temporary file beside it,
// then a rename), keeping the old file's mode, group and, where the user may
// set it, owner; a symbolic link is followed and its target replaced.
// Failures carry the system's reason ("No space left on device").
// The new file also gets the old one's access list and extended attributes.
// replaced, when given, is what the file holds now (read whole), kept as its backup.
// The caller holds the season's SeasonLock. A save that succeeded returns in
// warning what the user should still hear: a failed backup, a folder that
// could not be synced, a leftover temporary file that could not be removed.
IniResult WriteSeasonFile(const QString& path, const QByteArray& bytes, const QByteArray* replaced = nullptr,
                          const SaveSeams& seams = {});
IniResult WriteSeasonFile(const QString& path, const std::vector<std::string_view>& pieces,
                          const QByteArray* replaced = nullptr, const SaveSeams& seams = {});

// Removes the hidden temporary files of the season's saves (".KESTREL.INI.<n>.tmp")
// that no living save holds, except keep: what killed saves left behind.
// Returns what could not be removed, in words fit to show. WriteSeasonFile calls it.
QStringList RemoveLeftoverTemporaryFiles(const QString& seasonPath, const QString& keep = {});

// The lock every read-modify-write of a season holds: an advisory lock on the
// season's folder, so writers in other processes wait for each other.
class SeasonLock {
public:
    explicit SeasonLock(const QString& seasonPath, std::chrono::milliseconds timeout = DefaultLockTimeout);
    ~SeasonLock();
    SeasonLock(const SeasonLock&) = delete;
    SeasonLock& operator=(const SeasonLock&) = delete;
    explicit operator bool() const { return fd_ >= 0; }
    // Why the lock was not taken; empty when it was.
    const QString& error() const { return error_; }

private:
    int fd_ = -1;
    QString error_;
};

} // namespace kestrel
