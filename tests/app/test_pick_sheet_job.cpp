// File > Print Pick Sheets on the 1995 season: the print dialog in its
// pick-sheet mode, then the sheets on the clipboard.
#include "main_window_kit.h"
#include "pdf_tools.h"
#include "print/pick_sheets.h"
#include "scripted_platform.h"
#include "season/settings_access.h"
#include "season_window_kit.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

using namespace kestrel;
using namespace kestrel::test;
using kestrel::test::ScriptedPlatform;

// Drives the print command of the main window from the season file to the printed result. Each
// test writes a season file with start(), arms a NextModal that works the dialog, triggers the
// menu item, and then reads what the job left in the state, the scripted platform or a PDF file.
// The order matters: file replies and the NextModal must be in place before trigger(), because the
// dialog is dealt with inside that call. The window works on state_ and platform_, so it is
// declared after them and goes first.
class TestPickSheetJob : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void clipboardMatchesCli();
    void commentChangedInTheDialogIsPrinted();
    void oneForEachWithoutPlayers();
    void cancelledPrintsNothing();
    void playersLinks_data();
    void playersLinks();

private:
    void start(const QByteArray& text);
    QAction* printItem() const;

    std::unique_ptr<QTemporaryDir> dir_;
    ScriptedPlatform platform_;
    AppState state_;
    std::unique_ptr<frmKestrel> window_;
};

// Qt Test calls this before each test and each data row, so no season folder, message or clipboard
// text carries over from the run before.
void TestPickSheetJob::init()
{
    dir_ = std::make_unique<QTemporaryDir>();
    platform_ = ScriptedPlatform();
    state_ = AppState();
}

void TestPickSheetJob::cleanup()
{
    // The window goes before the counters are read, so whatever its teardown does is counted too.
    // It must also be gone before init() replaces the state and platform it was started with.
    window_.reset();
    QCOMPARE(platform_.busyDepth, 0);
    QCOMPARE(platform_.unmatchedIdles, 0);
}

// The text has to be complete here, since the window is built from the file just written. Settings
// that a test wants to differ are therefore put into the text beforehand. With no message allowed
// at startup, messages[0] in a later check belongs to the print job.
void TestPickSheetJob::start(const QByteArray& text)
{
    WriteAll(dir_->filePath(QStringLiteral("KESTREL.INI")), text);
    window_ = StartMainWindow(state_, platform_, dir_->path());
    QVERIFY(platform_.messages.empty());
}

// Looks the action up by its object name in the live window, so start() has to come first.
QAction* TestPickSheetJob::printItem() const
{
    return child<QAction>(*window_, "mnuFilePrint");
}

void TestPickSheetJob::clipboardMatchesCli()
{
    start(ReadText(Season1995).toUtf8());
    QCOMPARE(state_.CurrentWeek, 9);
    QVERIFY(printItem()->isEnabled());
    const NextModal panel([](QWidget& p) {
        QCOMPARE(p.windowTitle(), QString("Print Pick Sheets"));
        // List rows count from 0 and weeks from 1, so current week 9 is row 8.
        QCOMPARE(child<QListWidget>(p, "lbxWeek")->currentRow(), 8);
        click(child<QRadioButton>(p, "opt3dPrintDest_1"));
        QTest::mouseClick(child<QPushButton>(p, "cmdOK"), Qt::LeftButton);
    });
    printItem()->trigger();
    QVERIFY(panel.ran());
    QVERIFY(state_.PickSheetJob);
    const QString text = platform_.clipboard;
    QVERIFY(!text.contains(u'\r')); // the desktop's line ends, as the checked-in sheet has them
    // Both texts are split into lines, so a failure reports the first line that differs instead of
    // two whole sheets.
    QCOMPARE(text.split(u'\n'), ReadText(QStringLiteral(KESTREL_FIXTURES "/pool/pick_sheets_1995_week9.txt")).split(u'\n'));
}

void TestPickSheetJob::commentChangedInTheDialogIsPrinted()
{
    QByteArray text = ReadText(Season1995).toUtf8();
    // The extra setting goes right behind an existing one and so lands in the same section. It
    // depends on the season text holding ConvertHalves=0; without it nothing would be replaced and
    // the sheet would come out different.
    text.replace("ConvertHalves=0", "ConvertHalves=0\r\nTearoff=1");
    start(text);
    const NextModal panel([](QWidget& p) {
        // Row 18 is week 19. The job takes the week from the dialog, and the choice stays as the
        // current week afterwards.
        child<QListWidget>(p, "lbxWeek")->setCurrentRow(18);
        auto* comment = child<QPlainTextEdit>(p, "txtComment");
        // Typing replaces the selected text; without the selection the old comment would stay in
        // the box beside the new one.
        comment->selectAll();
        QTest::keyClicks(comment, "Picks are due on Thursday noon.");
        click(child<QRadioButton>(p, "opt3dPrintDest_1"));
        QTest::mouseClick(child<QPushButton>(p, "cmdOK"), Qt::LeftButton);
    });
    printItem()->trigger();
    QVERIFY(panel.ran());
    QCOMPARE(state_.CurrentWeek, 19);
    // The comment is also stored in the season file, not just used for this one print.
    QCOMPARE(ReadIniString("GENERAL", "Comment", QString(), state_.IniFile), QString("Picks are due on Thursday noon."));
    const QStringList lines = platform_.clipboard.split(u'\n');
    // Compares from the comment line to the end, leaving the top of the sheet out. The four empty
    // strings after the games stand for four line ends: splitting "a\n" gives "a" and "".
    QCOMPARE(lines.mid(lines.indexOf(" Picks are due on Thursday noon.")),
             (QStringList{" Picks are due on Thursday noon.", "",
                          " ------------------------Week 19------------------------",
                          "  +8 GB @SF          +8 Buf@Pit        +6½ Ind@KC         +13 Phi@Dal       ", "", "", "",
                          ""}));
}

// A season with MaxPlayers=3 but no players listed: the limit does not count as players, so one
// sheet for each comes to 0 copies. The job then gives a single message and leaves the clipboard
// alone.
void TestPickSheetJob::oneForEachWithoutPlayers()
{
    start("[GENERAL]\r\nMaxPlayers=3\r\n[SCHEDULES]\r\nWeek1=0716\r\n");
    platform_.clipboard = QStringLiteral("kept");
    const NextModal panel([](QWidget& p) {
        click(child<QRadioButton>(p, "opt3dPrintDest_0"));
        click(child<QCheckBox>(p, "chk3dOneForEach"));
        QTest::mouseClick(child<QPushButton>(p, "cmdOK"), Qt::LeftButton);
    });
    printItem()->trigger();
    QVERIFY(panel.ran());
    QCOMPARE(state_.PrintCopies, 0);
    QCOMPARE(platform_.messageTexts(), QStringList{NoPlayersForSheetsMessage()});
    QCOMPARE(platform_.messages[0].icon, MsgIcon::Exclamation);
    QCOMPARE(platform_.clipboard, QString("kept"));
}

void TestPickSheetJob::cancelledPrintsNothing()
{
    start(ReadText(Season1995).toUtf8());
    // Set directly on the platform, which does not count as a write. The text shows that nothing
    // replaced it, and the count of 0 shows that nothing was written at all.
    platform_.clipboard = QStringLiteral("kept");
    const NextModal panel([](QWidget& p) {
        click(child<QRadioButton>(p, "opt3dPrintDest_1"));
        QTest::mouseClick(child<QPushButton>(p, "cmdCancel"), Qt::LeftButton);
    });
    printItem()->trigger();
    QVERIFY(panel.ran());
    QCOMPARE(platform_.clipboard, QString("kept"));
    QCOMPARE(platform_.clipboardWrites, 0);
    QVERIFY(platform_.messages.empty());
}

void TestPickSheetJob::playersLinks_data()
{
    QTest::addColumn<bool>("address"); // the links file holds the page's address
    QTest::addColumn<bool>("links");   // the box is ticked
    QTest::newRow("links on each sheet") << true << true;
    QTest::newRow("box left unticked") << true << false;
    QTest::newRow("no page started yet") << false << true;
}

// One sheet for each player to a PDF file, with each player's own link.
void TestPickSheetJob::playersLinks()
{
    QFETCH(bool, address);
    QFETCH(bool, links);
    start(ReadText(Season1995).toUtf8());
    // The links file is named after the season file, a path that is known only once start() has
    // filled the state.
    const QString linksFile = state_.IniFile + QStringLiteral(".pick-links");
    {
        QFile f(linksFile);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(address ? "baseUrl=https://192.168.1.20:8443\n" : "# none yet\n");
        f.close();
        QVERIFY(f.setPermissions(QFile::ReadOwner | QFile::WriteOwner));
    }
    const QString pdf = dir_->filePath(QStringLiteral("sheets.pdf"));
    // Queued ahead of time as the answer to the question for the PDF's name.
    platform_.fileReplies.push_back(pdf);
    const NextModal panel([&](QWidget& p) {
        click(child<QRadioButton>(p, "opt3dPrintDest_2"));
        auto* box = child<QCheckBox>(p, "chk3dLinks");
        // The links box opens up only after one sheet for each player is chosen, so the order of
        // these clicks matters.
        QVERIFY(!box->isEnabled()); // blank sheets have no player
        click(child<QCheckBox>(p, "chk3dOneForEach"));
        QVERIFY(box->isEnabled());
        if (links)
            click(box);
        QTest::mouseClick(child<QPushButton>(p, "cmdOK"), Qt::LeftButton);
    });
    printItem()->trigger();
    QVERIFY(panel.ran());
    // Ticked links without an address stop the whole job: one message, and no PDF, not even one
    // without links.
    if (!address) {
        QCOMPARE(platform_.messages.size(), std::size_t(1));
        QVERIFY2(platform_.messages[0].text.startsWith("The pick sheets cannot carry the players' links.\r\n\r\nNo "
                                                       "pick page has started for this season yet"),
                 qPrintable(platform_.messages[0].text));
        QVERIFY(!QFile::exists(pdf));
        return;
    }
    QVERIFY(platform_.messages.empty());
    // One page for each of the 12 players, whether or not the links are ticked.
    QCOMPARE(PdfPageCount(pdf), 12);
    const QString text = PdfLayoutText(pdf);
    QCOMPARE(text.count(QStringLiteral("https://192.168.1.20:8443/p/")), links ? 12 : 0);
    if (!links)
        return;
    // Each sheet the link of its own player, as the links file holds them now.
    QMap<int, QString> secrets;
    QFile f(linksFile);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // Keeps the lines that start with a digit, as player number and secret: "7=abc" gives 7 and
    // "abc". The baseUrl line is passed over. The test itself wrote no player lines, so the 12
    // found here were added during the job.
    for (const QByteArray& line : f.readAll().split('\n'))
        if (const qsizetype eq = line.indexOf('='); eq > 0 && line.at(0) >= '0' && line.at(0) <= '9')
            secrets[line.left(eq).toInt()] = QString::fromLatin1(line.mid(eq + 1));
    QCOMPARE(secrets.size(), 12);
    // A form feed parts the pages in the extracted text, so pages[0] is the sheet of player 1 and
    // pages[11] that of player 12. Name and secret must stand on the same page, which a mix-up
    // between players would break.
    const QStringList pages = text.split(u'\f');
    QVERIFY2(pages[0].contains("Alice Moreno") && pages[0].contains(secrets[1]), qPrintable(pages[0]));
    QVERIFY2(pages[11].contains("Lou Brennan") && pages[11].contains(secrets[12]), qPrintable(pages[11]));
}

KESTREL_TEST_MAIN(TestPickSheetJob)
#include "test_pick_sheet_job.moc"
