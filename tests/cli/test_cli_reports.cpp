// kestrel-cli pick-summary, net-results and pick-sheets against checked-in
// documents of the bundled 1995 season, and their refusals. Output that
// cannot be written is in test_cli_failures, for every command at once.

#include "cli_run.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace kestrel::test;

namespace {

const QString Season1995 = QStringLiteral(KESTREL_EXAMPLES "/season-1995/KESTREL.INI");

// The 1995 season with its GENERAL keys changed, in a fresh folder.
QString SeasonWith(const QTemporaryDir& dir, const QByteArray& from, const QByteArray& to)
{
    QByteArray text = ReadText(Season1995).toUtf8();
    return WriteSeason(dir, text.replace(from, to));
}

} // namespace

class TestCliReports : public QObject {
    Q_OBJECT

private slots:
    void golden_data();
    void golden();
    void refused_data();
    void refused();
    void oneForEachWithoutPlayers();
    void confidenceRows();
    void halvesConverted();
};

void TestCliReports::golden_data()
{
    ReportColumns();
    QTest::newRow("pick summary, all by default") << QStringList{"pick-summary", "--week", "5"} << 3
                                                  << "pick_summary_1995_week5.txt";
    QTest::newRow("pick summary, in") << QStringList{"pick-summary", "--filter", "in", "--week", "5"} << 3
                                      << "pick_summary_1995_week5_in.txt";
    QTest::newRow("pick summary, out") << QStringList{"pick-summary", "--week", "5", "--filter", "out"} << 3
                                       << "pick_summary_1995_week5_out.txt";
    QTest::newRow("net results, regular week") << QStringList{"net-results", "--week", "9"} << 1
                                               << "net_results_1995_week9.txt";
    QTest::newRow("net results, postseason") << QStringList{"net-results", "--week", "18"} << 1
                                             << "net_results_1995_week18.txt";
    QTest::newRow("pick sheets, one copy by default") << QStringList{"pick-sheets", "--week", "9"} << -1
                                                      << "pick_sheets_1995_week9.txt";
    QTest::newRow("pick sheets, two copies") << QStringList{"pick-sheets", "--week", "9", "--copies", "2"} << -1
                                             << "pick_sheets_1995_week9_copies2.txt";
    QTest::newRow("pick sheets, one for each") << QStringList{"pick-sheets", "--one-for-each", "--week", "19"} << -1
                                               << "pick_sheets_1995_week19_each.txt";
}

void TestCliReports::golden()
{
    CompareReportRow(Season1995, QStringLiteral(KESTREL_FIXTURES "/pool/"));
}

void TestCliReports::refused_data()
{
    RefusalColumns();
    for (const char* command : {"pick-summary", "net-results", "pick-sheets"})
        AddWeekRefusals(Season1995, QString::fromLatin1(command));
    QTest::newRow("unknown filter") << QStringList{"--season", Season1995, "pick-summary", "--week", "3", "--filter", "some"}
                                    << "unknown filter \"some\"";
    QTest::newRow("hide confidence without confidence")
        << QStringList{"--season", Season1995, "pick-summary", "--week", "3", "--hide-confidence"}
        << "--hide-confidence needs a season that uses confidence points";
    QTest::newRow("copies 0") << QStringList{"--season", Season1995, "pick-sheets", "--week", "3", "--copies", "0"}
                              << "--copies 0 is outside 1 to 12";
    QTest::newRow("copies above the players")
        << QStringList{"--season", Season1995, "pick-sheets", "--week", "3", "--copies", "13"}
        << "--copies 13 is outside 1 to 12";
    QTest::newRow("copies not a number")
        << QStringList{"--season", Season1995, "pick-sheets", "--week", "3", "--copies", "two"}
        << "--copies needs a number";
    QTest::newRow("copies and one for each")
        << QStringList{"--season", Season1995, "pick-sheets", "--week", "3", "--copies", "2", "--one-for-each"}
        << "--copies and --one-for-each exclude each other";
}

void TestCliReports::refused()
{
    CompareRefusalRow();
}

void TestCliReports::oneForEachWithoutPlayers()
{
    QTemporaryDir dir;
    const QString path = WriteSeason(dir, "[GENERAL]\r\nMaxPlayers=3\r\n[PLAYER2]\r\nName=\r\n");
    QVERIFY(!path.isEmpty());
    const CliRun r = RunCli({"--season", path, "pick-sheets", "--week", "1", "--one-for-each"});
    QCOMPARE(r.exitCode, 2);
    QCOMPARE(r.out, QString());
    QCOMPARE(r.err, QString("kestrel-cli: pick-sheets: Unable to personalize Pick Sheets when there are no Players in "
                            "the Pool!\n"));
    // Sheets for anyone need no names.
    const CliRun copies = RunCli({"--season", path, "pick-sheets", "--week", "1", "--copies", "3"});
    QCOMPARE(copies.exitCode, 0);
    QCOMPARE(copies.out.count(QStringLiteral("Pick Sheet for ________________")), 3);
}

void TestCliReports::confidenceRows()
{
    QTemporaryDir dir;
    const QString path = SeasonWith(dir, "PoolSort=0", "PoolSort=3");
    QVERIFY(!path.isEmpty());
    const CliRun shown = RunCli({"--season", path, "pick-summary", "--week", "5", "--filter", "in"});
    QCOMPARE(shown.exitCode, 0);
    const QStringList rows = shown.out.split(u'\n').mid(11);
    // Ten players in, each with a confidence row below the picks (Alice's
    // week 5 values as the file holds them: B69A7548CD31112).
    QCOMPARE(rows.size(), 21);
    QCOMPARE(rows[0], QString("  Alice Moreno         SF  mia ARI IND ATL oak HOU CAR dal NO  den sd          CLE 39"));
    QCOMPARE(rows[1], QString("  Alice Moreno          11   6   9  10   7   5   4   8  12  13   3   1           2"));

    const CliRun hidden = RunCli({"--season", path, "pick-summary", "--week", "5", "--filter", "in", "--hide-confidence"});
    QCOMPARE(hidden.exitCode, 0);
    const QStringList hiddenRows = hidden.out.split(u'\n').mid(11);
    QCOMPARE(hiddenRows.size(), 11);
    QCOMPARE(hiddenRows[1].left(22), QString("  Bob Kowalski        "));
}

void TestCliReports::halvesConverted()
{
    QTemporaryDir dir;
    const QString path = SeasonWith(dir, "ConvertHalves=0", "ConvertHalves=1");
    QVERIFY(!path.isEmpty());
    const CliRun r = RunCli({"--season", path, "net-results", "--week", "18"});
    QCOMPARE(r.exitCode, 0);
    QVERIFY(!r.out.contains(QChar(0x00BD)));
    QVERIFY2(r.out.contains(QStringLiteral("\nDetroit           37  Philadelphia+3.5   58\n")), qPrintable(r.out));
}

QTEST_GUILESS_MAIN(TestCliReports)
#include "test_cli_reports.moc"
