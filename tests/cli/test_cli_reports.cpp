// kestrel-cli pick-summary, net-results and pick-sheets against checked-in
// documents of the bundled 1995 season, and their refusals. Output that
// cannot be written is in test_cli_failures, for every command at once.

#include "cli_run.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace kestrel::test;

namespace {

// Checks three report commands by comparing their output with checked-in documents, and their
// refusals by message. The golden and refused pairs are table-driven, with columns and comparison
// supplied by shared helpers. The remaining tests need a season the bundle does not offer, so they
// write a changed copy or a tiny season into a temporary folder and run the command on that. The
// bundled file itself is only read.
const QString Season1995 = QStringLiteral(KESTREL_EXAMPLES "/season-1995/KESTREL.INI");

// The 1995 season with its GENERAL keys changed, in a fresh folder.
QString SeasonWith(const QTemporaryDir& dir, const QByteArray& from, const QByteArray& to)
{
    // The text to change must match the file exactly, and every occurrence is replaced. If it is
    // not found the season is written unchanged, and the caller's checks on the output are what
    // would show it. Callers test the returned path for being empty before they use it.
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
    void sheetsWithLinks_data();
    void sheetsWithLinks();
};

void TestCliReports::golden_data()
{
    // The columns are declared by the helper, so each row must give the arguments, a number and a
    // document name in that order and with those types.
    ReportColumns();
    QTest::newRow("pick summary, all by default") << QStringList{"pick-summary", "--week", "5"} << 3
                                                  << "pick_summary_1995_week5.txt";
    QTest::newRow("pick summary, in") << QStringList{"pick-summary", "--filter", "in", "--week", "5"} << 3
                                      << "pick_summary_1995_week5_in.txt";
    // Here --filter follows --week, while the row above has it the other way round, so the order
    // of options is covered too.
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
    // The helper fetches the current row itself; only the season and the folder of the documents
    // are passed.
    CompareReportRow(Season1995, QStringLiteral(KESTREL_FIXTURES "/pool/"));
}

void TestCliReports::refused_data()
{
    RefusalColumns();
    // The refusals about weeks are the same for the three commands, so one helper adds them under
    // each command's name.
    for (const char* command : {"pick-summary", "net-results", "pick-sheets"})
        AddWeekRefusals(Season1995, QString::fromLatin1(command));
    QTest::newRow("unknown filter") << QStringList{"--season", Season1995, "pick-summary", "--week", "3", "--filter", "some"}
                                    << "unknown filter \"some\"";
    // The bundled season has PoolSort=0 and no confidence points. confidenceRows sets PoolSort=3
    // to get a season where the option is accepted.
    QTest::newRow("hide confidence without confidence")
        << QStringList{"--season", Season1995, "pick-summary", "--week", "3", "--hide-confidence"}
        << "--hide-confidence needs a season that uses confidence points";
    // 0 and 13 lie just outside the two ends of the range 1 to 12, so a bound moved by one would
    // be noticed.
    QTest::newRow("copies 0") << QStringList{"--season", Season1995, "pick-sheets", "--week", "3", "--copies", "0"}
                              << "--copies 0 is outside 1 to 12";
    QTest::newRow("copies above the players")
        << QStringList{"--season", Season1995, "pick-sheets", "--week", "3", "--copies", "13"}
        << "--copies 13 is outside 1 to 12";
    QTest::newRow("copies not a number")
        << QStringList{"--season", Season1995, "pick-sheets", "--week", "3", "--copies", "two"}
        << "--copies needs a number";
    // Two copies would be fine alone, so the clash of the two options is the only reason to
    // refuse.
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
    // Player 2 has a section but an empty name, and players 1 and 3 have no section, so there is
    // nobody to make a sheet for.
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
    // Skips the eleven lines above the first player. The output ends with a line break, so split
    // leaves one empty string at the end: ten players with two rows each give 20 + 1 = 21.
    const QStringList rows = shown.out.split(u'\n').mid(11);
    // Ten players in, each with a confidence row below the picks (Alice's
    // week 5 values as the file holds them: B69A7548CD31112).
    QCOMPARE(rows.size(), 21);
    QCOMPARE(rows[0], QString("  Alice Moreno         SF  mia ARI IND ATL oak HOU CAR dal NO  den sd          CLE 39"));
    // Each character of the stored value is one hex digit for one game: B is 11, then 6, 9, A is
    // 10, and so on. The 13th and 14th digits, both 1, are not printed because those games show no
    // pick; the last digit, 2, stands below CLE.
    QCOMPARE(rows[1], QString("  Alice Moreno          11   6   9  10   7   5   4   8  12  13   3   1           2"));

    const CliRun hidden = RunCli({"--season", path, "pick-summary", "--week", "5", "--filter", "in", "--hide-confidence"});
    QCOMPARE(hidden.exitCode, 0);
    const QStringList hiddenRows = hidden.out.split(u'\n').mid(11);
    // One row for each of the ten players and the empty string after the last line break. Bob
    // directly after Alice shows that the row between them is gone.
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
    // U+00BD is the one-half sign. With ConvertHalves=1 it must not appear anywhere, and the
    // spread reads +3.5 instead.
    QVERIFY(!r.out.contains(QChar(0x00BD)));
    QVERIFY2(r.out.contains(QStringLiteral("\nDetroit           37  Philadelphia+3.5   58\n")), qPrintable(r.out));
}

void TestCliReports::sheetsWithLinks_data()
{
    QTest::addColumn<QByteArray>("links");   // the links file beside the season; empty: none
    QTest::addColumn<int>("mode");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("error");      // what stderr holds

    // Holds the address and a link for player 1 only, so a successful run has to keep that link
    // and make the other eleven.
    const QByteArray office = "baseUrl=https://192.168.1.20:8443\n1=ksLNPkjQpPb_tes82DbhnGQg6xwbK8SjUCry0pNgkyM\n";
    QTest::newRow("links") << office << 0600 << QStringList{"--links"} << 0 << QString();
    QTest::newRow("links, one for each said too") << office << 0600 << QStringList{"--links", "--one-for-each"} << 0
                                                  << QString();
    // The mode has no effect in this row, as no links file is written when the contents are empty.
    QTest::newRow("no pick page started yet") << QByteArray() << 0600 << QStringList{"--links"} << 1
                                              << "the links have no address yet";
    QTest::newRow("links file others may read") << office << 0644 << QStringList{"--links"} << 1
                                                << "may be read or changed by others (mode 0644)";
    // A clash of options exits with 2, while the two rows above, where the links file is missing
    // or too open, exit with 1.
    QTest::newRow("copies with links") << office << 0600 << QStringList{"--links", "--copies", "2"} << 2
                                       << "--copies and --links exclude each other";
}

// Each player's sheet with the player's link in words below the name, where
// the sheet without links has an empty line; nothing else differs.
void TestCliReports::sheetsWithLinks()
{
    QFETCH(QByteArray, links);
    QFETCH(int, mode);
    QFETCH(QStringList, options);
    QFETCH(int, exitCode);
    QFETCH(QString, error);

    QTemporaryDir dir;
    const QString season = WriteSeason(dir, ReadText(Season1995).toUtf8());
    QVERIFY(!season.isEmpty());
    // The links file is found by name: the season's full file name with .pick-links added, in the
    // same folder.
    const QString linksFile = season + QStringLiteral(".pick-links");
    if (!links.isEmpty()) {
        QFile f(linksFile);
        QVERIFY(f.open(QIODevice::WriteOnly));
        QCOMPARE(f.write(links), links.size());
        f.close();
        // Permissions are set explicitly, since those of a newly created file depend on the umask
        // of whoever runs the test.
        QVERIFY(f.setPermissions(mode == 0600 ? QFile::ReadOwner | QFile::WriteOwner
                                              : QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther));
    }
    // The week is fixed at 19 because the expected text is built from the week 19 document.
    const CliRun r = RunCli(QStringList{"--season", season, "pick-sheets", "--week", "19"} + options);
    QCOMPARE(r.exitCode, exitCode);
    if (exitCode != 0) {
        QVERIFY2(r.err.contains(error), qPrintable(r.err));
        QCOMPARE(r.out, QString());
        // Nothing was made for links that were not printed.
        QCOMPARE(QFile::exists(linksFile), !links.isEmpty());
        if (!links.isEmpty()) {
            QFile f(linksFile);
            QVERIFY(f.open(QIODevice::ReadOnly));
            // A refused run must leave an existing links file byte for byte as it was.
            QCOMPARE(f.readAll(), links);
        }
        return;
    }
    QCOMPARE(r.err, QString());

    // Every named player (1 .. 12) has a link now, player 1 the one given.
    QFile f(linksFile);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // Collects the lines whose key starts with a digit, which passes over baseUrl. Asking for eq >
    // 0 first also keeps line.at(0) away from the empty piece after the last line break. QMap
    // sorts its keys, so they can be compared with 1 to 12 in order.
    QMap<int, QString> secrets;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (const qsizetype eq = line.indexOf('='); eq > 0 && line.at(0) >= '0' && line.at(0) <= '9')
            secrets[line.left(eq).toInt()] = QString::fromLatin1(line.mid(eq + 1));
    QCOMPARE(secrets.keys(), (QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
    QCOMPARE(secrets[1], QString("ksLNPkjQpPb_tes82DbhnGQg6xwbK8SjUCry0pNgkyM"));
    // The run has added links to the file, and it must still be closed to group and others
    // afterwards.
    QCOMPARE(f.permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther),
             QFile::Permissions());

    // The expected text is the document without links, with one link put into each sheet in player
    // order.
    QString expected = ReadText(QStringLiteral(KESTREL_FIXTURES "/pool/pick_sheets_1995_week19_each.txt"));
    qsizetype at = 0;
    for (int player = 1; player <= 12; ++player) {
        at = expected.indexOf(QStringLiteral("Pick Sheet for "), at);
        QVERIFY(at >= 0);
        at = expected.indexOf(u'\n', at) + 1;
        // The line below the name must be empty. If the name's line break is at 30, this is 31,
        // and the link goes in before the line break already there, so the sheet gets no extra
        // line.
        QCOMPARE(expected.at(at), QChar(u'\n'));
        const QString line = QStringLiteral(" https://192.168.1.20:8443/p/") + secrets[player];
        expected.insert(at, line);
        // Moves past the inserted link, so the next search finds the following player's heading.
        at += line.size();
    }
    QCOMPARE(r.out, expected);
}

QTEST_GUILESS_MAIN(TestCliReports)
#include "test_cli_reports.moc"
