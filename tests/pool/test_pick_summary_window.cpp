// The Pick Summary window, driven through its widgets on the 1995 season.
#include "cli_document.h"
#include "pool/pick_summary.h"
#include "pool/pick_summary_window.h"
#include "entry/picks_dialog.h"
#include "season/season_keys.h"
#include "pool/standings_report.h"
#include "season_window_kit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

#include <memory>

using namespace kestrel;
using namespace kestrel::test;

namespace {

// The players' rows of a checked-in pick summary document, as the list shows them.
QStringList DocumentRows(const QString& name)
{
    const QStringList lines = ReadText(QStringLiteral(KESTREL_FIXTURES "/pool/") + name).split(u'\n');
    // -1 stands for a header not found yet. The loop below stops at the first match, so a later
    // line with the same beginning cannot move the start.
    qsizetype header = -1;
    for (qsizetype i = 0; i < lines.size() && header < 0; ++i)
        if (lines[i].startsWith(QStringLiteral("  Players (")))
            header = i;
    QStringList rows;
    // Without a header the slice starts at lines.size() and is empty, so the result is an empty
    // list and a comparison with a filled window fails. Blank lines are dropped, and each row
    // loses the two-character margin that the document has and the list has not.
    for (const QString& line : lines.mid(header < 0 ? lines.size() : header + 1))
        if (!line.isEmpty())
            rows << line.mid(2);
    return rows;
}

} // namespace

// QObject has to stay the first base, as moc requires. Tests share app_ and platform_: they call
// load(), adjust app_, and only then open().
class TestPickSummaryWindow : public QObject, private SeasonWindowFixture {
    Q_OBJECT

private slots:
    // Qt Test runs init() and cleanup() around every test function, and once per row for the
    // data-driven ones, so no row inherits a filter or week from the one before.
    void init() { reset(); }
    void cleanup() { verifyIdle(); }

    void opensOnTheCurrentWeek();
    void filterRememberedForTheRun_data();
    void filterRememberedForTheRun();
    void hideConfidenceRememberedForTheRun();
    void noConfidenceNoHideChoice();
    void doubleClickEditsPicksAndSelectsTheRowAgain();
    void doubleClickOnAConfidenceRow();
    void printToClipboardMatchesCli_data();
    void printToClipboardMatchesCli();

private:
    // The 1995 season as the current season in a fresh folder.
    void load(const QByteArray& from = {}, const QByteArray& to = {});
    // Each call makes a new window over the same app_, which is how the tests tell remembered
    // settings from widget state.
    std::unique_ptr<frmPickSummary> open();

    // Only the first link is filled: it leads to frmPicks, the dialog that a double click on a row
    // opens.
    WindowLinks links_{ModalLink<frmPicks>(), {}, {}};
};

// A test that wants another week sets CurrentWeek after this call, which ends by setting 9. A
// failed QVERIFY in here returns from load(), not from the calling test.
void TestPickSummaryWindow::load(const QByteArray& from, const QByteArray& to)
{
    QByteArray text = ReadAll(Season1995);
    QVERIFY(!text.isEmpty());
    // The replacement edits the file's text before it is loaded: "PoolSort=0" to "PoolSort=3"
    // makes a confidence pool. A text that does not occur changes nothing.
    if (!from.isEmpty())
        text.replace(from, to);
    loadSeason(text);
    // The week the file names, as the program opens on it.
    app_.CurrentWeek = 9;
}

std::unique_ptr<frmPickSummary> TestPickSummaryWindow::open()
{
    return show<frmPickSummary>(links_);
}

void TestPickSummaryWindow::opensOnTheCurrentWeek()
{
    load();
    auto w = open();
    QCOMPARE(w->windowTitle(), QString("Pick Summary - Current"));
    // Rows count from 0, so row 8 is week 9.
    QCOMPARE(child<QListWidget>(*w, "lbxWeek")->currentRow(), 8);
    QCOMPARE(child<QGroupBox>(*w, "fra3dPicks")->title(), QString("Player Pick Matrix"));
    QVERIFY(child<QRadioButton>(*w, "opt3dPickType_0")->isChecked());
    // Each game takes four characters from position 20. Games 13 and 14 are blank here, so "chi"
    // stands in the column of game 15.
    QCOMPARE(child<QLabel>(*w, "lblTeam_1")->text(),
             QString("          visitor    no  cle sea nyj buf stl dal gb  tb  car nyg jac         chi"));
    QCOMPARE(child<QLabel>(*w, "lblTeam_5")->text().left(24), QString("Players (12 of 12)   16½"));
    // The percentages and the home teams stand out, as on paper.
    for (int r = 0; r < PickHeaderRows; ++r)
        QCOMPARE(child<QLabel>(*w, QStringLiteral("lblTeam_%1").arg(r))->font().bold(), r == 0 || r == 3);
    QCOMPARE(ListTexts(*child<QListWidget>(*w, "lbxPicks")), DocumentRows("pick_summary_1995_week9.txt"));

    // Another week from the spin button rebuilds, and is the week for everyone.
    clickSpin(*w, "down");
    QCOMPARE(app_.CurrentWeek, 8);
    QCOMPARE(ListTexts(*child<QListWidget>(*w, "lbxPicks")), DocumentRows("pick_summary_1995_week8.txt"));
}

void TestPickSummaryWindow::filterRememberedForTheRun_data()
{
    QTest::addColumn<int>("filter");
    QTest::addColumn<QString>("count");
    QTest::addColumn<QString>("document");
    QTest::newRow("in") << 1 << "Players (10 of 12)" << "pick_summary_1995_week5_in.txt";
    QTest::newRow("out") << 2 << "Players (2 of 12)" << "pick_summary_1995_week5_out.txt";
    QTest::newRow("all") << 0 << "Players (12 of 12)" << "pick_summary_1995_week5.txt";
}

void TestPickSummaryWindow::filterRememberedForTheRun()
{
    QFETCH(int, filter);
    QFETCH(QString, count);
    QFETCH(QString, document);
    load();
    app_.CurrentWeek = 5;
    // Start from a filter other than the one under test, so that the click below is a real change:
    // 2 when testing 0, otherwise 0.
    app_.PickSummaryFilter = filter == 0 ? 2 : 0;
    const QStringList rows = DocumentRows(document);
    {
        auto w = open();
        // Read before the click, because the percentages must stay the same whichever players are
        // listed.
        const QString percentages = child<QLabel>(*w, "lblTeam_0")->text();
        click(child<QRadioButton>(*w, QStringLiteral("opt3dPickType_%1").arg(filter)));
        QCOMPARE(app_.PickSummaryFilter, filter);
        QVERIFY(child<QLabel>(*w, "lblTeam_5")->text().startsWith(count));
        QCOMPARE(child<QLabel>(*w, "lblTeam_0")->text(), percentages);
        QCOMPARE(ListTexts(*child<QListWidget>(*w, "lbxPicks")), rows);
        QTest::mouseClick(child<QPushButton>(*w, "cmdOk"), Qt::LeftButton);
        QVERIFY(!w->isVisible());
    }
    // The first window was destroyed at the end of the block, so the choice can only have come
    // from app_.
    auto again = open();
    QVERIFY(child<QRadioButton>(*again, QStringLiteral("opt3dPickType_%1").arg(filter))->isChecked());
    QCOMPARE(ListTexts(*child<QListWidget>(*again, "lbxPicks")), rows);
}

void TestPickSummaryWindow::hideConfidenceRememberedForTheRun()
{
    load("PoolSort=0", "PoolSort=3");
    app_.CurrentWeek = 5;
    {
        auto w = open();
        auto* hide = child<QCheckBox>(*w, "chk3dHideConfidence");
        QVERIFY(hide->isVisible());
        QVERIFY(!hide->isChecked());
        // Each player's picks, then the confidence points of each pick.
        QCOMPARE(ListTexts(*child<QListWidget>(*w, "lbxPicks")), DocumentRows("pick_summary_1995_week5_confidence.txt"));
        // 22 rows for 12 players: two each for the ten who are in, one each for the two who are
        // out.
        QCOMPARE(child<QListWidget>(*w, "lbxPicks")->count(), 22);
        click(hide);
        QVERIFY(hide->isChecked());
        QVERIFY(app_.HideConfidence);
        QCOMPARE(ListTexts(*child<QListWidget>(*w, "lbxPicks")), DocumentRows("pick_summary_1995_week5.txt"));
    }
    auto again = open();
    QVERIFY(child<QCheckBox>(*again, "chk3dHideConfidence")->isChecked());
    QCOMPARE(child<QListWidget>(*again, "lbxPicks")->count(), 12);
}

void TestPickSummaryWindow::noConfidenceNoHideChoice()
{
    load();
    // The setting is on although the pool has no confidence points: the box stays hidden and all
    // 12 rows remain.
    app_.HideConfidence = true;
    auto w = open();
    QVERIFY(!child<QCheckBox>(*w, "chk3dHideConfidence")->isVisible());
    QCOMPARE(child<QListWidget>(*w, "lbxPicks")->count(), 12);
}

void TestPickSummaryWindow::doubleClickEditsPicksAndSelectsTheRowAgain()
{
    load();
    app_.CurrentWeek = 5;
    app_.PickSummaryFilter = 2; // out: Gus and Lou
    auto w = open();
    auto* list = child<QListWidget>(*w, "lbxPicks");
    QCOMPARE(list->count(), 2);
    // Qt::UserRole carries the player's number, which differs from the row whenever a filter is
    // on.
    QCOMPARE(list->item(0)->data(Qt::UserRole).toInt(), 7);

    // Set up before the double click, since the modal dialog keeps control until this callback
    // closes it.
    const NextModal edit([&](QWidget& picks) {
        QCOMPARE(picks.objectName(), QString("frmPicks"));
        QCOMPARE(platform_.busyDepth, 0);
        QCOMPARE(child<QComboBox>(picks, "lbxPlayers")->currentData().toInt(), 7);
        // Row 4 is week 5.
        QCOMPARE(child<QListWidget>(picks, "lbxWeek")->currentRow(), 4);
        click(child<QRadioButton>(picks, "optGame_0")); // game 1, the visitor
        QTest::mouseClick(child<QPushButton>(picks, "cmdOK"), Qt::LeftButton);
    });
    DoubleClick(*list, 0);
    QVERIFY(edit.ran());
    QVERIFY(!QApplication::activeModalWidget());
    QCOMPARE(app_.CurrentPlayer, 7);
    // Indexed by player, week and game; the visitor is stored as 2. QCOMPARE wants both sides of
    // one type, hence the cast.
    QCOMPARE(app_.season.Picks[7][5][1], std::int16_t(2));

    // Gus is in now; the filter still shows who is out.
    QCOMPARE(ListTexts(*list), DocumentRows("pick_summary_1995_week5_out.txt").mid(1));
    // Gus's row is gone, so Lou has moved up from row 1 to row 0.
    QVERIFY(list->item(0)->text().startsWith("Lou Brennan "));
    QVERIFY(child<QLabel>(*w, "lblTeam_5")->text().startsWith("Players (1 of 12)"));
    // Gus's pick makes eleven who are in: 4 / 11 = 36.4 percent, shown as 36 in the four
    // characters of game 1.
    QCOMPARE(child<QLabel>(*w, "lblTeam_0")->text().mid(20, 4), QString("  36")); // 4 of 11 took the Giants

    click(child<QRadioButton>(*w, "opt3dPickType_0"));
    const NextModal back([&](QWidget& picks) { QTest::mouseClick(child<QPushButton>(picks, "cmdCancel"), Qt::LeftButton); });
    // With everyone listed, player 7 is in row 6. Cancelling the dialog must bring the selection
    // back as well.
    DoubleClick(*list, 6);
    QVERIFY(back.ran());
    QCOMPARE(list->currentRow(), 6);
    QVERIFY(list->item(6)->isSelected());
    QVERIFY(list->item(6)->text().startsWith("Gus Lindqvist        nyg "));
}

void TestPickSummaryWindow::doubleClickOnAConfidenceRow()
{
    load("PoolSort=0", "PoolSort=3");
    app_.CurrentWeek = 5;
    auto w = open();
    auto* list = child<QListWidget>(*w, "lbxPicks");
    // Alice's picks, her confidence values, then Bob's two rows.
    QCOMPARE(list->item(3)->data(Qt::UserRole).toInt(), 2);
    const NextModal edit([&](QWidget& picks) {
        QCOMPARE(child<QComboBox>(picks, "lbxPlayers")->currentData().toInt(), 2);
        QTest::mouseClick(child<QPushButton>(picks, "cmdCancel"), Qt::LeftButton);
    });
    // Row 3 is Bob's confidence row. It carries the same player number as his picks in row 2, so
    // either row opens his picks.
    DoubleClick(*list, 3);
    QVERIFY(edit.ran());
    QCOMPARE(app_.CurrentPlayer, 2);
    // The first row of the player is chosen again.
    QCOMPARE(list->currentRow(), 2);
}

void TestPickSummaryWindow::printToClipboardMatchesCli_data()
{
    // The window takes the filter as a number, the command line as a word; each row pairs the two
    // with the document both must give.
    QTest::addColumn<int>("filter");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("cli");
    QTest::newRow("all") << 0 << "pick_summary_1995_week5.txt" << "all";
    QTest::newRow("in") << 1 << "pick_summary_1995_week5_in.txt" << "in";
    QTest::newRow("out") << 2 << "pick_summary_1995_week5_out.txt" << "out";
}

void TestPickSummaryWindow::printToClipboardMatchesCli()
{
    QFETCH(int, filter);
    QFETCH(QString, expected);
    QFETCH(QString, cli);
    load();
    app_.CurrentWeek = 5;
    app_.PickSummaryFilter = filter;
    app_.PickSheetJob = true;
    // The clipboard starts out filled, so the print has to take the place of earlier text.
    platform_.clipboard = QStringLiteral("earlier text");
    auto w = open();
    const QString printed = PrintedDocument(*w, platform_, 3, StandingsDateLine(platform_.time));
    // Compared as lists of lines, so that a failure names the first line that differs.
    QCOMPARE(printed.split(u'\n'), ReadText(QStringLiteral(KESTREL_FIXTURES "/pool/") + expected).split(u'\n'));
    // The window takes week and filter from app_, the command line from its arguments. This
    // comparison is of the whole text, unsplit.
    QCOMPARE(printed, CliDocument(app_.IniFile, {"pick-summary", "--week", "5", "--filter", cli}, 3));
}

// The Q_OBJECT class is declared in a .cpp file, so the moc output has to be included below it.
KESTREL_TEST_MAIN(TestPickSummaryWindow)
#include "test_pick_summary_window.moc"
