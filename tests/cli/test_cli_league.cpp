// kestrel-cli tables, league-stats and team-stats against checked-in
// documents of the 1995 season, and their refusals. Output that cannot be
// written is in test_cli_failures, for every command at once.

#include "cli_run.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace kestrel::test;

namespace {

const QString Season1995 = QStringLiteral(KESTREL_EXAMPLES "/season-1995/KESTREL.INI");

// A copy of the 1995 season with extra lines in its TEAM section.
QString SeasonWithTeamLines(QTemporaryDir& dir, const QByteArray& lines)
{
    QByteArray text = ReadText(Season1995).toUtf8();
    text.replace("[TEAM]\n", "[TEAM]\n" + lines);
    text.replace("[TEAM]\r\n", "[TEAM]\r\n" + lines);
    return WriteSeason(dir, text);
}

} // namespace

class TestCliLeague : public QObject {
    Q_OBJECT

private slots:
    void golden_data();
    void golden();
    void refused_data();
    void refused();
    void teamNotInUseRefused();
    void teamInNoDivisionReportedOnStderr();
};

void TestCliLeague::golden_data()
{
    ReportColumns();
    QTest::newRow("tables, last regular week") << QStringList{"tables", "--week", "17"} << 1 << "tables_week17.txt";
    QTest::newRow("tables, mid-season") << QStringList{"tables", "--week", "8"} << 1 << "tables_week8.txt";
    QTest::newRow("overall by default") << QStringList{"league-stats", "--week", "17"} << 2 << "league_stats_week17.txt";
    QTest::newRow("AFC favorites")
        << QStringList{"league-stats", "--conference", "afc", "--week", "17", "--category", "6"}
        << 2 << "league_stats_week17_favorites_afc.txt";
    QTest::newRow("NFC winning streak vs spread")
        << QStringList{"league-stats", "--week", "10", "--category", "4", "--conference", "nfc", "--vs-spread"}
        << 2 << "league_stats_week10_winning_streak_nfc_vs_spread.txt";
    QTest::newRow("points allowed through the postseason")
        << QStringList{"league-stats", "--week", "21", "--category", "9", "--conference", "nfl"}
        << 2 << "league_stats_week21_points_allowed.txt";
    QTest::newRow("Dallas") << QStringList{"team-stats", "--team", "7"} << -1 << "team_stats_dallas.txt";
    QTest::newRow("a renamed team") << QStringList{"team-stats", "--team", "14"} << -1 << "team_stats_oakland.txt";
}

void TestCliLeague::golden()
{
    CompareReportRow(Season1995, QStringLiteral(KESTREL_FIXTURES "/league/"));
}

void TestCliLeague::refused_data()
{
    RefusalColumns();
    const QString s = Season1995;
    AddWeekRefusals(s, QStringLiteral("tables"));
    AddWeekRefusals(s, QStringLiteral("league-stats"));
    QTest::newRow("team-stats: missing file")
        << QStringList{"--season", QStringLiteral(KESTREL_FIXTURES "/league/KES1888.INI"), "team-stats", "--team", "7"}
        << "team-stats: no season file at";
    QTest::newRow("tables: division option") << QStringList{"--season", s, "tables", "--week", "3", "--division", "1"}
                                             << "unknown option --division";
    for (const char* category : {"0", "12", "overall"})
        QTest::addRow("league-stats: category %s", category)
            << QStringList{"--season", s, "league-stats", "--week", "3", "--category", category}
            << QStringLiteral("--category needs a number from 1 to 11, not \"%1\"").arg(category);
    QTest::newRow("league-stats: unknown conference")
        << QStringList{"--season", s, "league-stats", "--week", "3", "--conference", "east"}
        << "--conference needs nfl, afc or nfc, not \"east\"";
    QTest::newRow("league-stats: unexpected argument")
        << QStringList{"--season", s, "league-stats", "--week", "3", "spread"} << "unexpected argument spread";
    QTest::newRow("team-stats: no team") << QStringList{"--season", s, "team-stats"} << "--team is required";
    for (const char* team : {"0", "31", "Dallas"})
        QTest::addRow("team-stats: team %s", team)
            << QStringList{"--season", s, "team-stats", "--team", team}
            << QStringLiteral("--team needs a team number from 1 to 30, not \"%1\"").arg(team);
    QTest::newRow("team-stats: a week") << QStringList{"--season", s, "team-stats", "--team", "7", "--week", "3"}
                                        << "unknown option --week";
}

void TestCliLeague::refused()
{
    const CliRun r = CompareRefusalRow();
    QVERIFY2(r.err.startsWith(QStringLiteral("kestrel-cli: ")), qPrintable(r.err));
}

void TestCliLeague::teamNotInUseRefused()
{
    QTemporaryDir dir;
    const QString path = SeasonWithTeamLines(dir, "Location5=<NotUsed>\n");
    QVERIFY(!path.isEmpty());
    const CliRun refused = RunCli({"--season", path, "team-stats", "--team", "5"});
    CompareRefusal(refused, QStringLiteral("team 5 is not in use"));
    QCOMPARE(refused.err.count(u'\n'), 1);
    // The others still are.
    const CliRun shown = RunCli({"--season", path, "team-stats", "--team", "6"});
    QCOMPARE(shown.exitCode, 0);
    QVERIFY(shown.out.startsWith(QStringLiteral("Team Statistics - Current\n\nCleveland\n")));
    QVERIFY(!shown.out.contains(QStringLiteral("Cincinnati")));
}

void TestCliLeague::teamInNoDivisionReportedOnStderr()
{
    // Jacksonville takes the NY Jets' place; the Jets play in no division.
    QTemporaryDir dir;
    const QString path = SeasonWithTeamLines(dir, "Realign29=0004\n");
    QVERIFY(!path.isEmpty());
    const CliRun r = RunCli({"--season", path, "tables", "--week", "1"});
    QCOMPARE(r.exitCode, 0);
    QVERIFY2(r.err.contains(QStringLiteral("Serious error while checking TeamGroups")), qPrintable(r.err));
    QVERIFY(r.out.contains(QStringLiteral("\nJacksonville ")));
    QVERIFY(!r.out.contains(QStringLiteral("NY Jets")));
}

QTEST_GUILESS_MAIN(TestCliLeague)
#include "test_cli_league.moc"
