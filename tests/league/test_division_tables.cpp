// Division tables: the records, the tie-break chain, the exchange order, the lines.
#include "built_in_league.h"
#include "league_builder.h"

#include "league/division_tables.h"

#include <QtTest>

using namespace kestrel;
using namespace kestrel::test;

namespace {

// Checks the division tables from the schedule to the printed line: which games count, how level
// teams are ordered and what text results. Most tests enter a few games with the season builder,
// have the records counted up to a chosen week and compare the order or text shown. The tie-break
// test skips the games and writes single figures into empty records, so that one step of the chain
// can be seen alone. The week stored with the records matters throughout, because the ranking
// rules change at the last regular week. Messages raised during counting are collected for
// comparison.
class CountingSink final : public MessageSink {
public:
    // Kept in order of arrival, so comparing the whole list also catches a message reported twice.
    QStringList texts;
    void showMessage(MsgIcon, const QString& text) override { texts << text; }
};

// Builds a record by hand, for tests that don't count it from games.
TeamRecord Record(int w, int l, int t, int f = 0, int a = 0)
{
    TeamRecord r;
    r.W = w;
    r.L = l;
    r.T = t;
    r.F = f;
    r.A = a;
    // Must follow the assignments, as the percentage is derived from them, in thousandths with a
    // tie as half a win: 10-4-1 gives 10.5 / 15 = 700.
    ComputePercentage(r);
    return r;
}

// Number in the built-in league; the 32-team league numbers its divisions differently.
constexpr int NfcEast = 3;


// Reduces the lines to team numbers, so that an order can be compared without the text.
QList<int> Teams(const std::vector<TeamLine>& lines)
{
    QList<int> teams;
    for (const TeamLine& l : lines)
        teams << l.Team;
    return teams;
}

// Sets one figure of one team: "Overall.W", "Division.Net", "H2H.Pct" ...
void SetFigure(DivisionRecords& r, int team, int other, const QString& field, int value)
{
    const QStringList parts = field.split(u'.');
    TeamRecord* rec = nullptr;
    if (parts[0] == QLatin1String("H2H"))
        rec = &r.H2H[team][other];
    else if (parts[0] == QLatin1String("Overall"))
        rec = &r.Rec[team][static_cast<int>(RecordKind::Overall)];
    else if (parts[0] == QLatin1String("Conference"))
        rec = &r.Rec[team][static_cast<int>(RecordKind::Conference)];
    else if (parts[0] == QLatin1String("Division"))
        rec = &r.Rec[team][static_cast<int>(RecordKind::Division)];
    // On failure this returns from the helper only; the calling test is marked failed but goes on.
    QVERIFY2(rec, qPrintable(field));
    // The figure is written as given and nothing is recomputed, so a percentage may contradict the
    // wins beside it. "Net" sets only the points scored: with the points allowed equal on both
    // sides, the difference in net points is the same.
    if (parts[1] == QLatin1String("Pct"))
        rec->Pct = value;
    else if (parts[1] == QLatin1String("W"))
        rec->W = value;
    else if (parts[1] == QLatin1String("L"))
        rec->L = value;
    else if (parts[1] == QLatin1String("Net"))
        rec->F = value;
    else
        QFAIL(qPrintable(field));
}

} // namespace

// The slots share no state: each builds its own season or records, so any one can be run alone.
class TestDivisionTables : public QObject {
    Q_OBJECT

private slots:
    void captions();
    void tableLineExample();
    void beforeAnyGameAllZeroInSlotOrder();
    void gamesCountUpToTheirClosestRelation();
    void tieBreakChain_data();
    void tieBreakChain();
    void sixTwoAndThreeOne();
    void headToHeadCircle_data();
    void headToHeadCircle();
    void teamNotInUseIsNotListed();
    void headToHeadMessage();
    void teamInNoDivisionIsReported();
    void numbersBeyondTheLeagueAreIgnored();
};

void TestDivisionTables::captions()
{
    // A default Season is enough here; the division names don't depend on SetTeamDefaults.
    const Season s;
    QCOMPARE(DivisionCaption(s, 0), QString("AFC East       W  L  T   F   A  Pct%     vs.Conference       vs.Division"));
    QCOMPARE(DivisionCaption(s, 4), QString("NFC Central    W  L  T   F   A  Pct%     vs.Conference       vs.Division"));
    // 72 is the width of a table line without its three trailing blanks.
    for (int d = FirstDivision; d <= 5; ++d)
        QCOMPARE(DivisionCaption(s, d).size(), 72);
}

void TestDivisionTables::tableLineExample()
{
    LeagueBuilder b;
    DivisionRecords r;
    // Kinds 0, 1 and 2 fill the overall, conference and division columns in turn.
    r.Rec[SanFrancisco][0] = Record(10, 4, 1, 350, 280);
    r.Rec[SanFrancisco][1] = Record(8, 3, 0);
    r.Rec[SanFrancisco][2] = Record(5, 1, 0);
    const QString line = FormatTableLine(b.s, r, SanFrancisco);
    QCOMPARE(line, QString("San Francisco 10  4  1 350 280  .700     8  3  0  .727     5  1  0  .833   "));
    QCOMPARE(line.size(), 75);
    // A longer figure is shown whole and shifts the rest.
    r.Rec[SanFrancisco][0] = Record(10, 4, 1, 1350, 280);
    QCOMPARE(FormatTableLine(b.s, r, SanFrancisco).size(), 76);
}

void TestDivisionTables::beforeAnyGameAllZeroInSlotOrder()
{
    LeagueBuilder b;
    // Week 3, while the tables below stop at week 2: the result must not show.
    b.game(3, 1, Dallas, NYGiants, 21, 14); // after the week shown
    SilentSink sink;
    const DivisionRecords r = BuildTables(b.s, 2, sink);
    const std::vector<TeamLine> lines = ShowDivision(b.s, r, NfcEast);
    // With all figures level nobody changes places, so the order is that of the division's slots.
    QCOMPARE(Teams(lines), (QList<int>{Arizona, Dallas, NYGiants, Philadelphia, Washington}));
    QCOMPARE(lines[1].Text, QString("Dallas         0  0  0   0   0  .000     0  0  0  .000     0  0  0  .000   "));
    // The same for every division, against the slots themselves rather than a written list.
    for (int d = FirstDivision; d <= LastDivision; ++d) {
        QList<int> inPlaces;
        for (int p = FirstPosition; p <= LastPosition; ++p)
            inPlaces << b.s.DivisionSlots[d][p];
        QCOMPARE(Teams(ShowDivision(b.s, r, d)), inPlaces);
    }
}

void TestDivisionTables::gamesCountUpToTheirClosestRelation()
{
    LeagueBuilder b;
    // One game for each relation Dallas can have to an opponent. A game counts in its closest
    // record and in the wider ones: the division game also enters the conference and overall
    // records.
    b.game(1, 1, Dallas, NYGiants, 21, 14)   // division
        .game(2, 1, Chicago, Dallas, 10, 10) // conference
        .game(3, 1, Dallas, Denver, 3, 30)   // other conference
        .game(4, 1, Dallas, NYGiants, 0, 0)  // not yet played
        .game(5, 1, NYGiants, Dallas, 24, 7);
    SilentSink sink;
    const DivisionRecords r = BuildTables(b.s, 5, sink);
    // Dallas won 21-14, tied 10-10 and lost 3-30 and 7-24: 41 points for, 78 against, and (1 +
    // 0.5) / 4 = .375. The 0-0 game adds neither a tie nor a game played.
    const TeamRecord& overall = r.rec(Dallas, RecordKind::Overall);
    QCOMPARE((QList<int>{overall.W, overall.L, overall.T, overall.F, overall.A, overall.Pct}),
             (QList<int>{1, 2, 1, 41, 78, 375}));
    // The same without the Denver game: 41 - 3 = 38 points for and 78 - 30 = 48 against.
    const TeamRecord& conference = r.rec(Dallas, RecordKind::Conference);
    QCOMPARE((QList<int>{conference.W, conference.L, conference.T, conference.F, conference.A}),
             (QList<int>{1, 1, 1, 38, 48}));
    const TeamRecord& division = r.rec(Dallas, RecordKind::Division);
    QCOMPARE((QList<int>{division.W, division.L, division.T, division.F, division.A, division.Pct}),
             (QList<int>{1, 1, 0, 28, 38, 500}));
    // Equal to the division record, as NY Giants are the only division opponent Dallas met.
    const TeamRecord& h2h = r.H2H[Dallas][NYGiants];
    QCOMPARE((QList<int>{h2h.W, h2h.L, h2h.T, h2h.F, h2h.A, h2h.Pct}), (QList<int>{1, 1, 0, 28, 38, 500}));
    // Each game is entered from both sides, so the table can be read with either team first.
    QCOMPARE(r.H2H[Chicago][Dallas].T, 1);
    QCOMPARE(r.H2H[Denver][Dallas].W, 1);
    // Denver's win was over a team of the other conference and stays out of this record.
    QCOMPARE(r.rec(Denver, RecordKind::Conference).W, 0);
    // Only the weeks up to the one shown.
    QCOMPARE(BuildTables(b.s, 2, sink).rec(Dallas, RecordKind::Overall).Games(), 2);
}

void TestDivisionTables::tieBreakChain_data()
{
    // Two teams equal except for the figures listed ("field=a:b"); whether a
    // ranks above b before the last regular week and from it on.
    QTest::addColumn<QStringList>("figures");
    // Both directions are asked, because a tie shows only as false for a above b and false for b
    // above a.
    QTest::addColumn<bool>("aAboveBefore");
    QTest::addColumn<bool>("bAboveBefore");
    QTest::addColumn<bool>("aAboveFrom");
    QTest::addColumn<bool>("bAboveFrom");
    QTest::newRow("all equal") << QStringList{} << false << false << false << false;
    // The wins point the other way, which shows that the percentage is looked at first.
    QTest::newRow("overall percentage") << QStringList{"Overall.Pct=750:700", "Overall.W=0:9"} << true << false << true
                                        << false;
    // Wins and losses alone separate teams only before the last regular week; from it on this pair
    // is level.
    QTest::newRow("overall wins") << QStringList{"Overall.W=6:3"} << true << false << false << false;
    QTest::newRow("overall losses") << QStringList{"Overall.L=0:1"} << true << false << false << false;
    QTest::newRow("head to head") << QStringList{"H2H.Pct=1000:0"} << true << false << true << false;
    // The order turns around at the last regular week: first a's six wins decide, then the wins no
    // longer count and b's head-to-head result does.
    QTest::newRow("wins before head to head")
        << QStringList{"Overall.W=6:3", "H2H.Pct=0:1000"} << true << false << false << true;
    QTest::newRow("division percentage") << QStringList{"Division.Pct=600:500"} << true << false << true << false;
    QTest::newRow("head to head before division")
        << QStringList{"H2H.Pct=0:1000", "Division.Pct=600:500"} << false << true << false << true;
    QTest::newRow("division wins") << QStringList{"Division.W=4:3"} << true << false << false << false;
    QTest::newRow("division losses") << QStringList{"Division.L=1:2"} << true << false << false << false;
    QTest::newRow("conference percentage") << QStringList{"Conference.Pct=600:500"} << true << false << true << false;
    // Another pair that turns around: division wins decide for a early in the season, and once
    // they are dropped the conference percentage decides for b.
    QTest::newRow("division wins before conference percentage")
        << QStringList{"Division.W=4:3", "Conference.Pct=500:600"} << true << false << false << true;
    QTest::newRow("conference wins") << QStringList{"Conference.W=4:3"} << true << false << false << false;
    QTest::newRow("conference losses") << QStringList{"Conference.L=1:2"} << true << false << false << false;
    // Points work the other way round from wins: they count only from the last regular week on.
    QTest::newRow("division net points") << QStringList{"Division.Net=30:20"} << false << false << true << false;
    QTest::newRow("overall net points") << QStringList{"Overall.Net=30:20"} << false << false << true << false;
    // b leads by 10 in the division and trails by 80 overall, yet ranks above, so the division's
    // points are compared first.
    QTest::newRow("division net before overall net")
        << QStringList{"Division.Net=20:30", "Overall.Net=90:10"} << false << false << false << true;
    QTest::newRow("conference percentage before division net")
        << QStringList{"Conference.Pct=600:500", "Division.Net=0:50"} << true << false << true << false;
}

void TestDivisionTables::tieBreakChain()
{
    QFETCH(QStringList, figures);
    QFETCH(bool, aAboveBefore);
    QFETCH(bool, bAboveBefore);
    QFETCH(bool, aAboveFrom);
    QFETCH(bool, bAboveFrom);
    LeagueBuilder b;
    const int a = Dallas;
    const int other = NYGiants;
    DivisionRecords r;
    for (const QString& figure : figures) {
        const QString field = figure.section(u'=', 0, 0);
        const QString values = figure.section(u'=', 1);
        // "750:700" gives 750 to a and 700 to the other team. For H2H the two calls fill the two
        // mirrored entries of the pair.
        SetFigure(r, a, other, field, values.section(u':', 0, 0).toInt());
        SetFigure(r, other, a, field, values.section(u':', 1, 1).toInt());
    }
    // The ranking takes its phase from the week in the records, so moving this number is all it
    // takes to switch rules.
    r.Week = b.s.LastRegularWeek - 1;
    QCOMPARE(RanksAboveInDivision(b.s, r, a, other), aAboveBefore);
    QCOMPARE(RanksAboveInDivision(b.s, r, other, a), bAboveBefore);
    // The last regular week itself already belongs to the later phase.
    r.Week = b.s.LastRegularWeek;
    QCOMPARE(RanksAboveInDivision(b.s, r, a, other), aAboveFrom);
    QCOMPARE(RanksAboveInDivision(b.s, r, other, a), bAboveFrom);
    // The later rules stay in force up to the end of the season.
    r.Week = b.s.MaxWeeks;
    QCOMPARE(RanksAboveInDivision(b.s, r, a, other), aAboveFrom);
}

void TestDivisionTables::sixTwoAndThreeOne()
{
    // Philadelphia 6-2, NY Giants 3-1 with a win over Philadelphia: both .750.
    LeagueBuilder b(21, 10);
    // The only game between the two, and Philadelphia's first loss.
    b.game(1, 1, NYGiants, Philadelphia, 20, 10);
    int week = 2;
    // The Giants are at home with 20 points each time; only San Francisco's 30 beats them.
    for (int opponent : {Chicago, GreenBay, SanFrancisco}) // NY Giants: 3-1 in all
        b.game(week++, 1, opponent, NYGiants, opponent == SanFrancisco ? 30 : 10, 20);
    // Back to week 2, but in game slot 2, so the Giants' games in slot 1 are not overwritten.
    // Seven games with one loss, to Chicago, and the loss of week 1 make 6-2.
    week = 2;
    for (int opponent : {Denver, Buffalo, Miami, NYJets, Chicago, GreenBay, SanFrancisco}) // Philadelphia: 6-2
        b.game(week++, 2, opponent, Philadelphia, opponent == Chicago ? 30 : 10, 20);
    SilentSink sink;
    const DivisionRecords through9 = BuildTables(b.s, 9, sink);
    // Level at .750 with six wins against three: the percentage can't decide, which leaves the
    // next step to do so.
    QCOMPARE(through9.rec(Philadelphia, RecordKind::Overall).W, 6);
    QCOMPARE(through9.rec(Philadelphia, RecordKind::Overall).Pct, 750);
    QCOMPARE(through9.rec(NYGiants, RecordKind::Overall).W, 3);
    QCOMPARE(through9.rec(NYGiants, RecordKind::Overall).Pct, 750);
    // Recounts the tables for each week asked. The last game is in week 8, so the records are the
    // same for weeks 9, 10 and 11 and only the rules differ.
    auto order = [&](int shownWeek) { return Teams(ShowDivision(b.s, BuildTables(b.s, shownWeek, sink), NfcEast)); };
    // Before the last regular week more wins decide, whatever the games between them.
    QCOMPARE(order(9), (QList<int>{Philadelphia, NYGiants, Arizona, Dallas, Washington}));
    // From it on the games between them do.
    QCOMPARE(order(10), (QList<int>{NYGiants, Philadelphia, Arizona, Dallas, Washington}));
    // One week past the boundary, the order holds.
    QCOMPARE(order(11), (QList<int>{NYGiants, Philadelphia, Arizona, Dallas, Washington}));
}

void TestDivisionTables::headToHeadCircle_data()
{
    QTest::addColumn<QList<int>>("places");
    QTest::addColumn<QList<int>>("expected");
    // A = Dallas, B = NY Giants, C = Philadelphia: A beat B, B beat C, C beat A.
    const int A = Dallas, B = NYGiants, C = Philadelphia;
    // No order can satisfy all three results, so the outcome depends on the starting places. In
    // each expected order every team stands directly above one it beat.
    QTest::newRow("A B C") << QList<int>{A, B, C} << QList<int>{A, B, C};
    // B beat C and C beat A, so both neighbouring pairs are right, although A at the bottom beat B
    // at the top.
    QTest::newRow("B A C") << QList<int>{B, A, C} << QList<int>{B, C, A};
    QTest::newRow("C B A") << QList<int>{C, B, A} << QList<int>{C, A, B};
    QTest::newRow("A C B") << QList<int>{A, C, B} << QList<int>{A, B, C};
}

void TestDivisionTables::headToHeadCircle()
{
    QFETCH(QList<int>, places);
    QFETCH(QList<int>, expected);
    LeagueBuilder b;
    // Each team wins once and loses once by the same score, so percentages and points are level
    // and only the games between them are left to decide.
    b.game(1, 1, Dallas, NYGiants, 20, 10).game(2, 1, NYGiants, Philadelphia, 20, 10).game(3, 1, Philadelphia, Dallas, 20, 10);
    // Places past the given three are emptied, which takes Arizona and Washington out of the
    // division.
    for (int p = FirstPosition; p <= LastPosition; ++p)
        b.s.DivisionSlots[NfcEast][p] = p < places.size() ? places[p] : NoTeam;
    SilentSink sink;
    // The last regular week, so the later rules apply.
    const DivisionRecords r = BuildTables(b.s, b.s.LastRegularWeek, sink);
    QCOMPARE(Teams(ShowDivision(b.s, r, NfcEast)), expected);
    // The two empty places take part and stay last.
    const std::vector<int> order = OrderDivision(b.s, r, NfcEast);
    // OrderDivision returns all five places with the empty ones; ShowDivision above left them out.
    QCOMPARE(order.size(), std::size_t(PositionCount));
    QCOMPARE(order[3], NoTeam);
    QCOMPARE(order[4], NoTeam);
}

void TestDivisionTables::teamNotInUseIsNotListed()
{
    LeagueBuilder b;
    // This location marks the team as not in use, though it keeps its place in the division.
    b.s.TeamLocation[Philadelphia] = QStringLiteral("<NotUsed>");
    b.game(1, 1, Dallas, NYGiants, 20, 10);
    SilentSink sink;
    const DivisionRecords r = BuildTables(b.s, 1, sink);
    const std::vector<TeamLine> lines = ShowDivision(b.s, r, NfcEast);
    // NY Giants' loss puts them below the teams that have not played.
    QCOMPARE(Teams(lines), (QList<int>{Dallas, Arizona, Washington, NYGiants}));
    std::vector<int> listed;
    for (const TeamLine& l : lines)
        listed.push_back(l.Team);
    // Four teams make 4 * 3 / 2 = 6 pairs with one line each; a fifth team would make ten.
    QCOMPARE(HeadToHeadMessage(b.s, r, listed).count(QLatin1String("\r\n")), 6);
    QVERIFY(!HeadToHeadMessage(b.s, r, listed).contains(QLatin1String("<NotUsed>")));
}

void TestDivisionTables::headToHeadMessage()
{
    LeagueBuilder b;
    // Dallas beats NY Giants, then ties and loses to Washington, so the second pair needs all
    // three figures: 0-1-1 seen from Dallas, 1-0-1 from Washington.
    b.game(1, 1, NYGiants, Dallas, 10, 20).game(2, 1, Dallas, Washington, 7, 7).game(3, 1, Washington, Dallas, 17, 16);
    SilentSink sink;
    const DivisionRecords r = BuildTables(b.s, 3, sink);
    // Each bracket holds wins, losses and ties of the team next to it. Pairs follow the order of
    // the list passed in, and a pair that never met still gets its line.
    QCOMPARE(HeadToHeadMessage(b.s, r, {Dallas, NYGiants, Washington}),
             QString("[1 0 0] Dallas - NY Giants [0 1 0]\r\n"
                     "[0 1 1] Dallas - Washington [1 0 1]\r\n"
                     "[0 0 0] NY Giants - Washington [0 0 0]\r\n"));
    // A single team forms no pair, so the text is empty, as it is for an empty list.
    QCOMPARE(HeadToHeadMessage(b.s, r, {Dallas}), QString());
    QCOMPARE(HeadToHeadMessage(b.s, r, {}), QString());
}

void TestDivisionTables::teamInNoDivisionIsReported()
{
    LeagueBuilder b;
    b.s.DivisionSlots[NfcEast][1] = NoTeam; // Dallas plays in no division
    // The 0-0 game counts as not played, so it must not raise a second message.
    b.game(1, 1, Dallas, NYGiants, 20, 10).game(2, 1, Dallas, Chicago, 0, 0);
    CountingSink sink;
    const DivisionRecords r = BuildTables(b.s, 2, sink);
    // Exactly one message, for the one game played.
    QCOMPARE(sink.texts, QStringList{"Serious error while checking TeamGroups"});
    // The game still counts overall; only the narrower records are left alone, for the opponent as
    // well.
    QCOMPARE(r.rec(Dallas, RecordKind::Overall).W, 1);
    QCOMPARE(r.rec(Dallas, RecordKind::Conference).W, 0);
    QCOMPARE(r.rec(NYGiants, RecordKind::Division).L, 0);
    // Dallas is gone with its slot, and NY Giants' overall loss puts them below the three teams
    // without a game.
    QCOMPARE(Teams(ShowDivision(b.s, r, NfcEast)), (QList<int>{Arizona, Philadelphia, Washington, NYGiants}));
}

void TestDivisionTables::numbersBeyondTheLeagueAreIgnored()
{
    LeagueBuilder b;
    // Neither 31 nor 99 is a team of the built-in league; one stands as visitor, the other as home
    // team.
    b.game(1, 1, 31, Dallas, 20, 10).game(1, 2, Dallas, 99, 20, 10);
    b.s.DivisionSlots[NfcEast][4] = 42;
    CountingSink sink;
    const DivisionRecords r = BuildTables(b.s, 1, sink);
    // Unlike a real team without a division, such numbers are passed over without a message.
    QVERIFY(sink.texts.isEmpty());
    // The whole game is dropped, so Dallas gets neither the loss nor the win.
    QCOMPARE(r.rec(Dallas, RecordKind::Overall).Games(), 0);
    // Slot 4 was Washington's; the number 42 put there gets no line and does not disturb the
    // others.
    QCOMPARE(Teams(ShowDivision(b.s, r, NfcEast)), (QList<int>{Arizona, Dallas, NYGiants, Philadelphia}));
}

QTEST_GUILESS_MAIN(TestDivisionTables)
#include "test_division_tables.moc"
