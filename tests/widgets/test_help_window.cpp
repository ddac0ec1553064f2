// The help window over the real user guide and over a small guide with a broken link.
#include "file_bytes.h"
#include "widgets/help_window.h"
#include "widgets/qt_platform.h"
#include "scripted_platform.h"
#include "window_test_kit.h"

#include <algorithm>

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QRegularExpression>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QSignalSpy>
#include <QTest>
#include <QTextBrowser>

using namespace kestrel;
using kestrel::test::ScriptedPlatform;
using kestrel::test::child;
using kestrel::test::ClickRow;
using kestrel::test::ListTexts;
using kestrel::test::click;
using kestrel::test::WriteAll;

namespace {

// The guide's folder, without a trailing slash: the browser test appends "/index.html" to build
// the address it expects.
const QString Guide = QStringLiteral(KESTREL_SOURCE_DIR "/resources/help");

// toLocalFile() drops a fragment, so entering.html#spread gives "entering.html"; a test that cares
// about the anchor checks it separately.
QString PageName(const frmHelp& help)
{
    return QFileInfo(help.CurrentPage().toLocalFile()).fileName();
}

} // namespace

// Most tests open frmHelp on a guide folder with a ScriptedPlatform, which records message boxes
// instead of showing them, then drive the controls by object name and compare the page reached.
// guideLinks_allLeadSomewhere reads the pages as files without a window, and
// desktopPlatform_opensOneHelpWindow goes through QtPlatform instead. Each test builds what it
// needs, so their order does not matter.
class TestHelpWindow : public QObject {
    Q_OBJECT

private slots:
    void topics_openTheirPages_data();
    void topics_openTheirPages();
    void link_followedWithBackAndForward();
    void topicList_opensPage();
    void topicList_isAlphabetical();
    void search_findsTopicsAndPages();
    void missingPage_isReported();
    void guideLinks_allLeadSomewhere();
    void desktopPlatform_opensOneHelpWindow();
    void openInBrowser_withoutBrowserSaysSo_data();
    void openInBrowser_withoutBrowserSaysSo();
    void escape_closesTheGuide();
};

void TestHelpWindow::topics_openTheirPages_data()
{
    // The enum travels as an int and is cast back in the test, so HelpTopic needs no meta-type
    // declaration.
    QTest::addColumn<int>("topic");
    QTest::addColumn<QString>("page");
    QTest::newRow("contents") << int(HelpTopic::Contents) << "index.html";
    QTest::newRow("search") << int(HelpTopic::Search) << "topics.html";
    QTest::newRow("how to use") << int(HelpTopic::HowToUse) << "using-help.html";
}

void TestHelpWindow::topics_openTheirPages()
{
    QFETCH(int, topic);
    QFETCH(QString, page);
    ScriptedPlatform platform;
    frmHelp help(Guide, platform);
    // Here the topic is chosen before the window is shown, while other tests show it first; both
    // orders have to work.
    QVERIFY(help.ShowTopic(HelpTopic(topic)));
    help.show();
    QCOMPARE(PageName(help), page);
    QVERIFY(platform.messages.empty());
    auto* browser = child<QTextBrowser>(help, "txtHelpPage");
    // The right address alone could go with an empty browser; more than 100 characters show that
    // the page has loaded.
    QVERIFY(browser->toPlainText().size() > 100);
}

void TestHelpWindow::link_followedWithBackAndForward()
{
    ScriptedPlatform platform;
    frmHelp help(Guide, platform);
    help.show();
    QVERIFY(help.ShowTopic(HelpTopic::Contents));
    auto* browser = child<QTextBrowser>(help, "txtHelpPage");
    auto* back = child<QPushButton>(help, "cmdBack");
    auto* forward = child<QPushButton>(help, "cmdForward");
    QVERIFY(!back->isEnabled());

    // The keyboard way through a page: Tab to the first link ("Contents" in
    // the page's top bar), Tab on to the second ("Index of topics"), Enter.
    browser->setFocus();
    QTest::keyClick(browser, Qt::Key_Tab);
    QTest::keyClick(browser, Qt::Key_Tab);
    QTest::keyClick(browser, Qt::Key_Return);
    QCOMPARE(PageName(help), QStringLiteral("topics.html"));
    QVERIFY(browser->toPlainText().contains(QStringLiteral("Subjects in alphabetical order.")));
    QVERIFY(back->isEnabled());

    QTest::mouseClick(back, Qt::LeftButton);
    QCOMPARE(PageName(help), QStringLiteral("index.html"));
    // Going back has to keep topics.html as the forward step, which the next click retraces.
    QVERIFY(forward->isEnabled());
    QTest::mouseClick(forward, Qt::LeftButton);
    QCOMPARE(PageName(help), QStringLiteral("topics.html"));
    QVERIFY(platform.messages.empty());
}

// The index says its subjects are in alphabetical order; a reader scans it so.
void TestHelpWindow::topicList_isAlphabetical()
{
    ScriptedPlatform platform;
    frmHelp help(Guide, platform);
    help.show();
    QVERIFY(help.ShowTopic(HelpTopic::Contents));
    const QStringList shown = ListTexts(*child<QListWidget>(help, "lbxTopics"));
    // An empty list would pass as sorted, so the length is checked first.
    QVERIFY(shown.size() > 40);
    QStringList sorted = shown;
    // This compares by character code without regard to case, not by locale, so an accented
    // initial belongs after "z".
    std::sort(sorted.begin(), sorted.end(),
              [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    QCOMPARE(shown, sorted);
}

void TestHelpWindow::topicList_opensPage()
{
    ScriptedPlatform platform;
    frmHelp help(Guide, platform);
    help.show();
    QVERIFY(help.ShowTopic(HelpTopic::Contents));
    auto* topics = child<QListWidget>(help, "lbxTopics");
    // ClickRow stops the whole program when the line is missing; checking first makes that an
    // ordinary failure of this test.
    QVERIFY(ListTexts(*topics).contains(QStringLiteral("Point spread")));
    ClickRow(*topics, QStringLiteral("Point spread"));
    QCOMPARE(PageName(help), QStringLiteral("entering.html"));
    QCOMPARE(help.CurrentPage().fragment(), QStringLiteral("spread"));
}

void TestHelpWindow::search_findsTopicsAndPages()
{
    ScriptedPlatform platform;
    frmHelp help(Guide, platform);
    help.show();
    auto* search = child<QLineEdit>(help, "txtSearch");
    auto* topics = child<QListWidget>(help, "lbxTopics");
    // No Enter follows the typing: the list must already hold the matches when the last key is in.
    QTest::keyClicks(search, QStringLiteral("tear-off"));
    const QStringList found = ListTexts(*topics);
    // The matching subject has to come ahead of the page hits, which are told apart by their
    // "Page: " prefix.
    QCOMPARE(found.first(), QStringLiteral("Tear-off strip"));
    QVERIFY2(found.contains(QStringLiteral("Page: Printing pick sheets and reports")), qPrintable(found.join('|')));
    QTest::keyClick(search, Qt::Key_Return);
    QCOMPARE(PageName(help), QStringLiteral("printing.html"));

    search->clear();
    // A search without hits leaves one row with a notice, not an empty list.
    QTest::keyClicks(search, QStringLiteral("zebracorn"));
    QCOMPARE(ListTexts(*topics), QStringList{QStringLiteral("(nothing found)")});
}

void TestHelpWindow::missingPage_isReported()
{
    QTemporaryDir dir;
    // This guide is a single page, so both its link and the how-to topic lead to files that do not
    // exist.
    kestrel::test::WriteAll(dir.filePath("index.html"),
                            "<html><body><p><a href=\"gone.html\">Gone</a></p></body></html>");
    ScriptedPlatform platform;
    frmHelp help(dir.path(), platform);
    help.show();
    QVERIFY(help.ShowTopic(HelpTopic::Contents));
    // The how-to page is not in this guide.
    QVERIFY(!help.ShowTopic(HelpTopic::HowToUse));
    // One failed topic gives exactly one message; the checks below rely on that for their indexes.
    QCOMPARE(platform.messages.size(), std::size_t(1));
    QCOMPARE(platform.messages[0].text,
             "The help page " + QDir(dir.path()).filePath("using-help.html") + " could not be found.");
    QCOMPARE(platform.messages[0].icon, MsgIcon::Exclamation);

    auto* browser = child<QTextBrowser>(help, "txtHelpPage");
    browser->setFocus();
    // The page has a single link, so one Tab reaches it.
    QTest::keyClick(browser, Qt::Key_Tab);
    QTest::keyClick(browser, Qt::Key_Return);
    QCOMPARE(platform.messages.size(), std::size_t(2));
    QCOMPARE(platform.messages[1].text, "The help page " + QDir(dir.path()).filePath("gone.html") + " could not be found.");
    // The page shown stays.
    QCOMPARE(PageName(help), QStringLiteral("index.html"));
}

// Every page and anchor a link of the guide names exists, so editing a page
// cannot leave a topic pointing nowhere.
void TestHelpWindow::guideLinks_allLeadSomewhere()
{
    // Group 1 is the file and group 2 the anchor, and either may be empty: "entering.html#spread"
    // gives both, "#spread" only the anchor, "index.html" only the file. Links must be written
    // with double quotes to be seen here.
    const QRegularExpression href(QStringLiteral("href=\"([^\"#]*)(?:#([^\"]*))?\""));
    QStringList broken;
    int links = 0;
    for (QDirIterator pages(Guide, {QStringLiteral("*.html")}, QDir::Files); pages.hasNext();) {
        const QString page = pages.next();
        const QString text = QString::fromUtf8(kestrel::test::ReadAll(page));
        for (auto it = href.globalMatch(text); it.hasNext();) {
            const auto m = it.next();
            const QString file = m.captured(1);
            if (file.contains(u':'))
                continue; // a web or mail address
            ++links;
            // A bare anchor points into its own page. Other links are resolved against Guide,
            // which is also the page's own folder because the iterator does not descend into
            // subfolders.
            const QString target = file.isEmpty() ? page : QDir(Guide).filePath(file);
            const QString anchor = m.captured(2);
            // The file is checked first, so a missing page is reported without its anchor. An
            // anchor counts only when the target holds it literally as id="...".
            if (!QFileInfo::exists(target))
                broken << QFileInfo(page).fileName() + " -> " + file;
            else if (!anchor.isEmpty() && !QString::fromUtf8(kestrel::test::ReadAll(target)).contains("id=\"" + anchor + "\""))
                broken << QFileInfo(page).fileName() + " -> " + file + "#" + anchor;
        }
    }
    // A wrong folder or a pattern that no longer matches would find nothing broken, so a minimum
    // of links is required.
    QVERIFY(links > 50);
    QVERIFY2(broken.isEmpty(), qPrintable(broken.join(", ")));
}

void TestHelpWindow::desktopPlatform_opensOneHelpWindow()
{
    QtPlatform platform;
    platform.setHelpFile(QDir(Guide).filePath(QStringLiteral("index.html")));
    // Looks afresh at each call and counts visible windows only, so a second window opened by a
    // later openHelp() would show up.
    auto helpWindows = [] {
        QList<frmHelp*> found;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* h = qobject_cast<frmHelp*>(w); h && h->isVisible())
                found << h;
        return found;
    };
    platform.openHelp(HelpTopic::Contents);
    QCOMPARE(helpWindows().size(), 1);
    QCOMPARE(PageName(*helpWindows().first()), QStringLiteral("index.html"));
    // The same window again, on the page asked for.
    platform.openHelp(HelpTopic::HowToUse);
    QCOMPARE(helpWindows().size(), 1);
    QCOMPARE(PageName(*helpWindows().first()), QStringLiteral("using-help.html"));
    // It does not keep the program running.
    QVERIFY(!helpWindows().first()->testAttribute(Qt::WA_QuitOnClose));
}

void TestHelpWindow::openInBrowser_withoutBrowserSaysSo_data()
{
    QTest::addColumn<QByteArray>("opener"); // the xdg-open on the path; empty: none at all
    QTest::newRow("no xdg-open") << QByteArray();
    // What xdg-open does on a desktop without a browser: it finds no tool.
    QTest::newRow("xdg-open finds no browser") << QByteArray("#!/bin/sh\nexit 3\n");
}

void TestHelpWindow::openInBrowser_withoutBrowserSaysSo()
{
    QFETCH(QByteArray, opener);
    QTemporaryDir bin;
    if (!opener.isEmpty()) {
        WriteAll(bin.filePath("xdg-open"), opener);
        // Without the execute permission the script could not be started, and this row would not
        // test an opener that runs and fails.
        QFile::setPermissions(bin.filePath("xdg-open"), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    }
    const QByteArray path = qgetenv("PATH");
    // With only this folder on the path, an xdg-open installed on the machine is not found. The
    // script still runs, since it names /bin/sh in full.
    qputenv("PATH", QFile::encodeName(bin.path()));
    ScriptedPlatform platform;
    frmHelp help(Guide, platform);
    help.show();
    QVERIFY(help.ShowTopic(HelpTopic::Contents));
    // Connected before the click, so that a signal sent during the click is counted too.
    QSignalSpy done(&help, &frmHelp::browserDone);
    click(child<QPushButton>(help, "cmdBrowser"));
    // With no opener the message has to be there when the click returns. With one, the script must
    // first run and exit, so the test waits up to ten seconds for browserDone.
    if (!opener.isEmpty())
        QVERIFY(done.wait(10000));
    // Put back before the comparison, which leaves the function at once when it fails.
    qputenv("PATH", path);
    QCOMPARE(platform.messageTexts(),
             QStringList{"No web browser was found to show " + QUrl::fromLocalFile(Guide + "/index.html").toString() + "."});
}

void TestHelpWindow::escape_closesTheGuide()
{
    ScriptedPlatform platform;
    frmHelp help(Guide, platform);
    help.show();
    QVERIFY(QTest::qWaitForWindowExposed(&help));
    QVERIFY(help.ShowTopic(HelpTopic::Contents));
    help.activateWindow();
    // The key goes to the page's text browser, not to the window: Escape has to close the guide
    // from inside the page as well.
    QTest::keyClick(child<QTextBrowser>(help, "txtHelpPage"), Qt::Key_Escape);
    QVERIFY(!help.isVisible());
}

// This main supplies the TestApplication that child() needs: without it a missing control would
// stop the program instead of ending just its own function.
KESTREL_TEST_MAIN(TestHelpWindow)
#include "test_help_window.moc"
