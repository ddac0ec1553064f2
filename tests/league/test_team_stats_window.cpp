// The Team Statistics window, driven through its widgets on the 1995 season.
#include "cli_document.h"
#include "league_window_support.h"

#include "widgets/helmet.h"
#include "league/team_stats.h"
#include "league/team_stats_window.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>

#include <memory>

using namespace kestrel;
using namespace kestrel::test;

namespace {

// A team's season in a checked-in Team Statistics document: the lines under its header.
QStringList GoldenLines(const QString& name)
{
    // Lines are split without trimming, because a bye such as "Week8 " ends in a blank that the
    // comparison needs.
    const QStringList lines = Golden(name).split(u'\n');
    const qsizetype header = lines.indexOf(QStringLiteral("Week      Opponent        Score      W- L- T   Pct%"));
    QStringList season;
    // If the header is missing, mid starts past the end and the result is empty, so a wrong
    // document fails the comparison instead of passing its title lines off as a season. Otherwise
    // the season is whatever follows the header, less the empty lines.
    for (const QString& line : lines.mid(header < 0 ? lines.size() : header + 1))
        if (!line.isEmpty())
            season << line;
    return season;
}

} // namespace

// Each test sets app_.SelectedTeam, opens the window, works its widgets by name and then checks
// both what they show and what was written back to SelectedTeam. The fixture is a private base and
// supplies app_, platform_ and the helpers for finding and clicking widgets.
class TestTeamStatsWindow : public QObject, private SeasonWindowFixture {
    Q_OBJECT

private slots:
    // Runs before each test and each data row. The season must be loaded anew because the tests
    // change the selected team, and one of them marks a team as not used.
    void init() { reset(); loadInPlace(Season1995); }
    void cleanup() { verifyIdle(); }

    void opensOnTheSelectedTeam();
    void opensOnTheFirstTeamWithoutOne();
    void teamNoLongerInUseShowsNothing();
    void choosingATeamShowsItAndIsRemembered();
    void doubleClickShowsTheOpponent();
    void doubleClickWithoutOpponentDoesNothing_data();
    void doubleClickWithoutOpponentDoesNothing();
    void printToClipboardMatchesCli_data();
    void printToClipboardMatchesCli();

private:
    // Set the selected team, and make changes to the season, before calling this: the window takes
    // both up as it opens. The caller owns the window, which closes at the end of the caller's
    // scope.
    std::unique_ptr<frmTeamStats> open();
};

std::unique_ptr<frmTeamStats> TestTeamStatsWindow::open()
{
    return show<frmTeamStats>();
}

void TestTeamStatsWindow::opensOnTheSelectedTeam()
{
    app_.SelectedTeam = 7;
    auto w = open();
    QCOMPARE(w->windowTitle(), QString("Team Statistics - Current"));
    QCOMPARE(child<QLabel>(*w, "lblTeam")->text(), QString("&Team:"));
    auto* team = child<QComboBox>(*w, "ddlTeam");
    QCOMPARE(team->count(), 30);
    QCOMPARE(team->itemText(13), QString("Oakland"));
    // The item data holds the team number. With 30 teams in use it is the row plus one, 14 in row
    // 13, but that no longer holds once a team is left out of the list.
    QCOMPARE(team->itemData(13).toInt(), 14);
    QCOMPARE(team->currentText(), QString("Dallas"));
    QCOMPARE(child<QGroupBox>(*w, "fra3dTeamStats")->title(),
             QString("Week      Opponent        Score      W- L- T   Pct%"));
    auto* list = child<QListWidget>(*w, "lbxTeamStats");
    const QStringList lines = ListTexts(*list);
    QCOMPARE(lines, GoldenLines("team_stats_dallas.txt"));
    QCOMPARE(lines[0], QString("Week1   @ NY Giants       35- 0      1- 0- 0  1.000"));
    QCOMPARE(lines[7], QString("Week8 "));
    QCOMPARE(lines[17], QString(51, u'-'));
    // Each list row keeps its opponent's number for the double click: 20 for the NY Giants in week
    // 1, 0 for the bye in week 8.
    QCOMPARE(list->item(0)->data(Qt::UserRole).toInt(), 20);
    QCOMPARE(list->item(7)->data(Qt::UserRole).toInt(), 0);
    // The whole season shows at once, and whole lines.
    QVERIFY(list->visualItemRect(list->item(list->count() - 1)).bottom() < list->viewport()->height());
    QVERIFY(list->viewport()->width() >= list->fontMetrics().horizontalAdvance(lines[0]));
    QCOMPARE(child<HelmetView>(*w, "imgHelmet")->picture(), HelmetPictureFor(app_.season, 7));
    QCOMPARE(app_.SelectedTeam, 7);
}

void TestTeamStatsWindow::opensOnTheFirstTeamWithoutOne()
{
    app_.SelectedTeam = 0;
    auto w = open();
    QCOMPARE(child<QComboBox>(*w, "ddlTeam")->currentText(), QString("Arizona"));
    // Falling back to the first team also stores it as the selected one, so 0 does not survive the
    // opening.
    QCOMPARE(app_.SelectedTeam, 1);
    QCOMPARE(ListTexts(*child<QListWidget>(*w, "lbxTeamStats")), GoldenLines("team_stats_arizona.txt"));
}

void TestTeamStatsWindow::teamNoLongerInUseShowsNothing()
{
    // The marker takes team 5 out of the list, leaving 29 entries. The selected number then
    // matches no entry, and the window must show no team rather than a neighbour's season.
    app_.season.TeamLocation[5] = QStringLiteral("<NotUsed>");
    app_.SelectedTeam = 5;
    auto w = open();
    auto* team = child<QComboBox>(*w, "ddlTeam");
    QCOMPARE(team->count(), 29);
    QCOMPARE(team->findText(QStringLiteral("<NotUsed>")), -1);
    QCOMPARE(team->currentIndex(), -1);
    QCOMPARE(child<QListWidget>(*w, "lbxTeamStats")->count(), 0);
    // A pick still works.
    team->setFocus();
    // With no current entry, the Down key moves to the first one.
    QTest::keyClick(team, Qt::Key_Down);
    QCOMPARE(team->currentText(), QString("Arizona"));
    QCOMPARE(app_.SelectedTeam, 1);
    // 21 weeks and the row of dashes.
    QCOMPARE(child<QListWidget>(*w, "lbxTeamStats")->count(), 22);
}

void TestTeamStatsWindow::choosingATeamShowsItAndIsRemembered()
{
    app_.SelectedTeam = 7;
    {
        auto w = open();
        auto* team = child<QComboBox>(*w, "ddlTeam");
        team->setFocus();
        // One step down from Dallas, 7, is Denver, 8. The key press goes through the combo box as
        // a user's would, which setting the index from code would not show.
        QTest::keyClick(team, Qt::Key_Down); // Denver
        QCOMPARE(team->currentText(), QString("Denver"));
        QCOMPARE(app_.SelectedTeam, 8);
        QCOMPARE(ListTexts(*child<QListWidget>(*w, "lbxTeamStats")), GoldenLines("team_stats_denver.txt"));
        QCOMPARE(child<HelmetView>(*w, "imgHelmet")->picture(), HelmetPictureFor(app_.season, 8));
        // The inner scope then destroys this window, so the second one can learn of Denver only
        // from app_.SelectedTeam.
        click(child<QPushButton>(*w, "cmdOk"));
    }
    // The next opening shows the same team again.
    auto again = open();
    QCOMPARE(child<QComboBox>(*again, "ddlTeam")->currentText(), QString("Denver"));
}

void TestTeamStatsWindow::doubleClickShowsTheOpponent()
{
    app_.SelectedTeam = 7;
    auto w = open();
    // Rows count from 0 and the dashes come later, at row 17, so week 11 is row 10.
    DoubleClick(*child<QListWidget>(*w, "lbxTeamStats"), 10); // week 11, San Francisco
    QCOMPARE(child<QComboBox>(*w, "ddlTeam")->currentText(), QString("San Francisco"));
    QCOMPARE(app_.SelectedTeam, 25);
    QCOMPARE(ListTexts(*child<QListWidget>(*w, "lbxTeamStats")), GoldenLines("team_stats_san_francisco.txt"));
    // The same game seen from the other side, with the scores turned round and the @ now before
    // Dallas.
    QCOMPARE(child<QListWidget>(*w, "lbxTeamStats")->item(10)->text(),
             QString("Week11  @ Dallas          38-20      6- 4- 0   .600"));
}

// Both rows carry opponent number 0, one as a week without a game and the other as no week at all.
void TestTeamStatsWindow::doubleClickWithoutOpponentDoesNothing_data()
{
    QTest::addColumn<int>("row");
    QTest::newRow("bye week") << 7;
    QTest::newRow("separator") << 17;
}

void TestTeamStatsWindow::doubleClickWithoutOpponentDoesNothing()
{
    QFETCH(int, row);
    app_.SelectedTeam = 7;
    auto w = open();
    // The list is kept as it was before the double click, so that a rebuilt or emptied list would
    // be noticed as well as a changed team.
    const QStringList before = ListTexts(*child<QListWidget>(*w, "lbxTeamStats"));
    DoubleClick(*child<QListWidget>(*w, "lbxTeamStats"), row);
    QCOMPARE(child<QComboBox>(*w, "ddlTeam")->currentText(), QString("Dallas"));
    QCOMPARE(app_.SelectedTeam, 7);
    QCOMPARE(ListTexts(*child<QListWidget>(*w, "lbxTeamStats")), before);
}

void TestTeamStatsWindow::printToClipboardMatchesCli_data()
{
    QTest::addColumn<int>("team");
    QTest::addColumn<QString>("expected");
    QTest::newRow("Dallas") << 7 << "team_stats_dallas.txt";
    QTest::newRow("a renamed team") << 14 << "team_stats_oakland.txt";
}

void TestTeamStatsWindow::printToClipboardMatchesCli()
{
    QFETCH(int, team);
    QFETCH(QString, expected);
    app_.SelectedTeam = team;
    auto w = open();
    const QString printed = PrintedDocument(*w, platform_, -1, {});
    // The two comparisons do different work: the checked-in document fixes the text itself, and
    // the command line's output for the same season file and team shows that the two ways of
    // printing agree.
    QCOMPARE(printed, Golden(expected));
    QCOMPARE(printed, CliDocument(app_.IniFile, {"team-stats", "--team", QString::number(team)}, -1));
}

KESTREL_TEST_MAIN(TestTeamStatsWindow)
#include "test_team_stats_window.moc"
