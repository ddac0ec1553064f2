// `cmake --install` into a temporary prefix: the programs, the guide, the
// default season, the sample, the desktop files and the man page land where
// a Debian desktop looks for them, and the installed programs find their files.
#include "file_bytes.h"
#include "program_files.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace kestrel;
using kestrel::test::ReadAll;

namespace {

struct Run {
    int exitCode = -1;
    QString out;
};

Run Execute(const QString& program, const QStringList& args, const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment())
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    if (!p.waitForFinished(90000) || p.exitStatus() != QProcess::NormalExit)
        return {-1, QStringLiteral("<%1 did not finish>").arg(program)};
    return {p.exitCode(), QString::fromLocal8Bit(p.readAll())};
}

const QString Source = QStringLiteral(KESTREL_SOURCE_DIR);
const QString AppId = QStringLiteral(KESTREL_APP_ID);

} // namespace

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

private:
    QString at(const QString& relative) const { return QDir(prefix_.path()).filePath(relative); }
    QTemporaryDir prefix_;
};

void TestInstallTree::initTestCase()
{
    QVERIFY(prefix_.isValid());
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
}

void TestInstallTree::files()
{
    QFETCH(QString, installed);
    QFETCH(QString, source);
    QVERIFY2(QFileInfo(at(installed)).isFile(), qPrintable(installed));
    QCOMPARE(ReadAll(at(installed)), ReadAll(QDir(Source).filePath(source)));
}

void TestInstallTree::wholeGuide()
{
    const QDir guide(QDir(Source).filePath(QStringLiteral("resources/help")));
    const QStringList pages = guide.entryList(QDir::Files);
    QVERIFY(pages.contains(QStringLiteral("index.html")));
    QVERIFY(pages.contains(QStringLiteral("topics.html")));
    QVERIFY(pages.contains(QStringLiteral("using-help.html")));
    for (const QString& page : pages)
        QCOMPARE(ReadAll(at(QStringLiteral(KESTREL_DATADIR "/kestrel/help/") + page)), ReadAll(guide.filePath(page)));
    if (KESTREL_MAN_PAGE) {
        const QByteArray man = ReadAll(at(QStringLiteral(KESTREL_MANDIR "/man1/kestrel-cli.1")));
        QVERIFY(man.contains(".TH \"kestrel-cli\" \"1\""));
        QVERIFY(man.contains("ini get"));
    } else {
        qWarning("scdoc was missing at configure time: no man page to check");
    }
}

void TestInstallTree::programsFindTheirFiles()
{
    const QString bin = at(QStringLiteral(KESTREL_BINDIR));
    const QString data = QDir::cleanPath(at(QStringLiteral(KESTREL_DATADIR "/kestrel")));
    QCOMPARE(ProgramDataFolder(bin), data);
    QCOMPARE(HelpFolder(bin), data + "/help");
    QVERIFY(QFileInfo(DefaultSeasonTemplate(bin)).isFile());
    QVERIFY(QFileInfo(DefaultSeasonTemplate32(bin)).isFile());
    QVERIFY(QFileInfo(SampleSeason(bin)).isFile());
    // And the build finds its own copies beside the program.
    const QString build = QStringLiteral(KESTREL_BUILD_DIR);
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
    const QStringList expected{"MaxWeeks=21", "LastRegularWeek=17", "MaxPlayers=30", "CurrentWeek=1"};
    for (const QString& pair : expected) {
        const Run r = Execute(cli, {"--season", season, "ini", "get-int", "GENERAL", pair.section('=', 0, 0)});
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.out.trimmed(), pair.section('=', 1));
    }
    // No players and no schedule: the built-in teams only.
    const QByteArray bytes = ReadAll(season);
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
    QVERIFY2(r.exitCode == 0 && !r.out.contains(QStringLiteral("error")), qPrintable(r.out));
    QVERIFY(ReadAll(entry).contains("Icon=" + AppId.toUtf8() + "\n"));
}

void TestInstallTree::metainfoValidates()
{
    const QString validator = QStandardPaths::findExecutable(QStringLiteral("appstreamcli"));
    if (validator.isEmpty())
        QSKIP("appstreamcli is not installed (Debian package appstream)");
    const Run r = Execute(validator, {"validate", "--no-net",
                                      at(QStringLiteral(KESTREL_DATADIR "/metainfo/") + AppId + ".metainfo.xml")});
    QVERIFY2(r.exitCode == 0, qPrintable(r.out));
}

QTEST_GUILESS_MAIN(TestInstallTree)
#include "test_install_tree.moc"
