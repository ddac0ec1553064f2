// The Who Can Still Win window, opened from the Pool Standings window and
// driven through its widgets.
#include "file_bytes.h"
#include "season_window_kit.h"
#include "season/settings_access.h"
#include "pool/standings_report.h"
#include "pool/standings_window.h"
#include "pool/still_alive_window.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

using namespace kestrel;
using namespace kestrel::test;

namespace {

// KESTREL_FIXTURES must expand to a quoted literal, because the path is joined to it by adjacent
// literal concatenation at compile time.
const QString Fixture = QStringLiteral(KESTREL_FIXTURES "/pool/KES1999.INI");

} // namespace

// QObject has to stay the first base, as moc requires. The fixture is a private base that supplies
// the app_ and platform_ members the tests hand to the windows.
class TestStillAliveWindow : public QObject, private SeasonWindowFixture {
    Q_OBJECT

private slots:
    // Qt Test runs init before each slot below and cleanup after it, so each test loads its own
    // season.
    void init() { reset(); }
    void cleanup() { verifyIdle(); }
    void openedFromStandingsListsAndPrints();
    void tieBreakPoolIsRefused();
    void cancelStopsTheWalk();
    void failedPrinterJobIsReported();
    void printNamesThePeriodAsked();
    void rangesAreSaidToBeBounds();

private:
    void load(const QByteArray& text);
};

void TestStillAliveWindow::load(const QByteArray& text)
{
    // Built texts go in under the same file name as the fixture, so the tests differ only in the
    // season's content.
    loadSeason(text, QStringLiteral("KES1999.INI"));
}

void TestStillAliveWindow::openedFromStandingsListsAndPrints()
{
    load(ReadAll(Fixture));
    // The standings window is given no week, so this is where the "Week 3" expected below comes
    // from. The other tests pass the week straight to the constructor.
    app_.CurrentWeek = 3;
    frmStandings standings(app_, platform_, WindowLinks{});
    standings.show();
    QVERIFY(QTest::qWaitForWindowExposed(&standings));
    QCOMPARE(child<QPushButton>(standings, "cmdStillAlive")->text(), QString("Who &Can Still Win..."));

    bool checked = false;
    // The handler must be armed before cmdStillAlive is clicked, since its body runs while that
    // click is still being handled. A failed QCOMPARE in here returns from the lambda only, not
    // from the test.
    const NextModal window([&](QWidget& w) {
        QCOMPARE(w.objectName(), QString("frmStillAlive"));
        QCOMPARE(w.windowTitle(), QString("Who Can Still Win - 1999"));
        QCOMPARE(child<QLabel>(w, "lblWeek")->text(), QString("Week 3 - One Week"));
        QListWidget* list = child<QListWidget>(w, "lbxStillAlive");
        // The rows arrive after the window opens, so this keeps events running until all five are
        // there. The summary, progress bar and row checks below depend on that wait.
        QTRY_COMPARE(list->count(), 5);
        QCOMPARE(child<QLabel>(w, "lblSummary")->text(), QString("2 unplayed games, 6 scenarios"));
        QVERIFY(!child<QProgressBar>(w, "prgStillAlive")->isVisible());
        // Clinched first, then alive, then out; by best then worst place.
        const QStringList expected{"Christopher Columbus  Alive        1     1",
                                   "Dee                   Alive        1     4",
                                   "Bob                   Alive        1     5",
                                   "Eve                   Alive        1     5",
                                   "Ann Arbor             Out          3     5"};
        QCOMPARE(ListTexts(*list), expected);

        // The print panel is modal too, so its handler is armed before cmdPrint is clicked. Option
        // 1 sends the report to the clipboard, which is compared further down.
        const NextModal panel([](QWidget& p) {
            QCOMPARE(p.windowTitle(), QString("Print"));
            click(child<QRadioButton>(p, "opt3dPrintDest_1"));
            QTest::mouseClick(child<QPushButton>(p, "cmdOK"), Qt::LeftButton);
        });
        click(child<QPushButton>(w, "cmdPrint"));
        QVERIFY(panel.ran());
        const QString date = StandingsDateLine(platform_.now());
        QString page = "Who Can Still Win - 1999\nWeek 3 - One Week\n" + date
                       + "\n\n2 unplayed games, 6 scenarios\n\n"
                         "  Player                Status    Best Worst\n";
        // The printed rows are the list rows indented by two spaces, which lines them up with the
        // "  Player" heading.
        for (const QString& line : expected)
            page += "  " + line + "\n";
        QCOMPARE(platform_.clipboard, page);
        // Reached only if every check above passed. The test asserts it at the end, because ran()
        // alone would not show that the lambda returned early.
        checked = true;
        click(child<QPushButton>(w, "cmdOk"));
    });
    click(child<QPushButton>(standings, "cmdStillAlive"));
    QVERIFY(window.ran());
    QVERIFY(checked);
}

void TestStillAliveWindow::tieBreakPoolIsRefused()
{
    // Only the sort key differs from the fixture the other tests use, so the refusal comes from
    // PoolSort=2 alone.
    load(ReadAll(Fixture).replace("PoolSort=0", "PoolSort=2"));
    frmStillAlive w(app_, platform_, 3, StandingsPeriod::ToDate);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QCOMPARE(child<QLabel>(w, "lblWeek")->text(), QString("Week 3 - To Date"));
    // No waiting compare is needed here: the refusal is already showing once the window is
    // exposed, with no rows, no Cancel button and Print disabled.
    QCOMPARE(child<QLabel>(w, "lblSummary")->text(),
             QString("A pool ranked by Tie Break has no key that picks decide."));
    QCOMPARE(child<QListWidget>(w, "lbxStillAlive")->count(), 0);
    QVERIFY(!child<QPushButton>(w, "cmdPrint")->isEnabled());
    QVERIFY(!child<QPushButton>(w, "cmdCancel")->isVisible());
}

void TestStillAliveWindow::cancelStopsTheWalk()
{
    // Fourteen open games without spreads for eighty players: seconds of work.
    QByteArray text = "[GENERAL]\r\nMaxPlayers=80\r\nMaxWeeks=21\r\n[SCHEDULES]\r\nWeek1=";
    // Team numbers are two digits each, so 1 to 28 become "0102" up to "2728", which pairs off
    // into fourteen games.
    for (int t = 1; t <= 28; ++t)
        text += QByteArray::number(t).rightJustified(2, '0');
    text += "\r\n";
    for (int p = 1; p <= 80; ++p) {
        QByteArray picks;
        // Each pick is '1' or '2' from one of the low seven bits of p, repeated for the second
        // seven games. Player 5 (binary 101) gets "2121111" twice. Since 80 is below 128, no two
        // players share a row of picks.
        for (int g = 0; g < 14; ++g)
            picks += char('1' + (p >> (g % 7) & 1));
        text += "[PLAYER" + QByteArray::number(p) + "]\r\nName=P" + QByteArray::number(p) + "\r\nWeek1=" + picks
                + "0000\r\n";
    }
    load(text);
    frmStillAlive w(app_, platform_, 1, StandingsPeriod::OneWeek);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // A visible bar shows the walk is still going, so the click on Cancel lands in the middle of
    // it.
    QVERIFY(child<QProgressBar>(w, "prgStillAlive")->isVisible());
    click(child<QPushButton>(w, "cmdCancel"));
    QTRY_VERIFY(!child<QPushButton>(w, "cmdCancel")->isVisible());
    // Each open game can go three ways, so fourteen make 3^14 = 4,782,969. The summary gives this
    // full total even though the walk stopped early, and no partial rows are listed.
    QCOMPARE(child<QLabel>(w, "lblSummary")->text(),
             QString("14 unplayed games, 4,782,969 scenarios: cancelled before every one was seen."));
    QCOMPARE(child<QListWidget>(w, "lbxStillAlive")->count(), 0);
    QVERIFY(!child<QPushButton>(w, "cmdPrint")->isEnabled());
}

void TestStillAliveWindow::failedPrinterJobIsReported()
{
    load(ReadAll(Fixture));
    platform_.printerName = QStringLiteral("Kestrel Test No Such Printer");
    frmStillAlive w(app_, platform_, 3, StandingsPeriod::OneWeek);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // Print stays disabled until the walk is done, and a click on a disabled button does nothing,
    // so wait for it first.
    QTRY_VERIFY(child<QPushButton>(w, "cmdPrint")->isEnabled());
    PrintThroughPanel(w, 0);
    QCOMPARE(platform_.messageTexts(),
             QStringList{"The report could not be printed.\r\n\r\nThe printer Kestrel Test No Such Printer could not be found "
                         "for \"Kestrel - Who Can Still Win - Week 3\"."});
    // The compare above leaves the test unless there is exactly one message, so index 0 exists
    // here.
    QCOMPARE(platform_.messages[0].icon, MsgIcon::Exclamation);
}

// Asked from the standings to date, the printout says so, as the window does.
void TestStillAliveWindow::printNamesThePeriodAsked()
{
    load(ReadAll(Fixture));
    frmStillAlive w(app_, platform_, 3, StandingsPeriod::ToDate);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QTRY_VERIFY(child<QPushButton>(w, "cmdPrint")->isEnabled());
    const QStringList page = PrintToClipboard(w, platform_).split(u'\n');
    // Seven heading lines come before the first player row, so a page this short would have no
    // rows to compare.
    QVERIFY(page.size() > 7);
    QCOMPARE(page.mid(0, 7), QStringList({"Who Can Still Win - 1999", "Week 3 - To Date", StandingsDateLine(platform_.time),
                                          "", "2 unplayed games, 6 scenarios", "",
                                          "  Player                Status    Best Worst"}));
    QStringList lines;
    // The expected rows are read from the window itself, so this checks that print and screen
    // agree, whatever the standings are.
    for (const QString& line : ListTexts(*child<QListWidget>(w, "lbxStillAlive")))
        lines << "  " + line;
    QCOMPARE(page.mid(7, lines.size()), lines);
}

void TestStillAliveWindow::rangesAreSaidToBeBounds()
{
    // 120 players with the same picks and fifteen open games that can
    // all push: too many scenarios to walk for a percentage pool, so the
    // worst place is a range, and the window says what a range means.
    QByteArray text = "[GENERAL]\r\nMaxPlayers=120\r\nMaxWeeks=21\r\n[SCHEDULES]\r\nWeek1=";
    for (int t = 1; t <= 30; ++t)
        text += QByteArray::number(t).rightJustified(2, '0');
    text += "\r\n";
    // Fifteen picks for fifteen games, the same for everyone, so all 120 players tie in every
    // scenario.
    for (int p = 1; p <= 120; ++p)
        text += "[PLAYER" + QByteArray::number(p) + "]\r\nName=P" + QByteArray::number(p)
                + "\r\nWeek1=12121212121212100\r\n";
    load(text);
    frmStillAlive w(app_, platform_, 1, StandingsPeriod::OneWeek);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QListWidget* list = child<QListWidget>(w, "lbxStillAlive");
    QTRY_COMPARE(list->count(), 120);
    // Fifteen games with three results each give 3^15 = 14,348,907 scenarios.
    QCOMPARE(child<QLabel>(w, "lblSummary")->text(),
             QString("15 unplayed games, 14,348,907 scenarios. A range of places such as 2-7 is a bound: "
                     "the exact place would take too long to find."));
    // Best place is exact at 1, while worst is printed as the bound 1-120, which spans the whole
    // pool.
    QCOMPARE(list->item(0)->text(), QString("P1                    Alive        1 1-120"));
    QVERIFY(child<QPushButton>(w, "cmdPrint")->isEnabled());
}

// The Q_OBJECT class is defined in this .cpp, so its moc output has to be included here for the
// test to link.
KESTREL_TEST_MAIN(TestStillAliveWindow)
#include "test_still_alive_window.moc"
