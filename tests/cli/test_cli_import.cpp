// kestrel-cli import: what lands in the season file, byte for byte, and what is refused.
#include "cli_run.h"
#include "file_bytes.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace kestrel::test;

namespace {

const QString Fixture = QStringLiteral(KESTREL_FIXTURES "/import/nfl-2023-weeks-1-2.csv");

// Weeks 1 and 2 of 2023 as the import writes them (checked by hand against the table).
const QByteArray Week1Schedule = "0913300232310506291227171119252301281004140816242218152607200321";
const QByteArray Week2Schedule = "1722100214033105260912321329042724112001251521072808161819300623";
const QByteArray Week1Results = "2120102409250324312120171516300716203820171636342520301340001622";
const QByteArray Week2Results = "2834242510382724373131201709172724273128302310303533241720172226";
const QByteArray Week1Spread = "040000035000095000000010000040040000030000000015070000010000030000030000000035045000000035000025";
const QByteArray Week2Spread = "060000030000075000035000045000000010000035025000000025000050000075085000040000000020000030000025";
const QByteArray Week1Overtime = "0000000000000001";
const QByteArray Week2Overtime = "0000100010000000";

} // namespace

class TestCliImport : public QObject {
    Q_OBJECT

private slots:
    void newFile_holdsTheYear();
    void existingFile_keepsPlayersAndOptions_rerunAddsOnlyResults();
    void unknownCode_nothingWritten();
    void thirtyTeamFile_refusedForAModernYear();
    void saveFailure_isReported();
    void usage_data();
    void usage();
    void sampleSeason_isTheImportPlusThePool();
};

void TestCliImport::newFile_holdsTheYear()
{
    QTemporaryDir dir;
    const QString season = dir.filePath(QStringLiteral("POOL2023.INI"));
    const CliRun r = RunCli({"import", "--csv", Fixture, "--year", "2023", "--season", season});
    QCOMPARE(r.exitCode, 0);
    QCOMPARE(r.out, QString());
    QCOMPARE(r.err, QStringLiteral("kestrel-cli: import: 2023 into %1 (new file): 2 weeks, 32 games, 32 spreads, 32 results; "
                                   "renamed teams: none; 8 week records changed\n").arg(season));
    const QByteArray expected = "[GENERAL]\r\nTeams=32\r\nMaxWeeks=22\r\nLastRegularWeek=18\r\nPlayoffTeams=7\r\n"
                                "[SCHEDULES]\r\nWeek1=" + Week1Schedule + "\r\nWeek2=" + Week2Schedule + "\r\n"
                                "[RESULTS]\r\nWeek1=" + Week1Results + "\r\nWeek2=" + Week2Results + "\r\n"
                                "[SPREAD]\r\nWeek1=" + Week1Spread + "\r\nWeek2=" + Week2Spread + "\r\n"
                                "[OVERTIME]\r\nWeek1=" + Week1Overtime + "\r\nWeek2=" + Week2Overtime + "\r\n";
    QCOMPARE(ReadAll(season), expected);
}

void TestCliImport::existingFile_keepsPlayersAndOptions_rerunAddsOnlyResults()
{
    QTemporaryDir dir;
    const QString season = dir.filePath(QStringLiteral("POOL2023.INI"));
    const QByteArray before = "; our office pool\r\n[GENERAL]\r\nTeams=32\r\nMaxPlayers=2\r\nPoolSort=3\r\nCurrentWeek=2\r\n\r\n"
                              "[PLAYER1]\r\nName=Ann\r\nWeek1=1212121212121212221241\r\n\r\n[PLAYER2]\r\nName=Bo\r\n\r\n";
    QVERIFY(WriteBytes(season, before));

    // The table on the Sunday of week 2, before any of its games were played.
    QString early = QString::fromUtf8(ReadAll(Fixture));
    early.replace(QRegularExpression(QStringLiteral("^(2023_02_[^,]*,2023,REG,2,[^,]*,[^,]*,[^,]*,[A-Z]+),\\d+,([A-Z]+),\\d+,Home,\\d,"),
                                     QRegularExpression::MultilineOption),
                  QStringLiteral("\\1,NA,\\2,NA,Home,NA,"));
    QVERIFY(early.contains(QLatin1String("2023_02_CLE_PIT,2023,REG,2,2023-09-18,Monday,20:15,CLE,NA,PIT,NA,Home,NA,-2.5")));
    const QString earlyCsv = dir.filePath(QStringLiteral("early.csv"));
    QVERIFY(WriteBytes(earlyCsv, early.toUtf8()));

    CliRun r = RunCli({"import", "--csv", earlyCsv, "--year", "2023", "--season", season});
    QCOMPARE(r.exitCode, 0);
    const QByteArray first = ReadAll(season);
    QCOMPARE(first, before + "[SCHEDULES]\r\nWeek1=" + Week1Schedule + "\r\nWeek2=" + Week2Schedule + "\r\n"
                        "[RESULTS]\r\nWeek1=" + Week1Results + "\r\n"
                        "[SPREAD]\r\nWeek1=" + Week1Spread + "\r\nWeek2=" + Week2Spread + "\r\n"
                        "[OVERTIME]\r\nWeek1=" + Week1Overtime + "\r\n");

    // A later day: the results are in; only they are added.
    r = RunCli({"import", "--csv", Fixture, "--year", "2023", "--season", season});
    QCOMPARE(r.exitCode, 0);
    QVERIFY2(r.err.endsWith(QLatin1String("renamed teams: none; 2 week records changed\n")), qPrintable(r.err));
    QByteArray expected = first;
    expected.replace("[RESULTS]\r\nWeek1=" + Week1Results + "\r\n", "[RESULTS]\r\nWeek1=" + Week1Results + "\r\nWeek2=" + Week2Results + "\r\n");
    expected.append("Week2=" + Week2Overtime + "\r\n");
    QCOMPARE(ReadAll(season), expected);

    // And once more: nothing changes.
    r = RunCli({"import", "--csv", Fixture, "--year", "2023", "--season", season});
    QCOMPARE(r.exitCode, 0);
    QVERIFY2(r.err.endsWith(QLatin1String("0 week records changed\n")), qPrintable(r.err));
    QCOMPARE(ReadAll(season), expected);
}

void TestCliImport::unknownCode_nothingWritten()
{
    QTemporaryDir dir;
    QString csv = QString::fromUtf8(ReadAll(Fixture));
    csv.replace(QLatin1String("2023_01_DET_KC,2023,REG,1,2023-09-07,Thursday,20:20,DET"),
                QLatin1String("2023_01_DET_KC,2023,REG,1,2023-09-07,Thursday,20:20,DTX"));
    const QString badCsv = dir.filePath(QStringLiteral("bad.csv"));
    QVERIFY(WriteBytes(badCsv, csv.toUtf8()));

    const QString season = dir.filePath(QStringLiteral("POOL2023.INI"));
    const QByteArray before = "[GENERAL]\r\nTeams=32\r\n[PLAYER1]\r\nName=Ann\r\n";
    QVERIFY(WriteBytes(season, before));
    CliRun r = RunCli({"import", "--csv", badCsv, "--year", "2023", "--season", season});
    QCOMPARE(r.exitCode, 2);
    QCOMPARE(r.err, QStringLiteral("kestrel-cli: import: line 3: unknown team DTX; nothing was written\n"));
    QCOMPARE(ReadAll(season), before);

    const QString missing = dir.filePath(QStringLiteral("NEW.INI"));
    r = RunCli({"import", "--csv", badCsv, "--year", "2023", "--season", missing});
    QCOMPARE(r.exitCode, 2);
    QVERIFY(!QFile::exists(missing));
}

void TestCliImport::thirtyTeamFile_refusedForAModernYear()
{
    QTemporaryDir dir;
    const QString season = dir.filePath(QStringLiteral("POOL2023.INI"));
    const QByteArray sample = ReadAll(QStringLiteral(KESTREL_EXAMPLES "/season-1995/KESTREL.INI"));
    QVERIFY(!sample.isEmpty());
    QVERIFY(WriteBytes(season, sample));
    const CliRun r = RunCli({"import", "--csv", Fixture, "--year", "2023", "--season", season});
    QCOMPARE(r.exitCode, 2);
    QCOMPARE(r.err, QStringLiteral("kestrel-cli: import: the season file is a 30-team season; 2023 needs a 32-team season (Teams=32); "
                                   "nothing was written\n"));
    QCOMPARE(ReadAll(season), sample);
}

void TestCliImport::saveFailure_isReported()
{
    QTemporaryDir dir;
    const QString season = dir.filePath(QStringLiteral("no-such-folder/KESTREL.INI"));
    const CliRun r = RunCli({"import", "--csv", Fixture, "--year", "2023", "--season", season});
    QCOMPARE(r.exitCode, 1);
    QVERIFY2(r.err.startsWith(QStringLiteral("kestrel-cli: import: cannot save %1: The folder ").arg(season)), qPrintable(r.err));
    QVERIFY(!r.err.contains(QLatin1String("records changed")));
}

void TestCliImport::usage_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("err");
    QTest::newRow("no year") << QStringList{"import", "--csv", Fixture} << 2
                             << "kestrel-cli: import: --csv and --year are required\nusage: kestrel-cli import --csv FILE --year YYYY "
                                "[--season PATH] [--no-spreads] [--no-results]\n";
    QTest::newRow("bad year") << QStringList{"import", "--csv", Fixture, "--year", "twenty"} << 2
                              << "kestrel-cli: import: --year needs a year, not \"twenty\"\n";
    QTest::newRow("no table") << QStringList{"import", "--csv", "/no/such.csv", "--year", "2023", "--season", "/tmp/never-written.ini"} << 2
                              << "kestrel-cli: import: cannot read /no/such.csv: No such file or directory; nothing was written\n";
}

void TestCliImport::usage()
{
    QFETCH(QStringList, args);
    QFETCH(int, exitCode);
    QFETCH(QString, err);
    const CliRun r = RunCli(args);
    QCOMPARE(r.exitCode, exitCode);
    QCOMPARE(r.err, err);
}

void TestCliImport::sampleSeason_isTheImportPlusThePool()
{
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("POOL2023.INI"));
    QProcess p;
    p.start(QStringLiteral("python3"), {QStringLiteral(KESTREL_EXAMPLES "/make_sample_season.py"), QStringLiteral("--cli"),
                                        QStringLiteral(KESTREL_CLI), QStringLiteral(KESTREL_FIXTURES "/import/nfl-1995.csv"), out});
    QVERIFY2(p.waitForFinished(60000), "make_sample_season.py did not finish");
    QVERIFY2(p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0, p.readAllStandardError().constData());
    const QByteArray sample = ReadAll(QStringLiteral(KESTREL_EXAMPLES "/season-1995/KESTREL.INI"));
    QVERIFY(!sample.isEmpty());
    QVERIFY(ReadAll(out) == sample);
}

QTEST_APPLESS_MAIN(TestCliImport)
#include "test_cli_import.moc"
