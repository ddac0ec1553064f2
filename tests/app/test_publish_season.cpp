// File > Publish Season on the 1995 season: the folder asked for, the site
// written as kestrel-cli publish writes it, the questions and refusals.
#include "main_window_kit.h"
#include "scripted_platform.h"
#include "season_window_kit.h"

#include <QAction>
#include <QDir>
#include <QDirIterator>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace kestrel;
using namespace kestrel::test;

namespace {

// Paths are relative to the folder, such as "week-9/standings.html", so two sites in different
// places can be compared. The list is sorted because QDirIterator promises no order, and hidden
// files are included so that a stray one shows up as a difference.
QStringList SiteFiles(const QString& folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(folder).relativeFilePath(it.next());
    files.sort();
    return files;
}

// The cells of the page's rows, the date line left out.
QString Rows(const QString& html)
{
    QStringList rows;
    // The lazy match ends at the first closing tag, giving one capture for each row. A dot does
    // not match a line end here, so a row is taken only if it stands on one line.
    static const QRegularExpression tr(QStringLiteral("<tr>.*?</tr>"));
    for (auto m = tr.globalMatch(html); m.hasNext();)
        rows << m.next().captured(0);
    return rows.join(QLatin1Char('\n'));
}

} // namespace

// Runs the publish command of the main window against a scripted platform and checks the files it
// leaves on disk. Each test calls start() to load the season, queues the folder reply and any
// message answer, and then calls publish(), which returns once the command is through. The
// messages, the remembered folder and the written files are compared afterwards. init() and
// cleanup() give each data row its own folder, state and window.
class TestPublishSeason : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void sameSiteAsCli();
    void otherFilesAsked_data();
    void otherFilesAsked();
    void refusedAndFailed_data();
    void refusedAndFailed();

private:
    void start();
    void publish() { child<QAction>(*window_, "mnuFilePublish")->trigger(); }

    std::unique_ptr<QTemporaryDir> dir_;
    ScriptedPlatform platform_;
    AppState state_;
    std::unique_ptr<frmKestrel> window_;
};

void TestPublishSeason::init()
{
    dir_ = std::make_unique<QTemporaryDir>();
    platform_ = ScriptedPlatform();
    state_ = AppState();
}

void TestPublishSeason::cleanup()
{
    // Taken down before the checks, so that anything the window still does on closing is in the
    // counters.
    window_.reset();
    QCOMPARE(platform_.busyDepth, 0);
    QCOMPARE(platform_.unmatchedIdles, 0);
}

// Ends with no messages recorded and week 9 current; the message counts and the week folders
// checked later rest on both.
void TestPublishSeason::start()
{
    WriteAll(dir_->filePath(QStringLiteral("KESTREL.INI")), ReadText(Season1995).toUtf8());
    window_ = StartMainWindow(state_, platform_, dir_->path());
    QVERIFY(platform_.messages.empty());
    QCOMPARE(state_.CurrentWeek, 9);
}

void TestPublishSeason::sameSiteAsCli()
{
    start();
    const QString site = dir_->filePath(QStringLiteral("site"));
    platform_.fileReplies.push_back(site);
    publish();
    // The folder chooser starts beside the season.
    QCOMPARE(platform_.saveSuggestions, QStringList{dir_->path()});
    QCOMPARE(platform_.messages.size(), std::size_t(1));
    QCOMPARE(platform_.messages[0].icon, MsgIcon::Information);
    QVERIFY2(platform_.messages[0].text.contains(QDir::toNativeSeparators(site)), qPrintable(platform_.messages[0].text));
    // The folder is remembered once the site is written, and the second publish() below depends on
    // it.
    QCOMPARE(state_.PublishFolder, site);

    // The site of the current week, page for page as the command line writes it.
    const QString cli = dir_->filePath(QStringLiteral("cli"));
    QProcess p;
    // The command line reads the same season file as the window, so both sites come from the same
    // data and week.
    p.start(QStringLiteral(KESTREL_CLI), {"--season", dir_->filePath(QStringLiteral("KESTREL.INI")), "publish", "--out", cli});
    QVERIFY(p.waitForFinished(30000));
    QCOMPARE(p.exitCode(), 0);
    const QStringList files = SiteFiles(site);
    // Comparing the names first means that each page in the loop below has its counterpart in the
    // other folder.
    QCOMPARE(files, SiteFiles(cli));
    QVERIFY(files.contains(QLatin1String("week-9/standings.html")));
    // With week 9 current, the site has a page for that week and none for the week after.
    QVERIFY(!files.contains(QLatin1String("week-10/standings.html")));
    // Pages are compared by their table rows alone; files of other kinds are checked by name only.
    for (const QString& f : files)
        if (f.endsWith(QLatin1String(".html")))
            QCOMPARE(Rows(ReadText(QDir(site).filePath(f))), Rows(ReadText(QDir(cli).filePath(f))));

    // Next time the chooser starts where the site went.
    platform_.clearRecords();
    // Emptied so that the list below holds just the suggestion of the second run. The single
    // queued reply was used up by the first.
    platform_.saveSuggestions.clear();
    publish(); // cancelled
    QCOMPARE(platform_.saveSuggestions, QStringList{site});
    QVERIFY(platform_.messages.empty());
}

void TestPublishSeason::otherFilesAsked_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("published");
    QTest::newRow("yes") << int(MsgAnswer::Yes) << true;
    QTest::newRow("no") << int(MsgAnswer::No) << false;
}

// The folder already holds a file that publishing did not put there, so a question comes before
// anything is written. Yes writes the site next to that file, No writes nothing, and the file
// keeps its content either way.
void TestPublishSeason::otherFilesAsked()
{
    QFETCH(int, answer);
    QFETCH(bool, published);
    start();
    const QString folder = dir_->filePath(QStringLiteral("shared"));
    QVERIFY(QDir().mkpath(folder));
    WriteAll(QDir(folder).filePath(QStringLiteral("minutes.txt")), "the meeting\n");
    platform_.fileReplies.push_back(folder);
    platform_.answerNext(MsgAnswer(answer));
    publish();
    QVERIFY(!platform_.messages.empty());
    QCOMPARE(platform_.messages[0].buttons, MsgButtons::YesNo);
    QVERIFY2(platform_.messages[0].text.contains(QStringLiteral("did not write")), qPrintable(platform_.messages[0].text));
    QCOMPARE(QFileInfo::exists(QDir(folder).filePath(QStringLiteral("index.html"))), published);
    QCOMPARE(ReadAll(QDir(folder).filePath(QStringLiteral("minutes.txt"))), QByteArray("the meeting\n"));
    // Yes leads to two messages, the question and then the result; after No there is only the
    // question.
    QCOMPARE(platform_.messages.size(), std::size_t(published ? 2 : 1));
}

void TestPublishSeason::refusedAndFailed_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QString>("reason");
    QTest::newRow("a file") << "file" << "is a file, not a folder";
    QTest::newRow("cannot be made") << "under a file" << "cannot make the folder";
}

// Both rows start from one plain file. The first picks that file itself as the folder, the second
// a folder beneath it, which cannot be created because its parent is a file.
void TestPublishSeason::refusedAndFailed()
{
    QFETCH(QString, setup);
    QFETCH(QString, reason);
    start();
    const QString plain = dir_->filePath(QStringLiteral("plain"));
    WriteAll(plain, "a file\n");
    platform_.fileReplies.push_back(setup == QLatin1String("file") ? plain : plain + QStringLiteral("/site"));
    publish();
    QCOMPARE(platform_.messages.size(), std::size_t(1));
    QCOMPARE(platform_.messages[0].icon, MsgIcon::Exclamation);
    QVERIFY2(platform_.messages[0].text.contains(reason), qPrintable(platform_.messages[0].text));
    QCOMPARE(ReadAll(plain), QByteArray("a file\n"));
    // A folder that could not be used is not remembered, so the next chooser would not start
    // there.
    QVERIFY(state_.PublishFolder.isEmpty());
}

QTEST_MAIN(TestPublishSeason)
#include "test_publish_season.moc"
