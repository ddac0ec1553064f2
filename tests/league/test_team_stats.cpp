// A team's season week by week.
#include "league_builder.h"

#include "league/team_stats.h"

#include <QtTest>

using namespace kestrel;
using namespace kestrel::test;

namespace {

// Checks the lines that ShowTeam makes of one team's season: one a week, with a row of dashes
// where the regular season ends. Each test fills a LeagueBuilder, calls ShowTeam for a team and
// compares the text of the lines, which this helper gathers. A line also carries the opponent's
// team number, or 0 if it has none, and that is compared separately. The record at the end of a
// line is a running one, so the order of the weeks matters to the expected texts.
QStringList Texts(const std::vector<TeamLine>& lines)
{
    QStringList texts;
    for (const TeamLine& l : lines)
        texts << l.Text;
    return texts;
}

} // namespace

class TestTeamStats : public QObject {
    Q_OBJECT

private slots:
    void header();
    void exampleLines();
    void weekLines_data();
    void weekLines();
    void teamWithoutGames();
    void separatorAfterLastRegularWeek();
    void firstGameOfTheWeekCounts();
    void noTeamListsNothing();
};

void TestTeamStats::header()
{
    QCOMPARE(QString(TeamStatsHeader), QString("Week      Opponent        Score      W- L- T   Pct%"));
    // The width of 51 is shared by the header, the dashes and a played week's line, which keeps
    // the columns under their titles.
    QCOMPARE(QString(TeamStatsHeader).size(), 51);
}

void TestTeamStats::exampleLines()
{
    // Won at Dallas 24-17 after overtime; home game of week 2 not yet played; week 3 a bye.
    LeagueBuilder b(4, 3);
    // Philadelphia is the visitor in week 1, hence the @ before Dallas, and the home team in week
    // 2.
    b.game(1, 5, Philadelphia, Dallas, 24, 17, 0, 0, true).game(2, 2, NYGiants, Philadelphia, 0, 0);
    const std::vector<TeamLine> lines = ShowTeam(b.s, Philadelphia);
    QCOMPARE(Texts(lines), (QStringList{"Week1   @ Dallas          24-17 OT   1- 0- 0  1.000",
                                        "Week2     NY Giants     ",
                                        "Week3 ",
                                        QString(51, u'-'),
                                        "Week4 "}));
    QCOMPARE(lines[0].Text.size(), 51);
    // An unplayed game stops after the padded opponent's name, with no score or record. Its
    // trailing blanks are part of the expected text.
    QCOMPARE(lines[1].Text.size(), 24);
    // The unplayed game still names its opponent; the byes and the dashes carry 0.
    QCOMPARE((QList<int>{lines[0].Team, lines[1].Team, lines[2].Team, lines[3].Team, lines[4].Team}),
             (QList<int>{Dallas, NYGiants, 0, 0, 0}));
}

void TestTeamStats::weekLines_data()
{
    // Dallas's weeks 1 and 2 as {visitor, home, visitor score, home score,
    // overtime}; the line of week 2 and the record after a win in week 3.
    QTest::addColumn<QList<int>>("week1");
    QTest::addColumn<QList<int>>("week2");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("week3Record");
    QTest::newRow("a tie after a win")
        << QList<int>{Dallas, Washington, 20, 10, 0} << QList<int>{Arizona, Dallas, 13, 13, 1}
        << "Week2     Arizona         13-13 OT   1- 0- 1   .750" << " 2- 0- 1";
    // The team's own score comes first wherever it plays: Arizona wins 13-10 at Dallas, so
    // Dallas's line reads 10-13.
    QTest::newRow("a loss at home")
        << QList<int>{Dallas, Washington, 20, 10, 0} << QList<int>{Arizona, Dallas, 13, 10, 0}
        << "Week2     Arizona         10-13      1- 1- 0   .500" << " 2- 1- 0";
    QTest::newRow("shut out on the road")
        << QList<int>{Dallas, Washington, 10, 20, 0} << QList<int>{Dallas, SanFrancisco, 0, 3, 0}
        << "Week2   @ San Francisco    0- 3      0- 2- 0   .000" << " 1- 2- 0";
    // The overtime flag is set here, but a 0-0 game shows no OT.
    QTest::newRow("an unplayed game keeps the record")
        << QList<int>{Dallas, Washington, 10, 20, 0} << QList<int>{Dallas, SanFrancisco, 0, 0, 1}
        << "Week2   @ San Francisco " << " 1- 1- 0";
    QTest::newRow("a one-team game is no game")
        << QList<int>{Dallas, Washington, 10, 20, 0} << QList<int>{Dallas, 0, 21, 3, 0} << "Week2 " << " 1- 1- 0";
}

void TestTeamStats::weekLines()
{
    QFETCH(QList<int>, week1);
    QFETCH(QList<int>, week2);
    QFETCH(QString, line);
    QFETCH(QString, week3Record);
    LeagueBuilder b(3, 3);
    b.game(1, 1, week1[0], week1[1], week1[2], week1[3], 0, 0, week1[4] != 0);
    b.game(2, 7, week2[0], week2[1], week2[2], week2[3], 0, 0, week2[4] != 0);
    // Week 3 is the same win in each row, so its record reveals what week 2 left behind. After the
    // tie in the first row, 1-0-1 becomes 2-0-1.
    b.game(3, 1, Dallas, Chicago, 30, 3);
    const std::vector<TeamLine> lines = ShowTeam(b.s, Dallas);
    QCOMPARE(lines[1].Text, line);
    // The opponent is whichever side is not Dallas, or 0 when the home team is missing.
    QCOMPARE(lines[1].Team, week2[1] == 0 ? 0 : week2[0] == Dallas ? week2[1] : week2[0]);
    QCOMPARE(lines[2].Text.left(36), QString("Week3   @ Chicago         30- 3     "));
    // The record fills the eight characters from position 36; the percentage after it is left out
    // of this check.
    QCOMPARE(lines[2].Text.mid(36, 8), week3Record);
}

void TestTeamStats::teamWithoutGames()
{
    LeagueBuilder b(21, 17);
    b.game(1, 1, Dallas, NYGiants, 21, 14);
    const std::vector<TeamLine> lines = ShowTeam(b.s, Chicago);
    // 21 weeks and the dashes make 22 lines.
    QCOMPARE(lines.size(), std::size_t(22));
    for (int week = 1; week <= 21; ++week) {
        // The dashes take row 17, so weeks 1 to 17 sit one row below their number and later weeks
        // at their number: week 17 is row 16, week 18 is row 18.
        const std::size_t row = static_cast<std::size_t>(week <= 17 ? week - 1 : week);
        QCOMPARE(lines[row].Text, QStringLiteral("Week") + QString::number(week).leftJustified(2));
        QCOMPARE(lines[row].Team, 0);
    }
    // A two-digit week fills the padding, so no blank follows it.
    QCOMPARE(lines[9].Text, QString("Week10"));
    QCOMPARE(lines[17].Text, QString(51, u'-'));
}

void TestTeamStats::separatorAfterLastRegularWeek()
{
    LeagueBuilder b(4, 2);
    // The record runs on across the dashes: 1-1-0 after week 2 becomes 2-1-0 in week 4, with the
    // bye changing nothing.
    b.game(1, 1, Dallas, NYGiants, 21, 14).game(2, 1, Dallas, NYGiants, 7, 14).game(4, 15, GreenBay, Dallas, 27, 38);
    const QStringList texts = Texts(ShowTeam(b.s, Dallas));
    QCOMPARE(texts, (QStringList{"Week1   @ NY Giants       21-14      1- 0- 0  1.000",
                                 "Week2   @ NY Giants        7-14      1- 1- 0   .500",
                                 QString(51, u'-'),
                                 "Week3 ",
                                 "Week4     Green Bay       38-27      2- 1- 0   .667"}));
}

void TestTeamStats::firstGameOfTheWeekCounts()
{
    LeagueBuilder b(2, 2);
    // Game 3 names Dallas but has no opponent, so it is passed over and game 4 is the week's game.
    // Game 9 is neither shown nor added to the record, which stays 1-0-0.
    b.game(1, 3, Dallas, 0, 50, 0).game(1, 4, Denver, Dallas, 10, 20).game(1, 9, Dallas, Chicago, 3, 30);
    const std::vector<TeamLine> lines = ShowTeam(b.s, Dallas);
    QCOMPARE(lines[0].Text, QString("Week1     Denver          20-10      1- 0- 0  1.000"));
    QCOMPARE(lines[0].Team, Denver);
}

void TestTeamStats::noTeamListsNothing()
{
    // 0 is no team and 31 is beyond the league. Both give an empty list, without even the bare
    // week lines that a team with no games gets.
    LeagueBuilder b;
    QVERIFY(ShowTeam(b.s, 0).empty());
    QVERIFY(ShowTeam(b.s, 31).empty());
}

QTEST_GUILESS_MAIN(TestTeamStats)
#include "test_team_stats.moc"
