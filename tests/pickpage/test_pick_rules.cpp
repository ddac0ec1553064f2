// Personal links, when games close and the pick page's log.

#include "file_bytes.h"
#include "pick_fixture.h"

#include "pickpage/pick_closing.h"
#include "pickpage/pick_log.h"
#include "pickpage/pick_secrets.h"
#include "season/loaders.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

using namespace kestrel;
using namespace kestrel::test;

namespace {

// Parses the bytes as if they had been read from KESTREL.INI and fills a Season from them, so a
// test can alter the fixture's text before loading. Messages from the loader go to the silent
// sink; a caller sees only the resulting season.
Season FixtureLeague(const QByteArray& bytes)
{
    Season s;
    SilentSink sink;
    LoadLeagueSeason(s, IniFile::fromBytes(QStringLiteral("KESTREL.INI"), bytes), true, sink);
    return s;
}

// The time is wall-clock time in the Eastern zone, in 2024, the year of the fixture's kickoffs. In
// September that is four hours behind UTC, so At(9, 15, 13, 0) is the same instant as 17:00 UTC.
QDateTime At(int month, int day, int hour, int minute)
{
    return QDateTime(QDate(2024, month, day), QTime(hour, minute), Eastern());
}

} // namespace

// The cases share one temporary folder, so each uses file names of its own. The exception is
// KESTREL.INI.pick-links, which secretsFileRefused() and regenerateChangesOnlyThatPlayer() both
// use; the first has to leave nothing behind there.
class TestPickRules : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this before each data row as well as before each plain test, and skips the test
    // body when it fails. No case therefore has to check the folder itself.
    void init() { QVERIFY(dir_.isValid()); }

    void secretsFileRefused_data();
    void secretsFileRefused();
    void secretsMissingFileIsEmpty();
    void regenerateChangesOnlyThatPlayer();
    void playerOf_data();
    void playerOf();
    void failedSaveIsReported();

    void gameClosed_data();
    void gameClosed();
    void weeks_data();
    void weeks();
    void closeWeekEditRoundTrip();

    void logHoldsNoSecret();
    void logFailureIsReported();

private:
    QTemporaryDir dir_;
};

void TestPickRules::secretsFileRefused_data()
{
    // "kind" chooses what is put at the path, "mode" is applied only to the "file" kind, and
    // "says" is a piece of the expected error. Matching the text shows that the file was refused
    // for the intended reason and not for some other one.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("says");
    QTest::newRow("group may read") << "file" << 0640 << "chmod 600";
    QTest::newRow("others may read") << "file" << 0604 << "chmod 600";
    QTest::newRow("group may write") << "file" << 0620 << "chmod 600";
    QTest::newRow("symbolic link") << "link" << 0600 << "symbolic link";
    QTest::newRow("folder") << "folder" << 0700 << "not a regular file";
}

void TestPickRules::secretsFileRefused()
{
    QFETCH(QString, kind);
    QFETCH(int, mode);
    QFETCH(QString, says);
    const QString path = dir_.filePath(QStringLiteral("KESTREL.INI.pick-links"));
    // Two calls are needed because the first removes a file or a link and the second a folder.
    // Clearing at the start also covers a previous row that failed, since a failed check returns
    // before the cleanup at the end.
    QFile::remove(path);
    QDir(path).removeRecursively();
    const QByteArray good = "1=AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA\n";
    if (kind == QLatin1String("file")) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(good);
        f.close();
        // The mode is set after writing because the mode of a newly created file is cut down by
        // the umask, while chmod sets exactly these bits. With a umask of 077, for instance, a
        // file created as 0640 would end up as 0600 and would not test anything.
        QCOMPARE(::chmod(QFile::encodeName(path).constData(), static_cast<mode_t>(mode)), 0);
    } else if (kind == QLatin1String("link")) {
        const QString target = dir_.filePath(QStringLiteral("target"));
        QFile f(target);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(good);
        f.close();
        // The target gets mode 0600, which the permission rows do not complain about. That leaves
        // the link itself as the only ground for refusal.
        QCOMPARE(::chmod(QFile::encodeName(target).constData(), 0600), 0);
        QVERIFY(QFile::link(target, path));
    } else {
        QVERIFY(QDir().mkpath(path));
    }
    const SecretsResult read = ReadPickSecrets(path);
    QVERIFY(!read.secrets);
    QVERIFY2(read.error.contains(says), qPrintable(read.error));
    // A refused file is not written over by an update either.
    const SecretsResult update = UpdatePickSecrets(path, {1, 2});
    // Player 2 has no line in the file, so an update that went ahead would have had to write. The
    // byte comparison below shows that it stopped before that.
    QVERIFY(!update.secrets);
    if (kind == QLatin1String("file"))
        QCOMPARE(ReadAll(path), good);
    // A leftover here would make regenerateChangesOnlyThatPlayer() fail, because it expects its
    // first update to create this very file.
    QFile::remove(path);
    QDir(path).removeRecursively();
}

void TestPickRules::secretsMissingFileIsEmpty()
{
    const SecretsResult read = ReadPickSecrets(dir_.filePath(QStringLiteral("none.pick-links")));
    // A missing file is not an error: the result holds secrets, but with no players and no base
    // URL. A refused file differs in that it yields no secrets at all, so callers can tell a first
    // run from a file they must not use.
    QVERIFY(read.secrets);
    QVERIFY(read.secrets->byPlayer.empty());
    QVERIFY(read.secrets->baseUrl.isEmpty());
}

void TestPickRules::regenerateChangesOnlyThatPlayer()
{
    const QString path = PickSecretsPath(dir_.filePath(QStringLiteral("KESTREL.INI")));
    QCOMPARE(path, dir_.filePath(QStringLiteral("KESTREL.INI.pick-links")));
    // The second argument lists players who need a secret, the third those whose secret is to be
    // replaced, and the last is the address to store for building links.
    const SecretsResult first = UpdatePickSecrets(path, {1, 2, 3}, {}, QStringLiteral("https://10.0.0.5:8443"));
    QVERIFY2(first.secrets, qPrintable(first.error));
    struct stat st {};
    QCOMPARE(::stat(QFile::encodeName(path).constData(), &st), 0);
    // The mask drops the file type bits that st_mode also carries. The update has to create the
    // file as 0600, since the reader refuses one that group or others may read.
    QCOMPARE(st.st_mode & 0777, 0600u);

    const auto& one = first.secrets->byPlayer;
    QCOMPARE(one.size(), std::size_t(3));
    for (const auto& [p, secret] : one) {
        // 256 bits in base64url without padding.
        QCOMPARE(secret.size(), 43);
        // The decoder skips characters outside the alphabet by default, so the length proves more
        // than it seems. One bad character would leave 42 good ones, 252 bits, which make only 31
        // whole bytes.
        QCOMPARE(QByteArray::fromBase64(secret, QByteArray::Base64UrlEncoding).size(), 32);
    }
    QVERIFY(one.at(1) != one.at(2));
    QVERIFY(one.at(2) != one.at(3));

    // Asking again for players that have one changes nothing.
    const SecretsResult again = UpdatePickSecrets(path, {1, 2, 3});
    QVERIFY(again.secrets);
    QCOMPARE(again.secrets->byPlayer, one);
    // This update passed no address, and the stored one survived. Leaving the argument out means
    // "keep it", not "clear it".
    QCOMPARE(again.secrets->baseUrl, QStringLiteral("https://10.0.0.5:8443"));

    // Only player 2 is named, and only for replacement. Players 1 and 3 are in neither list and
    // must still keep their lines when the file is rewritten.
    const SecretsResult regen = UpdatePickSecrets(path, {}, {2});
    QVERIFY(regen.secrets);
    const auto& two = regen.secrets->byPlayer;
    QCOMPARE(two.at(1), one.at(1));
    QCOMPARE(two.at(3), one.at(3));
    QVERIFY(two.at(2) != one.at(2));
    // What is read back is what the update said, and the old link is gone.
    const SecretsResult read = ReadPickSecrets(path);
    QVERIFY(read.secrets);
    QCOMPARE(read.secrets->byPlayer, two);
    // Zero is the answer for a secret that belongs to nobody, so player numbers have to start at
    // 1.
    QCOMPARE(read.secrets->PlayerOf(one.at(2)), 0);
    QCOMPARE(read.secrets->PlayerOf(two.at(2)), 2);
    // The base address ends in a slash here, and the link must still have a single slash before
    // "p".
    QCOMPARE(PlayerLink(QStringLiteral("https://10.0.0.5:8443/"), two.at(2)),
             QStringLiteral("https://10.0.0.5:8443/p/") + QString::fromLatin1(two.at(2)));
}

void TestPickRules::playerOf_data()
{
    QTest::addColumn<QByteArray>("sent");
    QTest::addColumn<int>("player");
    const QByteArray a = "Zm6rCuFhLq0vWxKdGm0dZwOxJt5tDvCaYo6oDfOyHRI";
    const QByteArray b = "c2EassS4x4UzezC9i0UfzrN4l5EzugT3a4JnqbN4FiU";
    QTest::newRow("first") << a << 1;
    QTest::newRow("second") << b << 7;
    QByteArray changed = a;
    // The conditional guarantees a real change: whatever stands at position 20, the new character
    // differs from it.
    changed[20] = changed[20] == 'x' ? 'y' : 'x';
    QTest::newRow("one byte changed") << changed << 0;
    QByteArray last = b;
    // In 43 base64 characters the last one carries four data bits and two spare bits. Q and R
    // differ only in a spare bit, so both texts decode to the same 32 bytes. The row therefore
    // demands that the text is compared, not the decoded value.
    last[last.size() - 1] = 'R';
    QTest::newRow("last byte changed") << last << 0;
    QTest::newRow("prefix") << a.left(42) << 0;
    QTest::newRow("longer") << a + "A" << 0;
    QTest::newRow("empty") << QByteArray() << 0;
}

void TestPickRules::playerOf()
{
    QFETCH(QByteArray, sent);
    QFETCH(int, player);
    PickSecrets secrets;
    // These are the two values from playerOf_data(), so a change there has to be made here too.
    // The players are 1 and 7, with a gap, which shows that PlayerOf() returns the map's key and
    // not a position.
    secrets.byPlayer[1] = "Zm6rCuFhLq0vWxKdGm0dZwOxJt5tDvCaYo6oDfOyHRI";
    secrets.byPlayer[7] = "c2EassS4x4UzezC9i0UfzrN4l5EzugT3a4JnqbN4FiU";
    QCOMPARE(secrets.PlayerOf(sent), player);
}

void TestPickRules::failedSaveIsReported()
{
    // A file where the folder should be: the save cannot even begin, for root too.
    const QString blocker = dir_.filePath(QStringLiteral("blocker"));
    QFile f(blocker);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();
    const SecretsResult r = UpdatePickSecrets(blocker + QStringLiteral("/KESTREL.INI.pick-links"), {1});
    QVERIFY(!r.secrets);
    // The message has to hold both what failed and the system's own reason for it, so that an
    // organiser can find the cause.
    QVERIFY2(r.error.contains(QStringLiteral("could not be saved")) && r.error.contains(QStringLiteral("Not a directory")),
             qPrintable(r.error));
}

void TestPickRules::gameClosed_data()
{
    QTest::addColumn<int>("week");
    QTest::addColumn<int>("game");
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<bool>("organiserClosed");
    QTest::addColumn<bool>("closed");
    // Week 2, game 2 kicks off at 1:00 PM on Sunday, September 15.
    QTest::newRow("before kickoff") << 2 << 2 << At(9, 15, 12, 59) << false << false;
    // The kickoff minute itself counts as closed: 12:59 is still open and 13:00 is not.
    QTest::newRow("at kickoff") << 2 << 2 << At(9, 15, 13, 0) << false << true;
    QTest::newRow("after kickoff") << 2 << 2 << At(9, 15, 13, 1) << false << true;
    QTest::newRow("kickoff in another zone") << 2 << 2 << QDateTime(QDate(2024, 9, 15), QTime(17, 30), QTimeZone::utc()) << false << true;
    // Closing goes by game, not by week. At noon on Sunday game 1 is closed, while game 2 of the
    // same week stays open for another hour.
    QTest::newRow("Thursday game by Sunday") << 2 << 1 << At(9, 15, 12, 0) << false << true;
    QTest::newRow("Monday game by Sunday") << 2 << 16 << At(9, 15, 23, 0) << false << false;
    QTest::newRow("organiser closed the week") << 2 << 16 << At(9, 10, 0, 0) << true << true;
    // Week 1's kickoffs are dated far ahead here (see below); its scores close it.
    QTest::newRow("played game") << 1 << 5 << At(9, 1, 0, 0) << false << true;
    // Without a kickoff time the clock cannot close a game, not even on the last day of the year.
    // The next row shows that the organiser still can.
    QTest::newRow("no kickoff, not closed") << 3 << 4 << At(12, 31, 23, 0) << false << false;
    QTest::newRow("no kickoff, organiser closed") << 3 << 4 << At(9, 1, 0, 0) << true << true;
    // Whatever does not exist counts as closed, so no pick can be entered for it. This covers a
    // week without games, week 99, and game 17 in a week that has 16.
    QTest::newRow("week without games") << 4 << 1 << At(9, 1, 0, 0) << false << true;
    QTest::newRow("week beyond the season") << 99 << 1 << At(9, 1, 0, 0) << false << true;
    QTest::newRow("game beyond the league") << 2 << 17 << At(9, 1, 0, 0) << false << true;
}

void TestPickRules::gameClosed()
{
    QFETCH(int, week);
    QFETCH(int, game);
    QFETCH(QDateTime, now);
    QFETCH(bool, organiserClosed);
    QFETCH(bool, closed);
    // Week 1's kickoffs moved to December: only its results close it.
    QByteArray bytes = FixtureSeason();
    bytes.replace("202409081300", "202412081300");
    const Season s = FixtureLeague(bytes);
    // Entries are indexed by week number, so one extra is needed and entry 0 stays unused. The
    // clamp below keeps the index inside the vector for a row such as week 99.
    ClosedWeeks weeks(static_cast<std::size_t>(s.MaxWeeks + 1), false);
    if (organiserClosed)
        weeks[static_cast<std::size_t>(std::min(week, s.MaxWeeks))] = true;
    QCOMPARE(GameClosed(s, weeks, week, game, now), closed);
}

void TestPickRules::weeks_data()
{
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<QList<int>>("organiserClosed");
    // The expected open week is 0 when no week is open any more.
    QTest::addColumn<int>("open");
    QTest::addColumn<int>("lastClosed");
    QTest::newRow("week 1 played, week 2 ahead") << At(9, 10, 0, 0) << QList<int>{} << 2 << 1;
    QTest::newRow("Sunday noon of week 2") << At(9, 15, 12, 0) << QList<int>{} << 2 << 1;
    QTest::newRow("after Monday night") << At(9, 16, 23, 0) << QList<int>{} << 3 << 2;
    // Weeks 1 and 2 are over by the clock and week 3 by hand. Week 4 has no games, so it is
    // neither offered as open nor reported as the last closed week.
    QTest::newRow("week 3 closed by hand") << At(9, 16, 23, 0) << QList<int>{3} << 0 << 3;
    // A week closed by hand after one still open does not count as shown.
    QTest::newRow("later week closed, earlier open") << At(9, 15, 12, 0) << QList<int>{3} << 2 << 1;
    QTest::newRow("week 2 closed early") << At(9, 10, 0, 0) << QList<int>{2} << 3 << 2;
}

void TestPickRules::weeks()
{
    QFETCH(QDateTime, now);
    QFETCH(QList<int>, organiserClosed);
    QFETCH(int, open);
    QFETCH(int, lastClosed);
    const Season s = FixtureLeague(FixtureSeason());
    ClosedWeeks weeks(static_cast<std::size_t>(s.MaxWeeks + 1), false);
    for (int w : organiserClosed)
        weeks[static_cast<std::size_t>(w)] = true;
    QCOMPARE(OpenWeek(s, weeks, now), open);
    QCOMPARE(LastClosedWeek(s, weeks, now), lastClosed);
}

void TestPickRules::closeWeekEditRoundTrip()
{
    IniFile doc = IniFile::fromBytes(QStringLiteral("KESTREL.INI"), FixtureSeason());
    QVERIFY(doc.apply({CloseWeekEdit(3)}));
    QCOMPARE(doc.value(u"PICKPAGE", u"Closed3"), std::optional<QString>(QStringLiteral("1")));
    ClosedWeeks read = ReadClosedWeeks(doc, 22);
    QCOMPARE(read.size(), std::size_t(23));
    for (int w = 1; w <= 22; ++w)
        QCOMPARE(bool(read[static_cast<std::size_t>(w)]), w == 3);
    QVERIFY(doc.apply({CloseWeekEdit(3, false)}));
    // Reopening a week removes its key instead of storing a 0, so the file ends up without the
    // entry, as before the week was closed.
    QVERIFY(!doc.value(u"PICKPAGE", u"Closed3"));
    QVERIFY(!ReadClosedWeeks(doc, 22)[3]);
}

void TestPickRules::logHoldsNoSecret()
{
    const QString path = dir_.filePath(QStringLiteral("state/kestrel/pick-page.log"));
    PickLog log(path);
    const QByteArray secret = NewPickSecret();
    // An empty secret would make the checks below fail for the wrong reason, because every byte
    // array contains the empty one.
    QVERIFY(!secret.isEmpty());
    const QDateTime when(QDate(2024, 9, 15), QTime(16, 0), QTimeZone::utc());
    // A careless caller hands the request's target over as the peer.
    QVERIFY(log.Submission(when, 3, 2, QStringLiteral("game 3 pick H->V, conf 4->7, guess 31->44"),
                           QStringLiteral("10.0.0.9 /p/") + QString::fromLatin1(secret)));
    // The peer text holds a line break. If it were written as it is, the rest would look like a
    // log entry of its own; the line count and the check on lines[1] expect a space in its place.
    QVERIFY(log.SlowDown(when, QStringLiteral("10.0.0.9\nforged line"), 6));
    const QByteArray text = ReadAll(path);
    QVERIFY(!text.contains(secret));
    // Even a part of a secret must not get through, so its first 20 characters are looked for as
    // well.
    QVERIFY(!text.contains(secret.left(20)));
    const QList<QByteArray> lines = text.split('\n');
    QCOMPARE(lines.size(), 3); // two lines and the end
    QVERIFY(lines[0].startsWith("2024-09-15T16:00:00Z"));
    QVERIFY2(lines[0].contains("player 3 week 2: game 3 pick H->V, conf 4->7, guess 31->44 from 10.0.0.9"), lines[0]);
    QVERIFY2(lines[1].contains("10.0.0.9 forged line") && lines[1].contains("6 wrong links"), lines[1]);
    struct stat st {};
    QCOMPARE(::stat(QFile::encodeName(path).constData(), &st), 0);
    QCOMPARE(st.st_mode & 0077, 0u);
}

void TestPickRules::logFailureIsReported()
{
    const QString blocker = dir_.filePath(QStringLiteral("log-blocker"));
    QFile f(blocker);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();
    // Constructing the log on an impossible path reports nothing yet. The failure appears with the
    // first write, as a false return and a text in error().
    PickLog log(blocker + QStringLiteral("/kestrel/pick-page.log"));
    QVERIFY(!log.Submission(QDateTime::currentDateTimeUtc(), 1, 1, QStringLiteral("guess 0->1"), QStringLiteral("::1")));
    QVERIFY(!log.error().isEmpty());
}

QTEST_GUILESS_MAIN(TestPickRules)
#include "test_pick_rules.moc"
