/*
 * Checks the copies made of a season file before it is saved over, using real files in temporary
 * folders. Most tests write a season, call BackUpBeforeSave with a chosen time, then read back
 * what SeasonBackups lists and compare names, bytes, counts or modes. An empty string from
 * BackUpBeforeSave means success, and other text is the reason for a failure. The remaining tests
 * cover where BackupFolder points and how BackupWarningOnce words and limits its message. Those
 * two depend on state of the whole process, an environment variable and a warning already given,
 * rather than on files.
 */
#include "storage/backups.h"
#include "file_bytes.h"

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

using namespace kestrel;
using namespace kestrel::test;

namespace {

// A fixed time makes the names of the copies predictable: this one gives 19950903-120000.
const QDateTime Noon(QDate(1995, 9, 3), QTime(12, 0, 0));

} // namespace

class TestBackups : public QObject {
    Q_OBJECT

private slots:
    void backup_isByteIdenticalCopyNamedBySeasonAndTime();
    void noSeasonFileYet_nothingToCopy();
    void pruning_keepsNewestThirtyOfThatSeason();
    void sameMoment_twoCopies();
    void twoPools_keepTheirOwnCopies();
    void copy_hasTheSeasonsMode_data();
    void copy_hasTheSeasonsMode();
    void unwritableFolder_givesReason_data();
    void unwritableFolder_givesReason();
    void folder_followsStateHome_data();
    void folder_followsStateHome();
    void warning_givenOnce();
};

void TestBackups::backup_isByteIdenticalCopyNamedBySeasonAndTime()
{
    // Separate folders for season and copies let the test show that nothing is added beside the
    // season. Both are deleted when the function ends, also after a failed check.
    QTemporaryDir seasons, state;
    const QString season = seasons.filePath(QStringLiteral("KESTREL.INI"));
    // CR LF, a Windows-1252 byte and no final line end: kept exactly.
    const QByteArray old("[GENERAL]\r\nCurrentWeek=3\r\n[PLAYER1]\r\nName=Zo\xeb");
    WriteAll(season, old);

    QCOMPARE(BackUpBeforeSave(season, state.path(), Noon), QString());
    const QStringList copies = SeasonBackups(season, state.path());
    QCOMPARE(copies.size(), 1);
    // The name is the season's base name, the date, the time, a three-digit field and the season's
    // own extension.
    QCOMPARE(QFileInfo(copies.first()).fileName(), QStringLiteral("KESTREL-19950903-120000-000.INI"));
    QCOMPARE(ReadAll(copies.first()), old);
    // In the season's own folder, the only thing in the backups folder.
    QCOMPARE(QDir(state.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList{QFileInfo(copies.first()).dir().dirName()});
    // The season itself is not touched, and nothing lands beside it.
    QCOMPARE(ReadAll(season), old);
    // Hidden files are listed too, so a leftover temporary file would be noticed.
    QCOMPARE(QDir(seasons.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("KESTREL.INI")});
}

void TestBackups::noSeasonFileYet_nothingToCopy()
{
    QTemporaryDir seasons, state;
    // The season is never written, as before the first save of a new one. That counts as success,
    // not as an error.
    QCOMPARE(BackUpBeforeSave(seasons.filePath(QStringLiteral("KESTREL.INI")), state.filePath("b"), Noon), QString());
    // A folder that does not exist also lists as empty, so this holds whether or not the call
    // created it.
    QVERIFY(QDir(state.filePath("b")).entryList(QDir::Files).isEmpty());
}

void TestBackups::pruning_keepsNewestThirtyOfThatSeason()
{
    QTemporaryDir seasons, state;
    const QString current = seasons.filePath(QStringLiteral("KESTREL.INI"));
    const QString archived = seasons.filePath(QStringLiteral("KES1994.INI"));
    WriteAll(archived, "[GENERAL]\r\n");
    // This copy is older than nearly all those made below, so pruning by age across seasons would
    // remove it.
    QCOMPARE(BackUpBeforeSave(archived, state.path(), Noon), QString());
    // A file of the user's own in the folder is left alone.
    WriteAll(state.filePath(QStringLiteral("KESTREL-notes.INI")), "mine");

    // Thirty-five saves one minute apart, each with its number in the contents, so a copy shows
    // which save it came from. Save 5 is stamped 12:05:00.
    for (int i = 0; i < 35; ++i) {
        WriteAll(current, QByteArray("[GENERAL]\r\nCurrentWeek=") + QByteArray::number(i) + "\r\n");
        QCOMPARE(BackUpBeforeSave(current, state.path(), Noon.addSecs(60 * i)), QString());
    }
    const QStringList kept = SeasonBackups(current, state.path());
    // With 35 saves and a limit of 30, saves 0 to 4 are dropped and 5 to 34 remain.
    QCOMPARE(kept.size(), 30);
    // The oldest five are gone: the first kept copy holds week 5, the last week 34.
    QCOMPARE(QFileInfo(kept.first()).fileName(), QStringLiteral("KESTREL-19950903-120500-000.INI"));
    QCOMPARE(ReadAll(kept.first()), QByteArray("[GENERAL]\r\nCurrentWeek=5\r\n"));
    // The list runs from oldest to newest, so the last entry is the latest save.
    QCOMPARE(ReadAll(kept.last()), QByteArray("[GENERAL]\r\nCurrentWeek=34\r\n"));
    // The other season's copy and the user's file stay.
    QCOMPARE(SeasonBackups(archived, state.path()).size(), 1);
    QCOMPARE(ReadAll(state.filePath(QStringLiteral("KESTREL-notes.INI"))), QByteArray("mine"));
    // Copies lie in a subfolder for each season, so the user's file is the only one directly in
    // the backups folder.
    QCOMPARE(QDir(state.path()).entryList(QDir::Files), QStringList{QStringLiteral("KESTREL-notes.INI")});
    // Counts the files on disk, in case pruned copies were merely left out of the list.
    QCOMPARE(QDir(QFileInfo(kept.first()).path()).entryList(QDir::Files).size(), 30);
}

void TestBackups::sameMoment_twoCopies()
{
    QTemporaryDir seasons, state;
    const QString season = seasons.filePath(QStringLiteral("KESTREL.INI"));
    WriteAll(season, "one");
    QCOMPARE(BackUpBeforeSave(season, state.path(), Noon), QString());
    WriteAll(season, "two");
    // The same time would give the same name again. The second copy must neither replace the first
    // nor fail, and must be listed after it.
    QCOMPARE(BackUpBeforeSave(season, state.path(), Noon), QString());
    const QStringList kept = SeasonBackups(season, state.path());
    QCOMPARE(kept.size(), 2);
    QCOMPARE(ReadAll(kept[0]), QByteArray("one"));
    QCOMPARE(ReadAll(kept[1]), QByteArray("two"));
}

// Same-named seasons in two folders: thirty-five saves of one leave the other's copies alone.
void TestBackups::twoPools_keepTheirOwnCopies()
{
    QTemporaryDir seasons, state;
    QVERIFY(QDir(seasons.path()).mkpath("poolA") && QDir(seasons.path()).mkpath("poolB"));
    const QString a = seasons.filePath(QStringLiteral("poolA/KESTREL.INI"));
    const QString b = seasons.filePath(QStringLiteral("poolB/KESTREL.INI"));
    WriteAll(b, "[GENERAL]\r\nTitle=B1\r\n");
    QCOMPARE(BackUpBeforeSave(b, state.path(), Noon), QString());
    WriteAll(b, "[GENERAL]\r\nTitle=B2\r\n");
    // The two copies of b carry the same times as the first two of a, so in a shared folder their
    // names would clash.
    QCOMPARE(BackUpBeforeSave(b, state.path(), Noon.addSecs(60)), QString());
    for (int i = 0; i < 35; ++i) {
        WriteAll(a, QByteArray("[GENERAL]\r\nCurrentWeek=") + QByteArray::number(i) + "\r\n");
        QCOMPARE(BackUpBeforeSave(a, state.path(), Noon.addSecs(60 * i)), QString());
    }
    const QStringList keptA = SeasonBackups(a, state.path());
    const QStringList keptB = SeasonBackups(b, state.path());
    QCOMPARE(keptA.size(), 30);
    QCOMPARE(ReadAll(keptA.first()), QByteArray("[GENERAL]\r\nCurrentWeek=5\r\n"));
    QCOMPARE(keptB.size(), 2);
    QCOMPARE(ReadAll(keptB[0]), QByteArray("[GENERAL]\r\nTitle=B1\r\n"));
    QCOMPARE(ReadAll(keptB[1]), QByteArray("[GENERAL]\r\nTitle=B2\r\n"));
    // Each folder's name says whose copies it holds.
    const QRegularExpression named(QStringLiteral("^pool([AB])-KESTREL\\.INI-[0-9a-f]{8}$"));
    const QString folderA = QFileInfo(keptA.first()).dir().dirName();
    const QString folderB = QFileInfo(keptB.first()).dir().dirName();
    // captured(1) is empty when the pattern does not match, so this checks the whole form of the
    // name as well as the letter. For example, poolA-KESTREL.INI- and eight hex digits gives A.
    QCOMPARE(named.match(folderA).captured(1), QStringLiteral("A"));
    QCOMPARE(named.match(folderB).captured(1), QStringLiteral("B"));
}

void TestBackups::copy_hasTheSeasonsMode_data()
{
    QTest::addColumn<int>("mode");
    QTest::newRow("private season") << 0600;
    QTest::newRow("group may read") << 0640;
    QTest::newRow("everyone may read") << 0644;
}

// A copy is never more open than its season, and the folders hold it for the user alone.
void TestBackups::copy_hasTheSeasonsMode()
{
    QFETCH(int, mode);
    QTemporaryDir seasons, state;
    const QString season = seasons.filePath(QStringLiteral("KESTREL.INI"));
    WriteAll(season, "[GENERAL]\r\n");
    // Set explicitly, because the mode of a newly written file depends on the umask of whoever
    // runs the test.
    QVERIFY(::chmod(QFile::encodeName(season).constData(), mode_t(mode)) == 0);
    // A backups folder left open by an earlier version is closed.
    const QString folder = state.filePath(QStringLiteral("backups"));
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(::chmod(QFile::encodeName(folder).constData(), 0755) == 0);
    // With no umask the modes come from the code under test alone. A umask of 077, for instance,
    // would turn a copy created as 0644 into 0600 and hide the difference.
    const mode_t mask = ::umask(0);
    // The result is kept and compared only after the umask is restored, since a failing QCOMPARE
    // returns at once and would leave the mask at 0 for later tests.
    const QString error = BackUpBeforeSave(season, folder, Noon);
    ::umask(mask);
    QCOMPARE(error, QString());
    const QStringList kept = SeasonBackups(season, folder);
    QCOMPARE(kept.size(), 1);
    // Gives the permission bits without the file type, or -1 if the path cannot be read, which
    // equals no expected mode.
    auto modeOf = [](const QString& path) {
        struct stat st {};
        return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
    };
    QCOMPARE(modeOf(kept.first()), mode);
    // The season's subfolder is created under a umask of 0, so 0700 has to be asked for by the
    // code itself.
    QCOMPARE(modeOf(QFileInfo(kept.first()).path()), 0700);
    QCOMPARE(modeOf(folder), 0700);
}

void TestBackups::unwritableFolder_givesReason_data()
{
    QTest::addColumn<QString>("under");
    // Root writes into read-only folders, so the folder sits where no folder can be.
    QTest::newRow("below a file") << "plain-file/backups";
    QTest::newRow("folder is a file") << "plain-file";
}

void TestBackups::unwritableFolder_givesReason()
{
    QFETCH(QString, under);
    QTemporaryDir seasons, state;
    const QString season = seasons.filePath(QStringLiteral("KESTREL.INI"));
    WriteAll(season, "[GENERAL]\r\n");
    // Must exist before the backup is tried, as it is what blocks the folder in both rows.
    WriteAll(state.filePath(QStringLiteral("plain-file")), "x");
    const QString folder = state.filePath(under);

    const QString error = BackUpBeforeSave(season, folder, Noon);
    // The reason has to name the folder, so that the user can tell which path failed. This also
    // rules out an empty string, which would mean success.
    QVERIFY2(error.contains(folder), qPrintable(error));
    // A failed backup changes neither the season nor the file that stood in the way.
    QCOMPARE(ReadAll(season), QByteArray("[GENERAL]\r\n"));
    QCOMPARE(ReadAll(state.filePath(QStringLiteral("plain-file"))), QByteArray("x"));
}

void TestBackups::folder_followsStateHome_data()
{
    QTest::addColumn<QByteArray>("stateHome");
    QTest::addColumn<QString>("expected");
    QTest::newRow("set") << QByteArray("/srv/state") << "/srv/state/kestrel/backups";
    // An empty value stands for "unset": the test then removes the variable instead of setting it.
    QTest::newRow("unset") << QByteArray() << QDir::homePath() + "/.local/state/kestrel/backups";
    QTest::newRow("relative is ignored") << QByteArray("state") << QDir::homePath() + "/.local/state/kestrel/backups";
}

void TestBackups::folder_followsStateHome()
{
    QFETCH(QByteArray, stateHome);
    QFETCH(QString, expected);
    const QByteArray saved = qgetenv("XDG_STATE_HOME");
    if (stateHome.isEmpty())
        qunsetenv("XDG_STATE_HOME");
    else
        qputenv("XDG_STATE_HOME", stateHome);
    // Called while the changed variable is in force, but compared only after it is restored,
    // because a failing QCOMPARE would return before the restoring lines.
    const QString folder = BackupFolder();
    if (saved.isEmpty())
        qunsetenv("XDG_STATE_HOME");
    else
        qputenv("XDG_STATE_HOME", saved);
    QCOMPARE(folder, expected);
}

void TestBackups::warning_givenOnce()
{
    QCOMPARE(BackupWarningOnce(QString()), QString()); // a success does not use up the warning
    // This must be the first reason passed in the whole process, as the warning is used up by it.
    // No other test here may call BackupWarningOnce with a reason.
    const QString first = BackupWarningOnce(QStringLiteral("The backup folder /x could not be created."));
    QVERIFY(first.contains(QStringLiteral("The backup folder /x could not be created.")));
    // The reason is wrapped in a message that first tells the user the season itself was saved.
    QVERIFY(first.startsWith(QStringLiteral("The season was saved")));
    // A different reason gives nothing either: the limit is one warning in all, not one for each
    // text.
    QCOMPARE(BackupWarningOnce(QStringLiteral("again")), QString());
}

QTEST_GUILESS_MAIN(TestBackups)
#include "test_backups.moc"
