// The Net Results window, driven through its widgets on the 1995 season.
#include "cli_document.h"
#include "pool/net_results_window.h"
#include "pool/standings_report.h"
#include "season_window_kit.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

#include <memory>

using namespace kestrel;
using namespace kestrel::test;

class TestNetResultsWindow : public QObject, private SeasonWindowFixture {
    Q_OBJECT

private slots:
    // QtTest runs init and cleanup around each test function and each data row, so a season
    // changed by one row is not seen by the next.
    void init() { reset(); }
    void cleanup() { verifyIdle(); }

    void labelsOfTheWeek();
    void winnersStandOut_data();
    void winnersStandOut();
    void overtimeAndHiddenGames();
    void weekChangeRedraws();
    void printToClipboardMatchesCli_data();
    void printToClipboardMatchesCli();
    void failedPrinterJobIsReported();

private:
    void load();
    std::unique_ptr<frmViewResults> open();
};

// Must run before open, as must any change a test makes to app_ or platform_ that the window
// should start with.
void TestNetResultsWindow::load()
{
    loadSeason(ReadAll(Season1995));
    // The week the file names, as the program opens on it.
    app_.CurrentWeek = 9;
}

std::unique_ptr<frmViewResults> TestNetResultsWindow::open()
{
    return show<frmViewResults>();
}

void TestNetResultsWindow::labelsOfTheWeek()
{
    load();
    auto w = open();
    QCOMPARE(w->windowTitle(), QString("Net Results - Current"));
    // List rows count from 0, so week 9 is row 8.
    QCOMPARE(child<QListWidget>(*w, "lbxWeek")->currentRow(), 8);
    // Team and points labels are numbered by slot from 0, the visitor first: game 1 has 0 and 1,
    // game 15 has 28 and 29.
    QCOMPARE(child<QLabel>(*w, "lblTeam_0")->text(), QString("New Orleans+16½"));
    QCOMPARE(child<QLabel>(*w, "lblPoints_0")->text(), QString("11"));
    QCOMPARE(child<QLabel>(*w, "lblTeam_1")->text(), QString("San Francisco"));
    QCOMPARE(child<QLabel>(*w, "lblPoints_1")->text(), QString("7"));
    QCOMPARE(child<QLabel>(*w, "lblTeam_28")->text(), QString("Chicago+1½"));
    QCOMPARE(child<QLabel>(*w, "lblPoints_29")->text(), QString("6"));
    QVERIFY(child<QLabel>(*w, "lblPoints_0")->alignment() & Qt::AlignRight);
}

// Bold marks the net winner and underline the side that won the game without covering. A team that
// does both is bold only, as with the two flags of NetGame.
void TestNetResultsWindow::winnersStandOut_data()
{
    QTest::addColumn<int>("game");
    QTest::addColumn<bool>("visitorBold");
    QTest::addColumn<bool>("visitorUnderlined");
    QTest::addColumn<bool>("homeBold");
    QTest::addColumn<bool>("homeUnderlined");
    // Week 9.
    QTest::newRow("NY Jets +12½ lose 10-17 but cover") << 4 << true << false << false << true;
    QTest::newRow("Arizona +4½ win 20-14") << 3 << false << false << true << false;
    // 13 + 9 = 22 stays below 28: Dallas win both ways and get no underline.
    QTest::newRow("Dallas win 28-13, Atlanta given 9") << 7 << true << false << false << false;
}

void TestNetResultsWindow::winnersStandOut()
{
    QFETCH(int, game);
    QFETCH(bool, visitorBold);
    QFETCH(bool, visitorUnderlined);
    QFETCH(bool, homeBold);
    QFETCH(bool, homeUnderlined);
    load();
    auto w = open();
    // Game 4 has its visitor at 2 * 4 - 2 = 6 and its home team at 2 * 4 - 1 = 7.
    const QFont visitor = child<QLabel>(*w, QStringLiteral("lblTeam_%1").arg(2 * game - 2))->font();
    const QFont home = child<QLabel>(*w, QStringLiteral("lblTeam_%1").arg(2 * game - 1))->font();
    QCOMPARE(visitor.bold(), visitorBold);
    QCOMPARE(visitor.underline(), visitorUnderlined);
    QCOMPARE(home.bold(), homeBold);
    QCOMPARE(home.underline(), homeUnderlined);
}

void TestNetResultsWindow::overtimeAndHiddenGames()
{
    load();
    // The season is changed before the window opens, so the first drawing already has to show it.
    app_.season.Overtime[9][3] = true;
    // Game 5 loses its home team: hidden, whatever its spread.
    app_.season.Schedule[9][9] = 0;
    // isVisible is true for a label only while its window is shown too, so the checks below need
    // the open window. Overtime labels are numbered by game from 1, unlike the team labels.
    auto w = open();
    for (int g = 1; g <= 15; ++g)
        QCOMPARE(child<QLabel>(*w, QStringLiteral("lblOvertime_%1").arg(g))->isVisible(), g == 3);
    QCOMPARE(child<QLabel>(*w, "lblOvertime_3")->text(), QString("OT"));
    // Slots 8 and 9 are game 5. Slots 24 to 27 are games 13 and 14, which week 9 does not have.
    for (int slot : {8, 9, 24, 25, 26, 27}) {
        QVERIFY(!child<QLabel>(*w, QStringLiteral("lblTeam_%1").arg(slot))->isVisible());
        QVERIFY(!child<QLabel>(*w, QStringLiteral("lblPoints_%1").arg(slot))->isVisible());
    }
    // Game 15 keeps its own place at the end even though the two games before it are hidden.
    QVERIFY(child<QLabel>(*w, "lblTeam_28")->isVisible());
}

void TestNetResultsWindow::weekChangeRedraws()
{
    load();
    auto w = open();
    // One click changes the week shared through app_ as well as the labels, which must be those of
    // week 10 without the window being opened again.
    clickSpin(*w, "up");
    QCOMPARE(app_.CurrentWeek, 10);
    QCOMPARE(child<QLabel>(*w, "lblTeam_0")->text(), QString("Carolina+15"));
    QCOMPARE(child<QLabel>(*w, "lblPoints_0")->text(), QString("13"));
}

void TestNetResultsWindow::printToClipboardMatchesCli_data()
{
    QTest::addColumn<int>("week");
    QTest::addColumn<QString>("expected");
    QTest::newRow("regular week") << 9 << "net_results_1995_week9.txt";
    QTest::newRow("postseason week") << 18 << "net_results_1995_week18.txt";
}

// The window's document is held against two references: a stored text, which pins the exact
// layout, and the command line's output for the same season file and week, which keeps the two
// ways of printing alike.
void TestNetResultsWindow::printToClipboardMatchesCli()
{
    QFETCH(int, week);
    QFETCH(QString, expected);
    load();
    app_.CurrentWeek = week;
    app_.PickSheetJob = true;
    auto w = open();
    // The date line is built from the platform's own clock value, so the expected text does not
    // move with the real time.
    const QString printed = PrintedDocument(*w, platform_, 1, StandingsDateLine(platform_.time));
    // Compared as lists of lines, so that a failure names the first line that differs instead of
    // showing two whole documents.
    QCOMPARE(printed.split(u'\n'), ReadText(QStringLiteral(KESTREL_FIXTURES "/pool/") + expected).split(u'\n'));
    QCOMPARE(printed, CliDocument(app_.IniFile, {"net-results", "--week", QString::number(week)}, 1));
}

void TestNetResultsWindow::failedPrinterJobIsReported()
{
    load();
    // Set before the window opens, so the job is sent to a printer that does not exist.
    platform_.printerName = QStringLiteral("Kestrel Test No Such Printer");
    auto w = open();
    PrintThroughPanel(*w, 0);
    // Comparing the whole list also proves that exactly one message came up, which makes reading
    // messages[0] below valid. The job name in the text carries week 9 from load.
    QCOMPARE(platform_.messageTexts(),
             QStringList{"The report could not be printed.\r\n\r\nThe printer Kestrel Test No Such Printer could not be found "
                         "for \"Kestrel - Net Results - Week 9\"."});
    QCOMPARE(platform_.messages[0].icon, MsgIcon::Exclamation);
}

KESTREL_TEST_MAIN(TestNetResultsWindow)
#include "test_net_results_window.moc"
