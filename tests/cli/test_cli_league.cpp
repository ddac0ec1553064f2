// kestrel-cli tables, league-stats and team-stats against checked-in
// documents of the 1995 season, and their refusals.

#include "cli_run.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

using kestrel::test::CliRun;
using kestrel::test::ReadText;
using kestrel::test::RunCli;

namespace {

const QString Season1995 = QStringLiteral(KESTREL_EXAMPLES "/season-1995/KESTREL.INI");

// A copy of the 1995 season with extra lines in its TEAM section.
QString SeasonWithTeamLines(QTemporaryDir& dir, const QByteArray& lines)
{
    QByteArray text = ReadText(Season1995).toUtf8();
    text.replace("[TEAM]\n", "[TEAM]\n" + lines);
    text.replace("[TEAM]\r\n", "[TEAM]\r\n" + lines);
    const QString path = dir.filePath(QStringLiteral("KESTREL.INI"));
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(text);
    return path;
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
    void unwritableOutputFails_data();
    void unwritableOutputFails();
};

void TestCliLeague::golden_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("dateLine"); // -1: the report has none
    QTest::newRow("tables, last regular week") << QStringList{"tables", "--week", "17"} << "tables_week17.txt" << 1;
    QTest::newRow("tables, mid-season") << QStringList{"tables", "--week", "8"} << "tables_week8.txt" << 1;
    QTest::newRow("overall by default") << QStringList{"league-stats", "--week", "17"} << "league_stats_week17.txt" << 2;
    QTest::newRow("AFC favorites")
        << QStringList{"league-stats", "--conference", "afc", "--week", "17", "--category", "6"}
        << "league_stats_week17_favorites_afc.txt" << 2;
    QTest::newRow("NFC winning streak vs spread")
        << QStringList{"league-stats", "--week", "10", "--category", "4", "--conference", "nfc", "--vs-spread"}
        << "league_stats_week10_winning_streak_nfc_vs_spread.txt" << 2;
    QTest::newRow("points allowed through the postseason")
        << QStringList{"league-stats", "--week", "21", "--category", "9", "--conference", "nfl"}
        << "league_stats_week21_points_allowed.txt" << 2;
    QTest::newRow("Dallas") << QStringList{"team-stats", "--team", "7"} << "team_stats_dallas.txt" << -1;
    QTest::newRow("a renamed team") << QStringList{"team-stats", "--team", "14"} << "team_stats_oakland.txt" << -1;
}

void TestCliLeague::golden()
{
    QFETCH(QStringList, args);
    QFETCH(QString, expected);
    QFETCH(int, dateLine);
    const CliRun r = RunCli(QStringList{"--season", Season1995} + args);
    QCOMPARE(r.exitCode, 0);
    QCOMPARE(r.err, QString());
    QVERIFY2(!r.out.contains(u'\r'), "LF line ends");
    QStringList lines = r.out.split(u'\n');
    QVERIFY(lines.size() > 3);
    if (dateLine >= 0) {
        // The date line is the one thing that changes from run to run.
        QVERIFY2(QRegularExpression(QStringLiteral("^\\S+ \\S.* (1[0-2]|[1-9]):[0-5][0-9](am|pm)$"))
                     .match(lines[dateLine])
                     .hasMatch(),
                 qPrintable(lines[dateLine]));
        lines[dateLine] = QStringLiteral("<date>");
    }
    QCOMPARE(lines.join(u'\n'), ReadText(QStringLiteral(KESTREL_FIXTURES "/league/") + expected));
}

void TestCliLeague::refused_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("message");
    const QString missing = QStringLiteral(KESTREL_FIXTURES "/league/KES1888.INI");
    const QString s = Season1995;
    QTest::newRow("tables: missing file") << QStringList{"--season", missing, "tables", "--week", "1"}
                                          << "tables: no season file at";
    QTest::newRow("league-stats: missing file") << QStringList{"--season", missing, "league-stats", "--week", "1"}
                                            << "league-stats: no season file at";
    QTest::newRow("team-stats: missing file") << QStringList{"--season", missing, "team-stats", "--team", "7"}
                                              << "team-stats: no season file at";
    QTest::newRow("tables: week 0") << QStringList{"--season", s, "tables", "--week", "0"} << "week 0 is outside 1 to 21";
    QTest::newRow("tables: week 22") << QStringList{"--season", s, "tables", "--week", "22"}
                                     << "week 22 is outside 1 to 21";
    QTest::newRow("tables: no week") << QStringList{"--season", s, "tables"} << "--week is required";
    QTest::newRow("tables: week without value") << QStringList{"--season", s, "tables", "--week"}
                                                << "--week needs a value";
    QTest::newRow("tables: unknown option") << QStringList{"--season", s, "tables", "--week", "3", "--division", "1"}
                                            << "unknown option --division";
    QTest::newRow("league-stats: week 22") << QStringList{"--season", s, "league-stats", "--week", "22"}
                                           << "week 22 is outside 1 to 21";
    QTest::newRow("league-stats: week not a number") << QStringList{"--season", s, "league-stats", "--week", "last"}
                                                     << "--week needs a week number, not \"last\"";
    QTest::newRow("league-stats: category 0")
        << QStringList{"--season", s, "league-stats", "--week", "3", "--category", "0"}
        << "--category needs a number from 1 to 11, not \"0\"";
    QTest::newRow("league-stats: category 12")
        << QStringList{"--season", s, "league-stats", "--week", "3", "--category", "12"}
        << "--category needs a number from 1 to 11, not \"12\"";
    QTest::newRow("league-stats: category by name")
        << QStringList{"--season", s, "league-stats", "--week", "3", "--category", "overall"}
        << "--category needs a number from 1 to 11, not \"overall\"";
    QTest::newRow("league-stats: unknown conference")
        << QStringList{"--season", s, "league-stats", "--week", "3", "--conference", "east"}
        << "--conference needs nfl, afc or nfc, not \"east\"";
    QTest::newRow("league-stats: unexpected argument")
        << QStringList{"--season", s, "league-stats", "--week", "3", "spread"} << "unexpected argument spread";
    QTest::newRow("team-stats: no team") << QStringList{"--season", s, "team-stats"} << "--team is required";
    QTest::newRow("team-stats: team 0") << QStringList{"--season", s, "team-stats", "--team", "0"}
                                        << "--team needs a team number from 1 to 30, not \"0\"";
    QTest::newRow("team-stats: team 31") << QStringList{"--season", s, "team-stats", "--team", "31"}
                                         << "--team needs a team number from 1 to 30, not \"31\"";
    QTest::newRow("team-stats: a name") << QStringList{"--season", s, "team-stats", "--team", "Dallas"}
                                        << "--team needs a team number from 1 to 30, not \"Dallas\"";
    QTest::newRow("team-stats: a week") << QStringList{"--season", s, "team-stats", "--team", "7", "--week", "3"}
                                        << "unknown option --week";
}

void TestCliLeague::refused()
{
    QFETCH(QStringList, args);
    QFETCH(QString, message);
    const CliRun r = RunCli(args);
    QCOMPARE(r.exitCode, 2);
    QCOMPARE(r.out, QString());
    QVERIFY2(r.err.contains(message), qPrintable(r.err));
    QVERIFY2(r.err.startsWith(QStringLiteral("kestrel-cli: ")), qPrintable(r.err));
}

void TestCliLeague::teamNotInUseRefused()
{
    QTemporaryDir dir;
    const QString path = SeasonWithTeamLines(dir, "Location5=<NotUsed>\n");
    const CliRun refused = RunCli({"--season", path, "team-stats", "--team", "5"});
    QCOMPARE(refused.exitCode, 2);
    QCOMPARE(refused.out, QString());
    QVERIFY2(refused.err.contains(QStringLiteral("team 5 is not in use")), qPrintable(refused.err));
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
    const CliRun r = RunCli({"--season", path, "tables", "--week", "1"});
    QCOMPARE(r.exitCode, 0);
    QVERIFY2(r.err.contains(QStringLiteral("Serious error while checking TeamGroups")), qPrintable(r.err));
    QVERIFY(r.out.contains(QStringLiteral("\nJacksonville ")));
    QVERIFY(!r.out.contains(QStringLiteral("NY Jets")));
}

void TestCliLeague::unwritableOutputFails_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::newRow("tables") << QStringList{"tables", "--week", "17"};
    QTest::newRow("league-stats") << QStringList{"league-stats", "--week", "17"};
    QTest::newRow("team-stats") << QStringList{"team-stats", "--team", "7"};
    QTest::newRow("standings") << QStringList{"standings", "--week", "3"};
}

void TestCliLeague::unwritableOutputFails()
{
    QFETCH(QStringList, args);
    QVERIFY2(QFileInfo::exists(QStringLiteral("/dev/full")), "needs /dev/full");
    const CliRun r = RunCli(QStringList{"--season", Season1995} + args, QStringLiteral("/dev/full"));
    QCOMPARE(r.exitCode, 1);
    QVERIFY2(r.err.contains(QStringLiteral("cannot write the output: No space left on device")), qPrintable(r.err));
}

QTEST_GUILESS_MAIN(TestCliLeague)
#include "test_cli_league.moc"
