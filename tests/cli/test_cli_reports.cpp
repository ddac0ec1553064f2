// kestrel-cli pick-summary, net-results and pick-sheets against checked-in
// documents of the bundled 1995 season, and their refusals.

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

// The 1995 season with its GENERAL keys changed, in a fresh folder.
QString SeasonWith(const QTemporaryDir& dir, const QByteArray& from, const QByteArray& to)
{
    QByteArray text = ReadText(Season1995).toUtf8();
    text.replace(from, to);
    const QString path = dir.filePath(QStringLiteral("KESTREL.INI"));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(text) != text.size())
        return {};
    return path;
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
    void unwritableOutputFails();
};

void TestCliReports::golden_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("dateLine"); // -1: none
    QTest::addColumn<QString>("expected");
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
    QFETCH(QStringList, args);
    QFETCH(int, dateLine);
    QFETCH(QString, expected);
    const CliRun r = RunCli(QStringList{"--season", Season1995} + args);
    QCOMPARE(r.err, QString());
    QCOMPARE(r.exitCode, 0);
    QStringList lines = r.out.split(u'\n');
    if (dateLine >= 0) {
        QVERIFY(lines.size() > dateLine);
        // The date and time are the one thing that changes from run to run.
        const QRegularExpression date(QStringLiteral("(^|  Player Pick Matrix - )\\S+ \\S.* (1[0-2]|[1-9]):[0-5][0-9](am|pm)$"));
        const auto m = date.match(lines[dateLine]);
        QVERIFY2(m.hasMatch(), qPrintable(lines[dateLine]));
        lines[dateLine] = m.captured(1) + QStringLiteral("<date>");
    }
    QCOMPARE(lines, ReadText(QStringLiteral(KESTREL_FIXTURES "/pool/") + expected).split(u'\n'));
}

void TestCliReports::refused_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("message");
    const QString missing = QStringLiteral(KESTREL_FIXTURES "/pool/KES1888.INI");
    QTest::newRow("missing file") << QStringList{"--season", missing, "net-results", "--week", "1"} << "no season file at";
    for (const char* command : {"pick-summary", "net-results", "pick-sheets"}) {
        const QString c = QString::fromLatin1(command);
        QTest::addRow("%s week 0", command) << QStringList{"--season", Season1995, c, "--week", "0"}
                                            << c + ": week 0 is outside 1 to 21";
        QTest::addRow("%s week 22", command) << QStringList{"--season", Season1995, c, "--week", "22"}
                                             << c + ": week 22 is outside 1 to 21";
        QTest::addRow("%s no week", command) << QStringList{"--season", Season1995, c} << "--week is required";
        QTest::addRow("%s week not a number", command) << QStringList{"--season", Season1995, c, "--week", "x"}
                                                       << "--week needs a week number";
        QTest::addRow("%s unknown option", command) << QStringList{"--season", Season1995, c, "--week", "3", "--colour"}
                                                    << "unknown option --colour";
    }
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
    QFETCH(QStringList, args);
    QFETCH(QString, message);
    const CliRun r = RunCli(args);
    QCOMPARE(r.exitCode, 2);
    QCOMPARE(r.out, QString());
    QVERIFY2(r.err.contains(message), qPrintable(r.err));
}

void TestCliReports::oneForEachWithoutPlayers()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("KESTREL.INI"));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("[GENERAL]\r\nMaxPlayers=3\r\n[PLAYER2]\r\nName=\r\n");
    f.close();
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

void TestCliReports::unwritableOutputFails()
{
    if (!QFile::exists(QStringLiteral("/dev/full")))
        QSKIP("no /dev/full on this system");
    const CliRun r = RunCli({"--season", Season1995, "pick-sheets", "--week", "9"}, QStringLiteral("/dev/full"));
    QCOMPARE(r.exitCode, 1);
    QVERIFY2(r.err.contains(QStringLiteral("cannot write the output: No space left on device")), qPrintable(r.err));
}

QTEST_GUILESS_MAIN(TestCliReports)
#include "test_cli_reports.moc"
