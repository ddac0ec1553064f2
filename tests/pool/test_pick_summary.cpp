// The pick matrix: header rows, cells, counts and the printed document.
#include "pool/pick_summary.h"
#include "pool/pick_summary_report.h"
#include "pool_builder.h"
#include "print/report_output.h"
#include "pool/standings_report.h"

#include <QtTest>

using namespace kestrel;
using kestrel::test::PoolBuilder;

namespace {

// The matrix is built from cells four characters wide, one for each of the 15 games, after a name
// column of 20.
const QString Blank4 = QStringLiteral("    ");
QString Blanks(int cells) { return QString(4 * cells, u' '); }
// The last argument cuts a longer name to 20 characters, so the columns behind it cannot shift.
QString Name(const QString& n) { return n.leftJustified(20, u' ', true); }

// Week 1: Dallas at NY Giants with Dallas given 3½, Green Bay at Chicago with
// Chicago given 7, and game 3 with only a visitor (and a stale spread).
PoolBuilder SmallWeek(int players = 4)
{
    PoolBuilder b(players);
    // Indexed by team number, with blanks for team 0, the empty side of a game. Each entry is
    // three characters wide, hence the blank after GB.
    const char* shortNames[] = {"   ", "Dal", "NYG", "GB ", "Chi", "Mia", "Buf"};
    for (int t = 0; t <= 6; ++t)
        b.s.TeamShortName[t] = QString::fromLatin1(shortNames[t]);
    b.game(1, 1, 0, 0, 35, 0, 1, 2).game(1, 2, 0, 0, 0, 70, 3, 4).game(1, 3, 0, 0, 30, 0, 5, 0);
    return b;
}

} // namespace

class TestPickSummary : public QObject {
    Q_OBJECT

private slots:
    void spreadCells_data();
    void spreadCells();
    void headerRows();
    void playerRows();
    void confidenceRows();
    void counts_data();
    void counts();
    void percentages_data();
    void percentages();
    void longNamesAreCut();
    void printedDocument();
};

// The sign tells which side is given points: minus for the visitor, plus for the home team. In the
// points cell the whole number is set right in three characters and the fourth holds ½ or a blank,
// so 35 gives "  3½" and 100 gives " 10 ".
void TestPickSummary::spreadCells_data()
{
    QTest::addColumn<int>("visitor");
    QTest::addColumn<int>("home");
    QTest::addColumn<QString>("sign");
    QTest::addColumn<QString>("points");
    QTest::newRow("visitor given 3½") << 35 << 0 << "  - " << "  3½";
    QTest::newRow("home given 7") << 0 << 70 << "  + " << "  7 ";
    QTest::newRow("home given 10") << 0 << 100 << "  + " << " 10 ";
    QTest::newRow("visitor given 16½") << 165 << 0 << "  - " << " 16½";
    QTest::newRow("home given ½") << 0 << 5 << "  + " << "  0½";
    // 33 tenths are 3 whole points and 3 tenths; only 5 tenths would print as ½.
    QTest::newRow("other tenths dropped") << 0 << 33 << "  + " << "  3 ";
    QTest::newRow("even") << 0 << 0 << "    " << "    ";
    // 75 - 40 = 35 in favour of the home team, hence a plus and 3½.
    QTest::newRow("both sides, the difference") << 40 << 75 << "  + " << "  3½";
}

void TestPickSummary::spreadCells()
{
    QFETCH(int, visitor);
    QFETCH(int, home);
    QFETCH(QString, sign);
    QFETCH(QString, points);
    const SpreadCells c = PickSummarySpreadCells(visitor, home);
    QCOMPARE(c.Sign, sign);
    QCOMPARE(c.Points, points);
}

void TestPickSummary::headerRows()
{
    PoolBuilder b = SmallWeek();
    // Game 1 has two visitor picks out of three, which gives 67. Game 2 has a single pick, for the
    // home team, which gives 0 and not a blank.
    b.pick(1, 1, 1, 2).pick(2, 1, 1, 1).pick(3, 1, 1, 2).pick(1, 1, 2, 1);
    const PickSummary m = BuildPickSummary(b.s, b.names, 1, PickFilter::All, false);
    // Game 3 has only one team: blank in all six rows.
    QCOMPARE(m.Header[0], QString("                %     67   0" + Blanks(13)));
    // Visitors are written in small letters and home teams in capitals; the player rows use the
    // same spelling, so a pick shows its side by its case.
    QCOMPARE(m.Header[1], QString("          visitor    dal gb " + Blanks(13)));
    QCOMPARE(m.Header[2], QString(QString(20, ' ') + "  @   @ " + Blanks(13)));
    QCOMPARE(m.Header[3], QString("             HOME    NYG CHI" + Blanks(13)));
    QCOMPARE(m.Header[4], QString(QString(20, ' ') + "  -   + " + Blanks(13)));
    // Player 4 has no pick but is counted, since the filter shows all players.
    QCOMPARE(m.Header[5], QString("Players (4 of 4)      3½  7 " + Blanks(13) + " T/B"));
    // A row is 20 + 15 * 4 = 80 characters. The last header row is left out because the four of "
    // T/B" make it longer.
    for (int r = 0; r < 5; ++r)
        QCOMPARE(m.Header[r].size(), 80);
}

void TestPickSummary::playerRows()
{
    PoolBuilder b = SmallWeek();
    b.pick(1, 1, 1, 2).pick(1, 1, 2, 1).guess(1, 1, 41);
    // A pick left on the one-team game shows nothing and counts nothing.
    b.pick(2, 1, 1, 1).pick(2, 1, 3, 2).guess(2, 1, 7);
    // Only the first game picked: the guess shows all the same.
    b.pick(3, 1, 1, 2).guess(3, 1, 0);
    // No pick: no guess, whatever is stored.
    b.guess(4, 1, 30);
    const PickSummary m = BuildPickSummary(b.s, b.names, 1, PickFilter::All, false);
    QCOMPARE(m.Rows.size(), size_t(4));
    // The guess takes three characters, set right, behind the 15 game cells.
    QCOMPARE(m.Rows[0].Text, Name("Player 1") + " dal CHI" + Blanks(13) + " 41");
    // One cell is filled, so 14 blank ones follow; the pick on game 3 is among them.
    QCOMPARE(m.Rows[1].Text, Name("Player 2") + " NYG" + Blanks(14) + "  7");
    QCOMPARE(m.Rows[2].Text, Name("Player 3") + " dal" + Blanks(14) + "  0");
    QCOMPARE(m.Rows[3].Text, Name("Player 4") + Blanks(15));
    for (int i = 0; i < 4; ++i)
        QCOMPARE(m.Rows[i].PlayerKey, i + 1);
    // Picks stand under the abbreviations of the header.
    QCOMPARE(m.Rows[0].Text.mid(20, 4), m.Header[1].mid(20, 4));
    QCOMPARE(m.Rows[0].Text.mid(24, 4), m.Header[3].mid(24, 4));
    // Player 4 is the one not in: a stored guess alone does not make a player take part.
    QCOMPARE(m.PlayersIn, 3);
    QCOMPARE(m.NamedPlayers, 4);
}

void TestPickSummary::confidenceRows()
{
    PoolBuilder b = SmallWeek(3);
    b.pick(1, 1, 1, 2, 5).pick(1, 1, 2, 1, 12).guess(1, 1, 41);
    b.pick(2, 1, 2, 2, 3);
    // Player 3 is out; a confidence stored for the one-team game does not show.
    b.pick(3, 1, 3, 2, 9);
    const PickSummary shown = BuildPickSummary(b.s, b.names, 1, PickFilter::All, true);
    // Players 1 and 2 have a row of picks and a row of confidence each, and player 3 only the
    // first: 2 + 2 + 1 = 5.
    QCOMPARE(shown.Rows.size(), size_t(5));
    // The numbers stand under the games they belong to, and the guess is not repeated on this row.
    QCOMPARE(shown.Rows[1].Text, Name("Player 1") + "   5  12" + Blanks(13));
    // The confidence row carries the key of the player above it, so a row leads to its player by
    // key and not by its position.
    QCOMPARE(shown.Rows[1].PlayerKey, 1);
    QCOMPARE(shown.Rows[3].Text, Name("Player 2") + "       3" + Blanks(13));
    QCOMPARE(shown.Rows[3].PlayerKey, 2);
    QCOMPARE(shown.Rows[4].Text, Name("Player 3") + Blanks(15));
    QCOMPARE(shown.Rows[4].PlayerKey, 3);

    const PickSummary hidden = BuildPickSummary(b.s, b.names, 1, PickFilter::All, false);
    QCOMPARE(hidden.Rows.size(), size_t(3));
    // Without confidence rows player 2 moves up from row 2 to row 1 with the same text.
    QCOMPARE(hidden.Rows[1].Text, shown.Rows[2].Text);
}

// The first number is the players shown under the filter, the second all players with a name. The
// filter is kept as an int and cast back to PickFilter in counts.
void TestPickSummary::counts_data()
{
    QTest::addColumn<int>("filter");
    QTest::addColumn<QString>("count");
    QTest::addColumn<QList<int>>("keys");
    QTest::newRow("all") << 0 << "Players (10 of 10)" << QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    QTest::newRow("in") << 1 << "Players (7 of 10)" << QList<int>{1, 2, 4, 5, 7, 8, 10};
    QTest::newRow("out") << 2 << "Players (3 of 10)" << QList<int>{3, 6, 9};
}

void TestPickSummary::counts()
{
    QFETCH(int, filter);
    QFETCH(QString, count);
    QFETCH(QList<int>, keys);
    // Eleven places are made and the last name is emptied, so the total must be 10 even though
    // that player has a pick.
    PoolBuilder b = SmallWeek(11);
    b.names[11].clear(); // a player without a name does not exist
    b.pick(11, 1, 1, 2);
    // Odd players pick game 1 and even ones game 2: a pick on either game is enough to be in.
    // Players 3, 6 and 9 stay out.
    for (int p : {1, 2, 4, 5, 7, 8, 10})
        b.pick(p, 1, p % 2 ? 1 : 2, p % 3 ? 1 : 2);
    const PickSummary m = BuildPickSummary(b.s, b.names, 1, static_cast<PickFilter>(filter), false);
    // The count is padded to the 20 characters of the name column, so "Players (10 of 10)", 18
    // long, has two blanks behind it.
    QVERIFY2(m.Header[5].startsWith(count + QString(20 - count.size(), ' ')), qPrintable(m.Header[5]));
    QList<int> shown;
    for (const PickSummaryRow& r : m.Rows)
        shown << r.PlayerKey;
    QCOMPARE(shown, keys);
    // The percentages count every named player whatever is shown.
    QCOMPARE(m.Header[0], BuildPickSummary(b.s, b.names, 1, PickFilter::All, false).Header[0]);
}

// The cell is the visitor's share of the picks made on that game, so players without a pick there
// do not lower it. With no pick at all it stays blank, while no visitor pick out of four prints 0.
void TestPickSummary::percentages_data()
{
    QTest::addColumn<int>("visitorPicks");
    QTest::addColumn<int>("homePicks");
    QTest::addColumn<QString>("cell");
    QTest::newRow("nobody") << 0 << 0 << "    ";
    QTest::newRow("2 of 3") << 2 << 1 << "  67";
    QTest::newRow("1 of 3") << 1 << 2 << "  33";
    // 1 / 8 is 12.5 percent, a half that must go up to 13 and not to the even 12.
    QTest::newRow("1 of 8 rounds up") << 1 << 7 << "  13";
    QTest::newRow("all") << 4 << 0 << " 100";
    QTest::newRow("none of 4") << 0 << 4 << "   0";
}

void TestPickSummary::percentages()
{
    QFETCH(int, visitorPicks);
    QFETCH(int, homePicks);
    QFETCH(QString, cell);
    // Eight players cover the largest row, 1 + 7. The running p gives each pick to a player of his
    // own; a second pick by the same player would replace his first.
    PoolBuilder b = SmallWeek(8);
    int p = 1;
    for (int i = 0; i < visitorPicks; ++i)
        b.pick(p++, 1, 2, 2);
    for (int i = 0; i < homePicks; ++i)
        b.pick(p++, 1, 2, 1);
    const PickSummary m = BuildPickSummary(b.s, b.names, 1, PickFilter::All, false);
    // The picks are on game 2, whose cell starts at 20 + 4 = 24.
    QCOMPARE(m.Header[0].mid(24, 4), cell);
}

void TestPickSummary::longNamesAreCut()
{
    PoolBuilder b = SmallWeek(1);
    b.names[1] = QStringLiteral("Bartholomew Xavier Longname");
    b.pick(1, 1, 1, 1).guess(1, 1, 5);
    const PickSummary m = BuildPickSummary(b.s, b.names, 1, PickFilter::All, false);
    // The cut falls after the L, the 20th character, and the cell's own leading blank keeps the
    // pick apart from the name.
    QCOMPARE(m.Rows[0].Text, "Bartholomew Xavier L NYG" + Blanks(14) + "  5");
}

void TestPickSummary::printedDocument()
{
    PoolBuilder b = SmallWeek(2);
    b.pick(1, 1, 1, 2, 5).guess(1, 1, 41);
    const PickSummary m = BuildPickSummary(b.s, b.names, 1, PickFilter::In, true);
    // A fixed time and the C locale keep the date line the same on each machine.
    const QDateTime when(QDate(1995, 9, 3), QTime(13, 5));
    const PickSummaryReport r = BuildPickSummaryReport(m, 1, PickFilter::In, "1995", when, QLocale::c());
    QString doc;
    {
        // As in the net results test, the output is destroyed before doc is read.
        ReportOutput out = ReportOutput::ToText([&doc](const QString& d) { doc = d; }, false);
        PrintPickSummary(out, r, 2);
    }
    // Player 2 has no pick, so the In filter drops his row but still counts him: 1 of 2. Matrix
    // lines are moved two blanks to the right, and the title lines are not. Nobody picked game 2,
    // so its percentage is blank.
    const QString page = "Pick Summary - 1995\n"
                         "Week 1 - Players In\n"
                         "\n"
                         "  Player Pick Matrix - " + StandingsDateLine(when, QLocale::c()) + "\n"
                         "\n"
                         "                  %    100    " + Blanks(13) + "\n"
                         "            visitor    dal gb " + Blanks(13) + "\n"
                         "                        @   @ " + Blanks(13) + "\n"
                         "               HOME    NYG CHI" + Blanks(13) + "\n"
                         "                        -   + " + Blanks(13) + "\n"
                         "  Players (1 of 2)      3½  7 " + Blanks(13) + " T/B\n"
                         "  Player 1             dal    " + Blanks(13) + " 41\n"
                         "  Player 1               5    " + Blanks(13) + "\n";
    QCOMPARE(doc.split(u'\n'), (page + "\n[New Page]\n\n" + page).split(u'\n'));
}

// No application object is created here, so tests in this class must not use fonts or widgets.
QTEST_APPLESS_MAIN(TestPickSummary)
#include "test_pick_summary.moc"
