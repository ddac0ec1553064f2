// Net results: who won against the spread and who won the game, and the printout.
#include "built_in_league.h"
#include "pool/net_results.h"
#include "pool/net_results_report.h"
#include "print/report_output.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

using namespace kestrel;
using namespace kestrel::test;

namespace {

// An empty season in which each team has a name. Teams 1 and 2 get real ones because the label and
// paper tests look for them in the output.
Season OneWeek()
{
    Season s;
    s.MaxWeeks = 21;
    s.SizeWeekArrays();
    for (int t = 1; t <= LastTeam; ++t)
        s.TeamLocation[t] = QStringLiteral("Team%1").arg(t);
    s.TeamLocation[1] = QStringLiteral("Dallas");
    s.TeamLocation[2] = QStringLiteral("NY Giants");
    return s;
}

// Writes both sides of one game through GameSlots, so that callers think in game numbers and not
// in array slots. A team number of 0 leaves that side of the game empty.
void SetGame(Season& s, int week, int game, int visitor, int home, int sv, int sh, int pv, int ph)
{
    const auto [v, h] = GameSlots(game);
    s.Schedule[week][v] = static_cast<std::int16_t>(visitor);
    s.Schedule[week][h] = static_cast<std::int16_t>(home);
    s.Scores[week][v] = static_cast<std::int16_t>(sv);
    s.Scores[week][h] = static_cast<std::int16_t>(sh);
    s.Spread[week][v] = static_cast<std::int16_t>(pv);
    s.Spread[week][h] = static_cast<std::int16_t>(ph);
}

} // namespace

class TestNetResults : public QObject {
    Q_OBJECT

private slots:
    void winners_data();
    void winners();
    void ignoreSpreadPlaysNoPart();
    void labelsAndHiddenGames();
    void printedDocument_data();
    void printedDocument();
    void winnersStandOutOnPaper();
};

// The spread is added to the score of the side that holds it, and the higher sum wins net. The
// GameWinner columns are true just where the side that won on the field is not also the net
// winner, so a team that wins both ways has NetWinner alone.
void TestNetResults::winners_data()
{
    QTest::addColumn<int>("sv");
    QTest::addColumn<int>("sh");
    QTest::addColumn<int>("pv");
    QTest::addColumn<int>("ph");
    QTest::addColumn<bool>("visitorNet");
    QTest::addColumn<bool>("homeNet");
    QTest::addColumn<bool>("visitorGame");
    QTest::addColumn<bool>("homeGame");
    // 21 + 3½ = 24½ beats 24, so the home team wins net while the visitor keeps the game.
    QTest::newRow("visitor wins, home covers") << 24 << 21 << 0 << 35 << false << true << true << false;
    // 20 + 4 = 24 equals 24: nobody wins net, yet the game still has a winner to mark.
    QTest::newRow("push, visitor wins the game") << 24 << 20 << 0 << 40 << false << false << true << false;
    // 17 + 3½ = 20½ stays below 21. The home team wins both ways, so its game flag stays false.
    QTest::newRow("home wins and covers") << 17 << 21 << 35 << 0 << false << true << false << false;
    // A 0-0 score is worked out like any other: 0 + 3½ beats 0, and the level score gives no game
    // winner.
    QTest::newRow("not played, home given points") << 0 << 0 << 0 << 35 << false << true << false << false;
    QTest::newRow("visitor covers and wins") << 27 << 13 << 0 << 70 << true << false << false << false;
    // 10 + 15 = 25 beats 20, the mirror of the first row with the sides exchanged.
    QTest::newRow("home wins, visitor covers") << 10 << 20 << 150 << 0 << true << false << false << true;
    QTest::newRow("push on a tied game") << 20 << 20 << 0 << 0 << false << false << false << false;
}

void TestNetResults::winners()
{
    QFETCH(int, sv);
    QFETCH(int, sh);
    QFETCH(int, pv);
    QFETCH(int, ph);
    QFETCH(bool, visitorNet);
    QFETCH(bool, homeNet);
    QFETCH(bool, visitorGame);
    QFETCH(bool, homeGame);
    Season s = OneWeek();
    // Week 3 and game 4 rather than the first of each, so that a mix-up of week, game or slot
    // numbers would read an empty game and fail.
    SetGame(s, 3, 4, 1, 2, sv, sh, pv, ph);
    const NetGame g = BuildNetResults(s, 3).Games[4];
    QVERIFY(g.Shown);
    QCOMPARE(g.Visitor.NetWinner, visitorNet);
    QCOMPARE(g.Home.NetWinner, homeNet);
    QCOMPARE(g.Visitor.GameWinner, visitorGame);
    QCOMPARE(g.Home.GameWinner, homeGame);
}

// Same game as the first row of the winners table, with the same two winners expected although the
// season ignores the spread: net results use the spread in any case.
void TestNetResults::ignoreSpreadPlaysNoPart()
{
    Season s = OneWeek();
    s.IgnoreSpread = true;
    SetGame(s, 1, 1, 1, 2, 24, 21, 0, 35);
    const NetGame g = BuildNetResults(s, 1).Games[1];
    QVERIFY(g.Home.NetWinner);
    QVERIFY(g.Visitor.GameWinner);
}

void TestNetResults::labelsAndHiddenGames()
{
    // The label joins the team name and its points, 35 tenths becoming +3½, and a side with no
    // points shows the bare name. A score of 0 is still printed as text.
    Season s = OneWeek();
    SetGame(s, 1, 1, 1, 2, 0, 0, 35, 0);
    // Only a home team, with a spread left on the empty slot.
    SetGame(s, 1, 2, 0, 3, 0, 0, 70, 0);
    // Overtime is indexed by week and then by game number, not by the slot of a team.
    s.Overtime[1][1] = true;
    const NetResults r = BuildNetResults(s, 1);
    QCOMPARE(r.Games[1].Visitor.Label(), QString("Dallas+3½"));
    QCOMPARE(r.Games[1].Home.Label(), QString("NY Giants"));
    QCOMPARE(r.Games[1].Visitor.Score, QString("0"));
    QVERIFY(r.Games[1].Overtime);
    QVERIFY(r.Games[1].Shown);
    QVERIFY(!r.Games[2].Shown);
    // Game 15 was never set, so both of its teams are 0 and it stays hidden.
    QVERIFY(!r.Games[15].Shown);
}

// The heading above game 15 depends on the week and on the stored kickoff. Week 17 names the day
// of the kickoff, or Monday when none is stored; week 18 reads Tie Break Football with or without
// one. The leading blanks keep the headings centred on about the same column: 8 before 21
// characters, 7 before 23 and 9 before 18.
void TestNetResults::printedDocument_data()
{
    QTest::addColumn<int>("week");
    QTest::addColumn<QString>("heading");
    QTest::addColumn<QString>("kickoff"); // of game 15, US Eastern; empty: none stored
    QTest::newRow("regular week") << 17 << QString(8, ' ') + "Monday Night Football" << "";
    QTest::newRow("postseason week") << 18 << QString(9, ' ') + "Tie Break Football" << "";
    // Christmas Day 2021 was a Saturday; 2023-11-23, Thanksgiving, a Thursday.
    QTest::newRow("Saturday night") << 17 << QString(7, ' ') + "Saturday Night Football" << "2021-12-25 20:15";
    QTest::newRow("Thursday night") << 17 << QString(7, ' ') + "Thursday Night Football" << "2023-11-23 20:20";
    QTest::newRow("postseason week with a kickoff") << 18 << QString(9, ' ') + "Tie Break Football" << "2024-01-13 20:15";
}

void TestNetResults::printedDocument()
{
    QFETCH(int, week);
    QFETCH(QString, heading);
    QFETCH(QString, kickoff);
    Season s = OneWeek();
    // The text is cut at fixed places: ten characters of date, one blank, then the time. It is
    // stored in the league's own time zone, so the weekday does not depend on the zone of the
    // machine that runs the test.
    if (!kickoff.isEmpty())
        s.Kickoff[week][15] = QDateTime(QDate::fromString(kickoff.left(10), Qt::ISODate), QTime::fromString(kickoff.mid(11), "HH:mm"),
                                        KickoffTimeZone());
    SetGame(s, week, 1, 1, 2, 24, 21, 0, 35);
    SetGame(s, week, 2, 3, 0, 9, 9, 0, 0);     // one team: not printed
    SetGame(s, week, 3, 5, 6, 7, 10, 105, 0);  // overtime
    s.Overtime[week][3] = true;
    SetGame(s, week, 15, 7, 8, 31, 0, 0, 0);
    QString doc;
    {
        // The inner block destroys the output before doc is compared, so the report is finished by
        // then.
        ReportOutput out = ReportOutput::ToText([&doc](const QString& d) { doc = d; }, true);
        PrintNetResults(out, BuildNetResults(s, week), "Net Results - 1995", "Sun 9/3/95 1:05pm", 2);
    }
    // Plain text writes half points as .5, where the labels use ½. Game 2 leaves no blank line
    // behind, and game 15 stands apart under its heading.
    const QString page = "Net Results - 1995 Week " + QString::number(week) + "\n"
                         "Sun 9/3/95 1:05pm\n"
                         "\n"
                         "Dallas            24  NY Giants+3.5      21\n"
                         "Team5+10.5         7  Team6              10  OT\n"
                         "\n" + heading + "\n"
                         "Team7             31  Team8               0\n";
    // Two copies were asked for: the same page comes twice with the page mark between them, and
    // none after the last.
    QCOMPARE(doc, page + "\n[New Page]\n\n" + page);
}

void TestNetResults::winnersStandOutOnPaper()
{
    // Read back with poppler's pdftohtml, which names the font of every text piece.
    Season s = OneWeek();
    s.TeamLocation[3] = QStringLiteral("Carolina");
    s.TeamLocation[4] = QStringLiteral("Atlanta");
    SetGame(s, 1, 1, 1, 2, 24, 21, 0, 35); // NY Giants cover; Dallas win the game
    SetGame(s, 1, 2, 3, 4, 20, 20, 0, 0);  // a tie: nobody stands out
    QTemporaryDir dir;
    const QString pdf = dir.filePath("net.pdf");
    {
        // The block closes the PDF before pdftohtml opens it; a file still being written could not
        // be read back whole.
        ReportOutput out = ReportOutput::ToPdfFile(pdf);
        PrintNetResults(out, BuildNetResults(s, 1), "Net Results - 1995", "Sun 9/3/95 1:05pm", 1);
        QVERIFY(!out.failed());
    }
    QProcess p;
    p.start("pdftohtml", {"-xml", "-stdout", "-i", pdf});
    // This also fails when pdftohtml is not installed, so the test needs the tool on the path.
    QVERIFY(p.waitForFinished(30000));
    const QString xml = QString::fromUtf8(p.readAllStandardOutput());
    // Bold text comes wrapped in <b>.
    auto bold = [&](const QString& text) {
        // The captured group holds the <b> and <i> tags that open a piece, ahead of its text. Only
        // the start of the piece has to match, so "NY Giants" also finds the label with its points
        // behind it.
        const QRegularExpression piece("<text [^>]*>((?:<[bi]>)*)" + QRegularExpression::escape(text));
        const auto m = piece.match(xml);
        if (!m.hasMatch())
            qWarning("no %s in the PDF", qPrintable(text));
        return m.hasMatch() && m.captured(1).contains(QStringLiteral("<b>"));
    };
    // bold answers false for a text that is absent as well as for one in plain type, so this first
    // makes sure that Dallas was read back at all.
    QVERIFY2(xml.contains(QStringLiteral(">Dallas<")), qPrintable(xml));
    QVERIFY(bold("NY Giants"));
    // Dallas won the game but not against the spread, and on paper only the net winner is bold.
    QVERIFY(!bold("Dallas"));
    QVERIFY(!bold("Carolina"));
    QVERIFY(!bold("Atlanta"));
}

// Creates the application object that Qt needs before fonts can be used.
QTEST_MAIN(TestNetResults)
#include "test_net_results.moc"
