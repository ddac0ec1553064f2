// kestrel-cli as a Unix tool: help on stdout that runs nothing, the forms of
// options, --output written whole or not at all, LF line ends, and the bash
// completion and man page that come with it.

#include "cli_run.h"
#include "file_bytes.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>

#include <unistd.h>

namespace kestrel::test {

namespace {

// Runs the built program as a child process and checks what a shell user would see: exit status,
// stdout, stderr and the files left on disk. Most tests go through RunCli and the shared compare
// helpers, many of them fed by rows from a matching _data slot; the half-way write and the
// completions start their own shell. KnownCommands is the one list against which the help texts
// and the man page are checked. Exit status 2 stands for a refused command line and 1 for output
// that could not be written. Files the tests make lie in one temporary folder, under a different
// name for each test.
const QString Pool = QStringLiteral(KESTREL_FIXTURES "/pool/KES1999.INI");
// Small and SmallJson belong together: exporting the first must give the second byte for byte, so
// a change to either fixture needs the other changed too.
const QString Small = QStringLiteral(KESTREL_FIXTURES "/cli/KES2001.INI");
const QString SmallJson = QStringLiteral(KESTREL_FIXTURES "/cli/KES2001.json");

// The commands and their options as this tool's users know them.
struct Known {
    // The words are separated by exactly one space, as commandHelp_data splits them there to build
    // the arguments and the help and man page checks search for the whole string.
    const char* command;
    QStringList options;
};
// A command or option added here must also appear in the program's help, in the command's own help
// and in the man page, or three tests fail. The completion test keeps its own expected lists,
// which have to be changed separately.
const Known KnownCommands[] = {
    {"ini get", {"--default"}},
    {"ini get-int", {"--default"}},
    {"ini get-bool", {"--default"}},
    {"ini set", {"--create"}},
    {"ini delete", {"--create"}},
    {"export", {"--output"}},
    {"standings", {"--week", "--period", "--if", "--output"}},
    {"pick-summary", {"--week", "--filter", "--hide-confidence", "--output"}},
    {"net-results", {"--week", "--output"}},
    {"pick-sheets", {"--week", "--copies", "--one-for-each", "--output"}},
    {"tables", {"--week", "--output"}},
    {"playoff-seeds", {"--week", "--format", "--output"}},
    {"league-stats", {"--week", "--category", "--conference", "--vs-spread", "--output"}},
    {"team-stats", {"--team", "--output"}},
    {"still-alive", {"--week", "--period", "--output"}},
    {"history", {"--season-dir", "--season", "--output"}},
    {"import", {"--csv", "--year", "--season", "--no-spreads", "--no-results", "--skip-bad-rows"}},
    {"serve", {"--season", "--listen", "--cert", "--key", "--insecure-http", "--publish-site"}},
    {"pick-links", {"--season", "--player", "--regenerate", "--url"}},
};

// Hidden entries are listed too, so a temporary file with a leading dot cannot escape the tests
// that compare a folder's content. Sorting by name makes two listings comparable with a plain
// equality.
QStringList Entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

// What the bash completion offers for words, the last being the one completed.
QStringList Completions(const QStringList& words)
{
    // The word "bash" after the script becomes $0 and the completion file $1, so after the shift
    // only the words remain. For "kestrel-cli", "ini", "g" the count is 3 and COMP_CWORD becomes
    // 2, the index of "g". The words travel as separate arguments, so spaces or an empty last word
    // need no quoting.
    QProcess p;
    p.start(QStringLiteral("bash"),
            QStringList{"--norc", "-c",
                        "source \"$1\"; shift; COMP_WORDS=(\"$@\"); COMP_CWORD=$(($# - 1)); _kestrel_cli; "
                        "printf '%s\\n' \"${COMPREPLY[@]}\"",
                        "bash", KESTREL_BASH_COMPLETION}
                + words);
    // The marker makes the comparison fail visibly. An empty list would pass for a completion that
    // rightly offers nothing.
    if (!p.waitForFinished(10000) || p.exitCode() != 0)
        return {QStringLiteral("<bash failed>")};
    // With no candidates printf still prints one bare line end, and skipping empty parts turns
    // that into an empty list. Splitting at line ends alone keeps a name with a space in one
    // piece.
    QStringList offered = QString::fromUtf8(p.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    // The order in COMPREPLY is not part of the check, so the expected lists must be written in
    // sorted order, by character code.
    offered.sort();
    return offered;
}

} // namespace

// QtTest runs the private slots in the order they are declared, and calls a slot named X_data once
// before X to get its rows. All of them share dir_, so a new test needs a file or folder name of
// its own there, or it finds what another one left.
class TestCliConventions : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;

private slots:
    // The list of commands: on stdout, exit 0, every command with a summary.
    void programHelp_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("--help") << QStringList{"--help"};
        QTest::newRow("-h") << QStringList{"-h"};
        QTest::newRow("help") << QStringList{"help"};
        // A valid season before --help must not change the text; the last check of programHelp
        // compares it with that of plain help.
        QTest::newRow("after a season") << QStringList{"--season", Pool, "--help"};
    }
    void programHelp()
    {
        QFETCH(QStringList, args);
        const CliRun r = RunCli(args);
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.err, QString());
        QVERIFY(r.out.startsWith(QLatin1String("usage: kestrel-cli ")));
        // The pattern is anchored to a line start and wants a space straight after the name, so
        // the line of "ini get-int" cannot stand in for "ini get". The non-space after it is the
        // start of the summary.
        for (const Known& k : KnownCommands) {
            // "  name   summary" on a line of its own.
            const QRegularExpression line(
                QStringLiteral("^  %1 +\\S").arg(QRegularExpression::escape(QLatin1String(k.command))),
                QRegularExpression::MultilineOption);
            QVERIFY2(line.match(r.out).hasMatch(), k.command);
        }
        // One more run gives the reference text, so all the spellings must print the same help to
        // the last character.
        QCOMPARE(r.out, RunCli({"help"}).out);
    }

    // A command's help: on stdout, exit 0, its options and exit statuses, and nothing run.
    void commandHelp_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("command");
        for (const Known& k : KnownCommands) {
            // "ini get" has to arrive as two arguments, as a shell would pass it.
            const QStringList words = QString::fromLatin1(k.command).split(u' ');
            QTest::addRow("%s --help", k.command) << words + QStringList{"--help"} << k.command;
        }
        QTest::newRow("help standings") << QStringList{"help", "standings"} << "standings";
        QTest::newRow("help ini set") << QStringList{"help", "ini", "set"} << "ini set";
        // "x" is not a period, yet the run must succeed: help is answered before the values of the
        // other options are judged.
        QTest::newRow("-h among the options") << QStringList{"still-alive", "--week", "3", "-h", "--period", "x"}
                                              << "still-alive";
    }
    void commandHelp()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, command);
        const CliRun r = RunCli(args);
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.err, QString());
        QVERIFY2(r.out.startsWith(QStringLiteral("usage: kestrel-cli ")), qPrintable(r.out));
        // Only the first line counts, and the name needs a space on both sides, so "ini get" is
        // not found in a usage line for "ini get-bool".
        QVERIFY2(r.out.section(u'\n', 0, 0).contains(u' ' + command + u' '), qPrintable(r.out));
        // Rows such as "help ini set" carry only the command's name, so its options are looked up
        // here. A failed QVERIFY returns from the slot, which keeps the end iterator from being
        // dereferenced below.
        const auto known = std::find_if(std::begin(KnownCommands), std::end(KnownCommands),
                                        [&](const Known& k) { return command == QLatin1String(k.command); });
        QVERIFY(known != std::end(KnownCommands));
        for (const QString& option : known->options)
            QVERIFY2(r.out.contains(QStringLiteral("\n  ") + option), qPrintable(option));
        // The two spaces around the number match the layout of the status list, so a digit
        // elsewhere in the text does not count.
        QVERIFY(r.out.contains(QLatin1String("\nexit status:\n  0  ")));
        QVERIFY(r.out.contains(QLatin1String("\n  2  ")));
        // Only the import has a status of its own; who can still win always answers.
        QCOMPARE(r.out.contains(QLatin1String("\n  3  ")), command == QLatin1String("import"));
    }

    // Help wherever an option may stand replaces the command: nothing is written.
    void helpWritesNothing()
    {
        const QString season = dir_.filePath(QStringLiteral("help/KESTREL.INI"));
        QVERIFY(QDir().mkpath(QFileInfo(season).absolutePath()));
        const QByteArray before = "[GENERAL]\r\nTitle=x\r\n";
        QVERIFY(WriteBytes(season, before));
        const QString output = dir_.filePath(QStringLiteral("help/out.txt"));
        // Help stands right after the verb, at the very end, between two operands and after
        // --output. Without it the first three lines would edit the season and the last would
        // create the file.
        const QStringList lines[] = {{"--season", season, "ini", "set", "--help", "GENERAL", "Title", "y"},
                                     {"--season", season, "ini", "set", "GENERAL", "Title", "y", "-h"},
                                     {"--season", season, "ini", "delete", "GENERAL", "-h", "Title"},
                                     {"--season", Pool, "standings", "--week", "3", "--output", output, "--help"}};
        for (const QStringList& args : lines) {
            const CliRun r = RunCli(args);
            QCOMPARE(r.exitCode, 0);
            QVERIFY(r.out.startsWith(QLatin1String("usage: ")));
        }
        // One look after all four runs is enough, as the season is not put back between them: an
        // edit by an earlier run would still show.
        QCOMPARE(ReadAll(season), before);
        QVERIFY(!QFileInfo::exists(output));
    }

    // --week=3, --week 3, options in any order and --output - give the same document.
    void optionForms_data()
    {
        ReportColumns();
        // The rows name one document on purpose, which proves that the spellings are equal. The 2
        // is the index of the line holding the date, counted from zero, so it is the third line.
        const QString doc = QStringLiteral("standings_week3_to_date.txt");
        QTest::newRow("--name=value") << QStringList{"standings", "--week=3", "--period=to-date"} << 2 << doc;
        QTest::newRow("the other order") << QStringList{"standings", "--period", "to-date", "--week", "3"} << 2 << doc;
        QTest::newRow("--output -") << QStringList{"standings", "--output", "-", "--week", "3", "--period", "to-date"} << 2
                                    << doc;
    }
    void optionForms() { CompareReportRow(Pool, QStringLiteral(KESTREL_FIXTURES "/pool/")); }

    void refused_data()
    {
        // CompareRefusal looks for the message anywhere in stderr, so a row may give just the part
        // that matters. Each row also demands exit status 2 and an empty stdout.
        RefusalColumns();
        QTest::newRow("an option twice") << QStringList{"--season", Pool, "standings", "--week", "3", "--week=4"}
                                         << "kestrel-cli: standings: option --week given twice";
        QTest::newRow("a flag twice") << QStringList{"--season", Pool, "league-stats", "--week", "3", "--vs-spread", "--vs-spread"}
                                      << "league-stats: option --vs-spread given twice";
        // The message names no command, unlike that for --week: --season belongs to the program
        // and is read before the command.
        QTest::newRow("--season twice") << QStringList{"--season", Pool, "--season=" + Small, "export"}
                                        << "kestrel-cli: option --season given twice";
        QTest::newRow("--season and --season-dir") << QStringList{"--season", Pool, "--season-dir", dir_.path(), "export"}
                                                   << "--season and --season-dir exclude each other";
        // After "--" the word --period is an operand, so the complaint is about an extra argument
        // and not about an option lacking its value.
        QTest::newRow("-- ends the options") << QStringList{"--season", Pool, "standings", "--week", "3", "--", "--period"}
                                             << "standings: unexpected argument --period";
        QTest::newRow("a flag with a value") << QStringList{"--season", Pool, "pick-summary", "--week", "1", "--hide-confidence=1"}
                                             << "pick-summary: option --hide-confidence takes no value";
        // The message runs across a line end, which proves that the usage follows directly after
        // the reason.
        QTest::newRow("an unknown short option") << QStringList{"--season", Pool, "tables", "-w", "3"}
                                                 << "tables: unknown option -w\nusage: kestrel-cli";
        QTest::newRow("--output without a value") << QStringList{"--season", Pool, "export", "--output"}
                                                  << "export: option --output needs a value";
        // An empty value is not the same as a missing one: this form gets a different message from
        // the row above.
        QTest::newRow("--output=") << QStringList{"--season", Pool, "export", "--output="} << "--output needs a file name";
        QTest::newRow("an unknown command") << QStringList{"frob"} << "kestrel-cli: unknown command frob";
        QTest::newRow("help of an unknown command") << QStringList{"help", "frob"} << "help: unknown command frob";
        QTest::newRow("no command") << QStringList{"--season", Pool} << "usage: kestrel-cli";
        // --create is good for ini set and ini delete, so options are checked against the command
        // at hand and not against one list for all.
        QTest::newRow("an option the command lacks") << QStringList{"--season", Pool, "ini", "get", "GENERAL", "A", "--create"}
                                                     << "ini get: unknown option --create";
    }
    void refused() { CompareRefusalRow(); }

    // --output: the document in the file, nothing on stdout, no temporary file left.
    void outputWritten()
    {
        const QString folder = dir_.filePath(QStringLiteral("written"));
        QVERIFY(QDir().mkpath(folder));
        const QString out = folder + QStringLiteral("/season.json");
        // Old content is put there first, so the test also covers replacing a file that exists.
        QVERIFY(WriteBytes(out, "an older export\n"));
        const CliRun r = RunCli({"--season", Small, "export", "--output", out});
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.err, QString());
        QCOMPARE(r.out, QString());
        QCOMPARE(ReadAll(out), ReadAll(SmallJson));
        // The listing includes hidden files, so the season.json entry alone shows that nothing
        // temporary stayed behind.
        QCOMPARE(Entries(folder), QStringList{"season.json"});
    }

    // An output that cannot be written: exit 1 with the reason, and no file, whole or half.
    void outputFailure_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("reason");
        // Targets are relative to the folder outputFailure prepares, which holds a file named
        // "file" and a folder named "folder" but nothing named "missing".
        QTest::newRow("a missing folder") << "missing/out.txt" << "No such file or directory";
        QTest::newRow("a file for a folder") << "file/out.txt" << "Not a directory";
        QTest::newRow("a folder") << "folder" << "it is a folder";
    }
    void outputFailure()
    {
        QFETCH(QString, target);
        QFETCH(QString, reason);
        // The row's tag is part of the name, so each row starts with a fresh folder.
        const QString folder = dir_.filePath(QStringLiteral("failure-") + QTest::currentDataTag());
        QVERIFY(QDir().mkpath(folder + QStringLiteral("/folder")));
        QVERIFY(WriteBytes(folder + QStringLiteral("/file"), "x"));
        // Taken after the setup, this listing is what every failed run must leave unchanged.
        const QStringList before = Entries(folder);
        const QString path = folder + u'/' + target;
        // The JSON export and a text report must both fail in the same way, with the same message.
        for (const QStringList& command : {QStringList{"export"}, QStringList{"tables", "--week", "3"}}) {
            const CliRun r = RunCli(QStringList{"--season", Pool} + command + QStringList{"--output", path});
            QCOMPARE(r.exitCode, 1);
            QCOMPARE(r.out, QString());
            QCOMPARE(r.err, QStringLiteral("kestrel-cli: cannot write the output to %1: %2\n").arg(path, reason));
            QCOMPARE(Entries(folder), before);
            // In the row "a file for a folder" this file is part of the output path, so its
            // content is checked as well as its name.
            QCOMPARE(ReadAll(folder + QStringLiteral("/file")), QByteArray("x"));
        }
    }

    // A folder that takes no new file: exit 1 with the reason, and nothing made.
    void outputFolderNotWritable()
    {
        // Root may write in any folder of a disk; sysfs takes no new file from anyone.
        QString folder = QStringLiteral("/sys");
        // Permission bits do not stop root, hence the other folder for that case. For anyone else
        // the owner keeps read and execute, so the folder can still be entered and listed, but
        // loses write.
        if (geteuid() != 0) {
            folder = dir_.filePath(QStringLiteral("read-only"));
            QVERIFY(QDir().mkpath(folder));
            QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
        }
        QVERIFY2(QFileInfo(folder).isDir(), qPrintable(folder));
        const QString out = folder + QStringLiteral("/kestrel-standings.txt");
        const CliRun r = RunCli({"--season", Pool, "standings", "--week", "3", "--output", out});
        QCOMPARE(r.exitCode, 1);
        QCOMPARE(r.out, QString());
        // Only the start is compared, because the system's reason may differ between a read-only
        // folder and sysfs.
        QVERIFY2(r.err.startsWith(QStringLiteral("kestrel-cli: cannot write the output to %1: ").arg(out)), qPrintable(r.err));
        QVERIFY(!QFileInfo::exists(out));
        // The search is by name and not by a before-and-after listing, as /sys is not under the
        // test's control. It also finds a leftover whose name contains that of the output.
        QVERIFY(!Entries(folder).join(u' ').contains(QLatin1String("kestrel-standings")));
    }

    // A write that fails half way (the file size limit) leaves the old file and no temporary one.
    void outputFailsHalfWay()
    {
        const QString folder = dir_.filePath(QStringLiteral("half"));
        QVERIFY(QDir().mkpath(folder));
        const QString out = folder + QStringLiteral("/pool.json");
        QVERIFY(WriteBytes(out, "yesterday's export\n"));
        // POSIX counts ulimit -f in blocks of 512 bytes, so 8 gives 4096. Going over the limit
        // normally kills the process with SIGXFSZ; the empty trap ignores the signal, which
        // survives exec, so the write returns an error the program can report. The exec also makes
        // the exit status the program's own, with $0 as its path.
        QProcess p;
        // 4 KB at most per file; the export of the pool is far larger.
        p.start(QStringLiteral("sh"), {"-c", "ulimit -f 8 && trap '' XFSZ && exec \"$0\" \"$@\"", KESTREL_CLI, "--season",
                                       Pool, "export", "--output", out});
        QVERIFY(p.waitForFinished(30000));
        // This would fail if the signal had ended the program, so it shows that the error path was
        // really taken.
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), 1);
        QCOMPARE(p.readAllStandardOutput(), QByteArray());
        const QString err = QString::fromUtf8(p.readAllStandardError());
        QVERIFY2(err.startsWith(QStringLiteral("kestrel-cli: cannot write the output to %1: ").arg(out)), qPrintable(err));
        QCOMPARE(ReadAll(out), QByteArray("yesterday's export\n"));
        QCOMPARE(Entries(folder), QStringList{"pool.json"});
    }

    // A refused report leaves the file it would have written as it was.
    void refusalKeepsOutput()
    {
        const QString out = dir_.filePath(QStringLiteral("kept.txt"));
        QVERIFY(WriteBytes(out, "last week's standings\n"));
        // Week 99 is outside 1 to 21, so this is bad input with status 2, not a failed write with
        // status 1.
        const CliRun r = RunCli({"--season", Pool, "standings", "--week", "99", "--output", out});
        QCOMPARE(r.exitCode, 2);
        QCOMPARE(ReadAll(out), QByteArray("last week's standings\n"));
    }

    // A report is never written over the season it reads, by any name.
    void outputIsTheSeason()
    {
        const QString folder = dir_.filePath(QStringLiteral("same"));
        QVERIFY(QDir().mkpath(folder));
        const QString season = folder + QStringLiteral("/KES2001.INI");
        // The test works on a copy, so the checked-in season is not at stake if the refusal does
        // not happen.
        QVERIFY(QFile::copy(Small, season));
        QVERIFY(QFile::link(season, folder + QStringLiteral("/link.ini")));
        // The same file is named by its own path, through a symbolic link and through a detour
        // with "..". Comparing path strings would catch only the first.
        for (const QString& out : {season, folder + QStringLiteral("/link.ini"), folder + QStringLiteral("/../same/KES2001.INI")}) {
            const CliRun r = RunCli({"--season", season, "export", "--output", out});
            // The message repeats the name as the user typed it, not the resolved one. A failed
            // check inside the helper returns only from the helper, so the next line still runs.
            CompareRefusal(r, QStringLiteral("export: --output %1 is the season file").arg(out));
            QCOMPARE(ReadAll(season), ReadAll(Small));
        }
    }

    // A device is written to, never replaced.
    void outputToADevice()
    {
        QVERIFY2(QFileInfo::exists(QStringLiteral("/dev/full")), "needs /dev/full");
        // Every write to /dev/full fails for lack of space, which tests the error path of a device
        // that opens without trouble.
        CliRun r = RunCli({"--season", Small, "export", "--output", "/dev/full"});
        QCOMPARE(r.exitCode, 1);
        QCOMPARE(r.err, QStringLiteral("kestrel-cli: cannot write the output to /dev/full: No space left on device\n"));
        // Writing a temporary file and renaming it over the target would leave a regular file
        // here, which could happen when the test runs as root.
        QVERIFY(!QFileInfo(QStringLiteral("/dev/full")).isFile());
        // /dev/null accepts everything, so the same route must also be able to succeed.
        r = RunCli({"--season", Small, "export", "--output", "/dev/null"});
        QCOMPARE(r.exitCode, 0);
        QVERIFY(!QFileInfo(QStringLiteral("/dev/null")).isFile());
    }

    // The engines' messages are written for message boxes; on stderr they end in LF.
    void messagesEndInLf()
    {
        const QString season = dir_.filePath(QStringLiteral("lf/KESTREL.INI"));
        QVERIFY(QDir().mkpath(QFileInfo(season).absolutePath()));
        QVERIFY(WriteBytes(season, "[GENERAL]\r\nTitle=x\r\n"));
        // A state folder that cannot be made: the save's backup fails.
        const QString notAFolder = dir_.filePath(QStringLiteral("lf/state"));
        QVERIFY(WriteBytes(notAFolder, "x"));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The variable names a regular file, so no folder can be made beneath it. It is set only
        // in the child's environment.
        env.insert(QStringLiteral("XDG_STATE_HOME"), notAFolder);
        const CliRun r = RunCli({"--season", season, "ini", "set", "GENERAL", "Title", "y"}, {}, env);
        // A failed backup is only a warning: the edit is kept and the status stays 0, while stderr
        // says what went wrong.
        QCOMPARE(r.exitCode, 0);
        QVERIFY2(r.err.startsWith(QLatin1String("kestrel-cli: The season was saved, but")), qPrintable(r.err));
        QVERIFY2(!r.err.contains(u'\r'), qPrintable(r.err));
        QVERIFY(r.err.endsWith(u'\n'));
        // The file keeps its CR LF line ends; only the messages are turned into LF.
        QCOMPARE(ReadAll(season), QByteArray("[GENERAL]\r\nTitle=y\r\n"));
    }

    // Each row gives the words as bash splits them, starting with the program's name and ending
    // with the one being completed. An empty last word means that nothing of it has been typed
    // yet.
    void completion_data()
    {
        QTest::addColumn<QStringList>("words");
        QTest::addColumn<QStringList>("offered");
        QTest::newRow("the commands") << QStringList{"kestrel-cli", ""}
                                      << QStringList{"export", "help", "history", "import", "ini", "league-stats", "net-results",
                                                     "pick-links", "pick-sheets", "pick-summary", "playoff-seeds", "publish",
                                                     "serve", "standings", "still-alive", "tables", "team-stats"};
        // "K.INI" is the value of --season and must not be taken for the command, so command names
        // are still offered after it.
        QTest::newRow("after a season") << QStringList{"kestrel-cli", "--season", "K.INI", "st"}
                                        << QStringList{"standings", "still-alive"};
        QTest::newRow("the options before a command")
            << QStringList{"kestrel-cli", "--"} << QStringList{"--help", "--season", "--season-dir", "--version"};
        QTest::newRow("the verbs of ini") << QStringList{"kestrel-cli", "ini", "g"} << QStringList{"get", "get-bool", "get-int"};
        QTest::newRow("the options of ini set") << QStringList{"kestrel-cli", "ini", "set", "-"} << QStringList{"--create", "--help"};
        QTest::newRow("the options of standings")
            << QStringList{"kestrel-cli", "standings", "--week", "3", "--"}
            << QStringList{"--format", "--help", "--if", "--output", "--period", "--week"};
        QTest::newRow("the periods") << QStringList{"kestrel-cli", "still-alive", "--period", ""}
                                     << QStringList{"one-week", "postseason", "to-date"};
        // Bash treats "=" as a word break by default, so typing --period=t reaches the function as
        // three words.
        QTest::newRow("--period=") << QStringList{"kestrel-cli", "standings", "--period", "=", "t"} << QStringList{"to-date"};
        QTest::newRow("a conference") << QStringList{"kestrel-cli", "league-stats", "--conference", "a"} << QStringList{"afc"};
        // The week is left to the user; an empty offer is the right answer here.
        QTest::newRow("no guess at a week") << QStringList{"kestrel-cli", "tables", "--week", ""} << QStringList{};
        QTest::newRow("help of a command") << QStringList{"kestrel-cli", "help", "pick"}
                                           << QStringList{"pick-links", "pick-sheets", "pick-summary"};
    }
    void completion()
    {
        QFETCH(QStringList, words);
        QFETCH(QStringList, offered);
        QCOMPARE(Completions(words), offered);
    }

    // A file's name after an option that takes one, a folder's after --season-dir.
    void completionOfPaths()
    {
        const QString folder = dir_.filePath(QStringLiteral("paths"));
        QVERIFY(QDir().mkpath(folder + QStringLiteral("/pool-a")));
        QVERIFY(WriteBytes(folder + QStringLiteral("/pool.csv"), "x"));
        QVERIFY(WriteBytes(folder + QStringLiteral("/pool 2.csv"), "x"));
        // All three names start with "pool", and the one with a space must come back whole. The
        // expected order follows the characters after "pool": space, then "-", then ".".
        QCOMPARE(Completions({"kestrel-cli", "import", "--csv", folder + QStringLiteral("/pool")}),
                 (QStringList{folder + QStringLiteral("/pool 2.csv"), folder + QStringLiteral("/pool-a"),
                              folder + QStringLiteral("/pool.csv")}));
        // The same prefix now gives the folder alone, since the two CSV files cannot serve as a
        // season folder.
        QCOMPARE(Completions({"kestrel-cli", "--season-dir", folder + QStringLiteral("/pool")}),
                 QStringList{folder + QStringLiteral("/pool-a")});
    }

    // The man page names every command with its options and exit statuses.
    void manPage()
    {
        const QString page = QString::fromUtf8(ReadAll(QStringLiteral(KESTREL_MAN_SOURCE_DIR "/kestrel-cli.1.scd")));
        // Without this, the check for an absent character below would pass on a page that could
        // not be read.
        QVERIFY(!page.isEmpty());
        QVERIFY(!page.contains(u'@'));
        for (const Known& k : KnownCommands) {
            // The closing asterisk keeps "ini get" from matching the entry of "ini get-int". The
            // pattern starts with a line end, so a match is expected past the start of the page,
            // and a missing entry gives -1.
            const qsizetype at = page.indexOf(QStringLiteral("\n*%1*").arg(QLatin1String(k.command)));
            QVERIFY2(at > 0, k.command);
            // The entry is the text from the command's name up to its exit status line, so an
            // option described under another command does not count.
            const QString entry = page.mid(at, page.indexOf(QLatin1String("\tExit status: "), at) - at);
            for (const QString& option : k.options)
                QVERIFY2(entry.contains(u'*' + option + u'*'), qPrintable(QString::fromLatin1(k.command) + u' ' + option));
        }
        for (const char* section : {"# EXIT STATUS", "# ENVIRONMENT", "*XDG_STATE_HOME*", "*XDG_DATA_HOME*", "# FILES"})
            QVERIFY2(page.contains(QLatin1String(section)), section);
        const QString desktop = QString::fromUtf8(ReadAll(QStringLiteral(KESTREL_MAN_SOURCE_DIR "/kestrel.1.scd")));
        QVERIFY(desktop.contains(QLatin1String("*kestrel* [*--season-dir* _DIR_] [_FILE_]")));
        QVERIFY(desktop.contains(QLatin1String("*XDG_CONFIG_HOME*")));
        QVERIFY(!desktop.contains(u'@'));
#ifdef KESTREL_DESKTOP
        // Every option the desktop program takes is on its page.
        QProcess p;
        p.start(QStringLiteral(KESTREL_DESKTOP), {QStringLiteral("--help")});
        QVERIFY(p.waitForFinished(10000));
        const QString usage = QString::fromUtf8(p.readAllStandardOutput());
        // The lookbehind refuses a match that begins inside a word or after another hyphen, and
        // the hyphen in the last class lets --season-dir be taken as one name.
        static const QRegularExpression option(QStringLiteral("(?<![\\w-])--[a-z][a-z-]*"));
        int options = 0;
        // The options come from the program's own help, so a new one is checked without a change
        // here. The loop step counts them.
        for (auto it = option.globalMatch(usage); it.hasNext(); ++options) {
            const QString name = it.next().captured();
            QVERIFY2(desktop.contains(u'*' + name + u'*'), qPrintable(name));
        }
        // If the help were empty or laid out in another way, the loop would check nothing; this
        // makes that a failure.
        QVERIFY(options > 0);
#endif
    }
};

} // namespace kestrel::test

// The guiless main sets up a QCoreApplication, so the test needs no display.
QTEST_GUILESS_MAIN(kestrel::test::TestCliConventions)
#include "test_cli_conventions.moc"
