// kestrel-cli standings against checked-in documents, and its refusals.

#include "cli_run.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

using kestrel::test::CliRun;
using kestrel::test::ReadText;
using kestrel::test::RunCli;

namespace kestrel::test {

namespace {

const QString Fixture = QStringLiteral(KESTREL_FIXTURES "/pool/KES1999.INI");

} // namespace

class TestCliStandings : public QObject {
    Q_OBJECT

private slots:
    void golden_data();
    void golden();
    void refused_data();
    void refused();
    void whatIfWithoutNamedPlayers();
};

void TestCliStandings::golden_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("expected");
    QTest::newRow("to date") << QStringList{"--week", "3", "--period", "to-date"} << "standings_week3_to_date.txt";
    QTest::newRow("to date if home") << QStringList{"--week", "3", "--period", "to-date", "--if", "home"}
                                     << "standings_week3_to_date_if_home.txt";
    QTest::newRow("one week by default") << QStringList{"--week", "2"} << "standings_week2.txt";
    QTest::newRow("if visitor on a played game") << QStringList{"--if", "visitor", "--week", "2", "--period", "one-week"}
                                                 << "standings_week2_if_visitor.txt";
    QTest::newRow("postseason") << QStringList{"--week", "18", "--period", "postseason", "--if", "actual"}
                                << "standings_week18_postseason.txt";
}

void TestCliStandings::golden()
{
    QFETCH(QStringList, args);
    QFETCH(QString, expected);
    const CliRun r = RunCli(QStringList{"--season", Fixture, "standings"} + args);
    QCOMPARE(r.exitCode, 0);
    QCOMPARE(r.err, QString());
    QStringList lines = r.out.split(u'\n');
    QVERIFY(lines.size() > 3);
    // The date line is the one thing that changes from run to run.
    QVERIFY2(QRegularExpression(QStringLiteral("^\\S+ \\S.* (1[0-2]|[1-9]):[0-5][0-9](am|pm)$")).match(lines[2]).hasMatch(),
             qPrintable(lines[2]));
    lines[2] = QStringLiteral("<date>");
    QCOMPARE(lines.join(u'\n'), ReadText(QStringLiteral(KESTREL_FIXTURES "/pool/") + expected));
}

void TestCliStandings::refused_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("message");
    const QString missing = QStringLiteral(KESTREL_FIXTURES "/pool/KES1888.INI");
    QTest::newRow("missing file") << QStringList{"--season", missing, "standings", "--week", "1"} << "no season file at";
    QTest::newRow("week 0") << QStringList{"--season", Fixture, "standings", "--week", "0"} << "week 0 is outside 1 to 21";
    QTest::newRow("week 22") << QStringList{"--season", Fixture, "standings", "--week", "22"} << "week 22 is outside 1 to 21";
    QTest::newRow("week not a number") << QStringList{"--season", Fixture, "standings", "--week", "3rd"} << "needs a week number";
    QTest::newRow("no week") << QStringList{"--season", Fixture, "standings", "--period", "to-date"} << "--week is required";
    QTest::newRow("week without value") << QStringList{"--season", Fixture, "standings", "--week"} << "--week needs a value";
    QTest::newRow("unknown option") << QStringList{"--season", Fixture, "standings", "--week", "3", "--colour", "red"}
                                    << "unknown option --colour";
    QTest::newRow("unknown period") << QStringList{"--season", Fixture, "standings", "--week", "3", "--period", "weekly"}
                                    << "unknown period \"weekly\"";
    QTest::newRow("unknown outcome") << QStringList{"--season", Fixture, "standings", "--week", "3", "--if", "draw"}
                                     << "unknown outcome \"draw\"";
    QTest::newRow("postseason in the regular season")
        << QStringList{"--season", Fixture, "standings", "--week", "17", "--period", "postseason"}
        << "postseason standings need a week after 17";
    QTest::newRow("what-if without a last game")
        << QStringList{"--season", Fixture, "standings", "--week", "4", "--if", "tie"}
        << "--if tie needs two teams in game 15 of week 4";
}

void TestCliStandings::refused()
{
    QFETCH(QStringList, args);
    QFETCH(QString, message);
    const CliRun r = RunCli(args);
    QCOMPARE(r.exitCode, 2);
    QCOMPARE(r.out, QString());
    QVERIFY2(r.err.contains(message), qPrintable(r.err));
}

void TestCliStandings::whatIfWithoutNamedPlayers()
{
    // The window disables the what-if choices when no player has a name.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("KESTREL.INI"));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("[SCHEDULES]\r\nWeek1=" + QByteArray(56, '0') + "1609\r\n[PLAYER1]\r\nWeek1=00000000000000201\r\n");
    f.close();
    const CliRun refused = RunCli({"--season", path, "standings", "--week", "1", "--if", "visitor"});
    QCOMPARE(refused.exitCode, 2);
    QCOMPARE(refused.out, QString());
    QVERIFY2(refused.err.contains(QStringLiteral("--if visitor needs a player with a name")), qPrintable(refused.err));

    const CliRun actual = RunCli({"--season", path, "standings", "--week", "1"});
    QCOMPARE(actual.exitCode, 0);
    QVERIFY2(actual.out.startsWith(QStringLiteral("Pool Standings - Current\nWeek 1 - One Week\n")), qPrintable(actual.out));
    QVERIFY(actual.out.endsWith(QStringLiteral("\n\n\n  Pos. Player               Wks   W   L   T     Pts   Pct%   T/B\n")));
}

} // namespace kestrel::test

QTEST_GUILESS_MAIN(kestrel::test::TestCliStandings)
#include "test_cli_standings.moc"
