// kestrel-cli ini: reading, writing and deleting settings of a season file
// from a shell, and its refusals. Every case runs the built program on a
// scratch copy and compares the whole file afterwards.

#include "cli_run.h"
#include "file_bytes.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace kestrel::test;

namespace kestrel::test {
namespace {

// "No file here", before or after a command.
const QByteArray NoFile = QByteArrayLiteral("<no file>");

// The rows compare bytes, so the CRLF line ends, the blank line between the sections and the
// blanks around "padded" all count. A change here must be repeated in the whole-file literals of
// writing_data() and in the replacement in failedBackupWarns().
const QByteArray Season = QByteArrayLiteral("[GENERAL]\r\nCurrentWeek=2\r\nTieBust=yes\r\nPoolSort=0x1F\r\nTitle=  padded  \r\n"
                                            "\r\n[PLAYER1]\r\nName=Ann\r\n");

// A missing file comes back as the NoFile marker rather than as an empty array, so one comparison
// can tell a file that is absent from one that exists but is empty.
QByteArray Bytes(const QString& path)
{
    return QFile::exists(path) ? ReadAll(path) : NoFile;
}

} // namespace

// Qt Test pairs each table slot with the slot of the same name plus "_data", which fills the table
// first. The table slots share columns() and runRow(), so a new case is normally just a new row.
class TestCliIni : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    QString season_;

    // The columns every table shares: the file before, the arguments after
    // "ini", what the program prints, its exit status, and the file after.
    static void columns()
    {
        // Each row must stream its values in this order and with these types, and the names must
        // match the QFETCH lines in runRow().
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("err"); // contained in what it says on stderr
        QTest::addColumn<QByteArray>("after");
    }

    // A failing check returns from here at once and skips the ones below it. The slots call this
    // as their last step, so nothing goes on after a failure.
    void runRow()
    {
        QFETCH(QByteArray, before);
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        QFETCH(QString, out);
        QFETCH(QString, err);
        QFETCH(QByteArray, after);
        // For NoFile nothing is written, and init() has already removed the file. Writing the
        // marker would create a file holding that text.
        if (before != NoFile)
            WriteAll(season_, before);
        // The rows list just what follows "ini". A row with no arguments therefore runs a command
        // line that ends at "ini".
        const CliRun r = RunCli(QStringList{"--season", season_, "ini"} + args);
        QCOMPARE(r.exitCode, exitCode);
        QCOMPARE(r.out, out);
        // Any string contains the empty string, so an empty expectation needs an exact comparison
        // to prove that stderr stayed silent.
        if (err.isEmpty())
            QCOMPARE(r.err, QString());
        else
            QVERIFY2(r.err.contains(err), qPrintable(r.err));
        // This runs for refused commands too, and so shows that a refusal neither changed the file
        // nor created one.
        QCOMPARE(Bytes(season_), after);
    }

private slots:
    // Qt Test calls this before each test function and before each row of a table. The folder is
    // shared by them all, so without the removal a file left by one row would be there for the
    // next, and the NoFile rows would fail.
    void init()
    {
        season_ = dir_.filePath(QStringLiteral("KESTREL.INI"));
        QFile::remove(season_);
    }

    // In each row the file afterwards equals the file before, since reading must not rewrite it,
    // not even to tidy its blanks.
    void reading_data()
    {
        columns();
        QTest::newRow("get a value") << Season << QStringList{"get", "GENERAL", "CurrentWeek"} << 0 << "2\n" << "" << Season;
        QTest::newRow("get without regard to case")
            << Season << QStringList{"get", "general", "CURRENTWEEK"} << 0 << "2\n" << "" << Season;
        // The stored value has two blanks on each side. They are dropped from the output but stay
        // in the file.
        QTest::newRow("get trims the value") << Season << QStringList{"get", "GENERAL", "Title"} << 0 << "padded\n" << "" << Season;
        QTest::newRow("get a missing key gives the default")
            << Season << QStringList{"get", "GENERAL", "Nope", "--default", "x y"} << 0 << "x y\n" << "" << Season;
        // Here the whole section is missing. That is no error: the exit status is 0 and the output
        // is a bare line end.
        QTest::newRow("get a missing key without a default")
            << Season << QStringList{"get", "PLAYER2", "Name"} << 0 << "\n" << "" << Season;
        // A mistyped path is no season with every value at its default.
        QTest::newRow("get from a missing file") << NoFile << QStringList{"get", "GENERAL", "CurrentWeek", "--default", "9"}
                                                 << 1 << "" << "ini get: no season file at" << NoFile;
        QTest::newRow("get-int from a missing file") << NoFile << QStringList{"get-int", "GENERAL", "CurrentWeek"} << 1 << ""
                                                     << "ini get-int: no season file at" << NoFile;
        QTest::newRow("get-bool from a missing file") << NoFile << QStringList{"get-bool", "GENERAL", "TieBust"} << 1 << ""
                                                      << "ini get-bool: no season file at" << NoFile;
        // Only the first equals sign separates the option from its value, so "a=b" arrives whole.
        QTest::newRow("--default=VALUE") << Season << QStringList{"get", "GENERAL", "Nope", "--default=a=b"} << 0 << "a=b\n"
                                         << "" << Season;
        // The argument after --default is taken as its value whatever it looks like, so --help is
        // printed as text and does not act as an option.
        QTest::newRow("a default that begins with a dash")
            << Season << QStringList{"get", "GENERAL", "Nope", "--default", "--help"} << 0 << "--help\n" << "" << Season;
        QTest::newRow("get-int of decimal digits") << Season << QStringList{"get-int", "GENERAL", "CurrentWeek"} << 0 << "2\n" << "" << Season;
        // 0x1F is 1 * 16 + 15 = 31, and the output is in decimal.
        QTest::newRow("get-int of a hexadecimal value") << Season << QStringList{"get-int", "GENERAL", "PoolSort"} << 0 << "31\n" << "" << Season;
        // The value "yes" has no digits and gives 0 with exit status 0. No default is passed, so
        // the row does not settle whether a given default would win.
        QTest::newRow("get-int of words") << Season << QStringList{"get-int", "GENERAL", "TieBust"} << 0 << "0\n" << "" << Season;
        QTest::newRow("get-int of a missing key gives the default")
            << Season << QStringList{"get-int", "GENERAL", "MaxWeeks", "--default", "-5"} << 0 << "-5\n" << "" << Season;
        QTest::newRow("get-bool of yes") << Season << QStringList{"get-bool", "GENERAL", "TieBust"} << 0 << "1\n" << "" << Season;
        // The stored 2 does not count as true. The 0 printed is also the default passed.
        QTest::newRow("get-bool of a number that is no boolean")
            << Season << QStringList{"get-bool", "GENERAL", "CurrentWeek", "--default", "0"} << 0 << "0\n" << "" << Season;
        // The default is 1 here so that the result differs from a plain 0.
        QTest::newRow("get-bool of a missing key gives the default")
            << Season << QStringList{"get-bool", "GENERAL", "Tearoff", "--default", "1"} << 0 << "1\n" << "" << Season;
    }
    void reading() { runRow(); }

    // The expected files are spelled out whole, so each row also checks that the other lines,
    // their order and their line ends survive the change.
    void writing_data()
    {
        columns();
        QTest::newRow("set an existing key") << Season << QStringList{"set", "GENERAL", "CurrentWeek", "5"} << 0 << "" << ""
                                             << QByteArray("[GENERAL]\r\nCurrentWeek=5\r\nTieBust=yes\r\nPoolSort=0x1F\r\n"
                                                           "Title=  padded  \r\n\r\n[PLAYER1]\r\nName=Ann\r\n");
        // The lower-case names find [PLAYER1] and Name, and the file keeps its own spelling of
        // both.
        QTest::newRow("set drops leading blanks") << Season << QStringList{"set", "player1", "name", "  Bo"} << 0 << "" << ""
                                                  << QByteArray("[GENERAL]\r\nCurrentWeek=2\r\nTieBust=yes\r\nPoolSort=0x1F\r\n"
                                                                "Title=  padded  \r\n\r\n[PLAYER1]\r\nName=Bo\r\n");
        // The new line goes after Title and before the blank line, which goes on separating the
        // two sections.
        QTest::newRow("set a new key after the section's last line")
            << Season << QStringList{"set", "GENERAL", "Tearoff", "1"} << 0 << "" << ""
            << QByteArray("[GENERAL]\r\nCurrentWeek=2\r\nTieBust=yes\r\nPoolSort=0x1F\r\nTitle=  padded  \r\nTearoff=1\r\n"
                          "\r\n[PLAYER1]\r\nName=Ann\r\n");
        // A new section is appended at the end of the file, with no blank line put before its
        // header.
        QTest::newRow("set in a new section") << Season << QStringList{"set", "TEAM", "Location1", "Phoenix"} << 0 << "" << ""
                                              << QByteArray("[GENERAL]\r\nCurrentWeek=2\r\nTieBust=yes\r\nPoolSort=0x1F\r\n"
                                                            "Title=  padded  \r\n\r\n[PLAYER1]\r\nName=Ann\r\n"
                                                            "[TEAM]\r\nLocation1=Phoenix\r\n");
        QTest::newRow("set the same value changes nothing")
            << Season << QStringList{"set", "GENERAL", "TieBust", "yes"} << 0 << "" << "" << Season;
        QTest::newRow("set --create creates a missing file")
            << NoFile << QStringList{"set", "--create", "GENERAL", "CurrentWeek", "5"} << 0 << "" << ""
            << QByteArray("[GENERAL]\r\nCurrentWeek=5\r\n");
        QTest::newRow("set --create after the value") << NoFile << QStringList{"set", "GENERAL", "CurrentWeek", "5", "--create"}
                                                      << 0 << "" << "" << QByteArray("[GENERAL]\r\nCurrentWeek=5\r\n");
        // With a file already there, --create does not start afresh: the TieBust line changes and
        // the rest stays.
        QTest::newRow("set --create on a file that is there")
            << Season << QStringList{"set", "GENERAL", "TieBust", "no", "--create"} << 0 << "" << ""
            << QByteArray("[GENERAL]\r\nCurrentWeek=2\r\nTieBust=no\r\nPoolSort=0x1F\r\nTitle=  padded  \r\n"
                          "\r\n[PLAYER1]\r\nName=Ann\r\n");
        QTest::newRow("set on a missing file without --create")
            << NoFile << QStringList{"set", "GENERAL", "CurrentWeek", "5"} << 1 << ""
            << "ini set: no season file at" << NoFile;
        QTest::newRow("delete on a missing file without --create")
            << NoFile << QStringList{"delete", "GENERAL", "CurrentWeek"} << 1 << "" << "ini delete: no season file at" << NoFile;
        // A value that looks like an option is the value.
        QTest::newRow("set a value of -h") << Season << QStringList{"set", "GENERAL", "Comment", "-h"} << 0 << "" << ""
                                           << QByteArray("[GENERAL]\r\nCurrentWeek=2\r\nTieBust=yes\r\nPoolSort=0x1F\r\n"
                                                         "Title=  padded  \r\nComment=-h\r\n\r\n[PLAYER1]\r\nName=Ann\r\n");
        // Position decides. Before the section or after the value --create is an option, but here
        // it stands where the value is due and is stored as text.
        QTest::newRow("set a value of --create") << Season << QStringList{"set", "GENERAL", "Comment", "--create"} << 0 << "" << ""
                                                 << QByteArray("[GENERAL]\r\nCurrentWeek=2\r\nTieBust=yes\r\nPoolSort=0x1F\r\n"
                                                               "Title=  padded  \r\nComment=--create\r\n\r\n[PLAYER1]\r\nName=Ann\r\n");
        // The "--" ends the options and is not stored itself, so "-x" is the section, "--y" the
        // key and "1" the value.
        QTest::newRow("-- before a section that begins with a dash")
            << Season << QStringList{"set", "--", "-x", "--y", "1"} << 0 << "" << ""
            << Season + QByteArray("[-x]\r\n--y=1\r\n");
        QTest::newRow("delete a key") << Season << QStringList{"delete", "GENERAL", "TieBust"} << 0 << "" << ""
                                      << QByteArray("[GENERAL]\r\nCurrentWeek=2\r\nPoolSort=0x1F\r\nTitle=  padded  \r\n"
                                                    "\r\n[PLAYER1]\r\nName=Ann\r\n");
        // The header stays as the last line of the file, with its line end.
        QTest::newRow("delete a section's only key keeps its header")
            << Season << QStringList{"delete", "PLAYER1", "Name"} << 0 << "" << ""
            << QByteArray("[GENERAL]\r\nCurrentWeek=2\r\nTieBust=yes\r\nPoolSort=0x1F\r\nTitle=  padded  \r\n\r\n[PLAYER1]\r\n");
        QTest::newRow("delete a missing key changes nothing")
            << Season << QStringList{"delete", "GENERAL", "Nope"} << 0 << "" << "" << Season;
    }
    void writing() { runRow(); }

    // Bad input: exit status 2, nothing printed on stdout, the file untouched.
    void badInput_data()
    {
        columns();
        // The lambda fixes what these rows share. The text in says must not be empty, or runRow()
        // would demand a silent stderr.
        const auto row = [](const char* name, const QStringList& args, const char* says) {
            QTest::newRow(name) << Season << args << 2 << "" << says << Season;
        };
        row("no ini command", {}, "usage: kestrel-cli");
        row("unknown ini command", {"frob", "GENERAL", "A"}, "unknown ini command frob");
        row("get without a key", {"get", "GENERAL"}, "usage: kestrel-cli");
        row("get with one name too many", {"get", "GENERAL", "A", "B"}, "usage: kestrel-cli");
        row("unknown option", {"get", "GENERAL", "CurrentWeek", "--verbose"}, "unknown option --verbose");
        row("--default without a value", {"get", "GENERAL", "CurrentWeek", "--default"}, "--default needs a value");
        row("get-int default not a number", {"get-int", "GENERAL", "A", "--default", "abc"}, "--default must be a 16-bit integer");
        // 40000 would fit an unsigned 16-bit number but is above 32767, the signed maximum. The
        // range is signed, as the default of -5 in reading_data() shows.
        row("get-int default beyond 16 bits", {"get-int", "GENERAL", "A", "--default", "40000"}, "--default must be a 16-bit integer");
        row("get-bool default not 0 or 1", {"get-bool", "GENERAL", "A", "--default", "2"}, "--default must be 0 or 1");
        row("set without a value", {"set", "GENERAL", "CurrentWeek"}, "usage: kestrel-cli");
        row("set with a default", {"set", "GENERAL", "CurrentWeek", "5", "--default", "1"}, "usage: kestrel-cli");
        // Both spellings count as the same option, and the second is refused rather than replacing
        // the first.
        row("an option given twice", {"get", "GENERAL", "A", "--default", "1", "--default=2"},
            "ini get: option --default given twice");
        row("a flag given a value", {"set", "--create=yes", "GENERAL", "A", "1"}, "ini set: option --create takes no value");
        row("delete without a key", {"delete", "GENERAL"}, "usage: kestrel-cli");
        row("delete with a value", {"delete", "GENERAL", "TieBust", "yes"}, "usage: kestrel-cli");
    }
    void badInput() { runRow(); }

    // A write that fails: exit status 1, the reason on stderr, the file as it was.
    void failedWrite_data()
    {
        // The command lines here are well formed, so the exit status is 1 and not the 2 of
        // badInput_data().
        columns();
        QTest::newRow("a value with a line break") << Season << QStringList{"set", "GENERAL", "Title", "two\nlines"} << 1 << ""
                                                   << "cannot contain a line break" << Season;
        // Stored as "a=b=1", the line could not be told from a key "a" with the value "b=1".
        QTest::newRow("a key with an equals sign") << Season << QStringList{"set", "GENERAL", "a=b", "1"} << 1 << ""
                                                   << "cannot contain \"=\"" << Season;
        // A file that is not season text is never written, nor read as empty.
        const QByteArray wide("\xFF\xFE[\0G\0]\0", 8);
        // The array is built with an explicit length of 8 because it holds zero bytes. Without it,
        // the text would end at the first zero, after three bytes.
        QTest::newRow("set on UTF-16 text") << wide << QStringList{"set", "GENERAL", "CurrentWeek", "5"} << 1 << ""
                                            << "is UTF-16 text; save it as UTF-8" << wide;
        QTest::newRow("delete on UTF-16 text") << wide << QStringList{"delete", "GENERAL", "CurrentWeek"} << 1 << ""
                                               << "is UTF-16 text; save it as UTF-8" << wide;
        // Reading is refused as well, so the caller gets an error instead of an empty value that
        // looks like a missing key.
        QTest::newRow("get on UTF-16 text") << wide << QStringList{"get", "GENERAL", "CurrentWeek"} << 1 << ""
                                            << "is UTF-16 text; save it as UTF-8" << wide;
        // Output to /dev/full and folders are in test_cli_failures.
    }
    void failedWrite() { runRow(); }

    // A save whose backup fails is still a save: exit 0, the warning on stderr
    // with plain line ends, the new value in the file.
    void failedBackupWarns()
    {
        QTemporaryDir state;
        // A plain file with this name makes it impossible to create a folder beneath it, so the
        // backup fails without relying on permissions.
        QVERIFY(WriteBytes(state.filePath("kestrel"), "a file where the backups folder would go"));
        WriteAll(season_, Season);
        const QByteArray saved = qgetenv("XDG_STATE_HOME");
        qputenv("XDG_STATE_HOME", QFile::encodeName(state.path()));
        const CliRun r = RunCli({"--season", season_, "ini", "set", "GENERAL", "CurrentWeek", "5"});
        // The variable is put back before the first check, because a failing check returns at once
        // and would leave the changed value to later tests.
        qputenv("XDG_STATE_HOME", saved);
        QCOMPARE(r.exitCode, 0);
        QVERIFY2(r.err.startsWith("kestrel-cli: "), qPrintable(r.err));
        // The line feed is part of the text looked for, so a carriage return before it would fail
        // here. The check for '\r' below covers the rest of stderr.
        QVERIFY2(r.err.contains("The season was saved, but its earlier version could not be kept as a backup.\n"),
                 qPrintable(r.err));
        QVERIFY2(r.err.contains("The backup folder " + state.path() + "/kestrel/backups"), qPrintable(r.err));
        QVERIFY(!r.err.contains('\r'));
        // replace() works in place, so it is given a copy of the constant. "CurrentWeek=2" occurs
        // once in it, so just that line differs.
        QCOMPARE(Bytes(season_), QByteArray(Season).replace("CurrentWeek=2", "CurrentWeek=5"));
    }
};

} // namespace kestrel::test

// This main sets up an application object without a GUI, so the test needs no display.
QTEST_GUILESS_MAIN(kestrel::test::TestCliIni)
#include "test_cli_ini.moc"
