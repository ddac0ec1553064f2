// The League Statistics window, driven through its widgets on the 1995 season.
#include "cli_document.h"
#include "league_window_support.h"

#include "league/league_stats.h"
#include "print/report_date.h"
#include "print/report_output.h"
#include "league/stats_window.h"
#include "league/team_stats_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QScrollBar>

#include <memory>

using namespace kestrel;
using namespace kestrel::test;

namespace {

// The ranking of a checked-in League Statistics document, as the list shows it.
QStringList GoldenLines(const QString& name)
{
    // The first four lines of the document are its heading and are skipped, blank lines are
    // dropped, and the four characters before each rank are cut. What is left starts as the list's
    // own lines do, with " 1) Kansas City" for week 17, so the two can be compared as whole lists.
    QStringList lines = Golden(name).split(u'\n');
    QStringList ranked;
    for (const QString& line : lines.mid(4))
        if (!line.isEmpty())
            ranked << line.mid(4);
    return ranked;
}

} // namespace

// Drives frmStats by its widgets' object names and compares the list with checked-in documents. A
// test sets app_.CurrentWeek before open(), as the list is checked straight afterwards for that
// week.
class TestStatsWindow : public QObject, private SeasonWindowFixture {
    Q_OBJECT

private slots:
    // Qt Test runs this before each test function and each data row. Tests compare absolute
    // counts, such as one beep, so platform_ must start afresh every time.
    void init() { reset(); loadInPlace(Season1995); }
    void cleanup() { verifyIdle(); }

    void opensOnOverallForTheLeague();
    void choicesRecompute();
    void weekChangeRecomputes();
    void doubleClickOpensTeamStatistics();
    void printToClipboardMatchesCli_data();
    void printToClipboardMatchesCli();

private:
    std::unique_ptr<frmStats> open();
    // Chooses a category with the keyboard, as a user can.
    void chooseCategory(frmStats& w, int category);

    // The team statistics link is the one filled in, for the double click on a club.
    WindowLinks links_{{}, ModalLink<frmTeamStats>(), {}};
};

std::unique_ptr<frmStats> TestStatsWindow::open()
{
    return show<frmStats>(links_);
}

void TestStatsWindow::chooseCategory(frmStats& w, int category)
{
    // Categories count from 1 and the box's rows from 0, so category 4 is row 3, three Down keys
    // from the top. The category must be from 1 to 11: a loop ends only when the box reaches that
    // row, and a key press at either end no longer moves it.
    auto* box = child<QComboBox>(w, "ddlCategory");
    box->setFocus();
    while (box->currentIndex() > category - 1)
        QTest::keyClick(box, Qt::Key_Up);
    while (box->currentIndex() < category - 1)
        QTest::keyClick(box, Qt::Key_Down);
}

void TestStatsWindow::opensOnOverallForTheLeague()
{
    app_.CurrentWeek = 17;
    auto w = open();
    QCOMPARE(w->windowTitle(), QString("League Statistics - Current"));
    auto* box = child<QComboBox>(*w, "ddlCategory");
    QCOMPARE(box->count(), 11);
    const QStringList items{"Overall",       "At Home",        "On the Road",  "Winning Streak",
                            "Losing Streak", "Favorites",      "Underdogs",    "Points Scored",
                            "Points Allowed", "Overtime WLT",  "Overtime Count"};
    for (int i = 0; i < 11; ++i) {
        QCOMPARE(box->itemText(i), items[i]);
        // The item data is the category number, one more than the row, and is the same number that
        // --category takes on the command line.
        QCOMPARE(box->itemData(i).toInt(), i + 1);
    }
    QCOMPARE(box->currentIndex(), 0);
    QCOMPARE(child<QLabel>(*w, "lblCategory")->text(), QString("&Type:"));
    QCOMPARE(child<QCheckBox>(*w, "chk3dVsSpread")->text(), QString("vs. &Spread"));
    QVERIFY(!child<QCheckBox>(*w, "chk3dVsSpread")->isChecked());
    QVERIFY(child<QRadioButton>(*w, "opt3dDivType_0")->isChecked());
    QCOMPARE(child<QGroupBox>(*w, "fraStats")->title(), QString("No. Team           W  L  T   F   A  Pct%"));
    auto* list = child<QListWidget>(*w, "lbxStats");
    const QStringList lines = ListTexts(*list);
    // This checks the whole ranking against the document; the next check spells out one line, so
    // that a wrong document cannot pass along with a wrong list.
    QCOMPARE(lines, GoldenLines("league_stats_week17.txt"));
    QCOMPARE(lines[0], QString(" 1) Kansas City   13  3  0 358 241  .813"));
    // The item data is the club's team number, which is unrelated to its rank: Kansas City is
    // first and has number 13.
    QCOMPARE(list->item(0)->data(Qt::UserRole).toInt(), 13);
    QCOMPARE(list->count(), 30);
    // Whole lines, and more lines than the list shows at once.
    QVERIFY(list->viewport()->width() >= list->fontMetrics().horizontalAdvance(lines[0]));
    QVERIFY(list->verticalScrollBar()->isVisible());
}

void TestStatsWindow::choicesRecompute()
{
    // The choices below add up: the category, then the NFC, then the spread, each compared with a
    // document for all the choices made so far.
    app_.CurrentWeek = 10;
    auto w = open();
    auto* list = child<QListWidget>(*w, "lbxStats");
    chooseCategory(*w, 4);
    QCOMPARE(child<QComboBox>(*w, "ddlCategory")->currentText(), QString("Winning Streak"));
    QCOMPARE(child<QGroupBox>(*w, "fraStats")->title(), QString("No. Team           Count                "));
    // Carolina's four wins in a row after its 0-5 start, as in 1995.
    QCOMPARE(ListTexts(*list), GoldenLines("league_stats_week10_winning_streak.txt"));

    click(child<QRadioButton>(*w, "opt3dDivType_2"));
    QCOMPARE(ListTexts(*list), GoldenLines("league_stats_week10_winning_streak_nfc.txt"));
    // Half of the 30 clubs are left, and the ranks start again from 1 within the conference.
    QCOMPARE(list->count(), 15);
    QVERIFY(list->item(0)->text().startsWith(QStringLiteral(" 1) ")));

    click(child<QCheckBox>(*w, "chk3dVsSpread"));
    QVERIFY(child<QCheckBox>(*w, "chk3dVsSpread")->isChecked());
    const QStringList spread = GoldenLines("league_stats_week10_winning_streak_nfc_vs_spread.txt");
    QCOMPARE(ListTexts(*list), spread);
    // Compares the two documents with each other: if they were equal, the check above would also
    // pass for a tick that changed nothing.
    QVERIFY(spread != GoldenLines("league_stats_week10_winning_streak_nfc.txt"));

    // Back from row 3 to row 0. The document expected is still the NFC's against the spread, so a
    // new category must leave the other two choices alone.
    chooseCategory(*w, 1);
    QCOMPARE(child<QGroupBox>(*w, "fraStats")->title(), QString("No. Team           W  L  T   F   A  Pct%"));
    QCOMPARE(ListTexts(*list), GoldenLines("league_stats_week10_nfc_vs_spread.txt"));
    QVERIFY(platform_.messages.empty());
}

void TestStatsWindow::weekChangeRecomputes()
{
    // Week 21 is the last one, so the up button must beep and leave the week as it is. The down
    // button then landing on 20 shows that it did not move.
    app_.CurrentWeek = 21;
    auto w = open();
    click(child<QAbstractButton>(*child<QWidget>(*w, "spnWeek"), "up"));
    QCOMPARE(platform_.beeps, 1);
    click(child<QAbstractButton>(*child<QWidget>(*w, "spnWeek"), "down"));
    QCOMPARE(app_.CurrentWeek, 20);
    // Before the Super Bowl: Dallas 14-4, Pittsburgh 13-5; it ended Dallas 27, Pittsburgh 17.
    QCOMPARE(ListTexts(*child<QListWidget>(*w, "lbxStats")), GoldenLines("league_stats_week20.txt"));
    // The documents of the two weeks must differ, or the list could pass without being recomputed.
    // Dallas goes from 14-4 to 15-4 with the last game, and its 530 points include the 27 scored
    // there.
    QVERIFY(GoldenLines("league_stats_week20.txt") != GoldenLines("league_stats_week21.txt"));
    QVERIFY(GoldenLines("league_stats_week21.txt")[0].startsWith(" 1) Dallas        15  4  0 530 346"));
}

void TestStatsWindow::doubleClickOpensTeamStatistics()
{
    app_.CurrentWeek = 17;
    auto w = open();
    QString shown;
    // Set up before the double click, because the window that opens is modal. The handler reads
    // the team and presses cmdOk, which closes it and lets the test go on.
    const NextModal stats([&](QWidget& teamStats) {
        shown = child<QComboBox>(teamStats, "ddlTeam")->currentText();
        click(child<QPushButton>(teamStats, "cmdOk"));
    });
    // Rows count from 0, so this is the club ranked second, Dallas, whose team number is 7.
    DoubleClick(*child<QListWidget>(*w, "lbxStats"), 1);
    QVERIFY(stats.ran());
    QCOMPARE(shown, QString("Dallas"));
    QCOMPARE(app_.SelectedTeam, 7);
}

void TestStatsWindow::printToClipboardMatchesCli_data()
{
    // The cli column must ask for the same as the category, filter and vsSpread columns: filter 1
    // is the AFC, 2 the NFC. The first row passes no options, so it also checks that the command's
    // defaults match the window's opening choices.
    QTest::addColumn<int>("week");
    QTest::addColumn<int>("category");
    QTest::addColumn<int>("filter");
    QTest::addColumn<bool>("vsSpread");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QStringList>("cli");
    QTest::newRow("overall") << 17 << 1 << 0 << false << "league_stats_week17.txt" << QStringList{};
    QTest::newRow("AFC favorites") << 17 << 6 << 1 << false << "league_stats_week17_favorites_afc.txt"
                                   << QStringList{"--category", "6", "--conference", "afc"};
    QTest::newRow("NFC winning streak vs spread")
        << 10 << 4 << 2 << true << "league_stats_week10_winning_streak_nfc_vs_spread.txt"
        << QStringList{"--category", "4", "--conference", "nfc", "--vs-spread"};
    QTest::newRow("points allowed") << 21 << 9 << 0 << false << "league_stats_week21_points_allowed.txt"
                                    << QStringList{"--category", "9"};
}

void TestStatsWindow::printToClipboardMatchesCli()
{
    QFETCH(int, week);
    QFETCH(int, category);
    QFETCH(int, filter);
    QFETCH(bool, vsSpread);
    QFETCH(QString, expected);
    QFETCH(QStringList, cli);
    app_.CurrentWeek = week;
    auto w = open();
    chooseCategory(*w, category);
    // Filter 0 is the whole league, which the window has chosen when it opens, so there is nothing
    // to click.
    if (filter)
        click(child<QRadioButton>(*w, QStringLiteral("opt3dDivType_%1").arg(filter)));
    if (vsSpread)
        click(child<QCheckBox>(*w, "chk3dVsSpread"));
    // The date line is built from platform_.time, the test platform's clock.
    const QString printed = PrintedDocument(*w, platform_, 2, ReportDateLine(platform_.time));
    QCOMPARE(printed, Golden(expected));
    // The AFC favorites row runs league-stats --week 17 --category 6 --conference afc. A change to
    // the report's text therefore has to reach the window, the command line and the checked-in
    // document together.
    QCOMPARE(printed,
             CliDocument(app_.IniFile, QStringList{"league-stats", "--week", QString::number(week)} + cli, 2));
}

KESTREL_TEST_MAIN(TestStatsWindow)
#include "test_stats_window.moc"
