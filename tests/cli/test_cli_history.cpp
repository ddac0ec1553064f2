// kestrel-cli history: the Pool History document of a season folder, seasons
// that cannot be read listed with the reason, and the exit statuses.

#include "cli_run.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace kestrel::test {

namespace {

// Runs the history command on folders of season files and checks the report, the stderr lines and
// the exit status. The main folder is built once from the fixture seasons, with two entries added
// that cannot be read, and folder() hands the same path to the tests that use it. The cases where
// no season can be read make a small folder of their own, so they do not disturb the shared one.
const QString Fixtures = QStringLiteral(KESTREL_FIXTURES "/history");

// The two lines are expected in the order of the years, 1998 before 1999, when both are joined in
// history().
const QString Utf16Problem = QStringLiteral("kestrel-cli: history: KES1998.INI is UTF-16 text; save it as UTF-8\n");
const QString FolderProblem = QStringLiteral("kestrel-cli: history: KES1999.INI is not a regular file\n");

} // namespace

class TestCliHistory : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;

    // The fixture seasons with a UTF-16 file and a folder named as seasons.
    QString folder()
    {
        // The data methods and the tests call this in whatever order Qt Test runs them, so the
        // first call builds the folder and later ones find it. dir_ removes it with the test
        // object.
        const QString path = dir_.filePath(QStringLiteral("pool"));
        if (QDir(path).exists())
            return path;
        // QVERIFY leaves its function with a plain return, which a function returning QString does
        // not allow. The lambda returns nothing, so the checks can stand in it.
        [&] {
            QVERIFY(QDir().mkpath(path));
            const QString seasons = Fixtures + QStringLiteral("/seasons");
            for (const QString& name : QDir(seasons).entryList(QDir::Files))
                QVERIFY(QFile::copy(seasons + u'/' + name, path + u'/' + name));
            QVERIFY(QDir(path).mkdir(QStringLiteral("KES1999.INI")));
            QVERIFY(WriteBytes(path + QStringLiteral("/KES1998.INI"), QByteArray("\xFF\xFE[\0G\0]\0", 8)));
        }();
        return path;
    }

private slots:
    void history_data()
    {
        QTest::addColumn<QStringList>("args");
        const QString f = folder();
        QTest::newRow("--season-dir first") << QStringList{"--season-dir", f, "history"};
        QTest::newRow("--season-dir after") << QStringList{"history", "--season-dir", f};
        QTest::newRow("--season of the current season") << QStringList{"history", "--season", f + "/KESTREL.INI"};
        // An archived season's folder is the same pool.
        QTest::newRow("--season of an archived season") << QStringList{"--season", f + "/KES2000.INI", "history"};
    }

    // The document worked out by hand (see the seasons' notes in
    // test_pool_history.cpp); the unreadable seasons also on stderr.
    void history()
    {
        QFETCH(QStringList, args);
        const CliRun r = RunCli(args);
        // The stderr text is compared here in full, so the report is then handed on with an empty
        // one.
        QCOMPARE(r.err, Utf16Problem + FolderProblem);
        CompareReport({r.exitCode, r.out, QString()}, 2, Fixtures + QStringLiteral("/history.txt"));
    }

    void nothingReadable_data()
    {
        QTest::addColumn<QByteArray>("season");
        QTest::addColumn<QString>("err");
        // The expected texts stop before the folder's path, which differs from run to run; the
        // test looks for the path separately.
        QTest::newRow("only a UTF-16 season") << QByteArray("\xFF\xFE[\0G\0]\0", 8)
                                              << "kestrel-cli: history: KES2010.INI is UTF-16 text; save it as UTF-8\n"
                                                 "kestrel-cli: history: none of the seasons in ";
        QTest::newRow("no season at all") << QByteArray() << "kestrel-cli: history: no season files in ";
    }

    // Exit 1; a report of seasons that are all unreadable is still written.
    void nothingReadable()
    {
        QFETCH(QByteArray, season);
        QFETCH(QString, err);
        QTemporaryDir dir;
        if (!season.isEmpty())
            QVERIFY(WriteBytes(dir.filePath(QStringLiteral("KES2010.INI")), season));
        // A file whose name is not that of a season must not count as one: with this file alone
        // the folder still has "no season files".
        QVERIFY(WriteBytes(dir.filePath(QStringLiteral("notes.txt")), "not a season"));
        const CliRun r = RunCli({"--season-dir", dir.path(), "history"});
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.startsWith(err), qPrintable(r.err));
        QVERIFY2(r.err.contains(QDir::toNativeSeparators(dir.path())), qPrintable(r.err));
        if (season.isEmpty()) {
            QCOMPARE(r.out, QString());
        } else {
            // The unreadable season is counted in the heading. Its year can come from the file
            // name alone, since the content is not read.
            QVERIFY2(r.out.startsWith("Pool History\n1 season: 2010\n"), qPrintable(r.out));
            QVERIFY2(r.out.contains("\n  2010             KES2010.INI is UTF-16 text; save it as UTF-8\n"), qPrintable(r.out));
        }
    }

    void refusals_data()
    {
        RefusalColumns();
        // Rows that are to fail for one reason use a folder that exists, so a missing folder
        // cannot be the cause.
        const QString f = folder();
        QTest::newRow("both") << QStringList{"history", "--season-dir", f, "--season", f + "/KESTREL.INI"}
                              << "history: give --season-dir or --season, not both";
        QTest::newRow("unknown option") << QStringList{"--season-dir", f, "history", "--week", "3"}
                                        << "history: unknown option --week";
        QTest::newRow("no value") << QStringList{"history", "--season-dir"} << "option --season-dir needs a value";
    }
    void refusals() { CompareRefusalRow(); }

    void fullOutput()
    {
        QVERIFY2(QFileInfo::exists(QStringLiteral("/dev/full")), "needs /dev/full");
        const CliRun r = RunCli({"--season-dir", folder(), "history"}, QStringLiteral("/dev/full"));
        QCOMPARE(r.exitCode, 1);
        // Compares the end of stderr, because the lines about the two unreadable seasons may stand
        // before it. The failed write decides the exit status.
        QVERIFY2(r.err.endsWith("kestrel-cli: cannot write the output: No space left on device\n"), qPrintable(r.err));
    }
};

} // namespace kestrel::test

QTEST_GUILESS_MAIN(kestrel::test::TestCliHistory)
#include "test_cli_history.moc"
