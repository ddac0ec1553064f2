// League statistics: the eleven categories, their orderings, the filter and the lines.
#include "built_in_league.h"
#include "league_builder.h"

#include "league/league_stats.h"

#include <QtTest>

#include <algorithm>

using namespace kestrel;
using namespace kestrel::test;

// Checks how league statistics are computed from game results, ranked and formatted as lines. Most
// tests enter games through LeagueBuilder, pass its season to ComputeStats with a week and
// category, then inspect the records directly or the lines that ShowStats ranks from them. The
// category given to both calls must agree, because streak and overtime counts are kept in the W
// field of an ordinary record. Two tests fill records by hand to isolate the ordering and the line
// layout. The metatype declarations let the two enums serve as columns in the test tables.
Q_DECLARE_METATYPE(kestrel::StatsCategory)
Q_DECLARE_METATYPE(kestrel::LeagueFilter)

namespace {

// Reduces a ranking to its team numbers, so that order can be checked apart from the text.
QList<int> Teams(const std::vector<TeamLine>& lines)
{
    QList<int> teams;
    for (const TeamLine& l : lines)
        teams << l.Team;
    return teams;
}

// Gathers won, lost, tied, points for and points against into one comparable list. The percentage
// is left out and is checked separately where it matters.
QList<int> Figures(const TeamRecord& r)
{
    return {r.W, r.L, r.T, r.F, r.A};
}

// The line of team in the ranking, without its rank.
QString LineOf(const std::vector<TeamLine>& lines, int team)
{
    // The rank takes four characters, such as " 1) ", and the rest is the bare line.
    for (const TeamLine& l : lines)
        if (l.Team == team)
            return l.Text.mid(4);
    // A team that is not in the ranking gives an empty string, so a length check on it fails.
    return {};
}

} // namespace

class TestLeagueStats : public QObject {
    Q_OBJECT

private slots:
    void categoriesAndHeaders();
    void subtitle_data();
    void subtitle();
    void overallBeforeAnyResult();
    void playedTeamAboveUnplayed();
    void recordOrdering_data();
    void recordOrdering();
    void streaks_data();
    void streaks();
    void homeAndRoad();
    void favoritesAndUnderdogsAgainstTheSpread();
    void overtime();
    void pointsScoredAndAllowed();
    void vsSpreadChangesRecordsNotPoints();
    void conferenceFilterNumbersFromOne_data();
    void conferenceFilterNumbersFromOne();
    void lineExamples();
};

void TestLeagueStats::categoriesAndHeaders()
{
    // These texts must stand in the order of the enum values, because the loop below indexes them
    // by distance from the first category.
    const QStringList texts{"Overall",        "At Home",        "On the Road",  "Winning Streak",
                            "Losing Streak",  "Favorites",      "Underdogs",    "Points Scored",
                            "Points Allowed", "Overtime WLT",   "Overtime Count"};
    QCOMPARE(LastCategory - FirstCategory + 1, 11);
    for (int c = FirstCategory; c <= LastCategory; ++c)
        QCOMPARE(CategoryText(static_cast<StatsCategory>(c)), texts[c - FirstCategory]);
    const QString record = QStringLiteral("No. Team           W  L  T   F   A  Pct%");
    const QString count = QStringLiteral("No. Team           Count                ");
    // A full record line is also 40 characters: 4 for the rank, 13 for the name and 23 for the
    // figures. Equal widths keep the captions above their columns.
    QCOMPARE(record.size(), 40);
    QCOMPARE(count.size(), 40);
    for (int c = FirstCategory; c <= LastCategory; ++c) {
        const auto category = static_cast<StatsCategory>(c);
        // Points Scored and Points Allowed are not among the counts: they show the whole record
        // and only rank it differently.
        const bool counts = category == StatsCategory::WinningStreak || category == StatsCategory::LosingStreak
                            || category == StatsCategory::OvertimeCount;
        QCOMPARE(StatsHeader(category), counts ? count : record);
    }
}

void TestLeagueStats::subtitle_data()
{
    QTest::addColumn<StatsCategory>("category");
    QTest::addColumn<LeagueFilter>("filter");
    QTest::addColumn<bool>("vsSpread");
    QTest::addColumn<QString>("expected");
    // The whole league adds no prefix. A conference goes before the category, and the spread
    // suffix comes last.
    QTest::newRow("league") << StatsCategory::Overall << LeagueFilter::League << false << "Overall";
    QTest::newRow("afc") << StatsCategory::Favorites << LeagueFilter::AFC << false << "AFC Favorites";
    QTest::newRow("nfc vs spread") << StatsCategory::OnTheRoad << LeagueFilter::NFC << true
                                   << "NFC On the Road vs.Spread";
}

void TestLeagueStats::subtitle()
{
    QFETCH(StatsCategory, category);
    QFETCH(LeagueFilter, filter);
    QFETCH(bool, vsSpread);
    QFETCH(QString, expected);
    QCOMPARE(StatsSubtitle(category, filter, vsSpread), expected);
}

void TestLeagueStats::overallBeforeAnyResult()
{
    LeagueBuilder b;
    // A 0-0 score means not played, so this game must leave both teams without a tie.
    b.game(1, 1, Dallas, NYGiants, 0, 0);
    SilentSink sink;
    const StatsRecords r = ComputeStats(b.s, 1, StatsCategory::Overall, false);
    const std::vector<TeamLine> lines = ShowStats(b.s, r, StatsCategory::Overall, LeagueFilter::League, sink);
    QCOMPARE(lines.size(), std::size_t(LastTeam));
    QStringList names;
    for (int t = 1; t <= LastTeam; ++t)
        names << b.s.TeamLocation[t];
    // QString compares by character code, so capitals come before small letters: "NY Giants"
    // precedes "New England". The ranking has to use the same order.
    std::sort(names.begin(), names.end());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // The rank is padded to two places and the name to 13, which "San Francisco" fills
        // exactly.
        const QString expected = QString::number(i + 1).rightJustified(2) + QStringLiteral(") ")
                                 + names[static_cast<int>(i)].leftJustified(13)
                                 + QStringLiteral("  0  0  0   0   0  .000");
        QCOMPARE(lines[i].Text, expected);
        QCOMPARE(b.s.TeamLocation[lines[i].Team], names[static_cast<int>(i)]);
    }
    QCOMPARE(lines[0].Text, QString(" 1) Arizona        0  0  0   0   0  .000"));
}

void TestLeagueStats::playedTeamAboveUnplayed()
{
    // Arizona sorts first by name but has not played; Washington is 0-2.
    LeagueBuilder b;
    // The Giants win by 18 and Dallas by 10, so net points separate the two 1-0 teams. Washington
    // loses both games and stays at .000, the same percentage as a team that has not played.
    b.game(1, 1, Washington, Dallas, 10, 20).game(2, 1, NYGiants, Washington, 21, 3);
    SilentSink sink;
    const StatsRecords r = ComputeStats(b.s, 2, StatsCategory::Overall, false);
    QVERIFY(RanksAboveInStats(b.s, r, StatsCategory::Overall, Washington, Arizona));
    QVERIFY(!RanksAboveInStats(b.s, r, StatsCategory::Overall, Arizona, Washington));
    const QList<int> order = Teams(ShowStats(b.s, r, StatsCategory::Overall, LeagueFilter::League, sink));
    // Two 1-0 teams: the larger net points first.
    QCOMPARE(order.mid(0, 2), (QList<int>{NYGiants, Dallas}));
    QVERIFY(order.indexOf(Washington) < order.indexOf(Arizona));
}

void TestLeagueStats::recordOrdering_data()
{
    // Records of a (Buffalo) and b (Arizona, which sorts first by name): W L T F A.
    QTest::addColumn<QList<int>>("a");
    QTest::addColumn<QList<int>>("b");
    QTest::addColumn<bool>("aAbove");
    QTest::addColumn<bool>("bAbove");
    // Percentage outranks the number of wins: 1-1 is .500 and beats 2-3 at .400.
    QTest::newRow("percentage") << QList<int>{1, 1, 0, 0, 0} << QList<int>{2, 3, 0, 0, 0} << true << false;
    QTest::newRow("wins at the same percentage") << QList<int>{2, 2, 0, 0, 0} << QList<int>{1, 1, 0, 0, 0} << true
                                                 << false;
    // A tie counts as half a win, so 3-0-3 and 3-1 are both .750 with three wins, and the losses
    // decide.
    QTest::newRow("fewer losses at the same wins") << QList<int>{3, 0, 3, 0, 0} << QList<int>{3, 1, 0, 0, 0}
                                                   << true << false;
    // The margin counts, not the points scored: 30-20 gives +10 and beats 40-35 at +5.
    QTest::newRow("net points") << QList<int>{1, 1, 0, 30, 20} << QList<int>{1, 1, 0, 40, 35} << true << false;
    // Both margins are +10, so the only difference left is the name, and Arizona comes first.
    QTest::newRow("name last") << QList<int>{1, 1, 0, 30, 20} << QList<int>{1, 1, 0, 40, 30} << false << true;
    QTest::newRow("both unplayed by name") << QList<int>{0, 0, 0, 0, 0} << QList<int>{0, 0, 0, 0, 0} << false
                                           << true;
    // Both have .000 and no wins. Having played must be considered before losses, or the unplayed
    // team would win on fewer losses.
    QTest::newRow("0-1 above unplayed") << QList<int>{0, 1, 0, 0, 0} << QList<int>{0, 0, 0, 0, 0} << true << false;
}

void TestLeagueStats::recordOrdering()
{
    QFETCH(QList<int>, a);
    QFETCH(QList<int>, b);
    QFETCH(bool, aAbove);
    QFETCH(bool, bAbove);
    LeagueBuilder league;
    // The braces set all records to zero; only the two teams under test are filled.
    StatsRecords r{};
    // The percentage is derived from W, L and T, so it is computed after they are set. The ranking
    // reads the stored value.
    auto fill = [](TeamRecord& rec, const QList<int>& f) {
        rec.W = f[0];
        rec.L = f[1];
        rec.T = f[2];
        rec.F = f[3];
        rec.A = f[4];
        ComputePercentage(rec);
    };
    fill(r[Buffalo], a);
    fill(r[Arizona], b);
    // Asking in both directions also catches an ordering that puts each team above the other,
    // which would be invalid for sorting.
    QCOMPARE(RanksAboveInStats(league.s, r, StatsCategory::Overall, Buffalo, Arizona), aAbove);
    QCOMPARE(RanksAboveInStats(league.s, r, StatsCategory::Overall, Arizona, Buffalo), bAbove);
}

void TestLeagueStats::streaks_data()
{
    // Dallas's results in weeks 1, 2, ...: W win, L loss, T tie, - no game.
    QTest::addColumn<QString>("results");
    QTest::addColumn<int>("winning");
    QTest::addColumn<int>("losing");
    // Only the run that ends at the latest game counts, so the first two wins are lost.
    QTest::newRow("W W L W") << "WWLW" << 1 << 0;
    // A tie ends a winning streak without starting a losing one.
    QTest::newRow("W W T") << "WWT" << 0 << 0;
    // A week without a game is skipped and does not break the run.
    QTest::newRow("W - W") << "W-W" << 2 << 0;
    QTest::newRow("L L - L") << "LL-L" << 0 << 3;
    QTest::newRow("L W") << "LW" << 1 << 0;
    QTest::newRow("nothing") << "" << 0 << 0;
}

void TestLeagueStats::streaks()
{
    QFETCH(QString, results);
    QFETCH(int, winning);
    QFETCH(int, losing);
    LeagueBuilder b;
    for (int i = 0; i < results.size(); ++i) {
        const QChar c = results[i];
        if (c == u'-')
            continue;
        // Dallas is the home team, so its score is the second. W gives 10-20, L gives 20-10 and T
        // gives 20-20.
        b.game(i + 1, 4, NYGiants, Dallas, c == u'W' ? 10 : 20, c == u'L' ? 10 : 20);
    }
    // A later game after the week shown changes nothing.
    b.game(static_cast<int>(results.size()) + 2, 1, Dallas, Denver, 99, 0);
    // The row without results would ask for week 0, so it uses week 1. The extra game then falls
    // in week 2, still beyond the week shown.
    const int week = std::max(1, static_cast<int>(results.size()));
    // The length of the streak is returned in W.
    QCOMPARE(ComputeStats(b.s, week, StatsCategory::WinningStreak, false)[Dallas].W, winning);
    QCOMPARE(ComputeStats(b.s, week, StatsCategory::LosingStreak, false)[Dallas].W, losing);
    // The opponent of every game wins as Dallas loses.
    QCOMPARE(ComputeStats(b.s, week, StatsCategory::WinningStreak, false)[NYGiants].W, losing);
}

void TestLeagueStats::homeAndRoad()
{
    LeagueBuilder b;
    // The visitor is named first, so Dallas wins on the road in week 1 and loses at home in week
    // 2.
    b.game(1, 1, Dallas, NYGiants, 21, 14).game(2, 1, Washington, Dallas, 7, 3);
    const StatsRecords home = ComputeStats(b.s, 2, StatsCategory::AtHome, false);
    const StatsRecords road = ComputeStats(b.s, 2, StatsCategory::OnTheRoad, false);
    // Points follow the same split as results: only the 3-7 home loss is counted here.
    QCOMPARE(Figures(home[Dallas]), (QList<int>{0, 1, 0, 3, 7}));
    QCOMPARE(Figures(road[Dallas]), (QList<int>{1, 0, 0, 21, 14}));
    QCOMPARE(Figures(home[NYGiants]), (QList<int>{0, 1, 0, 14, 21}));
    QCOMPARE(road[NYGiants].Games(), 0);
    QCOMPARE(home[Washington].Games(), 0);
}

void TestLeagueStats::favoritesAndUnderdogsAgainstTheSpread()
{
    LeagueBuilder b;
    // Dallas favoured by 3½ at home wins by 3: the underdog covers.
    b.game(1, 1, NYGiants, Dallas, 17, 20, 35, 0)
        // Dallas favoured by 7 on the road covers.
        .game(2, 1, Dallas, Washington, 28, 14, 0, 70)
        // A pick'em game counts for neither.
        .game(3, 1, Dallas, Philadelphia, 10, 20);
    // These two categories are judged against the spread whether or not the flag is set, so both
    // passes expect the same figures.
    for (bool vsSpread : {false, true}) {
        const StatsRecords fav = ComputeStats(b.s, 3, StatsCategory::Favorites, vsSpread);
        const StatsRecords dog = ComputeStats(b.s, 3, StatsCategory::Underdogs, vsSpread);
        // The 20-17 win misses the 3½-point spread and counts as a loss, while the 28-14 win
        // covers 7. The points remain the real ones: 20 + 28 = 48 and 17 + 14 = 31.
        QCOMPARE(Figures(fav[Dallas]), (QList<int>{1, 1, 0, 48, 31}));
        QCOMPARE(dog[Dallas].Games(), 0);
        QCOMPARE(Figures(dog[NYGiants]), (QList<int>{1, 0, 0, 17, 20}));
        QCOMPARE(Figures(dog[Washington]), (QList<int>{0, 1, 0, 14, 28}));
        QCOMPARE(fav[Philadelphia].Games() + dog[Philadelphia].Games(), 0);
        // Percentages are stored in thousandths, so one win and one loss give 500.
        QCOMPARE(fav[Dallas].Pct, 500);
    }
    // Pushes are ties.
    LeagueBuilder push;
    // A spread of 30 is 3 points, exactly the winning margin, so neither side covers.
    push.game(1, 1, NYGiants, Dallas, 17, 20, 30, 0);
    QCOMPARE(ComputeStats(push.s, 1, StatsCategory::Favorites, false)[Dallas].T, 1);
    QCOMPARE(ComputeStats(push.s, 1, StatsCategory::Underdogs, false)[NYGiants].T, 1);
}

void TestLeagueStats::overtime()
{
    LeagueBuilder b;
    b.game(1, 1, Dallas, NYGiants, 24, 21, 0, 0, true)
        .game(2, 1, Dallas, Washington, 17, 17, 0, 0, true)
        .game(3, 1, Dallas, Philadelphia, 0, 0, 0, 0, true) // not played
        .game(4, 1, Dallas, Chicago, 3, 30);
    // Overtime games are counted whatever their result, so the tie in week 2 adds one to each
    // side. The flagged 0-0 game adds nothing.
    const StatsRecords count = ComputeStats(b.s, 4, StatsCategory::OvertimeCount, false);
    QCOMPARE(count[Dallas].W, 2);
    QCOMPARE(count[NYGiants].W, 1);
    QCOMPARE(count[Washington].W, 1);
    QCOMPARE(count[Philadelphia].W, 0);
    QCOMPARE(count[Chicago].W, 0);
    const StatsRecords wlt = ComputeStats(b.s, 4, StatsCategory::OvertimeWLT, false);
    // Only the two played overtime games enter the record: 24 + 17 = 41 scored and 21 + 17 = 38
    // allowed. The 3-30 loss ended in regulation and stays out.
    QCOMPARE(Figures(wlt[Dallas]), (QList<int>{1, 0, 1, 41, 38}));
    QCOMPARE(wlt[Chicago].Games(), 0);
    SilentSink sink;
    const std::vector<TeamLine> lines = ShowStats(b.s, count, StatsCategory::OvertimeCount, LeagueFilter::League, sink);
    // The number ends under the last letter of "Count" in the header.
    QCOMPARE(lines[0].Text, QString(" 1) Dallas             2"));
    // Equal counts by name.
    QCOMPARE(Teams(lines).mid(0, 3), (QList<int>{Dallas, NYGiants, Washington}));
}

void TestLeagueStats::pointsScoredAndAllowed()
{
    LeagueBuilder b;
    // Points scored are 35, 13, 10, 6 and 3, all different, so the expected order does not depend
    // on names.
    b.game(1, 1, Dallas, NYGiants, 35, 0).game(1, 2, Denver, Buffalo, 10, 13).game(2, 1, Chicago, GreenBay, 6, 3);
    SilentSink sink;
    const StatsRecords r = ComputeStats(b.s, 2, StatsCategory::PointsScored, false);
    QCOMPARE(Teams(ShowStats(b.s, r, StatsCategory::PointsScored, LeagueFilter::League, sink)).mid(0, 5),
             (QList<int>{Dallas, Buffalo, Denver, Chicago, GreenBay}));
    const StatsRecords allowed = ComputeStats(b.s, 2, StatsCategory::PointsAllowed, false);
    const QList<int> order = Teams(ShowStats(b.s, allowed, StatsCategory::PointsAllowed, LeagueFilter::League, sink));
    // The fewest points allowed first; the teams that allowed none by name.
    QCOMPARE(order[0], Arizona);
    // Dallas allowed nothing and Green Bay 6. Unplayed teams are not moved to the bottom here, as
    // Arizona in first place shows.
    QVERIFY(order.indexOf(Dallas) < order.indexOf(GreenBay));
    // The end of the list holds the largest totals: 6, 10, 13 and 35.
    QCOMPARE(order.mid(order.size() - 4),
             (QList<int>{GreenBay, Buffalo, Denver, NYGiants}));
}

void TestLeagueStats::vsSpreadChangesRecordsNotPoints()
{
    LeagueBuilder b;
    // Dallas wins both games by 3. Giving 3½ points in the first makes it a loss against the
    // spread, and giving 3 in the second makes it a tie.
    b.game(1, 1, NYGiants, Dallas, 17, 20, 35, 0).game(2, 1, Dallas, Washington, 27, 24, 0, 30);
    for (StatsCategory c : {StatsCategory::Overall, StatsCategory::AtHome, StatsCategory::OnTheRoad,
                            StatsCategory::PointsScored, StatsCategory::OvertimeWLT}) {
        const StatsRecords straight = ComputeStats(b.s, 2, c, false);
        const StatsRecords spread = ComputeStats(b.s, 2, c, true);
        // Team numbers start at 1, and LastTeam itself is included.
        for (int t = 1; t <= LastTeam; ++t) {
            QCOMPARE(spread[t].F, straight[t].F);
            QCOMPARE(spread[t].A, straight[t].A);
        }
    }
    const StatsRecords straight = ComputeStats(b.s, 2, StatsCategory::Overall, false);
    const StatsRecords spread = ComputeStats(b.s, 2, StatsCategory::Overall, true);
    QCOMPARE(Figures(straight[Dallas]), (QList<int>{2, 0, 0, 47, 41}));
    QCOMPARE(Figures(spread[Dallas]), (QList<int>{0, 1, 1, 47, 41}));
    // One loss and one tie are half a win in two games, hence 250.
    QCOMPARE(spread[Dallas].Pct, 250);
    // Against the spread the latest game is a tie, which ends the streak. Straight up, the same
    // two games are two wins.
    QCOMPARE(ComputeStats(b.s, 2, StatsCategory::WinningStreak, true)[Dallas].W, 0);
    QCOMPARE(ComputeStats(b.s, 2, StatsCategory::WinningStreak, false)[Dallas].W, 2);
}

void TestLeagueStats::conferenceFilterNumbersFromOne_data()
{
    QTest::addColumn<LeagueFilter>("filter");
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("afc");
    QTest::newRow("AFC") << LeagueFilter::AFC << 15 << true;
    QTest::newRow("NFC") << LeagueFilter::NFC << 15 << false;
}

void TestLeagueStats::conferenceFilterNumbersFromOne()
{
    QFETCH(LeagueFilter, filter);
    QFETCH(int, count);
    QFETCH(bool, afc);
    LeagueBuilder b;
    // Dallas leads the whole league, so numbering before filtering would make the first AFC line
    // start at 2.
    b.game(1, 1, Dallas, Denver, 30, 0); // an NFC team on top of the league
    // Miami is an AFC team, so that list drops to 14 lines while the NFC keeps 15.
    b.s.TeamLocation[Miami] = QStringLiteral("<NotUsed>");
    SilentSink sink;
    const StatsRecords r = ComputeStats(b.s, 1, StatsCategory::Overall, false);
    const std::vector<TeamLine> lines = ShowStats(b.s, r, StatsCategory::Overall, filter, sink);
    QCOMPARE(int(lines.size()), count - (afc ? 1 : 0));
    for (std::size_t i = 0; i < lines.size(); ++i) {
        QVERIFY(lines[i].Text.startsWith(QString::number(i + 1).rightJustified(2) + QStringLiteral(") ")));
        // The division is looked up from the season, so membership is checked independently of the
        // filter that built the list.
        const int d = InDivision(b.s, lines[i].Team, sink);
        QCOMPARE(d <= LastAfcDivision, afc);
        QVERIFY(lines[i].Team != Miami);
    }
}

void TestLeagueStats::lineExamples()
{
    LeagueBuilder b;
    StatsRecords r{};
    // 11 wins in 16 games is .6875, which rounds to .688. The name and the three-digit points fill
    // their columns, so this example leaves little spare room.
    r[SanFrancisco].W = 11;
    r[SanFrancisco].L = 5;
    r[SanFrancisco].F = 457;
    r[SanFrancisco].A = 258;
    ComputePercentage(r[SanFrancisco]);
    // FormatStatsLine gives the line without a rank; ShowStats puts the number in front.
    QCOMPARE(FormatStatsLine(b.s, r, StatsCategory::Overall, SanFrancisco),
             QString("San Francisco 11  5  0 457 258  .688"));
    SilentSink sink;
    QCOMPARE(ShowStats(b.s, r, StatsCategory::Overall, LeagueFilter::League, sink)[0].Text,
             QString(" 1) San Francisco 11  5  0 457 258  .688"));
    StatsRecords counts{};
    // Count categories read only W, so no percentage is needed. Green Bay leads with 5, and
    // Buffalo precedes Dallas by name at 4 each, which puts Dallas third.
    counts[Dallas].W = 4;
    counts[GreenBay].W = 5;
    counts[Buffalo].W = 4;
    QCOMPARE(FormatStatsLine(b.s, counts, StatsCategory::WinningStreak, Dallas), QString("Dallas             4"));
    const std::vector<TeamLine> lines = ShowStats(b.s, counts, StatsCategory::WinningStreak, LeagueFilter::League, sink);
    QCOMPARE(lines[2].Text, QString(" 3) Dallas             4"));
    // 13 characters of name and 7 of count make 20.
    QCOMPARE(LineOf(lines, GreenBay).size(), 20);
    // A count line with its rank is 24 characters, 16 short of the header, whose trailing spaces
    // make up the difference.
    QCOMPARE(lines[1].Text.size() + 16, 40);
}

// No GUI application is needed, since these tests handle only records and strings.
QTEST_GUILESS_MAIN(TestLeagueStats)
#include "test_league_stats.moc"
