// `cmake --install` into a temporary prefix: the programs, the guide, the
// default season, the sample, the desktop files and the man page land where
// a Debian desktop looks for them, and the installed programs find their files.
#include "file_bytes.h"
#include "storage/program_files.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace kestrel;
using kestrel::test::ReadAll;

namespace {

// Installs the built program into a temporary prefix once and checks the result from several
// sides: the bytes on disk, the programs themselves, the desktop's validators and the MIME
// database. The install comes first, and the later tests only read the tree it leaves, addressing
// it through one path helper. Child processes go through a single runner that gives back an exit
// code and the text printed. Checks that need an optional desktop tool are skipped where the tool
// is absent. The MIME check compiles a copy of the installed type in a data folder of its own.
struct Run {
    int exitCode = -1;
    QString out;
};

// Standard error is merged into the output, so a failed check can print what the tool complained
// about. A program that can't start, crashes or runs past 90 seconds yields exit code -1 and a
// message in place of its output.
Run Execute(const QString& program, const QStringList& args, const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment())
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    // waitForFinished is also false when the program never started. The exit status must be asked
    // as well, since a crashed process has finished too but its exit code means nothing.
    if (!p.waitForFinished(90000) || p.exitStatus() != QProcess::NormalExit)
        return {-1, QStringLiteral("<%1 did not finish>").arg(program)};
    return {p.exitCode(), QString::fromLocal8Bit(p.readAll())};
}

// Root of the checkout, the reference against which installed files are compared.
const QString Source = QStringLiteral(KESTREL_SOURCE_DIR);
// The desktop entry, icon, metainfo and MIME package are all named after this id.
const QString AppId = QStringLiteral(KESTREL_APP_ID);

} // namespace

// Qt Test runs initTestCase first and then the other slots in the order declared; a slot ending in
// _data only supplies the rows for its namesake.
class TestInstallTree : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void programs();
    void files_data();
    void files();
    void wholeGuide();
    void programsFindTheirFiles();
    void installedCliReadsDefaultSeason();
    void desktopEntryValidates();
    void metainfoValidates();
    void seasonFilesHaveTheirType_data();
    void seasonFilesHaveTheirType();

private:
    // QDir::filePath returns an absolute argument unchanged, so the directory macros must be
    // relative or the checks would look outside the prefix.
    QString at(const QString& relative) const { return QDir(prefix_.path()).filePath(relative); }
    // Lives as long as the test object, so all slots see the same install; the folder is deleted
    // with it.
    QTemporaryDir prefix_;
};

// A failure here makes Qt Test skip the remaining slots, which would have nothing to examine.
void TestInstallTree::initTestCase()
{
    QVERIFY(prefix_.isValid());
    // --prefix overrides the prefix chosen at configure time, so the system's own folders stay
    // untouched.
    const Run r = Execute(QStringLiteral(KESTREL_CMAKE),
                          {"--install", QStringLiteral(KESTREL_BUILD_DIR), "--prefix", prefix_.path()});
    QVERIFY2(r.exitCode == 0, qPrintable(r.out));
}

void TestInstallTree::programs()
{
    for (const char* name : {"kestrel", "kestrel-cli"}) {
        const QFileInfo program(at(QStringLiteral(KESTREL_BINDIR "/") + QLatin1String(name)));
        QVERIFY2(program.isFile(), qPrintable(program.filePath()));
        QVERIFY(program.isExecutable());
    }
    // The comparison is exact and covers both output channels: a stray warning on standard error
    // would fail it, as would a new version number not entered here.
    const Run version = Execute(at(QStringLiteral(KESTREL_BINDIR "/kestrel")), {"--version"});
    QCOMPARE(version.exitCode, 0);
    QCOMPARE(version.out, QStringLiteral("Kestrel Version 4.02\n"));
}

void TestInstallTree::files_data()
{
    QTest::addColumn<QString>("installed");
    QTest::addColumn<QString>("source"); // the same bytes as this file of the checkout
    const QString data = QStringLiteral(KESTREL_DATADIR);
    QTest::newRow("default season") << data + "/kestrel/default/KESTREL.INI" << "resources/default-season/KESTREL.INI";
    QTest::newRow("32-team default season") << data + "/kestrel/default-32/KESTREL.INI"
                                            << "resources/default-season-32/KESTREL.INI";
    QTest::newRow("sample season") << data + "/kestrel/sample-1995/KESTREL.INI" << "examples/season-1995/KESTREL.INI";
    QTest::newRow("desktop entry") << data + "/applications/" + AppId + ".desktop"
                                   << "resources/desktop/" + AppId + ".desktop";
    QTest::newRow("icon") << data + "/icons/hicolor/scalable/apps/" + AppId + ".svg"
                          << "resources/desktop/" + AppId + ".svg";
    QTest::newRow("metainfo") << data + "/metainfo/" + AppId + ".metainfo.xml"
                              << "resources/desktop/" + AppId + ".metainfo.xml";
    // The one desktop file whose ending changes on the way: .mime.xml in the checkout, .xml once
    // installed.
    QTest::newRow("MIME type") << data + "/mime/packages/" + AppId + ".xml" << "resources/desktop/" + AppId + ".mime.xml";
    QTest::newRow("copyright") << data + "/doc/kestrel/copyright" << "resources/debian/copyright";
    QTest::newRow("lintian notes") << data + "/lintian/overrides/kestrel" << "resources/debian/lintian-overrides";
}

void TestInstallTree::files()
{
    QFETCH(QString, installed);
    QFETCH(QString, source);
    // Asked first so that a missing file is reported by its path rather than as a difference in
    // bytes.
    QVERIFY2(QFileInfo(at(installed)).isFile(), qPrintable(installed));
    QCOMPARE(ReadAll(at(installed)), ReadAll(QDir(Source).filePath(source)));
}

// The page list comes from the checkout, so a page added to the guide is checked without a change
// here.
void TestInstallTree::wholeGuide()
{
    const QDir guide(QDir(Source).filePath(QStringLiteral("resources/help")));
    const QStringList pages = guide.entryList(QDir::Files);
    // These three also keep the loop below from passing with nothing to compare if the folder were
    // empty or moved.
    QVERIFY(pages.contains(QStringLiteral("index.html")));
    QVERIFY(pages.contains(QStringLiteral("topics.html")));
    QVERIFY(pages.contains(QStringLiteral("using-help.html")));
    for (const QString& page : pages)
        QCOMPARE(ReadAll(at(QStringLiteral(KESTREL_DATADIR "/kestrel/help/") + page)), ReadAll(guide.filePath(page)));
    QVERIFY(ReadAll(at(QStringLiteral(KESTREL_DATADIR "/bash-completion/completions/kestrel-cli"))).contains("complete -F"));
    if (KESTREL_MAN_PAGE) {
        // Compressed as Debian wants them: gzip -9n keeps neither name nor time.
        for (const char* page : {"kestrel", "kestrel-cli"}) {
            // Only the first %1 is a placeholder; for kestrel the name becomes man1/kestrel.1.gz.
            const QString path = at(QStringLiteral(KESTREL_MANDIR "/man1/%1.1.gz").arg(QLatin1String(page)));
            const QByteArray gz = ReadAll(path);
            // A gzip header is ten bytes long and starts with 1f 8b, then 08 for deflate.
            QVERIFY2(gz.size() > 10 && gz.startsWith("\x1f\x8b\x08"), qPrintable(path));
            // Bytes 3 to 7 are the flags and the four-byte time. All zero means that no file name
            // follows and no time was stored, so the same page gives the same header whenever it
            // is built.
            QCOMPARE(gz.mid(3, 5), QByteArray(5, '\0'));
            const Run man = Execute(QStringLiteral("gzip"), {QStringLiteral("-dc"), path});
            QCOMPARE(man.exitCode, 0);
            QVERIFY(man.out.contains(QStringLiteral(".TH \"%1\" \"1\"").arg(QLatin1String(page))));
        }
    } else {
        // Only a warning: a build configured without man pages still passes.
        qWarning("scdoc was missing at configure time: no man page to check");
    }
}

// Calls the lookup functions directly with a program folder, once for the installed layout and
// once for the build tree, without starting the programs.
void TestInstallTree::programsFindTheirFiles()
{
    const QString bin = at(QStringLiteral(KESTREL_BINDIR));
    // Cleaned because the result is compared as a string, where a doubled slash or a ".." would
    // count as a difference.
    const QString data = QDir::cleanPath(at(QStringLiteral(KESTREL_DATADIR "/kestrel")));
    QCOMPARE(ProgramDataFolder(bin), data);
    QCOMPARE(HelpFolder(bin), data + "/help");
    // Existence is enough here; files() compares the contents of the installed seasons.
    QVERIFY(QFileInfo(DefaultSeasonTemplate(bin)).isFile());
    QVERIFY(QFileInfo(DefaultSeasonTemplate32(bin)).isFile());
    QVERIFY(QFileInfo(SampleSeason(bin)).isFile());
    // And the build finds its own copies beside the program.
    const QString build = QStringLiteral(KESTREL_BUILD_DIR);
    // In the build tree the data folder is the build folder itself, not a share folder beside it.
    QCOMPARE(ProgramDataFolder(build), QDir(build).absolutePath());
    QCOMPARE(ReadAll(DefaultSeasonTemplate(build)), ReadAll(QDir(Source).filePath("resources/default-season/KESTREL.INI")));
    QCOMPARE(ReadAll(DefaultSeasonTemplate32(build)),
             ReadAll(QDir(Source).filePath("resources/default-season-32/KESTREL.INI")));
    QCOMPARE(ReadAll(SampleSeason(build)), ReadAll(QDir(Source).filePath("examples/season-1995/KESTREL.INI")));
    QVERIFY(QFileInfo(HelpFolder(build) + "/index.html").isFile());
}

void TestInstallTree::installedCliReadsDefaultSeason()
{
    const QString cli = at(QStringLiteral(KESTREL_BINDIR "/kestrel-cli"));
    const QString season = at(QStringLiteral(KESTREL_DATADIR "/kestrel/default/KESTREL.INI"));
    // Each entry is split at the equals sign: "MaxWeeks=21" asks the program for MaxWeeks and
    // expects 21.
    const QStringList expected{"MaxWeeks=21", "LastRegularWeek=17", "MaxPlayers=30", "CurrentWeek=1"};
    for (const QString& pair : expected) {
        const Run r = Execute(cli, {"--season", season, "ini", "get-int", "GENERAL", pair.section('=', 0, 0)});
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.out.trimmed(), pair.section('=', 1));
    }
    // No players and no schedule: the built-in teams only.
    const QByteArray bytes = ReadAll(season);
    // The bracket is left open to catch any section whose name starts with PLAYER; the two checks
    // below match one exact section name each.
    QVERIFY(!bytes.contains("[PLAYER"));
    QVERIFY(!bytes.contains("[SCHEDULES]"));
    QVERIFY(!bytes.contains("[TEAM]"));
}

void TestInstallTree::desktopEntryValidates()
{
    const QString validator = QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
    if (validator.isEmpty())
        QSKIP("desktop-file-validate is not installed (Debian package desktop-file-utils)");
    const QString entry = at(QStringLiteral(KESTREL_DATADIR "/applications/") + AppId + ".desktop");
    const Run r = Execute(validator, {entry});
    // The text is searched too, so a reported error fails the test even if the tool exits with 0.
    QVERIFY2(r.exitCode == 0 && !r.out.contains(QStringLiteral("error")), qPrintable(r.out));
    // An icon is looked up by name without folder or ending, so this must equal the base name of
    // the installed .svg.
    QVERIFY(ReadAll(entry).contains("Icon=" + AppId.toUtf8() + "\n"));
}

void TestInstallTree::metainfoValidates()
{
    const QString validator = QStandardPaths::findExecutable(QStringLiteral("appstreamcli"));
    if (validator.isEmpty())
        QSKIP("appstreamcli is not installed (Debian package appstream)");
    // Without --no-net the validator may try the web addresses in the file, and the result would
    // depend on the network.
    const Run r = Execute(validator, {"validate", "--no-net",
                                      at(QStringLiteral(KESTREL_DATADIR "/metainfo/") + AppId + ".metainfo.xml")});
    QVERIFY2(r.exitCode == 0, qPrintable(r.out));
}

void TestInstallTree::seasonFilesHaveTheirType_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("season");
    QTest::newRow("current season") << "KESTREL.INI" << QByteArray("[GENERAL]\nCurrentWeek=3\n") << true;
    QTest::newRow("archive, any case, a comment first") << "kes1995.ini" << QByteArray("; the 1995 pool\n[GENERAL]\n") << true;
    // With no ending to go by, only the content can identify this file.
    QTest::newRow("season without its name") << "pool-copy" << QByteArray("[GENERAL]\nTeams=32\n") << true;
    // The three bytes are the UTF-8 byte order mark, which pushes [GENERAL] away from the start of
    // the file.
    QTest::newRow("season with a mark") << "pool-copy" << QByteArray("\xef\xbb\xbf[GENERAL]\n") << true;
    QTest::newRow("another program's ini") << "settings.ini" << QByteArray("[Display]\nWidth=3\n") << false;
    // The .txt name has to win over content that looks like a season.
    QTest::newRow("text named as text") << "notes.txt" << QByteArray("[GENERAL]\n") << false;
}

// Through the desktop's own MIME machinery: the installed type, compiled by
// update-mime-database, claims season files and leaves other INI files alone.
void TestInstallTree::seasonFilesHaveTheirType()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QFETCH(bool, season);
    const QString updater = QStandardPaths::findExecutable(QStringLiteral("update-mime-database"));
    if (updater.isEmpty())
        QSKIP("update-mime-database is not installed (Debian package shared-mime-info)");
    // Static because this function runs once per row: the database is compiled for the first row
    // and must still exist for the last.
    static QTemporaryDir dataHome;
    static bool compiled = false;
    if (!compiled) {
        QVERIFY(QDir(dataHome.path()).mkpath(QStringLiteral("mime/packages")));
        QVERIFY(QFile::copy(at(QStringLiteral(KESTREL_DATADIR "/mime/packages/") + AppId + ".xml"),
                            dataHome.filePath(QStringLiteral("mime/packages/kestrel.xml"))));
        const Run r = Execute(updater, {dataHome.filePath(QStringLiteral("mime"))});
        QVERIFY2(r.exitCode == 0, qPrintable(r.out));
        // Read before the MIME database is first used in this process.
        qputenv("XDG_DATA_HOME", QFile::encodeName(dataHome.path()));
        // Set only after every step has succeeded, as a failed QVERIFY returns before this line.
        compiled = true;
    }
    // A new folder for each row, since two rows use the name pool-copy.
    QTemporaryDir folder;
    const QString path = folder.filePath(name);
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(content), content.size());
    // Closing flushes the buffered bytes; the lookup below opens the file again by its path to
    // read the content.
    file.close();
    const QString type = QMimeDatabase().mimeTypeForFile(path).name();
    // Rows marked false only require some other type, whichever one the system's database gives.
    QCOMPARE(type == QLatin1String("application/x-kestrel-season"), season);
}

// Starts a QCoreApplication only, so the tests run without a display.
QTEST_GUILESS_MAIN(TestInstallTree)
#include "test_install_tree.moc"
