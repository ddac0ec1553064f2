// kestrel-cli standings against checked-in documents, and its refusals.

#include "cli_run.h"

#include <QTemporaryDir>
#include <QtTest>

namespace kestrel::test {

namespace {

// Compares the standings command with checked-in documents for the periods and what-if outcomes it
// offers, then checks what it refuses. The golden and refused rows run through helpers shared with
// the other report tests, all on one fixture season. A last test writes its own small season,
// because it needs a player without a name.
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
    ReportColumns();
    QTest::newRow("to date") << QStringList{"standings", "--week", "3", "--period", "to-date"} << 2
                             << "standings_week3_to_date.txt";
    QTest::newRow("to date if home") << QStringList{"standings", "--week", "3", "--period", "to-date", "--if", "home"} << 2
                                     << "standings_week3_to_date_if_home.txt";
    // Without --period the command gives the week alone, not the standings to date.
    QTest::newRow("one week by default") << QStringList{"standings", "--week", "2"} << 2 << "standings_week2.txt";
    QTest::newRow("if visitor on a played game")
        << QStringList{"standings", "--if", "visitor", "--week", "2", "--period", "one-week"} << 2
        << "standings_week2_if_visitor.txt";
    QTest::newRow("postseason") << QStringList{"standings", "--week", "18", "--period", "postseason", "--if", "actual"} << 2
                                << "standings_week18_postseason.txt";
}

void TestCliStandings::golden()
{
    CompareReportRow(Fixture, QStringLiteral(KESTREL_FIXTURES "/pool/"));
}

void TestCliStandings::refused_data()
{
    RefusalColumns();
    AddWeekRefusals(Fixture, QStringLiteral("standings"));
    QTest::newRow("unknown period") << QStringList{"--season", Fixture, "standings", "--week", "3", "--period", "weekly"}
                                    << "unknown period \"weekly\"";
    QTest::newRow("unknown outcome") << QStringList{"--season", Fixture, "standings", "--week", "3", "--if", "draw"}
                                     << "unknown outcome \"draw\"";
    // Week 17 is the last week refused for the postseason; week 18 is accepted in golden.
    QTest::newRow("postseason in the regular season")
        << QStringList{"--season", Fixture, "standings", "--week", "17", "--period", "postseason"}
        << "postseason standings need a week after 17";
    // Game 15 of week 4 has no two teams in the fixture, so there is no last game whose outcome
    // could be assumed.
    QTest::newRow("what-if without a last game")
        << QStringList{"--season", Fixture, "standings", "--week", "4", "--if", "tie"}
        << "--if tie needs two teams in game 15 of week 4";
}

void TestCliStandings::refused()
{
    CompareRefusalRow();
}

void TestCliStandings::whatIfWithoutNamedPlayers()
{
    // The window disables the what-if choices when no player has a name.
    QTemporaryDir dir;
    // A week's schedule is 30 two-digit team numbers, two for each of 15 games. The 56 zeros leave
    // the first 14 games empty, and 16 and 09 meet in game 15. Player 1 has a pick in that game
    // but no name, so the missing name is the one thing that stands in the way of the what-if.
    const QString path = WriteSeason(dir, "[SCHEDULES]\r\nWeek1=" + QByteArray(56, '0') + "1609\r\n[PLAYER1]\r\nWeek1=00000000000000201\r\n");
    QVERIFY(!path.isEmpty());
    const CliRun refused = RunCli({"--season", path, "standings", "--week", "1", "--if", "visitor"});
    CompareRefusal(refused, QStringLiteral("--if visitor needs a player with a name"));

    // The same season without --if is not refused: the missing name rules out the what-if choices
    // only.
    const CliRun actual = RunCli({"--season", path, "standings", "--week", "1"});
    QCOMPARE(actual.exitCode, 0);
    QVERIFY2(actual.out.startsWith(QStringLiteral("Pool Standings - Current\nWeek 1 - One Week\n")), qPrintable(actual.out));
    // The output ends with the column headings, so the unnamed player gets no row despite having a
    // pick.
    QVERIFY(actual.out.endsWith(QStringLiteral("\n\n\n  Pos. Player               Wks   W   L   T     Pts   Pct%   T/B\n")));
}

} // namespace kestrel::test

// Starts the tests with a QCoreApplication, so they need no display. The moc file is included
// below because the Q_OBJECT class is declared in a source file, not in a header.
QTEST_GUILESS_MAIN(kestrel::test::TestCliStandings)
#include "test_cli_standings.moc"
