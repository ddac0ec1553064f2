// The week grid's rules without its table: cells, pasted blocks, row checks.
#include "built_in_league.h"
#include "entry/week_grid.h"

#include "entry/picks.h"
#include "season/teams.h"

#include <QTest>

using namespace kestrel;
using namespace kestrel::test;

namespace kestrel::test {

namespace {

// Week 2: Buffalo at Dallas, Houston at Miami, NY Giants at NY Jets; no
// other game.
Season ThreeGames()
{
    // The arrays are sized after MaxWeeks is set and before the schedule is filled. Week 1 stays
    // without games, which games() relies on.
    Season s;
    s.MaxWeeks = 3;
    s.SizeWeekArrays();
    s.SizePoolArrays();
    SetTeamDefaults(s);
    // Visitor and home team in turn: 3 at 7, 11 at 16 and 20 at 21, in slots 0 to 5 for games 1 to
    // 3.
    const int teams[] = {3, 7, 11, 16, 20, 21};
    for (int slot = 0; slot < 6; ++slot)
        s.Schedule[2][slot] = teams[slot];
    return s;
}

// The index is the player's number; 0 and 3 have no name. Bob and bob differ only in case, so both
// carry their number, while Ann and Cy need none. labels() checks that PlayerLabels gives this
// list, and pasted() looks names up in it.
const std::vector<QString> Labels = {"", "Ann", "Bob (2)", "", "bob (4)", "Cy"};

} // namespace

class TestWeekGrid : public QObject {
    Q_OBJECT

private slots:
    void games();
    void labels();
    void cells_data();
    void cells();
    void pasted_data();
    void pasted();
    void rows_data();
    void rows();
};

void TestWeekGrid::games()
{
    const Season s = ThreeGames();
    // Game numbers count from 1 and only the games on the schedule are listed; week 1 below has
    // none.
    QCOMPARE(GridGames(s, 2), (std::vector<int>{1, 2, 3}));
    QCOMPARE(GridGameCaption(s, 2, 1), QString("Buf@Dal"));
    QCOMPARE(GridGameCaption(s, 2, 3), QString("NYG@NYJ"));
    QVERIFY(GridGames(s, 1).empty());
}

void TestWeekGrid::labels()
{
    // The blank before "bob" is trimmed, and names are compared without regard to case.
    QCOMPARE(PlayerLabels({"", "Ann", "Bob", "", " bob", "Cy"}), Labels);
    QCOMPARE(PlayerLabels({"", "Ann", "Bo"}), (std::vector<QString>{"", "Ann", "Bo"}));
}

void TestWeekGrid::cells_data()
{
    QTest::addColumn<int>("game");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<int>("pick");
    QTest::addColumn<int>("confidence");

    // A letter stands for the side: v the visitor, h the home team. A confidence of 0 means that
    // no points were given.
    QTest::newRow("v") << 1 << "v" << true << PickVisitor << 0;
    QTest::newRow("H and points") << 1 << "H 7" << true << PickHome << 7;
    QTest::newRow("blanks around") << 1 << "  h  " << true << PickHome << 0;
    QTest::newRow("short name") << 1 << "buf" << true << PickVisitor << 0;
    // The digits at the end are split from the name even without a blank: "DAL12" is the home team
    // with 12 points.
    QTest::newRow("short name and points, no blank") << 1 << "DAL12" << true << PickHome << 12;
    QTest::newRow("location") << 2 << "houston 3" << true << PickVisitor << 3;
    QTest::newRow("location with a blank") << 3 << "NY Jets 1" << true << PickHome << 1;
    QTest::newRow("empty: no pick") << 1 << "" << true << PickNone << 0;
    // Points without a team are valid and give no pick, so a cell can keep its points before the
    // pick is made.
    QTest::newRow("points alone") << 1 << "7" << true << PickNone << 7;
    // Miami plays in game 2, and only the two teams of the cell's own game are accepted.
    QTest::newRow("another game's team") << 1 << "mia" << false << 0 << 0;
    QTest::newRow("three digits") << 1 << "v123" << false << 0 << 0;
    QTest::newRow("nonsense") << 2 << "x" << false << 0 << 0;
}

void TestWeekGrid::cells()
{
    QFETCH(int, game);
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(int, pick);
    QFETCH(int, confidence);

    const std::optional<WeekGridCell> cell = ParseGridCell(ThreeGames(), 2, game, text);
    QCOMPARE(cell.has_value(), valid);
    // An invalid cell holds no value to look into, so the pick and confidence columns of those
    // rows are not read.
    if (!valid)
        return;
    QCOMPARE(cell->pick, pick);
    QCOMPARE(cell->confidence, confidence);
}

void TestWeekGrid::pasted_data()
{
    QTest::addColumn<QString>("text");
    // Player 0 means that the name was not matched. The second number is 1 if several players
    // share the name, which tells that case from an unknown one.
    QTest::addColumn<QStringList>("rows"); // "player shared: cells"

    QTest::newRow("a whole row") << "Ann\tv\th\tv\t42" << QStringList{"1 0: v|h|v|42"};
    QTest::newRow("case and blanks in the name, short row")
        << " ann \tV" << QStringList{"1 0: V|||"};
    QTest::newRow("spreadsheet line ends, blank lines skipped")
        << "Ann\tv\r\n\r\nCy\th 2\r\n" << QStringList{"1 0: v|||", "5 0: h 2|||"};
    QTest::newRow("cells beyond the guess are dropped") << "Cy\tv\tv\tv\t7\tnotes" << QStringList{"5 0: v|v|v|7"};
    QTest::newRow("a name two players share") << "Bob\tv" << QStringList{"0 1: v|||"};
    QTest::newRow("its label") << "BOB (4)\th" << QStringList{"4 0: h|||"};
    QTest::newRow("an unknown name") << "Zed\tv\th" << QStringList{"0 0: v|h||"};
    // The heading row is recognised although its captions differ in case from those passed in, and
    // it does not become a row for a player named "Player".
    QTest::newRow("the grid's heading row copied with the block")
        << "Player\tbuf@dal\tHou@Mia\tNYG@NYJ\tGuess\nCy\tv" << QStringList{"5 0: v|||"};
}

void TestWeekGrid::pasted()
{
    QFETCH(QString, text);
    QFETCH(QStringList, rows);

    // Four cells are three games and the guess. Shorter rows are filled up with empty cells and
    // longer ones cut, so every row comes out with four.
    const PastedRows p = ParsePastedBlock(text, Labels, 4, {"Buf@Dal", "Hou@Mia", "NYG@NYJ"});
    QStringList got;
    for (const WeekGridRow& r : p.rows)
        got << QStringLiteral("%1 %2: %3").arg(r.player).arg(r.shared ? 1 : 0).arg(r.cells.join(u'|'));
    QCOMPARE(got, rows);
}

// A row gives either a problem or the picks and points to store. Picks are written as 2 for the
// visitor, 1 for the home team and 0 for none.
void TestWeekGrid::rows_data()
{
    QTest::addColumn<int>("player");
    QTest::addColumn<bool>("useConfidence");
    QTest::addColumn<QString>("cells");   // games 1 .. 3 and the guess, "|" between
    QTest::addColumn<QString>("problem"); // empty: keeps the rules
    QTest::addColumn<QString>("picks");   // games 1 .. 3, the guess
    QTest::addColumn<QString>("confidence");

    QTest::newRow("picks, points and guess") << 1 << true << "v 1|h 3|v 2|42" << "" << "2 1 2 42" << "1 3 2";
    // Without confidence the 9 is not used: no range problem is reported and the stored 1s stay.
    QTest::newRow("without confidence") << 1 << false << "v||nyj 9|" << "" << "2 0 1 0" << "1 1 1";
    // Not one cell has points, so the stored ones stay. As soon as one cell has some, every pick
    // needs them, as the row "a game without a value" shows.
    QTest::newRow("no points given keeps the stored ones") << 1 << true << "v|h||7" << "" << "2 1 0 7" << "1 1 1";
    QTest::newRow("a value used twice") << 1 << true << "v 1|h 1|v 3|" << "Confidence 1 is used twice" << "" << "";
    // The upper limit is the number of games in the week, three here, and the message names the
    // game by its caption.
    QTest::newRow("a value out of range")
        << 1 << true << "v 1|h 4|v 3|" << "Hou@Mia: confidence 4 is not within 1 to 3" << "" << "";
    QTest::newRow("a game without a value") << 1 << true << "v 1|h|v 3|" << "Hou@Mia has no confidence value" << ""
                                            << "";
    QTest::newRow("a cell naming neither team") << 1 << true << "mia|h|v|" << "Buf@Dal: \"mia\" is neither team" << ""
                                                << "";
    QTest::newRow("a guess beyond two digits")
        << 1 << false << "v|h|v|100" << "The guess \"100\" is not a number from 0 to 99" << "" << "";
    QTest::newRow("a guess with a letter") << 1 << false << "v|h|v|4a" << "The guess \"4a\" is not a number from 0 to 99"
                                           << "" << "";
    QTest::newRow("an unknown player") << 0 << false << "v|h|v|" << "No player is named \"Zed\"" << "" << "";
}

void TestWeekGrid::rows()
{
    QFETCH(int, player);
    QFETCH(bool, useConfidence);
    QFETCH(QString, cells);
    QFETCH(QString, problem);
    QFETCH(QString, picks);
    QFETCH(QString, confidence);

    const Season s = ThreeGames();
    PickRow stored{};
    ConfidenceRow storedConfidence{};
    // Filled with 1s so that kept values can be told from entered ones such as "1 3 2".
    storedConfidence.fill(1);
    stored[9] = PickHome; // a game the week does not have keeps its pick
    WeekGridRow row;
    row.player = player;
    // The name only shows up in the message for player 0; the other rows go by the number.
    row.name = QStringLiteral("Zed");
    // Empty parts are kept by the split, so "v||nyj 9|" still gives four cells and the guess stays
    // in the last one.
    row.cells = cells.split(u'|');
    const CheckedRow checked = CheckGridRow(s, 2, row, useConfidence, stored, storedConfidence);
    QCOMPARE(checked.problem, problem);
    if (!problem.isEmpty())
        return;
    QCOMPARE(QStringLiteral("%1 %2 %3 %4")
                 .arg(checked.picks[1])
                 .arg(checked.picks[2])
                 .arg(checked.picks[3])
                 .arg(checked.picks[TieBreakIndex]),
             picks);
    QCOMPARE(QStringLiteral("%1 %2 %3").arg(checked.confidence[1]).arg(checked.confidence[2]).arg(checked.confidence[3]),
             confidence);
    // The row is laid over the stored picks, not over an empty set; otherwise the pick of game 9
    // would be lost on saving.
    QCOMPARE(checked.picks[9], std::int16_t(PickHome));
}

} // namespace kestrel::test

QTEST_MAIN(kestrel::test::TestWeekGrid)
#include "test_week_grid.moc"
