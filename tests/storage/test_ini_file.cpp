/*
 * Checks how INI files are read, edited and saved, down to single bytes. A test usually puts known
 * bytes on disk with WriteAll, calls the reading or writing functions, an IniFile document or an
 * IniBatch, and then compares the value returned or the raw bytes that ReadAll finds. The
 * table-driven tests pair a function that lists rows with one that runs a single row, so a new
 * case is mostly a new row. The later tests provoke trouble on purpose: a read-only folder, a size
 * limit, a file cut while in use and reads that return little at a time. They rely on POSIX calls
 * such as fork, chmod and setuid.
 */
#include "file_bytes.h"
#include "file_size_limit.h"
#include "storage/ini_file.h"
#include "storage/ini_file_map.h"
#include "season/settings_access.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace kestrel;

using kestrel::test::ReadAll;
using kestrel::test::WriteAll;

namespace kestrel::test {

// The tests share one temporary folder and, by default, one file name in it, so they depend on
// init() to start without the previous test's file. The only other shared state is growth, which
// its own test sets again for each row.
class TestIniFile : public QObject {
    Q_OBJECT

    // What a file gains after its size is taken, for the reader below.
    static inline QByteArray growth;

    // Lives as long as the test object, not one test. A file under a name other than the default
    // stays for the tests that follow, because init() removes only KESTREL.INI.
    QTemporaryDir dir;
    QString file(const char* name = "KESTREL.INI") const { return dir.filePath(QString::fromLatin1(name)); }

private slots:
    // QtTest calls this before each test function and again before each data row, so no row sees
    // bytes left by the row before.
    void init()
    {
        // The result is ignored because remove() returns false when there is no file yet, as
        // before the first test.
        QFile::remove(file());
    }

    // QtTest calls this first and then runs readString() once for each row. The column names must
    // match the QFETCH names there, and the types must match too.
    void readString_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected");
        // Stands for "not found". It equals the default that readString() passes, so a row
        // expecting it proves that the lookup failed rather than that it read an empty value.
        const QString d = QStringLiteral("DEF");

        QTest::newRow("case-insensitive names") << QByteArray("[General]\r\nmaxweeks=18\r\n") << "GENERAL" << "MaxWeeks" << "18";
        QTest::newRow("blanks around names") << QByteArray("  [ GEN ]  \r\n \t Key \t=  v  \r\n") << "GEN" << "Key" << "v";
        // Blanks are dropped only at the ends of a name: "[A B]" is the section "A B", so asking
        // for "AB" falls back to the default.
        QTest::newRow("inner blanks count") << QByteArray("[A B]\r\nK=1\r\n") << "AB" << "K" << d;
        QTest::newRow("header to last bracket") << QByteArray("[A]B] tail\r\nK=1\r\n") << "A]B" << "K" << "1";
        QTest::newRow("text after header ignored") << QByteArray("[S] junk=2\r\nK=1\r\n") << "S" << "K" << "1";
        QTest::newRow("unclosed bracket is a key line") << QByteArray("[S]\r\n[X=5\r\n") << "S" << "[X" << "5";
        // An empty section name does not reach the lines above the first header; they belong to no
        // section.
        QTest::newRow("lines before any header") << QByteArray("K=1\r\n[S]\r\n") << "" << "K" << d;
        QTest::newRow("first duplicate section") << QByteArray("[S]\r\nA=1\r\n[T]\r\n[s]\r\nA=2\r\nB=3\r\n") << "S" << "A" << "1";
        // Reading stops at the first section of a name. B stands only in the second copy, so it
        // counts as missing. Deleting differs, as a row of write_data() shows.
        QTest::newRow("second copy unread") << QByteArray("[S]\r\nA=1\r\n[s]\r\nB=3\r\n") << "S" << "B" << d;
        QTest::newRow("first duplicate key") << QByteArray("[S]\r\nA=1\r\na=2\r\n") << "S" << "A" << "1";
        QTest::newRow("double quotes removed") << QByteArray("[S]\r\nA=\"x y\"\r\n") << "S" << "A" << "x y";
        QTest::newRow("single quotes removed") << QByteArray("[S]\r\nA= 'q' \r\n") << "S" << "A" << "q";
        QTest::newRow("mismatched quotes kept") << QByteArray("[S]\r\nA=\"q'\r\n") << "S" << "A" << "\"q'";
        // One quote character cannot be both the opening and the closing one, so a value of length
        // one is left alone.
        QTest::newRow("lone quote kept") << QByteArray("[S]\r\nA=\"\r\n") << "S" << "A" << "\"";
        QTest::newRow("semicolon is no comment") << QByteArray("[S]\r\n;K=x\r\n") << "S" << ";K" << "x";
        QTest::newRow("line without equals") << QByteArray("[S]\r\nK\r\n") << "S" << "K" << d;
        QTest::newRow("empty value") << QByteArray("[S]\r\nK=\r\n") << "S" << "K" << "";
        QTest::newRow("value with equals") << QByteArray("[S]\r\nK=a=b\r\n") << "S" << "K" << "a=b";
        // The length is passed because the plain pointer constructor would stop at the embedded
        // NUL, and the row would never contain the "cd" that has to be cut off.
        QTest::newRow("NUL ends value") << QByteArray("[S]\r\nK=ab\0cd\r\n", 15) << "S" << "K" << "ab";
        QTest::newRow("LF line ends") << QByteArray("[S]\nA=1\nB=2\n") << "S" << "B" << "2";
        QTest::newRow("CR line ends") << QByteArray("[S]\rA=1\rB=2\r") << "S" << "B" << "2";
        QTest::newRow("mixed line ends, no last break") << QByteArray("[S]\r\nA=1\rB=2\nC=3") << "S" << "C" << "3";
        QTest::newRow("missing section") << QByteArray("[S]\r\nA=1\r\n") << "T" << "A" << d;
        // A value read through ReadIniString holds at most 255 characters, so 300 come back as the
        // first 255. Writing has no such limit, as the "long value written whole" row shows.
        QTest::newRow("long value cut") << (QByteArray("[S]\r\nA=") + QByteArray(300, 'x') + "\r\n") << "S" << "A" << QString(255, QLatin1Char('x'));
        QTest::newRow("UTF-8 read as UTF-8") << QByteArray("[S]\r\nN=Zo\xc3\xab\r\n") << "S" << "N" << QString::fromUtf8("Zo\xc3\xab");
        // The byte eb followed by a blank is not valid UTF-8, so the text is taken as
        // Windows-1252, where eb is the e with diaeresis and 80 is the euro sign.
        QTest::newRow("other bytes as Windows-1252") << QByteArray("[S]\r\nN=Zo\xeb \x80\r\n") << "S" << "N" << QString::fromUtf8("Zo\xc3\xab \xe2\x82\xac");
        QTest::newRow("BOM file") << QByteArray("\xef\xbb\xbf[S]\r\nN=\xc3\xa9\r\n") << "S" << "N" << QString::fromUtf8("\xc3\xa9");
        // Only the file's first three bytes are a byte-order mark; in a value
        // or a name the same bytes are the character U+FEFF.
        QTest::newRow("U+FEFF starting a value") << QByteArray("\xef\xbb\xbf[S]\r\nN=\xef\xbb\xbfx\r\n") << "S" << "N"
                                                << QString(QChar(0xfeff)) + "x";
        QTest::newRow("U+FEFF starting a section name")
            << QByteArray("\xef\xbb\xbf[\xef\xbb\xbfS]\r\nN=1\r\n") << QString(QChar(0xfeff)) + "S" << "N" << "1";
    }
    void readString()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, expected);
        WriteAll(file(), content);
        QCOMPARE(ReadIniString(section, key, QStringLiteral("DEF"), file()), expected);
    }

    void defaults()
    {
        // The default goes through some of the same treatment as a stored value: trailing blanks
        // are dropped here, and the next check cuts 300 characters to 255.
        QCOMPARE(ReadIniString("S", "K", "dflt  ", file()), QStringLiteral("dflt"));
        QCOMPARE(ReadIniString("S", "K", QString(300, QLatin1Char('d')), file()).size(), 255);
        QCOMPARE(ReadIniInt("S", "K", 7, file()), std::int16_t(7));
        QCOMPARE(ReadIniBool("S", "K", true, file()), true);
        QVERIFY2(!QFile::exists(file()), "a read must never create the file");
    }

    void readInt_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<int>("expected");
        QTest::newRow("trailing letters") << QByteArray("12abc") << 12;
        QTest::newRow("leading blank") << QByteArray(" 7") << 7;
        QTest::newRow("plus") << QByteArray("+3") << 3;
        QTest::newRow("hex") << QByteArray("0x10") << 16;
        // Only a lower-case x introduces hex digits. With "0X1f" the number ends at the X, which
        // leaves the 0 in front of it.
        QTest::newRow("upper X stops") << QByteArray("0X1f") << 0;
        QTest::newRow("octal") << QByteArray("0o17") << 15;
        QTest::newRow("binary") << QByteArray("0b101") << 5;
        QTest::newRow("decimal point") << QByteArray("3.9") << 3;
        QTest::newRow("quoted") << QByteArray("\"42\"") << 42;
        QTest::newRow("letters") << QByteArray("abc") << 0;
        // An empty value counts as no number and gives the default, while text that does not start
        // with a number, as in the row above, gives 0.
        QTest::newRow("empty gives default") << QByteArray("") << -5;
        // The result is the low 16 bits read as a signed number: -40000 + 65536 = 25536. The next
        // rows follow the same rule: 70000 - 65536 = 4464, and 32768 - 65536 = -32768.
        QTest::newRow("negative wraps") << QByteArray("-40000") << 25536;
        QTest::newRow("above 16 bits") << QByteArray("70000") << 4464;
        QTest::newRow("sign bit") << QByteArray("32768") << -32768;
        // This is 2^32 + 1, whose low 16 bits are 1. A parser that stopped at or clamped to the
        // 32-bit limit would give something else.
        QTest::newRow("beyond 32 bits") << QByteArray("4294967297") << 1;
    }
    void readInt()
    {
        QFETCH(QByteArray, value);
        QFETCH(int, expected);
        WriteAll(file(), "[S]\r\nK=" + value + "\r\n");
        QCOMPARE(int(ReadIniInt("S", "K", -5, file())), expected);
    }

    void readBool_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<bool>("defaultValue");
        QTest::addColumn<bool>("expected");
        // The default is the opposite of the expected result, here and in the loop below, so a
        // word that was not recognised would fail the row.
        for (const char* t : {"TRUE", "yes", "1", "-1"})
            QTest::newRow(t) << QByteArray(t) << false << true;
        for (const char* f : {"False", "no", "0"})
            QTest::newRow(f) << QByteArray(f) << true << false;
        // For an unknown word the default comes back. This row uses false and the next one true,
        // so a fixed answer could not pass both.
        QTest::newRow("maybe gives default") << QByteArray("maybe") << false << false;
        QTest::newRow("2 gives default") << QByteArray("2") << true << true;
    }
    void readBool()
    {
        QFETCH(QByteArray, value);
        QFETCH(bool, defaultValue);
        QFETCH(bool, expected);
        WriteAll(file(), "[S]\r\nK=" + value + "\r\n");
        QCOMPARE(ReadIniBool("S", "K", defaultValue, file()), expected);
    }

    // Each row: file before, one write (value null = delete), file after.
    void write_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("remove");
        QTest::addColumn<QByteArray>("after");

        QTest::newRow("overwrite keeps place and spelling")
            << QByteArray("[General]\r\n; note\r\nmaxWeeks = 18\r\nB=1\r\n") << "GENERAL" << "MaxWeeks" << "20" << false
            << QByteArray("[General]\r\n; note\r\nmaxWeeks = 20\r\nB=1\r\n");
        // The value is compared after trimming: the given "  v" and the stored "  v " both mean
        // "v". Nothing is written then, and the odd spacing of the line survives.
        QTest::newRow("equal value leaves bytes") << QByteArray("[S]\r\nK =  v \r\n") << "S" << "K" << "  v" << false
                                                 << QByteArray("[S]\r\nK =  v \r\n");
        // The new line goes after the last line with content, before the blank line that separates
        // the sections, so that the gap stays in front of [T].
        QTest::newRow("new key after the section's last line")
            << QByteArray("[S]\r\nA=1\r\n\r\n[T]\r\nB=2\r\n") << "S" << "C" << "3" << false
            << QByteArray("[S]\r\nA=1\r\nC=3\r\n\r\n[T]\r\nB=2\r\n");
        QTest::newRow("new section appended, spelled as given")
            << QByteArray("[S]\r\nA=1\r\n") << "Team" << "Location1" << "Phoenix" << false
            << QByteArray("[S]\r\nA=1\r\n[Team]\r\nLocation1=Phoenix\r\n");
        // The last line has to get its missing line break first; otherwise the new key would run
        // on as part of the value of A.
        QTest::newRow("last line without break") << QByteArray("[S]\r\nA=1") << "S" << "B" << "2" << false
                                                << QByteArray("[S]\r\nA=1\r\nB=2\r\n");
        QTest::newRow("LF file gets LF lines") << QByteArray("[S]\nA=1\n") << "S" << "B" << "2" << false
                                              << QByteArray("[S]\nA=1\nB=2\n");
        QTest::newRow("surrounding blanks and tabs dropped") << QByteArray("[S]\r\n") << "  S" << "  K" << " \t padded \t " << false
                                                            << QByteArray("[S]\r\nK=padded\r\n");
        // Deleting goes on to later copies of a section when the first one lacks the key. Reading
        // and writing stay with the first copy.
        QTest::newRow("delete finds the key in a later copy of the section")
            << QByteArray("[S]\r\nA=1\r\n[T]\r\n[s]\r\nK=2\r\nB=3\r\n") << "S" << "K" << "" << true
            << QByteArray("[S]\r\nA=1\r\n[T]\r\n[s]\r\nB=3\r\n");
        QTest::newRow("empty value") << QByteArray("[S]\r\nK=1\r\n") << "S" << "K" << "" << false << QByteArray("[S]\r\nK=\r\n");
        QTest::newRow("empty value creates section") << QByteArray("") << "S" << "K" << "" << false << QByteArray("[S]\r\nK=\r\n");
        QTest::newRow("value with equals") << QByteArray("[S]\r\n") << "S" << "K" << "a=b" << false << QByteArray("[S]\r\nK=a=b\r\n");
        QTest::newRow("long value written whole") << QByteArray("[S]\r\n") << "S" << "K" << QString(300, QLatin1Char('x')) << false
                                                 << (QByteArray("[S]\r\nK=") + QByteArray(300, 'x') + "\r\n");
        QTest::newRow("valueless key line gets a value") << QByteArray("[S]\r\nK\r\n") << "S" << "k" << "1" << false
                                                        << QByteArray("[S]\r\nK=1\r\n");
        QTest::newRow("only the first duplicate key written")
            << QByteArray("[S]\r\nK=1\r\nK=2\r\n") << "S" << "K" << "9" << false << QByteArray("[S]\r\nK=9\r\nK=2\r\n");
        // The B in the second [S] is not found, so B=3 is added to the first [S], which is also
        // the copy a later read looks at.
        QTest::newRow("only the first duplicate section written")
            << QByteArray("[S]\r\nA=1\r\n[S]\r\nB=2\r\n") << "S" << "B" << "3" << false << QByteArray("[S]\r\nA=1\r\nB=3\r\n[S]\r\nB=2\r\n");
        QTest::newRow("delete removes the line") << QByteArray("[S]\r\nA=1\r\nK=2\r\nB=3\r\n") << "s" << "k" << "" << true
                                                << QByteArray("[S]\r\nA=1\r\nB=3\r\n");
        QTest::newRow("last key deleted keeps header") << QByteArray("[S]\r\nK=2\r\n[T]\r\n") << "S" << "K" << "" << true
                                                      << QByteArray("[S]\r\n[T]\r\n");
        QTest::newRow("delete missing key changes nothing") << QByteArray("[S]\r\nA=1\r\n") << "S" << "K" << "" << true
                                                           << QByteArray("[S]\r\nA=1\r\n");
        // The byte eb already fixes the file as Windows-1252, and the new text fits that code
        // page, so it is stored as the single byte e9 and the old line is not touched.
        QTest::newRow("cp1252 stays cp1252") << QByteArray("[S]\r\nN=Zo\xeb\r\n") << "S" << "M" << QString::fromUtf8("Ren\xc3\xa9") << false
                                            << QByteArray("[S]\r\nN=Zo\xeb\r\nM=Ren\xe9\r\n");
        // Pure ASCII is the same in both encodings, so the first character beyond it decides. The
        // file then gets a byte-order mark along with the UTF-8 text.
        QTest::newRow("ASCII file becomes UTF-8 with BOM") << QByteArray("[S]\r\nA=1\r\n") << "S" << "N" << QString::fromUtf8("Zo\xc3\xab") << false
                                                          << QByteArray("\xef\xbb\xbf[S]\r\nA=1\r\nN=Zo\xc3\xab\r\n");
        // The first letter, U+0141, has no Windows-1252 code, so the whole file is converted, not
        // just the new line: the old eb becomes c3 ab. Mixing both encodings would make one of the
        // names unreadable.
        QTest::newRow("cp1252 file with a non-cp1252 text becomes UTF-8")
            << QByteArray("[S]\r\nN=Zo\xeb\r\n") << "S" << "M" << QString::fromUtf8("\xc5\x81\xc3\xb3\x64\xc5\xba") << false
            << QByteArray("\xef\xbb\xbf[S]\r\nN=Zo\xc3\xab\r\nM=\xc5\x81\xc3\xb3\x64\xc5\xba\r\n");
        QTest::newRow("BOM kept") << QByteArray("\xef\xbb\xbf[S]\r\nA=1\r\n") << "S" << "A" << "2" << false
                                 << QByteArray("\xef\xbb\xbf[S]\r\nA=2\r\n");
    }
    void write()
    {
        QFETCH(QByteArray, before);
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(bool, remove);
        QFETCH(QByteArray, after);
        WriteAll(file(), before);
        // Deletion needs its own flag because an empty value is a valid thing to write and leaves
        // "K=" in the file.
        const IniResult r = remove ? DeleteIniKey(section, key, file()) : WriteIniString(section, key, value, file());
        QVERIFY2(r.ok, qPrintable(r.error));
        QCOMPARE(ReadAll(file()), after);
    }

    void newFileAndMissingFolder()
    {
        QVERIFY(WriteIniString("S", "K", "v", file()).ok);
        QCOMPARE(ReadAll(file()), QByteArray("[S]\r\nK=v\r\n"));

        // Deleting from a file that does not exist succeeds, since the key is already gone, and
        // must not create the file. A missing folder, below, is an error for both operations.
        QVERIFY(DeleteIniKey("S", "K", file("OTHER.INI")).ok);
        QVERIFY(!QFile::exists(file("OTHER.INI")));

        const QString lost = dir.filePath("no/such/folder/KESTREL.INI");
        const IniResult w = WriteIniString("S", "K", "v", lost);
        QVERIFY(!w.ok);
        QVERIFY(w.error.contains(QLatin1String("does not exist")));
        QVERIFY(!DeleteIniKey("S", "K", lost).ok);
        QVERIFY(!QFile::exists(lost));
    }

    void lineBreakRefused()
    {
        WriteAll(file(), "[S]\r\nK=1\r\n");
        // Written as given, this value would end its line early and add a second line,
        // MaxPlayers=0, as a key of its own. The write has to be refused as a whole, with the old
        // bytes left in place.
        const IniResult r = WriteIniString("S", "K", "x\r\nMaxPlayers=0", file());
        QVERIFY(!r.ok);
        QVERIFY(r.error.contains(QLatin1String("line break")));
        QCOMPARE(ReadAll(file()), QByteArray("[S]\r\nK=1\r\n"));
    }

    // A delete takes away one line only, so the next line with the same key becomes the one that
    // reads find.
    void deletingFirstDuplicateShowsNext()
    {
        WriteAll(file(), "[S]\r\nK=1\r\nK=2\r\n");
        QVERIFY(DeleteIniKey("S", "K", file()).ok);
        QCOMPARE(ReadIniString("S", "K", "", file()), QStringLiteral("2"));
    }

    void valueRoundTrips()
    {
        QVERIFY(WriteIniInt("S", "N", -17, file()).ok);
        QVERIFY(WriteIniBool("S", "B", true, file()).ok);
        QCOMPARE(ReadIniInt("S", "N", 0, file()), std::int16_t(-17));
        // Read back as text to pin down the stored form: true is written as "1", one of the
        // spellings that ReadIniBool accepts.
        QCOMPARE(ReadIniString("S", "B", "", file()), QStringLiteral("1"));
    }

    void rereadsAfterOutsideChange()
    {
        WriteAll(file(), "[S]\r\nK=1\r\n");
        QCOMPARE(ReadIniString("S", "K", "", file()), QStringLiteral("1"));
        WriteAll(file(), "[S]\r\nK=22\r\n"); // another size, so the change is seen even within one clock tick
        QCOMPARE(ReadIniString("S", "K", "", file()), QStringLiteral("22"));
    }

    void failedSaveReportsAndKeepsOldFile()
    {
        // A folder of its own, so that taking away its write permission cannot disturb the other
        // tests if this one ends early.
        QTemporaryDir locked;
        const QString path = locked.filePath("KESTREL.INI");
        WriteAll(path, "[S]\r\nK=1\r\n");
        // Without write permission on the folder no file can be created or renamed in it. The file
        // itself stays writable by its owner, so a failed save here comes from the folder and not
        // from the file's own mode.
        QVERIFY(::chmod(QFile::encodeName(locked.path()).constData(), 0555) == 0);
        QVERIFY(::chmod(QFile::encodeName(path).constData(), 0644) == 0);

        // Root ignores folder permissions, so as root the write runs as nobody.
        auto attempt = [&] {
            // All conditions are joined into one bool because the check may run in a forked child,
            // which can hand back only its exit status.
            const IniResult r = WriteIniString("S", "K", "2", path);
            return !r.ok && r.error.contains(QLatin1String("KESTREL.INI")) && ReadAll(path) == QByteArray("[S]\r\nK=1\r\n");
        };
        bool reported = false;
        if (::geteuid() != 0) {
            reported = attempt();
        } else {
            // The change of user happens in a child since a process that has given up root this
            // way cannot take it back, and the remaining tests need the original user.
            const pid_t child = ::fork();
            QVERIFY(child >= 0);
            if (child == 0) {
                // The group goes first, because after setuid() the process may no longer change
                // it. The child leaves through _exit(), which skips destructors and exit handlers;
                // otherwise its copies of the temporary folder objects could delete the parent's
                // folders.
                if (::setgid(65534) != 0 || ::setuid(65534) != 0)
                    ::_exit(3);
                ::_exit(attempt() ? 0 : 1);
            }
            int status = 0;
            ::waitpid(child, &status, 0);
            // A child killed by a signal has no exit code, so WIFEXITED is asked first. The codes
            // 1 and 3 both count as not reported.
            reported = WIFEXITED(status) && WEXITSTATUS(status) == 0;
        }
        ::chmod(QFile::encodeName(locked.path()).constData(), 0755);
        // The folder is writable again by now. A failing check returns from the function at once,
        // and the temporary folder could not be emptied with its permissions still reduced.
        QVERIFY2(reported, "a save into a read-only folder must fail with a reason and leave the old file");
        QCOMPARE(ReadAll(path), QByteArray("[S]\r\nK=1\r\n"));
        // Hidden files are listed too, so a half-written helper file left beside the target would
        // show up even if its name began with a dot.
        const QStringList left = QDir(locked.path()).entryList(QDir::Files | QDir::Hidden);
        QCOMPARE(left, QStringList{QStringLiteral("KESTREL.INI")});
    }

    void fullDiskReportsAndKeepsOldFile()
    {
        const QByteArray original("[S]\r\nK=1\r\n");
        WriteAll(file(), original);
        // Declared outside the block so that the result outlives the limit, which should cover the
        // save alone and not the checks after it.
        IniResult r;
        {
            const kestrel::test::FileSizeLimit full(16);
            QVERIFY(full.active());
            // The new content would take 7 + 40 + 2 = 49 bytes, well above the 16 given to the
            // limit, while the existing file has only 10.
            r = WriteIniString("S", "K", QString(40, u'x'), file());
        }
        QVERIFY(!r.ok);
        QVERIFY2(r.error.contains(QLatin1String("could not be written")), qPrintable(r.error));
        QCOMPARE(ReadAll(file()), original);
        QCOMPARE(QDir(dir.path()).entryList({QStringLiteral("KESTREL.INI*")}, QDir::Files | QDir::Hidden),
                 QStringList{QStringLiteral("KESTREL.INI")});
    }

    // A document read for reading only, without an index of the players'
    // sections, finds every key as the whole document does, those sections'
    // keys by reading their lines.
    void readOnly_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected"); // "-" when the key is missing
        // Mixes the awkward cases: a value that starts with a bracket, headers indented by blanks
        // or a tab, a name in lower case, and PLAYER2x, which has the prefix but not just digits
        // after it.
        const QByteArray players = "[GENERAL]\r\nMaxWeeks=2\r\n[PLAYER1]\r\nName=[A] Lee\r\nWeek1=12\r\n"
                                   "  [player2]  \r\nName=Cy\r\n[PLAYER2x]\r\nName=x\r\n\t[SPREAD]\r\nWeek1=005\r\n";
        QTest::newRow("a section after the players") << players << "SPREAD" << "Week1" << "005";
        QTest::newRow("a section before them") << players << "GENERAL" << "MaxWeeks" << "2";
        QTest::newRow("a player's key") << players << "PLAYER1" << "Name" << "[A] Lee";
        QTest::newRow("a player's last key") << players << "PLAYER1" << "week1" << "12";
        QTest::newRow("a key the player lacks") << players << "PLAYER1" << "Week2" << "-";
        QTest::newRow("another case of the name") << players << "PLAYER2" << "Name" << "Cy";
        QTest::newRow("the first of a player's equal keys")
            << QByteArray("[PLAYER1]\r\n  name = \"a\" \r\nNAME=b\r\n") << "PLAYER1" << "Name" << "a";
        // The first line with the key's name decides even without "=", so the key counts as
        // missing although a later line has a value.
        QTest::newRow("a player's key without equals first")
            << QByteArray("[PLAYER1]\r\nName\r\nName=b\r\n") << "PLAYER1" << "Name" << "-";
        QTest::newRow("the first of two players' sections of a name")
            << QByteArray("[PLAYER1]\r\nA=1\r\n[S]\r\n[player1]\r\nA=2\r\nB=3\r\n") << "PLAYER1" << "B" << "-";
        QTest::newRow("a player's key in Windows-1252")
            << QByteArray("[PLAYER1]\r\nName=Zo\xeb\r\n") << "PLAYER1" << "Name" << QString::fromUtf8("Zo\xc3\xab");
        // The encoding belongs to the whole file. The eb in the player's section is not valid
        // UTF-8, so the c3 a9 in [GENERAL] reads as two Windows-1252 characters. Skipping the
        // players' sections when choosing the encoding would give a different league value.
        QTest::newRow("a league value in the encoding a player's byte decides")
            << QByteArray("[GENERAL]\r\nT=Caf\xc3\xa9\r\n[PLAYER1]\r\nName=Zo\xeb\r\n") << "GENERAL" << "T"
            << QString::fromUtf8("Caf\xc3\x83\xc2\xa9");
        QTest::newRow("a name with more than digits") << players << "PLAYER2x" << "Name" << "x";
        QTest::newRow("a bracket inside a player's line")
            << QByteArray("[PLAYER1]\r\nName=x [S]\r\nK=[T]\r\n[S]\r\nK=1\r\n") << "S" << "K" << "1";
        // "[S=2" has no closing bracket and is therefore a key line of PLAYER1. Taking it for a
        // header would send the lookup of S to the wrong place.
        QTest::newRow("an unclosed bracket line in a player's section")
            << QByteArray("[PLAYER1]\r\n[S=2\r\n[S]\r\nK=1\r\n") << "S" << "K" << "1";
        QTest::newRow("CR line ends") << QByteArray("[PLAYER1]\rName=a\r[S]\rK=1\r") << "S" << "K" << "1";
        QTest::newRow("LF line ends, a blank before the header")
            << QByteArray("[PLAYER1]\nName=a\n [S]\nK=1") << "S" << "K" << "1";
        QTest::newRow("the first of two sections of a name")
            << QByteArray("[S]\r\nK=1\r\n[PLAYER1]\r\nName=a\r\n[S]\r\nK=2\r\nL=3\r\n") << "S" << "K" << "1";
        QTest::newRow("only the first is read") << QByteArray("[S]\r\nK=1\r\n[PLAYER1]\r\n[s]\r\nL=3\r\n") << "S" << "L" << "-";
        QTest::newRow("a player's section at the end") << QByteArray("[S]\r\nK=1\r\n[PLAYER9]\r\nK=2") << "S" << "K" << "1";
    }
    void readOnly()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, expected);
        WriteAll(file(), content);
        // The second argument is the name prefix of the sections to leave out of the index; their
        // keys are then found by going through their lines.
        const IniFile doc = IniFile::loadReadOnly(file(), "PLAYER");
        QVERIFY(doc.existed());
        QVERIFY(doc.readOnly());
        QCOMPARE(doc.value(section, key).value_or(QStringLiteral("-")), expected);
        // Compared with a normal load, because a wrong guess at the encoding would go unnoticed in
        // rows that hold only ASCII.
        QCOMPARE(doc.encoding(), IniFile::load(file()).encoding());
        // A copy reads the same way.
        const IniFile copy(doc);
        QCOMPARE(copy.value(section, key).value_or(QStringLiteral("-")), expected);
    }

    // A document read for reading only maps its file. Another program may cut
    // the file short in place meanwhile: what is left reads as before, what
    // was cut off reads as missing, the process lives on, and the document
    // says it was cut.
    void readOnlyFileCutShort_data()
    {
        QTest::addColumn<qint64>("cutTo");
        QTest::addColumn<QString>("tail"); // [T] K after the cut
        QTest::newRow("to nothing") << qint64(0) << "-";
        QTest::newRow("after its first two pages") << qint64(8192) << "-";
        // A negative size means the file is left alone. This row shows that the missing values in
        // the other rows come from the cut and not from the content.
        QTest::newRow("not at all") << qint64(-1) << "2";
    }
    void readOnlyFileCutShort()
    {
        QFETCH(qint64, cutTo);
        QFETCH(QString, tail);
        QByteArray content = "[S]\r\nK=1\r\n";
        // Makes the file about 23,900 bytes long, so that with 4096-byte pages a cut at 8192
        // leaves two full pages and removes whole pages behind them. PLAYER1 lies at the front,
        // and PLAYER200 and [T] lie far behind the cut.
        for (int p = 1; p <= 200; ++p)
            content += "[PLAYER" + QByteArray::number(p) + "]\r\nName=" + QByteArray(100, 'n') + "\r\n";
        content += "[T]\r\nK=2\r\n";
        WriteAll(file(), content);
        const IniFile doc = IniFile::loadReadOnly(file(), "PLAYER");
        QCOMPARE(doc.bytes(), content);
        // The file is shortened while doc is still in use. Touching a mapped page that lies wholly
        // beyond the new end raises SIGBUS, which by default ends the process, so the reads below
        // also test that this is handled.
        if (cutTo >= 0)
            QVERIFY(QFile::resize(file(), cutTo));
        QCOMPARE(doc.value(u"T", u"K").value_or(QStringLiteral("-")), tail);
        QCOMPARE(doc.value(u"PLAYER200", u"Name").value_or(QStringLiteral("-")),
                 cutTo < 0 ? QString(100, u'n') : QStringLiteral("-"));
        // Asked after the two lookups above, which both need bytes from beyond the cut.
        QCOMPARE(doc.cutWhileRead(), cutTo >= 0);
        // With a cut to 0 nothing is left to find, so the check on surviving values applies only
        // to the row that keeps the first 8192 bytes.
        if (cutTo > 0) {
            QCOMPARE(doc.value(u"S", u"K").value_or(QStringLiteral("-")), QStringLiteral("1"));
            QCOMPARE(doc.value(u"PLAYER1", u"Name").value_or(QStringLiteral("-")), QString(100, u'n'));
        }
        if (cutTo >= 0)
            QVERIFY(AnyFileMappingCutShort());
    }

    // Such a document has no index of some sections' lines, so it refuses to be changed.
    void readOnlyRefusesEdits()
    {
        const QByteArray content = "[PLAYER1]\r\nName=a\r\n[S]\r\nK=1\r\n";
        WriteAll(file(), content);
        IniFile doc = IniFile::loadReadOnly(file(), "PLAYER");
        QVERIFY(!doc.set(u"PLAYER1", u"Name", u"b"));
        // S is an indexed section, yet the edit is refused as well: the rule holds for the
        // document as a whole, not just for the sections without an index.
        QVERIFY(!doc.set(u"S", u"K", u"2"));
        QCOMPARE(doc.bytes(), content);
        QCOMPARE(ReadAll(file()), content);
        IniFile::Rewrite rewrite;
        QVERIFY(!doc.rewrite({IniFile::Edit{QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("2")}}, rewrite));
    }

    // The file is read in one buffer of its size; short reads fill it, and
    // what a file gained after its size was taken is read too.
    void readsShortPiecesAndGrowth_data()
    {
        QTest::addColumn<bool>("grows");
        QTest::newRow("short reads") << false;
        QTest::newRow("grown since its size was taken") << true;
    }
    void readsShortPiecesAndGrowth()
    {
        QFETCH(bool, grows);
        QByteArray content = "[S]\r\nK=1\r\n";
        for (int i = 0; i < 500; ++i)
            content += "Week" + QByteArray::number(i) + "=" + QByteArray::number(i * 7) + "\r\n";
        WriteAll(file(), content);
        // K=2 comes after a line of more than 6000 bytes. With pieces of at most 1000 bytes, it is
        // found only if reading goes on until the end is reported again, not after one extra read.
        growth = grows ? QByteArray("[T]\r\n") + QByteArray(6000, 'x') + "=0\r\nK=2\r\n" : QByteArray();
        const qsizetype extra = growth.size();
        IniFileIo io;
        // growth is a static member, so the lambda can use it without a capture.
        io.read = [](int fd, void* buffer, size_t count) -> ssize_t {
            // Caps each read at 333 bytes, so the file arrives in many pieces. Errors (-1) and
            // real data are passed on unchanged; only a 0 at the end of the file leads on to the
            // appended bytes.
            const ssize_t n = ::read(fd, buffer, std::min<size_t>(count, 333));
            if (n != 0 || growth.isEmpty())
                return n;
            // The end reached: hand out what was appended meanwhile, a piece at a time.
            const auto piece = static_cast<qsizetype>(std::min<size_t>(count, 1000));
            // The smaller of the two sizes keeps the copy inside both the caller's buffer and what
            // is left of growth. Once growth is empty, the 0 from read() is returned and the
            // loading can end.
            std::memcpy(buffer, growth.constData(), static_cast<size_t>(std::min(piece, growth.size())));
            const qsizetype given = std::min(piece, growth.size());
            growth.remove(0, given);
            return given;
        };
        const IniFile doc = IniFile::load(file(), io);
        QVERIFY(doc.existed());
        QCOMPARE(doc.bytes().size(), content.size() + extra);
        // The last of the 500 keys: 499 * 7 = 3493. A piece lost or stored at the wrong offset
        // would shift or damage it.
        QCOMPARE(doc.value(u"S", u"Week499").value_or(QString()), QStringLiteral("3493"));
        QCOMPARE(doc.value(u"T", u"K").value_or(QStringLiteral("-")), grows ? QStringLiteral("2") : QStringLiteral("-"));
    }

    void windows1252NameUnchanged()
    {
        const QByteArray original("[PLAYER1]\r\nName=Zo\xeb\r\nWeek1=11111111111111107\r\n");
        WriteAll(file(), original);
        const QString name = ReadIniString("PLAYER1", "Name", "", file());
        QCOMPARE(name, QString::fromUtf8("Zo\xc3\xab"));
        // Writing back the name just read must not change a byte: the decoded text has to match
        // the stored eb instead of being saved again as UTF-8. The next write changes another key
        // and shows that the name's byte survives a real save too.
        QVERIFY(WriteIniString("PLAYER1", "Name", name, file()).ok);
        QCOMPARE(ReadAll(file()), original);
        QVERIFY(WriteIniString("PLAYER1", "Week1", "22222222222222207", file()).ok);
        QCOMPARE(ReadAll(file()), QByteArray("[PLAYER1]\r\nName=Zo\xeb\r\nWeek1=22222222222222207\r\n"));
    }

    void batchSavesOnce()
    {
        WriteAll(file(), "[S]\r\nA=1\r\n");
        // The edits take effect in the order they were added: A is first set to 2 and then
        // removed, so only the empty [S] and the new [T] reach the file.
        IniBatch b(file());
        b.write(u"S", u"A", u"2");
        b.write(u"T", u"B", u"3");
        b.remove(u"S", u"A");
        QVERIFY(b.commit().ok);
        QCOMPARE(ReadAll(file()), QByteArray("[S]\r\n[T]\r\nB=3\r\n"));
    }
};

} // namespace kestrel::test

// Supplies a main() with a QCoreApplication and no GUI, so the tests need no display. The moc
// output is included below because the Q_OBJECT class is defined in this source file and not in a
// header.
QTEST_GUILESS_MAIN(kestrel::test::TestIniFile)
#include "test_ini_file.moc"
