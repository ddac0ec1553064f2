// Indexes outside the season's fixed tables. A release build answers them
// with each accessor's safe result; a debug build (where asserts are on)
// stops the program instead, which the test sees from a child process.
#include "built_in_league.h"
#include "season/season.h"
#include "season/spread_text.h"
#include "season/teams.h"

#include <QProcess>
#include <QTest>

using namespace kestrel;
using namespace kestrel::test;

namespace kestrel::test {
namespace {

// The accessor named by which, applied to a and b on a season whose every
// table holds data, its answer as text.
QString Ask(const QString& which, int a, int b)
{
    // Built afresh for each call, so no row can see what an earlier one left behind.
    Season s;
    for (int w = FirstWeek; w <= s.MaxWeeks; ++w)
        for (int slot = FirstSlot; slot <= LastSlot; ++slot) {
            // The value follows the slot, so within a week no two slots hold the same one.
            s.Schedule[w][slot] = static_cast<std::int16_t>(slot + 1);
            s.Scores[w][slot] = 7;
            // A spread of 35 reads as "+3" followed by Half, the answer inRange expects for the
            // last slot of the last week.
            s.Spread[w][slot] = 35;
        }
    // The two team accessors take one index, so b is ignored and their rows pass 0 for it.
    if (which == QLatin1String("BuiltInLocation"))
        return QString::fromLatin1(BuiltInLocation(BuiltInLeague(), a));
    if (which == QLatin1String("BuiltInShortName"))
        return QString::fromLatin1(BuiltInShortName(BuiltInLeague(), a));
    if (which == QLatin1String("SpreadText"))
        return SpreadText(s, a, b);
    // Yes-or-no answers become text so that one QString column can hold the expected answer of
    // every accessor.
    if (which == QLatin1String("IsPlayed"))
        return IsPlayed(s, a, b) ? QStringLiteral("true") : QStringLiteral("false");
    if (which == QLatin1String("IsScheduled"))
        return IsScheduled(s, a, b) ? QStringLiteral("true") : QStringLiteral("false");
    // A misspelt accessor name in a row ends the program here rather than passing for an empty
    // answer.
    qFatal("no accessor %s", qPrintable(which));
}

// Only the presence of this environment variable is tested, not its value. It tells a run of
// outOfRange that it is the child.
constexpr const char* ChildVariable = "KESTREL_TABLE_BOUNDS_CHILD";

} // namespace

class TestTableBounds : public QObject {
    Q_OBJECT

private slots:
    void inRange_data()
    {
        QTest::addColumn<QString>("accessor");
        QTest::addColumn<int>("a");
        QTest::addColumn<int>("b");
        QTest::addColumn<QString>("answer");
        QTest::newRow("first team location") << "BuiltInLocation" << 1 << 0 << "Arizona";
        QTest::newRow("last team location") << "BuiltInLocation" << LastTeam << 0 << "Carolina";
        QTest::newRow("no team location") << "BuiltInLocation" << NoTeam << 0 << "";
        QTest::newRow("last team short name") << "BuiltInShortName" << LastTeam << 0 << "Car";
        QTest::newRow("spread of the last slot") << "SpreadText" << DefaultMaxWeeks << LastSlot << QString("+3") + Half;
        QTest::newRow("last game played") << "IsPlayed" << DefaultMaxWeeks << MaxGames << "true";
        QTest::newRow("first game scheduled") << "IsScheduled" << FirstWeek << FirstGame << "true";
    }
    void inRange()
    {
        QFETCH(QString, accessor);
        QFETCH(int, a);
        QFETCH(int, b);
        QFETCH(QString, answer);
        QCOMPARE(Ask(accessor, a, b), answer);
    }

    void outOfRange_data()
    {
        QTest::addColumn<QString>("accessor");
        QTest::addColumn<int>("a");
        QTest::addColumn<int>("b");
        QTest::addColumn<QString>("answer");
        QTest::newRow("location of a negative team") << "BuiltInLocation" << -1 << 0 << "";
        QTest::newRow("location past the last team") << "BuiltInLocation" << LastTeam + 1 << 0 << "";
        // The safe short name is three spaces, as wide as a real one such as "Car", while the safe
        // location is an empty string.
        QTest::newRow("short name of a negative team") << "BuiltInShortName" << -30 << 0 << "   ";
        QTest::newRow("short name past the last team") << "BuiltInShortName" << LastTeam + 1 << 0 << "   ";
        QTest::newRow("spread of week 0") << "SpreadText" << 0 << 0 << "";
        QTest::newRow("spread past the last week") << "SpreadText" << DefaultMaxWeeks + 1 << 0 << "";
        QTest::newRow("spread of a negative slot") << "SpreadText" << FirstWeek << -1 << "";
        QTest::newRow("spread past the last slot") << "SpreadText" << FirstWeek << LastSlot + 1 << "";
        // From here on each row puts one index out of range and keeps the other valid, so a
        // failure points to a single check.
        QTest::newRow("played in week 0") << "IsPlayed" << 0 << FirstGame << "false";
        QTest::newRow("played past the last week") << "IsPlayed" << DefaultMaxWeeks + 1 << FirstGame << "false";
        QTest::newRow("played game 0") << "IsPlayed" << FirstWeek << 0 << "false";
        QTest::newRow("played past the last game") << "IsPlayed" << FirstWeek << MaxGames + 1 << "false";
        QTest::newRow("scheduled in a negative week") << "IsScheduled" << -5 << FirstGame << "false";
        QTest::newRow("scheduled past the last game") << "IsScheduled" << FirstWeek << MaxGames + 1 << "false";
    }
    void outOfRange()
    {
        QFETCH(QString, accessor);
        QFETCH(int, a);
        QFETCH(int, b);
        QFETCH(QString, answer);
        // This has to come before the code that starts a process, or each child would start a
        // child of its own.
        if (qEnvironmentVariableIsSet(ChildVariable)) {
            Ask(accessor, a, b); // the child: a debug build stops here
            return;
        }
#ifdef QT_NO_DEBUG
        // The branch follows the build setting of this test, so the accessors must be built with
        // the same one.
        QCOMPARE(Ask(accessor, a, b), answer);
#else
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(ChildVariable), QStringLiteral("1"));
        // The stop is expected: no debugger stack dump, no core file.
        env.insert(QStringLiteral("QTEST_DISABLE_STACK_DUMP"), QStringLiteral("1"));
        env.insert(QStringLiteral("QTEST_DISABLE_CORE_DUMP"), QStringLiteral("1"));
        child.setProcessEnvironment(env);
        // Runs this same program for the current row alone, for example "outOfRange:played in week
        // 0". The tag travels inside one argument, so its spaces need no quoting.
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("outOfRange:") + QString::fromLatin1(QTest::currentDataTag())});
        // Also false if the child could not be started or is still running after 30 seconds.
        QVERIFY(child.waitForFinished(30000));
        const QByteArray said = child.readAllStandardError() + child.readAllStandardOutput();
        // An accessor that returned normally would let the child pass and exit with 0, which fails
        // here.
        QVERIFY2(child.exitStatus() == QProcess::CrashExit || child.exitCode() != 0, said.constData());
        // Tells the expected stop from any other, such as the qFatal in Ask for an unknown
        // accessor.
        QVERIFY2(said.contains("index out of range"), said.constData());
        Q_UNUSED(answer);
#endif
    }
};

} // namespace kestrel::test

// Supplies the QCoreApplication that applicationFilePath needs, without a display.
QTEST_GUILESS_MAIN(kestrel::test::TestTableBounds)
#include "test_table_bounds.moc"
