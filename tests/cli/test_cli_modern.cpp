// kestrel-cli on a season of the 32-team league (two weeks of 2024): checked-in
// documents for standings, pick summary, division tables, playoff seeds and pick sheets,
// every other report running, and the team numbers the league allows.

#include "cli_run.h"

#include <QtTest>

namespace kestrel::test {

namespace {

const QString Modern = QStringLiteral(KESTREL_FIXTURES "/modern/KESTREL.INI");
const QString Built = QStringLiteral(KESTREL_FIXTURES "/pool/KES1999.INI");

} // namespace

class TestCliModern : public QObject {
    Q_OBJECT

private slots:
    void golden_data()
    {
        ReportColumns();
        QTest::newRow("standings to date") << QStringList{"standings", "--week", "2", "--period", "to-date"} << 2
                                           << "standings_week2_to_date.txt";
        QTest::newRow("pick summary") << QStringList{"pick-summary", "--week", "1"} << 3 << "pick_summary_week1.txt";
        QTest::newRow("division tables") << QStringList{"tables", "--week", "2"} << 1 << "tables_week2.txt";
        QTest::newRow("pick sheet") << QStringList{"pick-sheets", "--week", "1"} << -1 << "pick_sheets_week1.txt";
        QTest::newRow("playoff seeds") << QStringList{"playoff-seeds", "--week", "2"} << 1 << "playoff_seeds_week2.txt";
        QTest::newRow("playoff seeds as tsv") << QStringList{"playoff-seeds", "--week", "2", "--format", "tsv"} << -1
                                              << "playoff_seeds_week2.tsv";
    }

    // The playoff-seeds document is the page the tables print after the divisions.
    void playoffSeedsAreTheTablesLastPage()
    {
        const CliRun tables = RunCli({"--season", Modern, "tables", "--week", "2"});
        const CliRun seeds = RunCli({"--season", Modern, "playoff-seeds", "--week", "2"});
        QCOMPARE(tables.exitCode, 0);
        QCOMPARE(seeds.exitCode, 0);
        const QString pageBreak = QStringLiteral("\n[New Page]\n\n");
        QCOMPARE(tables.out.count(pageBreak), 1);
        QCOMPARE(tables.out.mid(tables.out.indexOf(pageBreak) + pageBreak.size()), seeds.out);
    }
    void golden() { CompareReportRow(Modern, QStringLiteral(KESTREL_FIXTURES "/modern/")); }

    void everyReportRuns_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("contains");
        QTest::newRow("net results: the Monday game of week 2")
            << QStringList{"net-results", "--week", "2"} << "Monday Night Football\nAtlanta+5½        22  Philadelphia       21";
        QTest::newRow("league stats: all 32 teams")
            << QStringList{"league-stats", "--week", "2"} << "    32) Carolina       0  2  0  13  73  .000";
        QTest::newRow("team stats of Houston, team 32")
            << QStringList{"team-stats", "--team", "32"} << "Week2     Chicago         19-13      2- 0- 0  1.000";
        QTest::newRow("team stats of Baltimore, team 31")
            << QStringList{"team-stats", "--team", "31"} << "Week1   @ Kansas City     20-27      0- 1- 0   .000";
        QTest::newRow("still alive") << QStringList{"still-alive", "--week", "2"} << "Bob Boston\tclinched";
        QTest::newRow("export: 64-character weeks as 32 slots")
            << QStringList{"export"} << "\"schedule\": [31, 13, 10, 22, 23, 2, 1, 3, 11, 4, 18, 5, 32, 12, 29, 16, 30, 19, "
                                        "17, 20, 14, 24, 8, 26, 7, 6, 28, 27, 15, 9, 21, 25]";
        QTest::newRow("export names the league") << QStringList{"export"} << "\"settings\": {\n    \"Teams\": 32,\n    \"MaxPlayers\": 4,";
        QTest::newRow("postseason begins with week 19")
            << QStringList{"standings", "--week", "19", "--period", "postseason"} << "Week 19 - Postseason";
    }
    void everyReportRuns()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, contains);
        const CliRun r = RunCli(QStringList{"--season", Modern} + args);
        QCOMPARE(r.err, QString());
        QCOMPARE(r.exitCode, 0);
        QVERIFY2(r.out.contains(contains), qPrintable(r.out.left(2000)));
    }

    void refused_data()
    {
        RefusalColumns();
        QTest::newRow("team 33 of the modern league")
            << QStringList{"--season", Modern, "team-stats", "--team", "33"} << "--team needs a team number from 1 to 32, not \"33\"";
        QTest::newRow("team 31 of the built-in league")
            << QStringList{"--season", Built, "team-stats", "--team", "31"} << "--team needs a team number from 1 to 30, not \"31\"";
        QTest::newRow("postseason before week 19")
            << QStringList{"--season", Modern, "standings", "--week", "18", "--period", "postseason"}
            << "postseason standings need a week after 18";
        QTest::newRow("playoff seeds of the built-in league")
            << QStringList{"--season", Built, "playoff-seeds", "--week", "17"} << "needs a 32-team season (Teams=32)";
        QTest::newRow("playoff seeds in an unknown format")
            << QStringList{"--season", Modern, "playoff-seeds", "--week", "2", "--format", "xml"}
            << "--format needs text, tsv, pdf, html or csv, not \"xml\"";
        QTest::newRow("playoff seeds without a week")
            << QStringList{"--season", Modern, "playoff-seeds"} << "--week is required";
        QTest::newRow("playoff seeds after the season's last week")
            << QStringList{"--season", Modern, "playoff-seeds", "--week", "23"} << "week 23 is outside 1 to 22";
    }
    void refused() { CompareRefusalRow(); }
};

} // namespace kestrel::test

QTEST_GUILESS_MAIN(kestrel::test::TestCliModern)
#include "test_cli_modern.moc"
