// The picks dialog's decisions without its widgets.
#include "built_in_league.h"
#include "entry/picks.h"
#include "season/spread_text.h"
#include "season/teams.h"

#include <QTest>

#include <algorithm>

using namespace kestrel;
using namespace kestrel::test;

namespace kestrel::test {

namespace {

using Values = std::array<int, MaxGames + 1>;

// "7 7 0 3" -> games 1 .. 4; the other games keep 0.
Values ValuesOf(const QString& text)
{
    Values v{};
    const QStringList parts = text.split(u' ', Qt::SkipEmptyParts);
    // The second bound keeps a text with too many numbers from writing past the array; toInt()
    // turns anything that is no number into 0.
    for (int i = 0; i < parts.size() && i < MaxGames; ++i)
        v[i + 1] = parts[i].toInt();
    return v;
}

// Builds the flags a week's setup would give: games 1 .. numGames are shown unless listed in
// hidden, and those beyond numGames stay false. ShownOf(3, {2}) flags games 1 and 3.
GameFlags ShownOf(int numGames, const QList<int>& hidden = {})
{
    GameFlags shown{};
    for (int g = FirstGame; g <= numGames; ++g)
        shown[g] = !hidden.contains(g);
    return shown;
}

// "OK,Duplicate,..." for games 1 .. n.
QString VerdictsOf(const ConfidenceVerdicts& v, int games)
{
    // A hidden game adds an empty entry rather than being left out, so positions keep matching
    // game numbers: "Duplicate,,Duplicate" is games 1 and 3 with game 2 hidden.
    QStringList out;
    for (int g = FirstGame; g <= games; ++g)
        out << v.verdict[g];
    return out.join(u',');
}

QString UnusedOf(const ConfidenceVerdicts& v)
{
    QStringList out;
    for (int k = 1; k <= MaxGames; ++k)
        if (v.unused[k])
            out << QString::number(k);
    return out.join(u' ');
}

Season SeasonWithWeek(int week)
{
    Season s;
    // Set before the arrays are sized, since the tests index Schedule and Spread with the week
    // itself: SeasonWithWeek(2) has to leave a row 2.
    s.MaxWeeks = week;
    s.SizeWeekArrays();
    SetTeamDefaults(s);
    return s;
}

} // namespace

class TestPicksRules : public QObject {
    Q_OBJECT

private slots:
    void validation_data();
    void validation();
    void fills();
    void weekSetup();
    void records_data();
    void records();
    void changedRecords();
    void pickKeys_data();
    void pickKeys();
    void notEntered_data();
    void notEntered();
};

void TestPicksRules::validation_data()
{
    QTest::addColumn<int>("numGames");
    QTest::addColumn<QList<int>>("hidden"); // games among 1 .. numGames not shown
    QTest::addColumn<QString>("values");
    QTest::addColumn<QString>("verdicts");
    QTest::addColumn<QString>("unused");
    QTest::addColumn<bool>("allValid");

    QTest::newRow("a permutation is all OK") << 3 << QList<int>{} << "2 3 1" << "OK,OK,OK" << "" << true;
    QTest::newRow("the later and the first earlier holder are duplicates")
        << 4 << QList<int>{} << "2 2 1 2" << "Duplicate,Duplicate,OK,Duplicate" << "3 4" << false;
    // Both edges fail: 0 lies below and 4 above the range of three games. Neither counts as used,
    // so with 1 in game 3 the values 2 and 3 are left over.
    QTest::newRow("out of range names the week's range")
        << 3 << QList<int>{} << "0 4 1" << "Invalid (use 1 to 3),Invalid (use 1 to 3),OK" << "2 3" << false;
    // Game 2 is hidden and holds 1: game 3 duplicates game 1, not the hidden box.
    QTest::newRow("a hidden box takes no part")
        << 3 << QList<int>{2} << "1 1 1" << "Duplicate,,Duplicate" << "2" << false;
}

void TestPicksRules::validation()
{
    QFETCH(int, numGames);
    QFETCH(QList<int>, hidden);
    QFETCH(QString, values);
    QFETCH(QString, verdicts);
    QFETCH(QString, unused);
    QFETCH(bool, allValid);

    const GameFlags shown = ShownOf(numGames, hidden);
    // The range follows the number of games shown, not the last game number: with game 2 of 3
    // hidden the count is 2, so that row expects "2" as unused and no 3.
    const int shownGames = static_cast<int>(std::count(shown.begin(), shown.end(), true));
    const ConfidenceVerdicts v = ValidateConfidence(ValuesOf(values), shown, shownGames);
    QCOMPARE(VerdictsOf(v, numGames), verdicts);
    QCOMPARE(UnusedOf(v), unused);
    QCOMPARE(v.allValid, allValid);
}

void TestPicksRules::fills()
{
    // Passed wherever no draw may happen, including Random for 0 games; a single call aborts the
    // whole test program instead of failing one comparison.
    auto never = [](std::uint32_t) -> std::uint32_t {
        qFatal("Ascend and Descend draw no random numbers");
        return 0;
    };
    QCOMPARE(FillConfidence(ConfidenceFill::Ascend, 4, never), (std::vector<int>{1, 2, 3, 4}));
    QCOMPARE(FillConfidence(ConfidenceFill::Descend, 4, never), (std::vector<int>{4, 3, 2, 1}));
    QVERIFY(FillConfidence(ConfidenceFill::Random, 0, never).empty());

    // Draws that repeat are drawn again: 3 3 1 3 1 4 2 -> 3 1 4 2 (values are draw + 1).
    std::vector<std::uint32_t> draws{2, 2, 0, 2, 0, 3, 1};
    std::size_t next = 0;
    int calls = 0;
    auto scripted = [&](std::uint32_t bound) {
        ++calls;
        return draws[next++] % bound;
    };
    QCOMPARE(FillConfidence(ConfidenceFill::Random, 4, scripted), (std::vector<int>{3, 1, 4, 2}));
    // Four draws are accepted and three repeats thrown away, which makes seven; the last value is
    // drawn too, not deduced from the three before it.
    QCOMPARE(calls, 7);
}

void TestPicksRules::weekSetup()
{
    // Game g owns slots 2g-2 (visitor) and 2g-1 (home), and captions 3g-3 to 3g-1 for visitor,
    // home and None. Game 15 thus uses slots 28 and 29, and captions[43] is its home side.
    Season s = SeasonWithWeek(2);
    // Game 1 Buffalo at Dallas with Dallas +3½; game 2 St.Louis at nobody, the
    // empty slot with a spread; game 15 Denver at team 31, beyond the table.
    s.Schedule[2][0] = 3;
    s.Schedule[2][1] = 7;
    // Spreads are whole numbers of tenths: 35 shows as +3½, 70 as +7 and 100 as +10.
    s.Spread[2][1] = 35;
    s.Schedule[2][2] = 15;
    s.Spread[2][3] = 70;
    s.Schedule[2][28] = 8;
    s.Schedule[2][29] = 31;
    s.Schedule[2][4] = 1;
    s.Schedule[2][5] = 2;
    s.Spread[2][4] = 100;

    const WeekSetup w = SetUpWeek(s, 2);
    QCOMPARE(w.captions[0], QString("Buffalo"));
    QCOMPARE(w.captions[1], QString("Dallas+3") + Half);
    QCOMPARE(w.captions[2], QString("None"));
    QCOMPARE(w.captions[3], QString("St.Louis"));
    QCOMPARE(w.captions[4], QString("+7"));
    QCOMPARE(w.captions[6], QString("Arizona+10"));
    QCOMPARE(w.captions[43], QString());
    QVERIFY(w.shown[1] && w.shown[3]);
    QVERIFY(!w.shown[2] && !w.shown[15] && !w.shown[4]);
    // Counts the games shown, 1 and 3, so it is 2 although the highest of them is game 3; the
    // prompt's range is made from this count.
    QCOMPARE(w.numGames, 2);
    QCOMPARE(ConfidencePrompt(w.numGames), QString("&Confidence Entry (1 to 2):"));
    QCOMPARE(ConfidencePrompt(0), QString());
}

void TestPicksRules::records_data()
{
    QTest::addColumn<QString>("picks");      // 15 codes
    QTest::addColumn<int>("guess");
    QTest::addColumn<QList<int>>("confidence"); // games 1 ..; the rest 1
    QTest::addColumn<QString>("pickRecord");
    QTest::addColumn<QString>("confidenceRecord");

    QTest::newRow("nothing entered is the default")
        << "000000000000000" << 0 << QList<int>{} << DefaultPickRecord(MaxGames) << DefaultConfidenceRecord(MaxGames);
    // Letters go on after 9: 10 is A, 11 is B, 15 is F and 35 is Z. The guess takes two digits, so
    // 7 becomes 07 and the record has 17 characters.
    QTest::newRow("codes, a one-digit guess, letters")
        << "120000000000000" << 7 << QList<int>{9, 10, 11, 15, 35} << "12000000000000007" << "9ABFZ1111111111";
    // 36 takes the character that follows Z, which is [, while 37 is written as 0, like 0 itself.
    QTest::newRow("36 and beyond") << "222222222222221" << 99 << QList<int>{36, 37, 0} << "22222222222222199"
                                   << "[00111111111111";
}

void TestPicksRules::records()
{
    QFETCH(QString, picks);
    QFETCH(int, guess);
    QFETCH(QList<int>, confidence);
    QFETCH(QString, pickRecord);
    QFETCH(QString, confidenceRecord);

    PickRow p{};
    for (int g = FirstGame; g <= MaxGames; ++g)
        p[g] = static_cast<std::int16_t>(picks[g - 1].digitValue());
    p[TieBreakIndex] = static_cast<std::int16_t>(guess);
    ConfidenceRow c{};
    for (int g = FirstGame; g <= MaxGames; ++g)
        c[g] = static_cast<std::int16_t>(g - 1 < confidence.size() ? confidence[g - 1] : 1);
    QCOMPARE(EncodePickRecord(p, MaxGames), pickRecord);
    QCOMPARE(EncodeConfidenceRecord(c, MaxGames), confidenceRecord);
}

void TestPicksRules::changedRecords()
{
    Season s;
    s.MaxPlayers = 3;
    s.MaxWeeks = 2;
    s.SizePoolArrays();
    for (auto& player : s.Confidence)
        for (auto& week : player)
            week.fill(1);
    // Player 1 as stored, except week 2, which the file holds for 14 games.
    s.Picks[1][1][1] = 1;
    s.Picks[1][1][2] = 2;
    s.Picks[1][1][TieBreakIndex] = 7;
    s.Picks[1][2][1] = 1;
    s.Picks[1][2][2] = 2;
    s.Picks[1][2][TieBreakIndex] = 7;
    // A copy by value: later edits to s must leave it alone, because changes are found by
    // comparing the two.
    const Season opening = s;
    QVERIFY(ChangedRecords({1, 2, 3}, s.MaxWeeks, opening.Picks, opening.Confidence, s.Picks, s.Confidence, MaxGames).empty());

    // Player 1 changes week 2; player 3 is not listed and changes too.
    s.Picks[1][2][3] = 1;
    s.Picks[3][1][1] = 2;
    // Player 3's change is real, but the list names 1 and 2, so one write comes back. Its text is
    // the whole record: codes 1 2 1, twelve zeros and the guess 07.
    std::vector<FieldChange> writes =
        ChangedRecords({1, 2}, s.MaxWeeks, opening.Picks, opening.Confidence, s.Picks, s.Confidence, MaxGames);
    QCOMPARE(writes.size(), std::size_t(1));
    QCOMPARE(writes[0].section, QString("PLAYER1"));
    QCOMPARE(writes[0].key, QString("Week2"));
    QCOMPARE(*writes[0].mine, QString("12100000000000007"));

    s.Confidence[2][2][15] = 2;
    // Compared with opening once more, so player 1's pick is still reported, and first; the new
    // entry is a confidence record, under the key Conf2 instead of Week2.
    writes = ChangedRecords({1, 2}, s.MaxWeeks, opening.Picks, opening.Confidence, s.Picks, s.Confidence, MaxGames);
    QCOMPARE(writes.size(), std::size_t(2));
    QCOMPARE(writes[1].section, QString("PLAYER2"));
    QCOMPARE(writes[1].key, QString("Conf2"));
    QCOMPARE(*writes[1].mine, QString("111111111111112"));
}

void TestPicksRules::pickKeys_data()
{
    QTest::addColumn<int>("visitor");
    QTest::addColumn<int>("home");
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("pick");

    // Team numbers of the built-in table: 1 Arizona, 2 Atlanta, 3 Buffalo,
    // 7 Dallas, 11 Houston, 16 Miami, 20 NY Giants, 21 NY Jets.
    QTest::newRow("v") << 3 << 7 << "v" << PickVisitor;
    QTest::newRow("H") << 3 << 7 << "H" << PickHome;
    QTest::newRow("the visitor's letter") << 3 << 7 << "b" << PickVisitor;
    QTest::newRow("the home team's letter") << 3 << 7 << "D" << PickHome;
    // v and h are read before the teams' first letters: h is home although Houston, the visitor,
    // begins with it.
    QTest::newRow("H is home though Houston visits") << 11 << 16 << "h" << PickHome;
    QTest::newRow("V is the visitor though the home team is V...") << 16 << 11 << "v" << PickVisitor;
    // Both names begin with N, so the letter cannot decide; -1 says that the key picks nothing.
    QTest::newRow("a letter both begin with") << 20 << 21 << "n" << -1;
    QTest::newRow("a letter neither begins with") << 3 << 7 << "x" << -1;
    QTest::newRow("a digit") << 3 << 7 << "1" << -1;
    QTest::newRow("a game without teams") << 0 << 0 << "a" << -1;
    QTest::newRow("v in a game without teams") << 0 << 0 << "v" << PickVisitor;
}

void TestPicksRules::pickKeys()
{
    QFETCH(int, visitor);
    QFETCH(int, home);
    QFETCH(QString, key);
    QFETCH(int, pick);

    Season s = SeasonWithWeek(2);
    s.Schedule[2][4] = visitor;
    s.Schedule[2][5] = home;
    QCOMPARE(PickOfKey(s, 2, 3, key.at(0)), pick);
}

void TestPicksRules::notEntered_data()
{
    QTest::addColumn<QString>("picks");      // games 1 .. 4, the rest 0
    QTest::addColumn<int>("guess");
    QTest::addColumn<QString>("confidence"); // games 1 .. 4, the rest 1
    QTest::addColumn<bool>("notEntered");

    QTest::newRow("a missing record") << "0 0 0 0" << 0 << "1 1 1 1" << true;
    QTest::newRow("one pick") << "0 2 0 0" << 0 << "1 1 1 1" << false;
    QTest::newRow("a guess") << "0 0 0 0" << 3 << "1 1 1 1" << false;
    QTest::newRow("one value") << "0 0 0 0" << 0 << "1 4 1 1" << false;
    // Game 4 is hidden by the test, so its 9 leaves the week not entered; a 4 in a shown game, as
    // in the row above, is enough to count as entered.
    QTest::newRow("a hidden game's value does not count") << "0 0 0 0" << 0 << "1 1 1 9" << true;
}

void TestPicksRules::notEntered()
{
    QFETCH(QString, picks);
    QFETCH(int, guess);
    QFETCH(QString, confidence);
    QFETCH(bool, notEntered);

    const Values p = ValuesOf(picks);
    const Values c = ValuesOf(confidence);
    PickRow pickRow{};
    ConfidenceRow confidenceRow{};
    // ValuesOf() leaves games 5 and up at 0, but an unentered confidence value is 1, so those
    // games are filled with 1 here.
    for (int g = FirstGame; g <= MaxGames; ++g) {
        pickRow[g] = static_cast<std::int16_t>(p[g]);
        confidenceRow[g] = static_cast<std::int16_t>(g <= 4 ? c[g] : 1);
    }
    pickRow[TieBreakIndex] = static_cast<std::int16_t>(guess);
    QCOMPARE(ConfidenceNotEntered(pickRow, confidenceRow, ShownOf(MaxGames, {4}), MaxGames), notEntered);
}

} // namespace kestrel::test

// No widgets are involved, so a main without a GUI application will do. The moc output is included
// below because the Q_OBJECT class is declared in a source file.
QTEST_GUILESS_MAIN(kestrel::test::TestPicksRules)
#include "test_picks.moc"
