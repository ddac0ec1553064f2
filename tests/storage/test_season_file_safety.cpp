// What the settings-file service does when the file, the disk or another
// writer does not cooperate: nothing that exists and was not read whole is
// ever written over, every failure carries its reason, and saves from two
// processes do not lose each other's keys.

#include "storage/backups.h"
#include "file_bytes.h"
#include "storage/ini_file.h"
#include "season/settings_access.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <functional>

namespace kestrel::test {

namespace {

const QByteArray Season("[GENERAL]\r\nCurrentWeek=3\r\nMaxPlayers=12\r\n[PLAYER1]\r\nName=Ann\r\n");

// Runs check in a child process as nobody (when root; as the user otherwise),
// so that file permissions bind; true when check returned true there.
bool AsNobody(const std::function<bool()>& check)
{
    // Only root can change to another user, so without root the check runs in this process and no
    // child is made.
    if (::geteuid() != 0)
        return check();
    const pid_t child = ::fork();
    if (child < 0)
        return false;
    if (child == 0) {
        // The group goes first: once the user id is given up, the process may no longer change its
        // group.
        if (::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(3);
        ::_exit(check() ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // A child killed by a signal counts as false too, as does exit code 3 from a failed change of
    // user.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Reads and writes that fail once a given number of bytes went through.
qint64 budget = 0;
int failWith = EIO;
// Passes on at most budget bytes and then fails. With budget 20 the first call returns no more
// than 20 bytes, a short read, and after the 20th byte a call returns -1 with errno set. The
// budget is not refilled, so it must be set again before the next load or save.
ssize_t FailingRead(int fd, void* buffer, size_t count)
{
    if (budget <= 0) {
        errno = failWith;
        return -1;
    }
    const ssize_t n = ::read(fd, buffer, std::min<size_t>(count, static_cast<size_t>(budget)));
    budget -= n > 0 ? n : 0;
    return n;
}
// Counts down the same budget as FailingRead, so a test that used both in one save would have them
// draw on one sum.
ssize_t FailingWrite(int fd, const void* buffer, size_t count)
{
    if (budget <= 0) {
        errno = failWith;
        return -1;
    }
    const ssize_t n = ::write(fd, buffer, std::min<size_t>(count, static_cast<size_t>(budget)));
    budget -= n > 0 ? n : 0;
    return n;
}

// An fsync that fails for folders only, or for files only.
bool IsFolder(int fd)
{
    struct stat st {};
    // A descriptor that fstat cannot examine counts as a file, not a folder.
    return ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode);
}
// Syncs files for real and fails on folders, so a save gets past its file's fsync and meets the
// error only at the folder.
int FailingFolderSync(int fd)
{
    if (!IsFolder(fd))
        return ::fsync(fd);
    errno = EIO;
    return -1;
}
int FailingFileSync(int fd)
{
    if (IsFolder(fd))
        return ::fsync(fd);
    errno = EIO;
    return -1;
}

// A batch of one edit. It is used where a test needs its own seams, since the WriteIniInt calls
// here take none.
IniResult SaveWeek(const QString& path, const QString& week, const SaveSeams& seams)
{
    IniBatch batch(path, seams);
    batch.write(u"GENERAL", u"CurrentWeek", week);
    return batch.commit();
}

QStringList FilesIn(const QString& folder)
{
    // Hidden is needed to see temporary files, whose names start with a dot. Without it the checks
    // for stray files would pass whatever was left behind.
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
}

} // namespace

// One temporary folder serves all the tests of the class, and init() renews only the season file
// in it. A test that puts other files there, or changes the folder's mode, has to undo that
// itself, or later checks with FilesIn would fail.
class TestSeasonFileSafety : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    QString path_;

private slots:
    void init()
    {
        path_ = dir_.filePath(QStringLiteral("KESTREL.INI"));
        // Removing the file first gives the next test a new one, so a mode, owner, attribute or
        // symbolic link left at this path by an earlier test does not carry over.
        QFile::remove(path_);
        ForgetIniFile(path_);
        WriteAll(path_, Season);
    }

    void loadTellsMissingReadAndUnreadable()
    {
        QCOMPARE(IniFile::load(path_).loadState(), IniFile::LoadState::Read);
        QCOMPARE(IniFile::load(dir_.filePath("NONE.INI")).loadState(), IniFile::LoadState::Missing);
        // A missing parent folder counts as a missing file, not as an unreadable one.
        QCOMPARE(IniFile::load(dir_.filePath("no-folder/KESTREL.INI")).loadState(), IniFile::LoadState::Missing);
    }

    // A file the user may write but not read must not become an empty season.
    void writeOnlyFileIsNeverOverwritten()
    {
        // Everyone may write the folder and the file, so only the failed read can stop the save.
        QVERIFY(::chmod(QFile::encodeName(dir_.path()).constData(), 0777) == 0);
        QVERIFY(::chmod(QFile::encodeName(path_).constData(), 0622) == 0);
        // With root as owner, nobody falls among the others, whose digit in 0622 is 2: write but
        // not read.
        if (::geteuid() == 0)
            QVERIFY(::chown(QFile::encodeName(path_).constData(), 0, 0) == 0);
        // As root this runs in a forked child, where a failed QVERIFY would be lost to the parent.
        // All conditions are therefore folded into the one bool that comes back as the exit code.
        const bool refused = AsNobody([&] {
            const IniFile doc = IniFile::load(path_);
            const IniResult r = WriteIniInt("GENERAL", "CurrentWeek", 5, path_);
            return doc.loadState() == IniFile::LoadState::Unreadable
                   && doc.loadError() == "cannot read " + path_ + ": Permission denied" && !r.ok
                   && r.error == doc.loadError();
        });
        ::chmod(QFile::encodeName(path_).constData(), 0644);
        ::chmod(QFile::encodeName(dir_.path()).constData(), 0700);
        // The modes are put back before this check, because a failing QVERIFY2 leaves the function
        // at once.
        QVERIFY2(refused, "an unreadable file loads as unreadable and refuses every write with the reason");
        QCOMPARE(ReadAll(path_), Season);
    }

    void readFailingPartWayRefusesTheWrite()
    {
        SaveSeams seams;
        seams.io.read = FailingRead;
        // Twenty of the 62 bytes get through: the 11 of the [GENERAL] line and then "CurrentWe".
        // The error thus strikes in the middle of a key.
        budget = 20;
        failWith = EIO;
        const IniFile doc = IniFile::load(path_, seams.io);
        QCOMPARE(doc.loadState(), IniFile::LoadState::Unreadable);
        QCOMPARE(doc.loadError(), "cannot read " + path_ + ": Input/output error");
        // The 20 bytes that did arrive are not handed out, so no caller can take a part of the
        // season for the whole.
        QVERIFY(doc.bytes().isEmpty());

        // The load above used up the budget. Filling it again makes the save's own read fail part
        // way too, not at its first byte.
        budget = 20;
        const IniResult r = SaveWeek(path_, "5", seams);
        QVERIFY(!r.ok);
        QCOMPARE(r.error, "cannot read " + path_ + ": Input/output error");
        QCOMPARE(ReadAll(path_), Season);
    }

    void refusedKinds_data()
    {
        // The reason starts with a space because the test appends it directly to the path.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        QTest::newRow("UTF-16 LE") << "utf16le" << " is UTF-16 text; save it as UTF-8";
        QTest::newRow("UTF-16 BE") << "utf16be" << " is UTF-16 text; save it as UTF-8";
        QTest::newRow("UTF-32 LE") << "utf32le" << " is UTF-32 text; save it as UTF-8";
        QTest::newRow("folder") << "folder" << " is not a regular file";
        QTest::newRow("FIFO") << "fifo" << " is not a regular file";
        QTest::newRow("larger than 1 GB") << "huge" << " is larger than 1 GB";
    }
    void refusedKinds()
    {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        // The name must be free, since mkdir and mkfifo fail where a file already exists.
        QFile::remove(path_);
        // The length 8 is given because the text holds zero bytes, at which a plain C string would
        // end. The UTF-32 LE mark begins with the same two bytes as the UTF-16 LE one, so that row
        // also checks that the two are told apart.
        if (kind == "utf16le")
            WriteAll(path_, QByteArray("\xFF\xFE[\0G\0]\0", 8));
        else if (kind == "utf16be")
            WriteAll(path_, QByteArray("\xFE\xFF\0[\0G\0]", 8));
        else if (kind == "utf32le")
            WriteAll(path_, QByteArray("\xFF\xFE\0\0[\0\0\0", 8));
        else if (kind == "folder")
            QVERIFY(QDir().mkdir(path_));
        else if (kind == "fifo")
            QVERIFY(::mkfifo(QFile::encodeName(path_).constData(), 0644) == 0);
        else if (kind == "huge") { // sparse: takes no room on the disk
            WriteAll(path_, "[S]\r\n");
            // The size is one byte over the limit, and the file starts with a proper section line,
            // so its size is what gets it refused.
            QVERIFY(::truncate(QFile::encodeName(path_).constData(), IniFile::MaxFileSize + 1) == 0);
        }
        struct stat before {};
        // lstat looks at the path without opening it, so a FIFO cannot block the test here.
        QVERIFY(::lstat(QFile::encodeName(path_).constData(), &before) == 0);
        // Reading is left out where it would fail or hurt: a folder has no bytes, opening a FIFO
        // waits for a writer, and the huge file would fill over 1 GB of memory. The empty array
        // then skips the comparison of bytes further down.
        const QByteArray bytesBefore = kind == "folder" || kind == "fifo" || kind == "huge" ? QByteArray() : ReadAll(path_);

        const IniFile doc = IniFile::load(path_);
        QCOMPARE(doc.loadState(), IniFile::LoadState::Unreadable);
        QCOMPARE(doc.loadError(), path_ + reason);
        const IniResult r = WriteIniString("GENERAL", "CurrentWeek", "5", path_);
        QVERIFY(!r.ok);
        QCOMPARE(r.error, path_ + reason);

        struct stat after {};
        QVERIFY(::lstat(QFile::encodeName(path_).constData(), &after) == 0);
        // The same inode number shows that no new file was renamed over the old one; equal content
        // alone would not tell.
        QCOMPARE(after.st_ino, before.st_ino);
        QCOMPARE(after.st_size, before.st_size);
        if (!bytesBefore.isEmpty())
            QCOMPARE(ReadAll(path_), bytesBefore);
        // The folder has to go here, because the QFile::remove in init() cannot delete a folder
        // and the next row needs the name.
        if (kind == "folder")
            QVERIFY(QDir(path_).removeRecursively());
        else
            QFile::remove(path_);
    }

    void deviceIsRefused()
    {
        // /dev/zero never reaches an end, so a load that read first and looked at the kind of file
        // later would not stop at end of file.
        const IniFile doc = IniFile::load(QStringLiteral("/dev/zero"));
        QCOMPARE(doc.loadState(), IniFile::LoadState::Unreadable);
        QCOMPARE(doc.loadError(), QStringLiteral("/dev/zero is not a regular file"));
    }

    // A full disk says so, and the season is left as it was, with no stray file beside it.
    void failedWriteSaysWhyAndKeepsTheFile()
    {
        SaveSeams seams;
        seams.io.write = FailingWrite;
        // Ten bytes are written before the error, so the failure comes when a new file has been
        // started, not before.
        budget = 10;
        failWith = ENOSPC;
        const IniResult r = SaveWeek(path_, "5", seams);
        QVERIFY(!r.ok);
        QCOMPARE(r.error, path_ + " could not be written: No space left on device");
        QCOMPARE(ReadAll(path_), Season);
        // This also shows that the half-written temporary file was removed.
        QCOMPARE(FilesIn(dir_.path()), QStringList{"KESTREL.INI"});
    }

    void saveKeepsModeGroupAndOwner()
    {
        QVERIFY(::chmod(QFile::encodeName(path_).constData(), 0444) == 0);
        const bool root = ::geteuid() == 0;
        // The owner is set to someone other than the saving root. A new file left with its
        // creator's ids would show 0 instead of 65534 below.
        if (root)
            QVERIFY(::chown(QFile::encodeName(path_).constData(), 65534, 65534) == 0);
        const IniResult r = WriteIniInt("GENERAL", "CurrentWeek", 5, path_);
        QVERIFY2(r.ok || !root, qPrintable(r.error));
        if (!r.ok)
            return; // a read-only file in a writable folder is replaced only by root
        struct stat st {};
        QVERIFY(::stat(QFile::encodeName(path_).constData(), &st) == 0);
        // The mask 07777 takes in the set-id and sticky bits as well as the nine permission bits.
        QCOMPARE(st.st_mode & 07777, mode_t(0444));
        QCOMPARE(st.st_uid, uid_t(65534));
        QCOMPARE(st.st_gid, gid_t(65534));
        QCOMPARE(ReadIniInt("GENERAL", "CurrentWeek", 0, path_), std::int16_t(5));
    }

    // A file marked read-only stays unchanged, though its folder would let a new copy in.
    void readOnlyFileIsNotReplaced()
    {
        // An open folder allows a rename over the file whatever the file's own mode is, so the
        // refusal has to come from looking at the file itself.
        QVERIFY(::chmod(QFile::encodeName(dir_.path()).constData(), 0777) == 0);
        QVERIFY(::chmod(QFile::encodeName(path_).constData(), 0444) == 0);
        // The file belongs to nobody, the user who tries to save, and 0444 denies writing to the
        // owner too.
        if (::geteuid() == 0)
            QVERIFY(::chown(QFile::encodeName(path_).constData(), 65534, 65534) == 0);
        const bool refused = AsNobody([&] {
            const IniResult r = WriteIniInt("GENERAL", "CurrentWeek", 5, path_);
            return !r.ok && r.error == path_ + " could not be written: Permission denied";
        });
        ::chmod(QFile::encodeName(dir_.path()).constData(), 0700);
        ::chmod(QFile::encodeName(path_).constData(), 0644);
        QVERIFY2(refused, "a read-only season file refuses the save with the reason");
        QCOMPARE(ReadAll(path_), Season);
        QCOMPARE(FilesIn(dir_.path()), QStringList{"KESTREL.INI"});
    }

    void groupModeKeptForItsMember()
    {
        // A common umask of 022 would turn a newly created 0664 file into 0644, so the mode
        // survives only if the save sets it on the new file.
        QVERIFY(::chmod(QFile::encodeName(path_).constData(), 0664) == 0);
        const IniResult r = WriteIniInt("GENERAL", "CurrentWeek", 6, path_);
        QVERIFY2(r.ok, qPrintable(r.error));
        struct stat st {};
        QVERIFY(::stat(QFile::encodeName(path_).constData(), &st) == 0);
        QCOMPARE(st.st_mode & 07777, mode_t(0664));
    }

    void symlinkKeptAndTargetReplaced()
    {
        QTemporaryDir other;
        const QString target = other.filePath("KES1999.INI");
        WriteAll(target, Season);
        QFile::remove(path_);
        QVERIFY(QFile::link(target, path_));
        QVERIFY(WriteIniInt("GENERAL", "CurrentWeek", 7, path_).ok);
        // A rename onto the link's own path would put a regular file in its place; the save has to
        // follow the link and replace the target.
        QVERIFY(QFileInfo(path_).isSymLink());
        QCOMPARE(ReadAll(target), QByteArray(Season).replace("CurrentWeek=3", "CurrentWeek=7"));
        // The target's folder holds nothing else, so no temporary file stayed there either.
        QCOMPARE(FilesIn(other.path()), QStringList{"KES1999.INI"});
    }

    // Two processes each adding 200 keys: every key arrives.
    void twoWritersLoseNothing()
    {
        pid_t children[2];
        for (int c = 0; c < 2; ++c) {
            // Each child reads, changes and replaces the same file 200 times. If the lock did not
            // cover the whole of that, one child could rename a copy read before the other's last
            // save, and that key would be gone.
            children[c] = ::fork();
            QVERIFY(children[c] >= 0);
            if (children[c] == 0) {
                bool ok = true;
                // The write stands before "&& ok", so it runs even after an earlier failure and
                // the loop tries all 200 keys.
                for (int k = 0; k < 200; ++k)
                    ok = WriteIniInt(QStringLiteral("W%1").arg(c), QStringLiteral("K%1").arg(k), k, path_).ok && ok;
                ::_exit(ok ? 0 : 1);
            }
        }
        for (pid_t child : children) {
            int status = 0;
            ::waitpid(child, &status, 0);
            QVERIFY(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        }
        ForgetIniFile(path_);
        const IniFile doc = IniFile::load(path_);
        int found = 0;
        for (int c = 0; c < 2; ++c)
            for (int k = 0; k < 200; ++k)
                found += doc.value(QStringLiteral("W%1").arg(c), QStringLiteral("K%1").arg(k)) == QString::number(k);
        // Two sections, W0 and W1, with 200 keys each; a key counts only if its value is its own
        // number.
        QCOMPARE(found, 400);
        // The new sections come after the old text, which keeps its bytes and its place.
        QVERIFY(doc.bytes().startsWith(Season));
    }

    void lockHeldTooLongIsReported()
    {
        const int folder = ::open(QFile::encodeName(dir_.path()).constData(), O_RDONLY | O_DIRECTORY);
        QVERIFY(folder >= 0);
        // A flock lock belongs to the open file description, not to the process. The save below
        // opens the folder for itself, so this lock shuts it out although both run in one process.
        QVERIFY(::flock(folder, LOCK_EX) == 0);
        SaveSeams seams;
        // Cuts the wait to 200 ms, so the test does not sit through the usual timeout.
        seams.lockTimeout = std::chrono::milliseconds(200);
        const IniResult r = SaveWeek(path_, "5", seams);
        ::close(folder);
        QVERIFY(!r.ok);
        QVERIFY2(r.error.contains("the season is being saved by another program"), qPrintable(r.error));
        QCOMPARE(ReadAll(path_), Season);
    }

    // Saves made by this process are not taken for another program's.
    void ownSaveKeepsTheCacheCurrent()
    {
        // Fills the cache for this path first; the checks that follow compare the file with that
        // entry.
        QVERIFY(!CachedIniFile(path_)->bytes().isEmpty());
        QVERIFY(IsCachedCurrent(path_));
        QVERIFY(WriteIniInt("GENERAL", "CurrentWeek", 8, path_).ok);
        QVERIFY(IsCachedCurrent(path_));
        // WriteAll goes around the settings service, as another program would, and the five extra
        // bytes change the file's size too.
        WriteAll(path_, Season + "X=1\r\n");
        QVERIFY(!IsCachedCurrent(path_));
    }

    // Every save keeps the file it replaces among the backups, byte for byte.
    void saveLeavesABackupOfTheOldFile()
    {
        const QString folder = BackupFolder();
        // The variable must also be non-empty, because startsWith is true for an empty prefix and
        // the check would then prove nothing.
        QVERIFY2(folder.startsWith(qEnvironmentVariable("XDG_STATE_HOME")) && !qEnvironmentVariableIsEmpty("XDG_STATE_HOME"),
                 "tests keep their backups out of the home folder");
        const QStringList before = SeasonBackups(path_, folder);
        QVERIFY(WriteIniInt("GENERAL", "CurrentWeek", 9, path_).ok);
        const QStringList after = SeasonBackups(path_, folder);
        // The count grows by one until BackupsKept is reached and then stays there.
        QCOMPARE(after.size(), std::min<qsizetype>(before.size() + 1, BackupsKept));
        // The newest backup is expected at the end of the list.
        QCOMPARE(ReadAll(after.last()), Season);
        QCOMPARE(ReadIniInt("GENERAL", "CurrentWeek", 0, path_), std::int16_t(9));
    }

    // A backup that fails comes back with the save, once the new file is in
    // place and the lock is released: another writer saves while the warning
    // waits to be shown.
    void backupWarningComesAfterTheSave()
    {
        QTemporaryDir state;
        const QString blocked = state.filePath("backups");
        // A regular file under this name makes creating the folder fail even for root, whom
        // permissions would not stop.
        WriteAll(blocked, "a file where the backup folder should be");
        SaveSeams seams;
        seams.backupFolder = blocked;
        const IniResult r = SaveWeek(path_, "5", seams);
        QVERIFY2(r.ok, qPrintable(r.error));
        QVERIFY2(r.warning.startsWith("The season was saved, but its earlier version could not be kept as a backup."),
                 qPrintable(r.warning));
        QVERIFY2(r.warning.contains("The backup folder " + blocked + " could not be created."), qPrintable(r.warning));
        QCOMPARE(ReadAll(path_), QByteArray(Season).replace("CurrentWeek=3", "CurrentWeek=5"));

        // The warning is still held in r at this point, unshown, while the child tries its save.
        const pid_t child = ::fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            SaveSeams noWait;
            // With no waiting time, a lock still held by the first save would make this one fail
            // at once instead of being waited out.
            noWait.lockTimeout = std::chrono::milliseconds(0);
            IniBatch other(path_, noWait);
            other.write(u"PLAYER1", u"Name", u"Bob");
            ::_exit(other.commit().ok ? 0 : 1);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        QVERIFY2(WIFEXITED(status) && WEXITSTATUS(status) == 0, "the other writer's save succeeds at once");
        // Both edits are there, week 5 from the first save and Bob from the second, so the second
        // writer worked on the new file.
        QCOMPARE(ReadAll(path_), QByteArray("[GENERAL]\r\nCurrentWeek=5\r\nMaxPlayers=12\r\n[PLAYER1]\r\nName=Bob\r\n"));
    }

    // The example of a colleague let in by the access list: user:4242:rw-,
    // group::r--, mask::rw-, and a note of the user's own. A save keeps both
    // and does not widen the group.
    void accessListAndAttributesKept()
    {
        const QByteArray file = QFile::encodeName(path_);
        QVERIFY(::chmod(file.constData(), 0644) == 0);
        // The kernel's form of an access list: version 2, then tag, permissions and id of each entry.
        QByteArray acl;
        // Writes the low byte first: the id 4242 is 0x1092 and is stored as 92 10 00 00. The list
        // comes to 4 bytes for the version and 8 for each of five entries, 44 in all.
        auto put16 = [&](quint16 v) { acl.append(char(v & 0xFF)).append(char(v >> 8)); };
        auto put32 = [&](quint32 v) { put16(quint16(v & 0xFFFF)); put16(quint16(v >> 16)); };
        put32(2);
        // The entries stand in rising order of tag, which the kernel requires. Those that name no
        // particular user or group carry 0xFFFFFFFF as id.
        const struct { quint16 tag, perm; quint32 id; } entries[] = {
            {0x01, 6, 0xFFFFFFFFu}, // user::rw-
            {0x02, 6, 4242},        // user:4242:rw-
            {0x04, 4, 0xFFFFFFFFu}, // group::r--
            {0x10, 6, 0xFFFFFFFFu}, // mask::rw-
            {0x20, 4, 0xFFFFFFFFu}, // other::r--
        };
        for (const auto& e : entries) {
            put16(e.tag);
            put16(e.perm);
            put32(e.id);
        }
        if (::setxattr(file.constData(), "system.posix_acl_access", acl.constData(), size_t(acl.size()), 0) != 0)
            QSKIP(qPrintable(QStringLiteral("the test folder's file system refuses access lists: %1").arg(qt_error_string(errno))));
        const QByteArray note("pool B may read and write");
        if (::setxattr(file.constData(), "user.note", note.constData(), size_t(note.size()), 0) != 0)
            QSKIP(qPrintable(QStringLiteral("the test folder's file system refuses user attributes: %1").arg(qt_error_string(errno))));

        const IniResult r = WriteIniInt("GENERAL", "CurrentWeek", 5, path_);
        QVERIFY2(r.ok, qPrintable(r.error));
        QCOMPARE(ReadIniInt("GENERAL", "CurrentWeek", 0, path_), std::int16_t(5));
        auto attribute = [&](const char* name) {
            QByteArray value(256, '\0');
            const ssize_t n = ::getxattr(file.constData(), name, value.data(), size_t(value.size()));
            return n < 0 ? QByteArray("<none>") : value.left(n);
        };
        // The mode alone would not show a loss. With the list gone, the same 0664 would let the
        // whole group write, though group:: grants only reading.
        QCOMPARE(attribute("system.posix_acl_access"), acl);
        QCOMPARE(attribute("user.note"), note);
        struct stat st {};
        QVERIFY(::stat(file.constData(), &st) == 0);
        QCOMPARE(st.st_mode & 0777, mode_t(0664)); // the group bits show the mask, as before
    }

    // Temporary files of killed saves go with the next save; one a living
    // save holds, and files of other names, stay.
    void leftoverTemporaryFilesRemoved()
    {
        // Only this one is expected to go: it has the season's name and a number in the middle,
        // and nobody holds a lock on it.
        const QString abandoned = dir_.filePath(".KESTREL.INI.123456.tmp");
        const QString living = dir_.filePath(".KESTREL.INI.654321.tmp");
        const QString otherSeason = dir_.filePath(".KES1999.INI.42.tmp");
        const QString notOurs = dir_.filePath(".KESTREL.INI.notes.tmp");
        for (const QString& f : {abandoned, living, otherSeason, notOurs})
            WriteAll(f, "half a season");
        const int held = ::open(QFile::encodeName(living).constData(), O_RDONLY);
        QVERIFY(held >= 0);
        // The lock marks the file as in use by a running save; flock accepts a descriptor opened
        // only for reading.
        QVERIFY(::flock(held, LOCK_EX) == 0);
        const IniResult r = WriteIniInt("GENERAL", "CurrentWeek", 5, path_);
        ::close(held);
        QVERIFY2(r.ok, qPrintable(r.error));
        QCOMPARE(r.warning, QString());
        // entryList sorts by name, so the expected list has to be in that order: ".KES1999" before
        // ".KESTREL", and the digits before "notes".
        QCOMPARE(FilesIn(dir_.path()), (QStringList{".KES1999.INI.42.tmp", ".KESTREL.INI.654321.tmp",
                                                     ".KESTREL.INI.notes.tmp", "KESTREL.INI"}));
        // init() does not clear these away, and later tests expect the season file to be alone in
        // the folder.
        for (const QString& f : {living, otherSeason, notOurs})
            QFile::remove(f);
    }

    // The file's own fsync failing fails the save; the folder's, after the
    // rename, is told as a warning: the new file is in place by then.
    void failedFsync_data()
    {
        QTest::addColumn<bool>("folder");
        QTest::newRow("the new file") << false;
        QTest::newRow("the folder after the rename") << true;
    }
    void failedFsync()
    {
        QFETCH(bool, folder);
        SaveSeams seams;
        seams.io.fsync = folder ? FailingFolderSync : FailingFileSync;
        const IniResult r = SaveWeek(path_, "5", seams);
        if (!folder) {
            QVERIFY(!r.ok);
            QCOMPARE(r.error, path_ + " could not be written: Input/output error");
            QCOMPARE(ReadAll(path_), Season);
        } else {
            QVERIFY2(r.ok, qPrintable(r.error));
            QCOMPARE(r.warning, "The season " + path_ + " was saved, but the system did not confirm that the change "
                                "reached the disk (the folder " + dir_.path() + ": Input/output error). "
                                "Save again before you switch the computer off.");
            QCOMPARE(ReadAll(path_), QByteArray(Season).replace("CurrentWeek=3", "CurrentWeek=5"));
        }
        // Holds for both rows: the temporary file was either removed after the error or renamed
        // into place.
        QCOMPARE(FilesIn(dir_.path()), QStringList{"KESTREL.INI"});
    }

    // All edits of a batch land in one pass: order, last edit of a key wins, new sections grouped.
    void batchAppliesEveryEditOnce()
    {
        IniBatch b(path_);
        b.write(u"PLAYER1", u"Week1", u"11111111111111107");
        b.write(u"PLAYER2", u"Name", u"Bob");
        b.write(u"GENERAL", u"CurrentWeek", u"4");
        b.write(u"PLAYER1", u"Conf1", u"123456789ABCDEF");
        b.write(u"PLAYER2", u"Week1", u"22222222222222201");
        b.remove(u"GENERAL", u"MaxPlayers");
        b.write(u"GENERAL", u"CurrentWeek", u"9");
        QVERIFY(b.commit().ok);
        // CurrentWeek keeps its old place and takes the later 9, not 4. The two PLAYER2 edits,
        // made apart from each other, end up under one new header, in the order they were given.
        QCOMPARE(ReadAll(path_), QByteArray("[GENERAL]\r\nCurrentWeek=9\r\n[PLAYER1]\r\nName=Ann\r\n"
                                            "Week1=11111111111111107\r\nConf1=123456789ABCDEF\r\n"
                                            "[PLAYER2]\r\nName=Bob\r\nWeek1=22222222222222201\r\n"));
    }

    void batchWithABadValueWritesNothing()
    {
        IniBatch b(path_);
        b.write(u"GENERAL", u"CurrentWeek", u"4");
        // Written as it is, the line break would put "Bob" on a line of its own. One such value
        // refuses the whole batch, so the good edit before it is not saved either.
        b.write(u"PLAYER1", u"Name", u"Ann\nBob");
        QVERIFY(!b.commit().ok);
        QCOMPARE(ReadAll(path_), Season);
    }
};

} // namespace kestrel::test

// The guiless main makes a QCoreApplication, so the test needs no display. The moc file is
// included below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(kestrel::test::TestSeasonFileSafety)
#include "test_season_file_safety.moc"
