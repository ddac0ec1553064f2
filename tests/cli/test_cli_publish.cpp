// kestrel-cli publish: the site's pages and links, publishing again, and the
// folders it refuses.

#include "cli_run.h"

#include <QDir>
#include <QDirIterator>

namespace kestrel::test {

namespace {

// Runs the publish command through RunCli and judges it by the exit code, the text it prints and
// the files found on disk afterwards. Each test publishes into a path inside its own
// QTemporaryDir, so the tests share nothing but the fixture paths and can run in any order.
// SiteFiles turns the result into a sorted list of relative paths, and single pages are then read
// back and searched for pieces of HTML. The refusals are table-driven: refused_data fills the rows
// and refused runs once for each.
const QString Modern = QStringLiteral(KESTREL_FIXTURES "/modern/KESTREL.INI");
const QString Pool1999 = QStringLiteral(KESTREL_FIXTURES "/pool/KES1999.INI");

// Paths come back relative to the folder with forward slashes, such as week-2/standings.html, so
// they compare directly with literals. Folders are not listed, so an empty one has to be looked
// for separately. A folder that does not exist gives an empty list.
QStringList SiteFiles(const QString& folder)
{
    QStringList files;
    // Hidden entries are included so that a leftover whose name starts with a dot shows up in the
    // list; without the flag the check in publishedAgain could not fail.
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(folder).relativeFilePath(it.next());
    // QDirIterator promises no order, and refused compares the whole list.
    files.sort();
    return files;
}

} // namespace

class TestCliPublish : public QObject {
    Q_OBJECT

private slots:
    void site();
    void publishedAgain();
    void historyPage();
    void refused_data();
    void refused();
};

void TestCliPublish::site()
{
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("site"));
    // Week 2 is the last week asked for, which is why week-1 and week-2 pages are expected and a
    // week-3 page is not.
    const CliRun r = RunCli({"--season", Modern, "publish", "--out", out, "--week", "2"});
    QCOMPARE(r.exitCode, 0);
    QVERIFY2(r.out.isEmpty(), qPrintable(r.out));
    const QStringList files = SiteFiles(out);
    for (const char* page : {"index.html", "tables.html", "playoff.html", "league-stats.html", "week-1/standings.html",
                             "week-2/pick-summary.html", "week-2/net-results.html", "week-2/still-alive.html",
                             "week-2/standings-to-date.html"})
        QVERIFY2(files.contains(QLatin1String(page)), page);

    // Every link of every page leads to a page of the site.
    static const QRegularExpression href(QStringLiteral("href=\"([^\"]+)\""));
    for (const QString& file : files) {
        if (!file.endsWith(QLatin1String(".html")))
            continue;
        // The page is read as text and searched with a pattern, not parsed, so a link counts only
        // when written with double quotes.
        const QString html = ReadText(QDir(out).filePath(file));
        QVERIFY2(html.contains(QLatin1String("<nav>")), qPrintable(file));
        for (auto m = href.globalMatch(html); m.hasNext();) {
            const QString link = m.next().captured(1);
            // A colon would mean a scheme such as https: and a leading slash a path from the root.
            // Either would break the site once its folder is moved or opened straight from disk.
            QVERIFY2(!link.contains(QLatin1Char(':')) && !link.startsWith(QLatin1Char('/')), qPrintable(link));
            // A link is resolved from the folder of the page that holds it: ../index.html in
            // week-1/standings.html becomes index.html at the top of the site. The whole link is
            // taken as a file name, so one with a fragment or a query would fail here.
            const QString target = QDir::cleanPath(QFileInfo(QDir(out).filePath(file)).absolutePath() + '/' + link);
            QVERIFY2(QFileInfo::exists(target), qPrintable(file + QStringLiteral(" -> ") + link));
        }
    }

    // The index shows the standings to date and the week's, as the reports give them.
    const QString index = ReadText(QDir(out).filePath(QStringLiteral("index.html")));
    // The empty list leaves out --period and so takes the command's default, the one-week
    // standings.
    for (const QStringList& args : {QStringList{"--period", "to-date"}, QStringList{}}) {
        const CliRun csv = RunCli(QStringList{"--season", Modern, "standings", "--week", "2", "--format", "csv"} + args);
        QCOMPARE(csv.exitCode, 0);
        QStringList rows = csv.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // The first CSV line holds the column headings, which are not a player's row.
        rows.removeFirst();
        QVERIFY(!rows.isEmpty());
        for (const QString& row : rows) {
            // Rebuilds the row as the page should write it: the second CSV field, the name, goes
            // in a plain cell and the others in cells of class num. The cells are joined with
            // nothing between them, so the page must hold them side by side and in the CSV's
            // order.
            QString cells;
            for (const QString& cell : row.split(QLatin1Char(',')))
                cells += QStringLiteral("<td%1>%2</td>").arg(cell == row.section(',', 1, 1) ? QString() : " class=\"num\"", cell);
            QVERIFY2(index.contains(cells), qPrintable(cells));
        }
    }
    QVERIFY(index.contains(QLatin1String("Week 2 - To Date")));
    QVERIFY(index.contains(QLatin1String("Week 2 - One Week")));
    QVERIFY(!files.contains(QLatin1String("week-3/standings.html")));
}

// The pool's history over the season folder, with its winners as the
// checked-in history document gives them.
void TestCliPublish::historyPage()
{
    QTemporaryDir dir;
    const QString seasons = QStringLiteral(KESTREL_FIXTURES "/history/seasons");
    // The seasons are copied first, so the command works on a throwaway folder and not on the
    // checked-in files. The site is then made inside that same folder.
    for (const QString& name : QDir(seasons).entryList(QDir::Files))
        QVERIFY(QFile::copy(QDir(seasons).filePath(name), dir.filePath(name)));
    const QString out = dir.filePath(QStringLiteral("site"));
    const CliRun r = RunCli({"--season-dir", dir.path(), "publish", "--out", out});
    QCOMPARE(r.exitCode, 0);
    const QString html = ReadText(QDir(out).filePath(QStringLiteral("history.html")));
    QVERIFY(html.contains(QLatin1String("3 seasons: 2000 to 2002")));
    // These are fragments of table rows, found anywhere in the page. The search minds case, so the
    // winner of 2001 must appear as bob even though another row says Bob.
    for (const char* row : {"<td>2000</td><td class=\"num\">3</td><td>Ann Arbor</td>",
                            "<td>Bob</td><td class=\"num\">4</td><td class=\"num\">2</td>",
                            "<td>2001</td><td class=\"num\">4</td><td>bob</td>",
                            "<td>not finished</td>"})
        QVERIFY2(html.contains(QLatin1String(row)), row);
    QVERIFY(ReadText(QDir(out).filePath(QStringLiteral("index.html"))).contains(QLatin1String("href=\"history.html\"")));
}

void TestCliPublish::publishedAgain()
{
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("site"));
    // The first run goes up to week 4 so that the second, up to week 2, has the pages of weeks 3
    // and 4 to take away.
    QCOMPARE(RunCli({"--season", Pool1999, "publish", "--out", out, "--week", "4"}).exitCode, 0);
    QVERIFY(QFileInfo::exists(QDir(out).filePath(QStringLiteral("week-4/standings.html"))));
    // The organiser's own file stays; the pages of weeks no longer in the site go.
    QVERIFY(WriteBytes(QDir(out).filePath(QStringLiteral("notes.txt")), "mine\n"));
    QVERIFY(WriteBytes(QDir(out).filePath(QStringLiteral("week-4/photo.txt")), "mine too\n"));
    // No --force is given although notes.txt is in the folder by now. A folder that already holds
    // a published site is accepted, unlike the one with foreign files in refused.
    const CliRun again = RunCli({"--season", Pool1999, "publish", "--out", out, "--week", "2"});
    QCOMPARE(again.exitCode, 0);
    const QStringList files = SiteFiles(out);
    QVERIFY(files.contains(QLatin1String("notes.txt")));
    QVERIFY(files.contains(QLatin1String("week-4/photo.txt")));
    QVERIFY(!files.contains(QLatin1String("week-4/standings.html")));
    QVERIFY(!files.contains(QLatin1String("week-3/standings.html")));
    QVERIFY(files.contains(QLatin1String("week-2/standings.html")));
    // week-3 held nothing but pages, so the folder itself must go; week-4 stays because photo.txt
    // is in it. SiteFiles cannot show an empty folder, hence the direct question.
    QVERIFY(!QDir(out).exists(QStringLiteral("week-3")));
    // Nothing half-written is left behind.
    for (const QString& f : files)
        QVERIFY2(!f.startsWith(QLatin1String(".kestrel-publish")), qPrintable(f));
    QVERIFY(ReadText(QDir(out).filePath(QStringLiteral("index.html"))).contains(QLatin1String("Week 2 - To Date")));
}

void TestCliPublish::refused_data()
{
    QTest::addColumn<QString>("setup"); // "file", "others", "under a file"
    QTest::addColumn<bool>("force");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");
    QTest::newRow("a file") << "file" << false << 1 << "is a file, not a folder";
    // --force lets publish work among other files, but it does not replace a file that stands
    // where the folder should be: status and message are the same as without it.
    QTest::newRow("a file, forced") << "file" << true << 1 << "is a file, not a folder";
    QTest::newRow("other files") << "others" << false << 2 << "holds other files; give --force";
    // The one row that succeeds; its message stays empty because refused returns before looking at
    // stderr.
    QTest::newRow("other files, forced") << "others" << true << 0 << "";
    QTest::newRow("cannot be made") << "under a file" << false << 1 << "cannot";
}

void TestCliPublish::refused()
{
    QFETCH(QString, setup);
    QFETCH(bool, force);
    QFETCH(int, status);
    QFETCH(QString, message);
    QTemporaryDir dir;
    QString out = dir.filePath(QStringLiteral("site"));
    if (setup == QLatin1String("file")) {
        QVERIFY(WriteBytes(out, "not a folder\n"));
    } else if (setup == QLatin1String("others")) {
        QVERIFY(QDir().mkpath(out));
        QVERIFY(WriteBytes(QDir(out).filePath(QStringLiteral("report.doc")), "someone's\n"));
    } else {
        QVERIFY(WriteBytes(dir.filePath(QStringLiteral("plain")), "a file\n"));
        // The parent of this path is a plain file, so the folder cannot be created.
        out = dir.filePath(QStringLiteral("plain/site"));
    }
    QStringList args{"--season", Modern, "publish", "--out", out};
    if (force)
        args << QStringLiteral("--force");
    const CliRun r = RunCli(args);
    QCOMPARE(r.exitCode, status);
    if (status == 0) {
        QVERIFY(QFileInfo::exists(QDir(out).filePath(QStringLiteral("index.html"))));
        // Forcing adds the site beside the other files and leaves their contents alone.
        QCOMPARE(ReadText(QDir(out).filePath(QStringLiteral("report.doc"))), QStringLiteral("someone's\n"));
        return;
    }
    QVERIFY2(r.err.contains(message), qPrintable(r.err));
    // The message has to name the folder as it was given, so the user can tell which path was
    // refused.
    QVERIFY2(r.err.contains(out), qPrintable(r.err));
    if (setup == QLatin1String("file"))
        QCOMPARE(ReadText(out), QStringLiteral("not a folder\n"));
    // A refusal must come before anything is written: the list still holds the one file, with no
    // page or hidden leftover beside it.
    if (setup == QLatin1String("others"))
        QCOMPARE(SiteFiles(out), QStringList{"report.doc"});
}

} // namespace kestrel::test

QTEST_GUILESS_MAIN(kestrel::test::TestCliPublish)
#include "test_cli_publish.moc"
