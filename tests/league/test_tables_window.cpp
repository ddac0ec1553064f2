// The NFL Tables window, driven through its widgets on the 1995 season.
#include "built_in_league.h"
#include "cli_document.h"
#include "league_window_support.h"

#include "league/division_tables.h"
#include "print/report_date.h"
#include "print/report_output.h"
#include "league/tables_window.h"
#include "league/team_stats_window.h"

#include <QComboBox>
#include <QGroupBox>
#include <QScrollBar>

#include <memory>

using namespace kestrel;
using namespace kestrel::test;

// Drives frmTables by its widgets' object names. Frames and lists end in their division's number:
// 0 to 2 are the AFC's, 3 to 5 the NFC's, with five clubs in each.
class TestTablesWindow : public QObject, private SeasonWindowFixture {
    Q_OBJECT

private slots:
    // Runs before each test function and data row, so that the counts of beeps and messages
    // checked below start afresh and no test sees the week another one chose.
    void init() { reset(); loadInPlace(Season1995); }
    void cleanup() { verifyIdle(); }

    void opensOnTheCurrentWeek();
    void divisionWinnersFirstAtWeek17();
    void weekChangeRebuilds();
    void layoutChoiceMovesFramesOnly_data();
    void layoutChoiceMovesFramesOnly();
    void frameDoubleClickShowsHeadToHead();
    void teamDoubleClickOpensTeamStatistics();
    void printToClipboardMatchesCli_data();
    void printToClipboardMatchesCli();
    void cancelledPrintPrintsNothing();

private:
    std::unique_ptr<frmTables> open();

    // The team statistics link is the one filled in, for the double click on a club's line.
    WindowLinks links_{{}, ModalLink<frmTeamStats>(), {}};
};

std::unique_ptr<frmTables> TestTablesWindow::open()
{
    return show<frmTables>(links_);
}

namespace {

// The teams' lines of a division in a checked-in tables document: the five
// under the division's header, the divisions in the league's order.
QStringList DivisionLines(const QString& name, int division)
{
    const QStringList lines = Golden(name).split(u'\n');
    // Starts at -1 so that the first header found makes it 0. It goes up on header lines alone,
    // since the right side of && is skipped for the others: division 2 stops at the third header
    // and takes the five lines after it.
    int seen = -1;
    for (qsizetype i = 0; i < lines.size(); ++i)
        if (lines[i].contains(QStringLiteral("W  L  T   F   A  Pct%")) && ++seen == division)
            return lines.mid(i + 1, 5);
    // A line of text in place of an empty list: a failed comparison then names the division and
    // document, and an empty list in the window cannot match by accident.
    return {QStringLiteral("no division %1 in %2").arg(division).arg(name)};
}

} // namespace

void TestTablesWindow::opensOnTheCurrentWeek()
{
    app_.CurrentWeek = 8;
    auto w = open();
    QCOMPARE(w->windowTitle(), QString("NFL Tables - Current"));
    auto* week = child<QListWidget>(*w, "lbxWeek");
    QCOMPARE(week->count(), 21);
    // Rows count from 0 and weeks from 1, so week 8 is row 7 of the 21.
    QCOMPARE(week->currentRow(), 7);
    QVERIFY(child<QRadioButton>(*w, "opt3dDivType_0")->isChecked());
    QCOMPARE(child<QRadioButton>(*w, "opt3dDivType_0")->text(), QString("NF&L"));
    QCOMPARE(child<QRadioButton>(*w, "opt3dDivType_1")->text(), QString("&AFC"));
    QCOMPARE(child<QRadioButton>(*w, "opt3dDivType_2")->text(), QString("&NFC"));
    QCOMPARE(child<QPushButton>(*w, "cmdPrint")->text(), QString("&Print"));
    QCOMPARE(child<QGroupBox>(*w, "fraDivision_2")->title(),
             QString("AFC West       W  L  T   F   A  Pct%     vs.Conference       vs.Division"));
    for (int d = FirstDivision; d <= LastDivision; ++d) {
        auto* list = child<QListWidget>(*w, QStringLiteral("lbxDivision_%1").arg(d));
        QCOMPARE(ListTexts(*list), DivisionLines("tables_week8.txt", d));
        QCOMPARE(list->count(), 5);
        // Compared with what ResolveReportFont returns and not with the literal name, so the check
        // follows whatever family that function picks.
        QCOMPARE(list->font().family(), ResolveReportFont(QStringLiteral("Courier New")));
        // The league layout cuts its lines after the overall columns, without an ellipsis.
        QCOMPARE(list->textElideMode(), Qt::ElideNone);
        // Every line shows whole height.
        QVERIFY(list->visualItemRect(list->item(4)).bottom() < list->viewport()->height());
    }
    // The item data of a line is its team.
    QCOMPARE(child<QListWidget>(*w, "lbxDivision_3")->item(0)->data(Qt::UserRole).toInt(), 7);
    QVERIFY(platform_.messages.empty());
}

void TestTablesWindow::divisionWinnersFirstAtWeek17()
{
    app_.CurrentWeek = 17;
    auto w = open();
    // Indexed by division number, so the order must stay that of the league's divisions: AFC East,
    // Central and West, then the NFC's.
    const QStringList winners{"Buffalo", "Pittsburgh", "Kansas City", "Dallas", "Green Bay", "San Francisco"};
    for (int d = FirstDivision; d <= LastDivision; ++d) {
        auto* list = child<QListWidget>(*w, QStringLiteral("lbxDivision_%1").arg(d));
        // The name is padded to its 13 columns and one blank follows. San Francisco fills all 13,
        // while Dallas gets seven blanks before that one. The record after the name is not looked
        // at here.
        QVERIFY2(list->item(0)->text().startsWith(winners[d].leftJustified(13) + u' '), qPrintable(list->item(0)->text()));
    }
}

void TestTablesWindow::weekChangeRebuilds()
{
    app_.CurrentWeek = 2;
    auto w = open();
    auto* spin = child<QWidget>(*w, "spnWeek");
    auto* down = child<QAbstractButton>(*spin, "down");
    // From week 2 this moves to week 1, without a beep: the count checked after the second click
    // is 1 in all.
    click(down);
    QCOMPARE(app_.CurrentWeek, 1);
    // Week 1 of 1995: Chicago beat Minnesota 31-14, Tampa Bay won at Philadelphia.
    QCOMPARE(ListTexts(*child<QListWidget>(*w, "lbxDivision_4")), DivisionLines("tables_week1.txt", 4));
    click(down); // no week before the first
    QCOMPARE(platform_.beeps, 1);
    auto* week = child<QListWidget>(*w, "lbxWeek");
    // visualItemRect gives viewport coordinates, so the click goes to the viewport and not to the
    // list itself. Row 2 is week 3.
    QTest::mouseClick(week->viewport(), Qt::LeftButton, {}, week->visualItemRect(week->item(2)).center());
    QCOMPARE(app_.CurrentWeek, 3);
    for (int d = FirstDivision; d <= LastDivision; ++d)
        QCOMPARE(ListTexts(*child<QListWidget>(*w, QStringLiteral("lbxDivision_%1").arg(d))),
                 DivisionLines("tables_week3.txt", d));
    // The documents of weeks 1 and 3 must differ for this division, or the comparisons above could
    // pass on a list that was never rebuilt.
    QVERIFY(DivisionLines("tables_week3.txt", 4) != DivisionLines("tables_week1.txt", 4));
}

void TestTablesWindow::layoutChoiceMovesFramesOnly_data()
{
    QTest::addColumn<int>("choice");
    QTest::addColumn<QList<int>>("shown");
    QTest::newRow("AFC") << 1 << QList<int>{0, 1, 2};
    QTest::newRow("NFC") << 2 << QList<int>{3, 4, 5};
}

void TestTablesWindow::layoutChoiceMovesFramesOnly()
{
    // Takes the text and width of the lists in the league layout, switches to one conference and
    // back, and checks that the frames move while the lines stay the same.
    QFETCH(int, choice);
    QFETCH(QList<int>, shown);
    app_.CurrentWeek = 17;
    auto w = open();
    QStringList before[DivisionCount];
    for (int d = FirstDivision; d <= LastDivision; ++d)
        before[d] = ListTexts(*child<QListWidget>(*w, QStringLiteral("lbxDivision_%1").arg(d)));
    auto* narrow = child<QListWidget>(*w, "lbxDivision_0");
    // Kept for two checks: a conference's lists must be wider than this, and the return to the
    // league layout must restore it exactly.
    const int leagueWidth = narrow->width();
    // The league layout shows a line up to its overall percentage.
    const QFontMetrics fm(narrow->font());
    // The first 36 characters are the name's 14 columns and the 22 up to the end of Pct%. The
    // conference and division records come after them and must not fit, which the next check makes
    // sure of.
    QVERIFY(narrow->viewport()->width() >= fm.horizontalAdvance(before[0][0].left(36)));
    QVERIFY(narrow->viewport()->width() < fm.horizontalAdvance(before[0][0]));
    // Side by side: divisions 3-5 to the right of 0-2.
    QVERIFY(child<QGroupBox>(*w, "fraDivision_3")->x() > child<QGroupBox>(*w, "fraDivision_0")->x());

    click(child<QRadioButton>(*w, QStringLiteral("opt3dDivType_%1").arg(choice)));
    // Lets Qt handle the events still pending after the click, layout requests among them, so that
    // the positions and widths read below are settled.
    QTest::qWait(0);
    // Below any real position, so that a first frame standing at 0 still counts as lower than the
    // one before.
    int previousTop = -1;
    for (int d = FirstDivision; d <= LastDivision; ++d) {
        auto* frame = child<QGroupBox>(*w, QStringLiteral("fraDivision_%1").arg(d));
        auto* list = child<QListWidget>(*w, QStringLiteral("lbxDivision_%1").arg(d));
        QCOMPARE(frame->isVisible(), shown.contains(d));
        // Checked before hidden divisions are passed over: their lists must keep their lines too,
        // though their size and position no longer matter.
        QCOMPARE(ListTexts(*list), before[d]);
        if (!shown.contains(d))
            continue;
        // One column of whole lines.
        QVERIFY(list->width() > leagueWidth);
        QVERIFY(list->viewport()->width() >= QFontMetrics(list->font()).horizontalAdvance(before[d][0]));
        // Each shown frame must start lower than the last one, which makes a single column in
        // division order.
        QVERIFY(frame->y() > previousTop);
        previousTop = frame->y();
    }
    click(child<QRadioButton>(*w, "opt3dDivType_0"));
    for (int d = FirstDivision; d <= LastDivision; ++d)
        QVERIFY(child<QGroupBox>(*w, QStringLiteral("fraDivision_%1").arg(d))->isVisible());
    QCOMPARE(narrow->width(), leagueWidth);
}

void TestTablesWindow::frameDoubleClickShowsHeadToHead()
{
    // All the pairs come in one message, the higher club in the table first. Five clubs make 5 x 4
    // / 2 = 10 lines, and the record on the right mirrors the left one: Dallas lost twice to
    // Washington, so [0 2 0] faces [2 0 0].
    app_.CurrentWeek = 17;
    auto w = open();
    auto* frame = child<QGroupBox>(*w, "fraDivision_3");
    // The point lies halfway across and 4 pixels down, in the frame's title and above its list.
    QTest::mouseDClick(frame, Qt::LeftButton, {}, QPoint(frame->width() / 2, 4));
    QCOMPARE(int(platform_.messages.size()), 1);
    const test::RecordedMessage& m = platform_.messages.back();
    QCOMPARE(m.title, QString("[W L T] Head To Head"));
    QCOMPARE(m.buttons, MsgButtons::Ok);
    // The 1995 NFC East, in table order.
    QCOMPARE(m.text, QString("[1 1 0] Dallas - Philadelphia [1 1 0]\r\n"
                             "[0 2 0] Dallas - Washington [2 0 0]\r\n"
                             "[2 0 0] Dallas - NY Giants [0 2 0]\r\n"
                             "[2 0 0] Dallas - Arizona [0 2 0]\r\n"
                             "[2 0 0] Philadelphia - Washington [0 2 0]\r\n"
                             "[2 0 0] Philadelphia - NY Giants [0 2 0]\r\n"
                             "[2 0 0] Philadelphia - Arizona [0 2 0]\r\n"
                             "[0 2 0] Washington - NY Giants [2 0 0]\r\n"
                             "[1 1 0] Washington - Arizona [1 1 0]\r\n"
                             "[2 0 0] NY Giants - Arizona [0 2 0]\r\n"));
    // Requires that the busy state was signalled at all; how often is left open.
    QVERIFY(platform_.busyCalls > 0);
}

void TestTablesWindow::teamDoubleClickOpensTeamStatistics()
{
    app_.CurrentWeek = 17;
    auto w = open();
    QString shown;
    const NextModal stats([&](QWidget& teamStats) {
        // Title and team are joined so that one comparison covers both.
        shown = teamStats.windowTitle() + u'|' + child<QComboBox>(teamStats, "ddlTeam")->currentText();
        click(child<QPushButton>(teamStats, "cmdOk"));
    });
    DoubleClick(*child<QListWidget>(*w, "lbxDivision_2"), 1); // San Diego, second in the AFC West
    QVERIFY(stats.ran());
    QCOMPARE(shown, QString("Team Statistics - Current|San Diego"));
    // 24 is San Diego's team number, not its place in the table.
    QCOMPARE(app_.SelectedTeam, 24);
}

void TestTablesWindow::printToClipboardMatchesCli_data()
{
    QTest::addColumn<int>("week");
    QTest::addColumn<int>("layout");
    QTest::addColumn<QString>("expected");
    QTest::newRow("week 17") << 17 << 0 << "tables_week17.txt";
    // The layout changes what the window shows and not what it prints: from the AFC layout the
    // document is still the one with all six divisions.
    QTest::newRow("week 8 from the AFC layout") << 8 << 1 << "tables_week8.txt";
}

void TestTablesWindow::printToClipboardMatchesCli()
{
    QFETCH(int, week);
    QFETCH(int, layout);
    QFETCH(QString, expected);
    app_.CurrentWeek = week;
    // Set beforehand so that the check after printing proves something: printing the tables has to
    // clear the flag, even when it was left on.
    app_.PickSheetJob = true;
    auto w = open();
    if (layout)
        click(child<QRadioButton>(*w, QStringLiteral("opt3dDivType_%1").arg(layout)));
    const QString doc = PrintedDocument(*w, platform_, 1, ReportDateLine(platform_.time));
    QVERIFY(!app_.PickSheetJob);
    QCOMPARE(doc, Golden(expected));
    // The command line is given the week and no layout, so both rows must match the whole league's
    // document.
    QCOMPARE(doc, CliDocument(app_.IniFile, {"tables", "--week", QString::number(week)}, 1));
}

void TestTablesWindow::cancelledPrintPrintsNothing()
{
    // The week stays as init left it, since a cancelled print has no document to compare.
    auto w = open();
    VerifyCancelledPrint(*w, platform_);
}

KESTREL_TEST_MAIN(TestTablesWindow)
#include "test_tables_window.moc"
