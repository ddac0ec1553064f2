// kestrel-cli still-alive: its lines, worked out by hand, and its refusals.

#include "cli_run.h"
#include "file_bytes.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace kestrel::test;

namespace {

const QString Fixture = QStringLiteral(KESTREL_FIXTURES "/pool/KES1999.INI");

} // namespace

class TestCliStillAlive : public QObject {
    Q_OBJECT

private slots:
    void lines_data();
    void lines();
    void refused_data();
    void refused();
    void tieBreakPoolRefused();
    void rangesWhereTheWalkIsTooLong();
};

void TestCliStillAlive::lines_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("expected");
    const QString header = QStringLiteral("player\tname\tstatus\tbest\tworst\n");
    // Week 3: game 2 can end three ways, game 15 (half a point) two.
    QTest::newRow("week 3, one week") << QStringList{"--week", "3"}
                                      << header + "1\tAnn Arbor\tout\t3\t5\n"
                                                  "2\tBob\talive\t1\t5\n"
                                                  "4\tChristopher Columbus-Smith\talive\t1\t1\n"
                                                  "5\tDee\talive\t1\t4\n"
                                                  "6\tEve\talive\t1\t5\n";
    // Week 4 has no game: only today's figures, and no one has a pick.
    QTest::newRow("week 4, one week") << QStringList{"--period", "one-week", "--week", "4"} << header;
    // Every game of week 2 is played: Ann and Christopher are level on top.
    QTest::newRow("week 2, to date") << QStringList{"--week", "2", "--period", "to-date"}
                                     << header + "1\tAnn Arbor\talive\t1\t1\n"
                                                 "2\tBob\tout\t3\t3\n"
                                                 "4\tChristopher Columbus-Smith\talive\t1\t1\n";
}

void TestCliStillAlive::lines()
{
    QFETCH(QStringList, args);
    QFETCH(QString, expected);
    const CliRun r = RunCli(QStringList{"--season", Fixture, "still-alive"} + args);
    QCOMPARE(r.err, QString());
    QCOMPARE(r.exitCode, 0);
    QCOMPARE(r.out, expected);
}

void TestCliStillAlive::refused_data()
{
    RefusalColumns();
    AddWeekRefusals(Fixture, QStringLiteral("still-alive"));
    QTest::newRow("postseason in week 17")
        << QStringList{"--season", Fixture, "still-alive", "--week", "17", "--period", "postseason"}
        << "postseason standings need a week after 17";
    QTest::newRow("what-if option") << QStringList{"--season", Fixture, "still-alive", "--week", "3", "--if", "home"}
                                    << "unknown option --if";
}

void TestCliStillAlive::refused()
{
    const CliRun r = CompareRefusalRow();
    QCOMPARE(r.err.count(u'\n') <= 2, true); // the reason, and for a usage fault the usage line
}

void TestCliStillAlive::tieBreakPoolRefused()
{
    QTemporaryDir dir;
    const QString path = WriteSeason(dir, ReadAll(Fixture).replace("PoolSort=0", "PoolSort=2"));
    QVERIFY(!path.isEmpty());
    const CliRun r = RunCli({"--season", path, "still-alive", "--week", "3"});
    QCOMPARE(r.exitCode, 2);
    QCOMPARE(r.out, QString());
    QCOMPARE(r.err, QString("kestrel-cli: still-alive: a pool ranked by Tie Break has no key that picks decide\n"));
}

void TestCliStillAlive::rangesWhereTheWalkIsTooLong()
{
    // 120 players, the same picks, fifteen open games without spreads:
    // 3^15 scenarios, too many to walk for a percentage pool. All stay level
    // in every scenario, so each is alive and first at best; the worst place
    // is only bounded: any of the other 119 could reach a higher percentage
    // than the player's lowest.
    QByteArray text = "[GENERAL]\r\nMaxPlayers=120\r\nMaxWeeks=21\r\n[SCHEDULES]\r\nWeek1=";
    for (int t = 1; t <= 30; ++t)
        text += QByteArray::number(t).rightJustified(2, '0');
    text += "\r\n";
    for (int p = 1; p <= 120; ++p)
        text += "[PLAYER" + QByteArray::number(p) + "]\r\nName=P" + QByteArray::number(p)
                + "\r\nWeek1=12121212121212100\r\n";
    QTemporaryDir dir;
    const QString path = WriteSeason(dir, text);
    QVERIFY(!path.isEmpty());
    const CliRun r = RunCli({"--season", path, "still-alive", "--week", "1"});
    QCOMPARE(r.exitCode, 0);
    QString expected = QStringLiteral("player\tname\tstatus\tbest\tworst\n");
    for (int p = 1; p <= 120; ++p)
        expected += QStringLiteral("%1\tP%1\talive\t1\t1-120\n").arg(p);
    QCOMPARE(r.out, expected);
    QCOMPARE(r.err, QString("kestrel-cli: still-alive: 0 players undecided; a range of places such as 2-7 is a bound\n"));
}

QTEST_GUILESS_MAIN(TestCliStillAlive)
#include "test_cli_still_alive.moc"
