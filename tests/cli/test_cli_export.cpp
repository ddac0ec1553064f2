// kestrel-cli export: the whole season as JSON, against a document written
// out by hand for a small season, and its refusals.

#include "cli_run.h"

#include <QJsonDocument>
#include <QtTest>

using namespace kestrel::test;

namespace kestrel::test {

class TestCliExport : public QObject {
    Q_OBJECT

private slots:
    void document_data()
    {
        QTest::addColumn<QStringList>("global"); // the options before the command word
        QTest::addColumn<QString>("expected");
        // Two weeks, three player places (the second one unnamed), a team
        // renamed and realigned, a pick record that covers only 11 games.
        QTest::newRow("a small season") << QStringList{"--season", KESTREL_FIXTURES "/cli/KES2001.INI"} << "cli/KES2001.json";
        // The same season with names that need escapes: a quote, a
        // backslash, a tab and other controls, and text beyond ASCII, read
        // from a UTF-8 file and from a Windows-1252 one.
        QTest::newRow("names with escapes, UTF-8") << QStringList{"--season", KESTREL_FIXTURES "/cli/KES2002.INI"} << "cli/KES2002.json";
        QTest::newRow("a name in Windows-1252") << QStringList{"--season", KESTREL_FIXTURES "/cli/KES2003.INI"} << "cli/KES2003.json";
    }
    void document()
    {
        QFETCH(QStringList, global);
        QFETCH(QString, expected);
        const CliRun r = RunCli(global + QStringList{"export"});
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.err, QString());
        QCOMPARE(r.out, ReadText(QStringLiteral(KESTREL_FIXTURES "/") + expected));
        QJsonParseError error;
        QJsonDocument::fromJson(r.out.toUtf8(), &error);
        QCOMPARE(error.error, QJsonParseError::NoError);
    }

    // Bad input: exit status 2 and nothing on stdout.
    void badInput_data()
    {
        RefusalColumns();
        const QString season = QStringLiteral(KESTREL_FIXTURES "/cli/KES2001.INI");
        QTest::newRow("an argument") << QStringList{"--season", season, "export", "all"} << "export: unexpected argument all";
        QTest::newRow("an option") << QStringList{"--season", season, "export", "--pretty"} << "export: unknown option --pretty";
        QTest::newRow("a missing file") << QStringList{"--season", KESTREL_FIXTURES "/cli/KES1888.INI", "export"} << "no season file at";
        QTest::newRow("an unknown global option") << QStringList{"--seasons", season, "export"} << "unknown option or missing value: --seasons";
    }
    void badInput()
    {
        CompareRefusalRow();
    }

    // The failures (exit status 1 with the reason: a season that cannot be
    // read, output that cannot be written) are in test_cli_failures, for
    // every command at once.
};

} // namespace kestrel::test

QTEST_GUILESS_MAIN(kestrel::test::TestCliExport)
#include "test_cli_export.moc"
