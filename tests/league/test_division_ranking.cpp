// The 32-team league's ranking of clubs level on percentage: small seasons
// built so that one step decides and the step after it would decide the
// other way, and a real season against the league's published standings.
#include "league/division_ranking.h"
#include "league/division_tables.h"
#include "league_builder.h"

#include <QtTest>

using namespace kestrel;
using kestrel::test::CodeOf;
using kestrel::test::Codes;
using kestrel::test::ModernLeagueBuilder;

namespace {

// "DAL 11 PHI 10; ...": visitor, its score, home, its score.
Season Played(const QString& games)
{
    ModernLeagueBuilder b;
    for (const QString& game : games.split(u';', Qt::SkipEmptyParts)) {
        const QStringList f = game.simplified().split(u' ');
        if (f.size() != 4 || !Codes().contains(f[0]) || !Codes().contains(f[2])) {
            qWarning("bad game \"%s\"", qPrintable(game));
            return {};
        }
        b.play(Codes()[f[0]], f[1].toInt(), Codes()[f[2]], f[3].toInt());
    }
    return b.s;
}

constexpr int NfcEast = 4;
constexpr int NfcWest = 7;

} // namespace

class TestDivisionRanking : public QObject {
    Q_OBJECT

private slots:
    void divisionSteps_data();
    void divisionSteps();
    void wildCardSteps_data();
    void wildCardSteps();
    void coinTossMarkedInTheTable();
};

void TestDivisionRanking::divisionSteps_data()
{
    QTest::addColumn<int>("division");
    QTest::addColumn<QString>("games");
    QTest::addColumn<QString>("order");
    QTest::addColumn<QString>("coinToss");

    // Dallas and Philadelphia 2-2; Philadelphia's better division record comes second.
    QTest::newRow("head-to-head") << NfcEast
        << "DAL 11 PHI 10; DAL 0 WAS 30; DAL 0 WAS 30; DAL 30 ARI 0; NYG 0 PHI 50; NYG 0 PHI 50; PHI 0 SF 1"
        << "WAS DAL PHI NYG" << "";
    // Split games; the Rams 2-1 in the division, Seattle 1-2; in common games
    // (San Francisco, Dallas, NY Giants) Seattle is 2-1.
    QTest::newRow("division record") << NfcWest
        << "LA 10 SEA 20; SEA 10 LA 20; SF 10 LA 20; CHI 10 LA 20; LA 10 DAL 20; LA 10 NYG 20;"
           "SEA 10 SF 20; SEA 20 DAL 10; SEA 20 NYG 10; GB 20 SEA 10; ARI 20 SF 10"
        << "ARI LA SEA SF" << "";
    // Buffalo the one common opponent; Seattle's conference record is better.
    // Arizona and San Francisco have not played: the toss orders them.
    QTest::newRow("common games") << NfcWest
        << "LA 10 SEA 20; SEA 10 LA 20; LA 20 BUF 10; NYG 20 LA 10; SEA 10 BUF 20; SEA 20 DAL 10"
        << "LA SEA ARI SF" << "ARI";
    // No common opponent; the Rams 2-1 in the conference, Seattle 1-2; Seattle
    // beat the better clubs (Kansas City 1-1 against Dallas 0-1).
    QTest::newRow("conference record") << NfcWest
        << "LA 10 SEA 20; SEA 10 LA 20; DAL 10 LA 20; LA 10 BUF 20; SEA 20 KC 10; NYG 20 SEA 10; KC 20 MIA 10"
        << "LA SEA ARI SF" << "ARI";
    // Seattle's victims 3-3 (.500), the Rams' 2-3 (.400); the Rams' schedule
    // is the stronger (.545 against .500).
    QTest::newRow("strength of victory") << NfcWest
        << "LA 10 SEA 20; SEA 10 LA 20; DAL 10 LA 20; LA 10 NYG 20; PHI 10 SEA 20; SEA 10 WAS 20;"
           "PHI 20 CHI 10; CHI 20 WAS 10; NYG 20 GB 10"
        << "SEA LA ARI SF" << "ARI";
    // Victims level (2-3 each); Seattle's opponents 6-5 (.545), the Rams' 5-5;
    // the Rams scored 80 and allowed 2.
    QTest::newRow("strength of schedule") << NfcWest
        << "LA 40 SEA 1; SEA 1 LA 0; DAL 0 LA 40; LA 0 NYG 1; PHI 0 SEA 1; SEA 0 WAS 1; WAS 20 CHI 10"
        << "SEA LA ARI SF" << "ARI";
    // Rams, Seattle and San Francisco 2-2, 1-1 against each other; San
    // Francisco's 1-2 in the division puts it out, and the Rams beat Seattle.
    // Going on to common games instead would put Seattle first (2-0 against
    // San Francisco and Dallas).
    QTest::newRow("three clubs: one out, two back to head-to-head") << NfcWest
        << "LA 20 SEA 10; SEA 20 SF 10; SF 20 LA 10; ARI 20 SF 10; SF 20 BUF 10; LA 10 DAL 20; LA 20 KC 10;"
           "SEA 20 DAL 10; SEA 10 NYG 20"
        << "ARI LA SEA SF" << "";
}

void TestDivisionRanking::divisionSteps()
{
    QFETCH(int, division);
    QFETCH(QString, games);
    QFETCH(QString, order);
    QFETCH(QString, coinToss);
    const Season s = Played(games);
    QStringList shown, tossed;
    for (const RankedClub& club : ClubStandings(s, s.LastRegularWeek).RankDivision(division)) {
        shown << CodeOf(club.Team);
        if (club.CoinToss)
            tossed << CodeOf(club.Team);
    }
    QCOMPARE(shown.join(u' '), order);
    QCOMPARE(tossed.join(u' '), coinToss);
}

void TestDivisionRanking::wildCardSteps_data()
{
    QTest::addColumn<QString>("games");
    QTest::addColumn<QString>("clubs");
    QTest::addColumn<QString>("best");

    // Dallas, Chicago and Atlanta 2-3; Chicago's conference record is the best.
    QTest::newRow("head-to-head sweep")
        << "DAL 20 CHI 10; DAL 20 ATL 10; CHI 20 ATL 10; DAL 10 NYG 20; DAL 10 PHI 20; DAL 10 WAS 20;"
           "CHI 20 GB 10; CHI 10 BUF 20; CHI 10 MIA 20; ATL 20 TB 10; ATL 20 NO 10; ATL 10 SF 20"
        << "DAL CHI ATL" << "DAL";
    // Dallas beat Chicago but never met Atlanta: no sweep, so the games among
    // them do not count. Chicago and Atlanta lead the conference at 2-1 and
    // go back to the two-club steps, where Chicago beat Atlanta.
    QTest::newRow("no sweep: head-to-head passed over")
        << "DAL 20 CHI 10; CHI 20 ATL 10; DAL 10 NYG 20; DAL 10 PHI 20; DAL 20 BUF 10; CHI 20 GB 10;"
           "CHI 10 MIA 20; ATL 20 TB 10; ATL 20 NO 10; ATL 10 KC 20"
        << "DAL CHI ATL" << "CHI";
    // Three common games (Buffalo, Miami, New England), Chicago 2-1 in them;
    // too few, so strength of victory decides: Dallas's victims 3-2.
    QTest::newRow("three common games are too few")
        << "CHI 20 BUF 10; CHI 20 MIA 10; CHI 10 NE 20; CHI 10 KC 20; DAL 10 BUF 20; DAL 10 MIA 20;"
           "DAL 20 NE 10; DAL 20 LV 10; NE 20 NYJ 10; LV 20 DEN 10"
        << "CHI DAL" << "DAL";
    // The same with the NY Jets a fourth common opponent: Chicago 3-1.
    QTest::newRow("four common games decide")
        << "CHI 20 BUF 10; CHI 20 MIA 10; CHI 10 NE 20; CHI 10 KC 20; DAL 10 BUF 20; DAL 10 MIA 20;"
           "DAL 20 NE 10; DAL 20 LV 10; NE 20 NYJ 10; LV 20 DEN 10; CHI 20 NYJ 10; DAL 10 NYJ 20;"
           "DAL 20 DEN 10; CHI 10 PIT 20"
        << "CHI DAL" << "CHI";
    // Two clubs of one division: the division's steps. The Rams' division
    // record is better; Seattle's conference record would win a wild-card step.
    QTest::newRow("one division's clubs")
        << "LA 10 SEA 20; SEA 10 LA 20; SF 10 LA 20; LA 20 BUF 10; LA 10 DAL 20; LA 10 NYG 20;"
           "SEA 10 SF 20; SEA 20 DAL 10; SEA 20 NYG 10; SEA 10 MIA 20"
        << "LA SEA" << "LA";
    // The same division with Dallas 3-3: Seattle, below the Rams in its
    // division, stays out; Dallas beat the Rams. Seattle's conference record
    // (3-2) is the best of the three.
    QTest::newRow("three clubs: each division's best only")
        << "LA 10 SEA 20; SEA 10 LA 20; SF 10 LA 20; LA 20 BUF 10; LA 10 DAL 20; LA 10 NYG 20;"
           "SEA 10 SF 20; SEA 20 DAL 10; SEA 20 NYG 10; SEA 10 MIA 20; DAL 10 PHI 20; DAL 20 KC 10;"
           "DAL 20 LV 10; DAL 10 DEN 20"
        << "LA SEA DAL" << "DAL";
}

void TestDivisionRanking::wildCardSteps()
{
    QFETCH(QString, games);
    QFETCH(QString, clubs);
    QFETCH(QString, best);
    const Season s = Played(games);
    std::vector<int> tied;
    for (const QString& code : clubs.split(u' '))
        tied.push_back(Codes()[code]);
    const ClubStandings standings(s, s.LastRegularWeek);
    for (int team : tied)
        QCOMPARE(standings.Record(team).Pct, standings.Record(tied.front()).Pct);
    QCOMPARE(CodeOf(standings.Best(tied, TieProcedure::WildCard).Team), best);
}

void TestDivisionRanking::coinTossMarkedInTheTable()
{
    // The common-games case: Arizona and San Francisco have not played, so the
    // toss's stand-in puts Arizona third; San Francisco, last alone, is not marked.
    const Season s = Played("LA 10 SEA 20; SEA 10 LA 20; LA 20 BUF 10; NYG 20 LA 10; SEA 10 BUF 20; SEA 20 DAL 10");
    SilentSink sink;
    const DivisionRecords records = BuildTables(s, s.LastRegularWeek, sink);
    QStringList marks;
    for (const TeamLine& line : ShowDivision(s, records, NfcWest)) {
        QCOMPARE(line.Text.size(), 75);
        marks << CodeOf(line.Team) + line.Text[CoinTossMarkColumn];
    }
    QCOMPARE(marks, (QStringList{"LA ", "SEA ", "ARI*", "SF "}));
    QVERIFY(DivisionHasCoinToss(s, records, NfcWest));
    // The division-record case: every NFC West place decided by the games.
    const Season decided = Played("LA 10 SEA 20; SEA 10 LA 20; SF 10 LA 20; CHI 10 LA 20; LA 10 DAL 20; LA 10 NYG 20;"
                                  "SEA 10 SF 20; SEA 20 DAL 10; SEA 20 NYG 10; GB 20 SEA 10; ARI 20 SF 10");
    const DivisionRecords decidedRecords = BuildTables(decided, decided.LastRegularWeek, sink);
    QVERIFY(!DivisionHasCoinToss(decided, decidedRecords, NfcWest));
    for (const TeamLine& line : ShowDivision(decided, decidedRecords, NfcWest))
        QCOMPARE(line.Text[CoinTossMarkColumn], u' ');
}

QTEST_GUILESS_MAIN(TestDivisionRanking)
#include "test_division_ranking.moc"
