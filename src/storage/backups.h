#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace kestrel {

// How many copies of one season's earlier files are kept.
inline constexpr int BackupsKept = 30;

// Where the copies go: $XDG_STATE_HOME/kestrel/backups, by default
// ~/.local/state/kestrel/backups. Never the season folder, where every
// "KES*.INI" would show as a season.
QString BackupFolder();

// Copies the season file as it is now into its folder in the backup folder,
// named by the season and the time («KESTREL-20261220-101530-123.INI»), with
// the season's mode, and keeps the newest BackupsKept copies of that season. Called just before a save
// replaces the file. Returns empty on success and when there is nothing to
// copy yet (no file); otherwise the reason, fit to show the user. A failure
// must not stop the save.
QString BackUpBeforeSave(const QString& seasonPath);
// The same into a given folder at a given time (tests).
// current, when given, is the file's content as the caller read it whole.
QString BackUpBeforeSave(const QString& seasonPath, const QString& folder, const QDateTime& now,
                         const QByteArray* current = nullptr);

// The folder inside the backups folder that holds one season's copies: the
// season's folder and file name, and a short hash of its whole path
// («poolA-KESTREL.INI-1f3a9c0e»), so that same-named seasons in two folders
// never share copies nor their limit.
QString SeasonBackupFolder(const QString& seasonPath, const QString& backupFolder);

// The copies of a season in the backups folder, oldest first.
QStringList SeasonBackups(const QString& seasonPath, const QString& backupFolder);

// What every save calls just before it replaces the season file. Never
// stops the save: path is the backup made (empty when none was), which a save
// that then fails removes, since the file it keeps is still the season;
// error is why none could be made, for the save to return as its warning.
struct BackupMade {
    QString path;
    QString error;
};
// folder: where the copies go; empty for BackupFolder().
BackupMade BackUpBeforeReplacing(const QString& seasonPath, const QByteArray* current = nullptr,
                                 const QString& folder = {});

// The warning for a failed backup the first time one fails in this run;
// empty for every later failure, so a user saving often hears of it once.
QString BackupWarningOnce(const QString& error);

} // namespace kestrel
