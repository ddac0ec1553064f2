// kestrel-cli when the season or the output does not cooperate: a season
// that cannot be read is reported and never written, and output that cannot
// be written gives exit status 1 with the reason, for every command.

#include "cli_run.h"
#include "file_bytes.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

namespace kestrel::test {

namespace {

// Runs the command-line program where the output or the season file fails it, and checks the exit
// status and the reason on stderr. One test sends stdout to /dev/full, where writes fail for lack
// of space; the other names a season path that is a folder or a UTF-16 file. Both take their rows
// from a _data method and start the program through RunCliTo. The season rows share one temporary
// folder, and the path is looked at again after the run to see that it was left as it was.
const QString Sample = QStringLiteral(KESTREL_EXAMPLES "/season-1995/KESTREL.INI");

// Output to a file, or thrown away.
CliRun RunCliTo(const QStringList& args, const QString& outputFile = QProcess::nullDevice())
{
    return RunCli(args, outputFile);
}

} // namespace

class TestCliFailures : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;

private slots:
    void fullOutput_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("export") << QStringList{"--season", Sample, "export"};
        QTest::newRow("standings") << QStringList{"--season", Sample, "standings", "--week", "3"};
        QTest::newRow("tables") << QStringList{"--season", Sample, "tables", "--week", "17"};
        QTest::newRow("league-stats") << QStringList{"--season", Sample, "league-stats", "--week", "17"};
        QTest::newRow("team-stats") << QStringList{"--season", Sample, "team-stats", "--team", "7"};
        QTest::newRow("pick-sheets") << QStringList{"--season", Sample, "pick-sheets", "--week", "9"};
        // The ini and version rows print little, and short output may sit in a buffer until the
        // program ends. They pass when a failure of that last write is reported too.
        QTest::newRow("ini get") << QStringList{"--season", Sample, "ini", "get", "GENERAL", "MaxWeeks"};
        QTest::newRow("ini get-int") << QStringList{"--season", Sample, "ini", "get-int", "GENERAL", "MaxWeeks"};
        QTest::newRow("ini get-bool") << QStringList{"--season", Sample, "ini", "get-bool", "GENERAL", "TieBust"};
        QTest::newRow("version") << QStringList{"--version"};
        QTest::newRow("help") << QStringList{"--help"};
        QTest::newRow("a command's help") << QStringList{"standings", "--help"};
        QTest::newRow("--output -") << QStringList{"--season", Sample, "net-results", "--week", "3", "--output", "-"};
    }
    void fullOutput()
    {
        QFETCH(QStringList, args);
        QVERIFY2(QFileInfo::exists(QStringLiteral("/dev/full")), "needs /dev/full");
        const CliRun r = RunCliTo(args, QStringLiteral("/dev/full"));
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.contains("cannot write the output: No space left on device"), qPrintable(r.err));
        // The reason must come once, even for a report that takes several writes.
        QCOMPARE(r.err.count("cannot write the output"), 1);
    }

    void unreadableSeason_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QStringList>("command");
        QTest::addColumn<QString>("reason");
        const QStringList commands[] = {{"export"},
                                        {"standings", "--week", "1"},
                                        {"ini", "get", "GENERAL", "MaxWeeks"},
                                        {"ini", "set", "GENERAL", "CurrentWeek", "5"},
                                        {"ini", "delete", "GENERAL", "CurrentWeek"}};
        // Two kinds times five commands give ten rows. The first two words name a row, so the
        // three ini commands stay apart as "ini get", "ini set" and "ini delete".
        for (const char* kind : {"folder", "utf16"})
            for (const QStringList& c : commands)
                QTest::addRow("%s, %s", kind, qPrintable(c.mid(0, 2).join(' ')))
                    << kind << c << (QString(kind) == "folder" ? "is not a regular file" : "is UTF-16 text; save it as UTF-8");
    }
    void unreadableSeason()
    {
        QFETCH(QString, kind);
        QFETCH(QStringList, command);
        QFETCH(QString, reason);
        const QString path = dir_.filePath(QStringLiteral("%1/KESTREL.INI").arg(kind));
        QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
        // A byte order mark and the nine characters of [GENERAL] in two bytes each: 2 + 18 = 20.
        // The length is given because the text holds zero bytes, at which a plain C string would
        // end.
        const QByteArray wide("\xFF\xFE[\0G\0E\0N\0E\0R\0A\0L\0]\0", 20);
        if (kind == "folder") {
            QVERIFY(QDir().mkpath(path));
        } else {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            QCOMPARE(f.write(wide), qint64(wide.size()));
        }
        const CliRun r = RunCliTo(QStringList{"--season", path} + command);
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.contains(path + " " + reason), qPrintable(r.err));
        // The set and delete rows would write to a season they could read, so the bytes, or the
        // folder, must be the same afterwards.
        if (kind == "utf16")
            QCOMPARE(ReadAll(path), wide);
        else
            QVERIFY(QFileInfo(path).isDir());
    }
};

} // namespace kestrel::test

QTEST_GUILESS_MAIN(kestrel::test::TestCliFailures)
#include "test_cli_failures.moc"
