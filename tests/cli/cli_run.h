#pragma once

// Running the built kestrel-cli as a shell would, and the checks the command
// tests share: a report against its checked-in document, a refusal, and the
// usual refusals of a command that takes --week.

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>

namespace kestrel::test {

struct CliRun {
    int exitCode = -1; // -1: did not finish, or did not exit normally
    QString out;
    QString err;
};

// stdoutFile, when given, takes what the program writes to stdout (out stays empty).
inline CliRun RunCli(const QStringList& args, const QString& stdoutFile = {},
                     const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment())
{
    QProcess p;
    p.setProcessEnvironment(env);
    if (!stdoutFile.isEmpty())
        p.setStandardOutputFile(stdoutFile);
    p.start(QStringLiteral(KESTREL_CLI), args);
    CliRun r;
    if (!p.waitForFinished(30000))
        return r;
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

inline QString ReadText(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

inline bool WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size() && f.flush();
}

// A season file named KESTREL.INI in dir holding text; empty when it could not be written.
inline QString WriteSeason(const QTemporaryDir& dir, const QByteArray& text)
{
    const QString path = dir.filePath(QStringLiteral("KESTREL.INI"));
    return WriteBytes(path, text) ? path : QString();
}

// A report that succeeded, line for line against its checked-in document.
// The line dateLine (-1: none) holds the date and time, the one thing that
// changes from run to run, as does any later line that is only a date; the
// document has "<date>" in their place.
inline void CompareReport(const CliRun& r, int dateLine, const QString& documentPath)
{
    QCOMPARE(r.err, QString());
    QCOMPARE(r.exitCode, 0);
    QVERIFY2(!r.out.contains(u'\r'), "LF line ends");
    QStringList lines = r.out.split(u'\n');
    QVERIFY(lines.size() > std::max(dateLine, 3));
    if (dateLine >= 0) {
        static const QRegularExpression date(
            QStringLiteral("(^|  Player Pick Matrix - )\\S+ \\S.* (1[0-2]|[1-9]):[0-5][0-9](am|pm)$"));
        const auto m = date.match(lines[dateLine]);
        QVERIFY2(m.hasMatch(), qPrintable(lines[dateLine]));
        lines[dateLine] = m.captured(1) + QStringLiteral("<date>");
        // A later page of the same document (the tables' playoff picture) dates itself too.
        for (qsizetype i = dateLine + 1; i < lines.size(); ++i) {
            const auto later = date.match(lines[i]);
            if (later.hasMatch() && later.captured(1).isEmpty())
                lines[i] = QStringLiteral("<date>");
        }
    }
    QCOMPARE(lines, ReadText(documentPath).split(u'\n'));
}

// A table of reports: the arguments after the season, the date line (-1:
// none) and the name of the checked-in document.
inline void ReportColumns()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("dateLine");
    QTest::addColumn<QString>("expected");
}

// The current row of a ReportColumns table, run on season and compared with
// the document of that name in folder.
inline void CompareReportRow(const QString& season, const QString& folder)
{
    QFETCH(QStringList, args);
    QFETCH(int, dateLine);
    QFETCH(QString, expected);
    CompareReport(RunCli(QStringList{"--season", season} + args), dateLine, folder + expected);
}

// Bad input: exit status 2, nothing on stdout, and the reason on stderr.
inline void CompareRefusal(const CliRun& r, const QString& message)
{
    QCOMPARE(r.exitCode, 2);
    QCOMPARE(r.out, QString());
    QVERIFY2(r.err.contains(message), qPrintable(r.err));
}

// A table of refusals: the whole command line, and what stderr says.
inline void RefusalColumns()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("message");
}

// The current row of a RefusalColumns table; the run, for further checks.
inline CliRun CompareRefusalRow()
{
    QFETCH(QStringList, args);
    QFETCH(QString, message);
    const CliRun r = RunCli(args);
    CompareRefusal(r, message);
    return r;
}

// RefusalColumns rows of the refusals every command with --week gives;
// rest completes a command line that is good but for the week.
inline void AddWeekRefusals(const QString& season, const QString& command, const QStringList& rest = {})
{
    const QString missing = QStringLiteral(KESTREL_FIXTURES "/KES1888.INI");
    const QByteArray c = command.toUtf8();
    const QStringList start{"--season", season, command};
    QTest::addRow("%s: missing file", c.constData())
        << QStringList{"--season", missing, command, "--week", "1"} + rest << command + ": no season file at";
    QTest::addRow("%s: week 0", c.constData()) << start + QStringList{"--week", "0"} + rest
                                               << command + ": week 0 is outside 1 to 21";
    QTest::addRow("%s: week 22", c.constData()) << start + QStringList{"--week", "22"} + rest
                                                << command + ": week 22 is outside 1 to 21";
    QTest::addRow("%s: no week", c.constData()) << start + rest << "--week is required";
    QTest::addRow("%s: week not a number", c.constData()) << start + QStringList{"--week", "3rd"} + rest
                                                          << "--week needs a week number, not \"3rd\"";
    QTest::addRow("%s: week without value", c.constData()) << start + rest + QStringList{"--week"}
                                                           << "--week needs a value";
    QTest::addRow("%s: unknown option", c.constData()) << start + QStringList{"--week", "3", "--colour", "red"} + rest
                                                       << "unknown option --colour";
}

} // namespace kestrel::test
