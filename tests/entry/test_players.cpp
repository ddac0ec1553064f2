// The player list's numbering and the edits its save makes.
#include "built_in_league.h"
#include "entry/players.h"

#include "season/season_keys.h"

#include <QTest>

using namespace kestrel;
using namespace kestrel::test;

namespace {

// Puts an empty name at index 0 so that a name's index is its player number: {"Ann", "", "Cy"}
// leaves Ann at 1 and Cy at 3.
std::vector<QString> Names(const QStringList& names)
{
    std::vector<QString> out{QString()};
    for (const QString& n : names)
        out.push_back(n);
    return out;
}

// "S/K=V" for a write, "S/K-" for a delete.
QStringList Texts(const std::vector<Edit>& edits)
{
    QStringList out;
    // An edit without a value is a delete, while an empty value is still a write: "PLAYER2/Name="
    // blanks the name, "PLAYER2/Week1-" drops the key.
    for (const Edit& e : edits)
        out << (e.section + u'/' + e.key + (e.value ? u'=' + *e.value : QStringLiteral("-")));
    return out;
}

// The deletes expected when a number is cleaned, Week before Conf within a week. ClearedRecords(2,
// 2) gives Week1, Conf1, Week2, Conf2 of PLAYER2; the order counts, since whole lists are
// compared.
QStringList ClearedRecords(int player, int weeks)
{
    QStringList out;
    for (int w = 1; w <= weeks; ++w)
        out << QStringLiteral("PLAYER%1/Week%2-").arg(player).arg(w) << QStringLiteral("PLAYER%1/Conf%2-").arg(player).arg(w);
    return out;
}

// Keeps the list's own order, so one compare checks both the sorting and the number that goes with
// a name.
QStringList EntryTexts(const PlayerList& list)
{
    QStringList out;
    for (const PlayerEntry& e : list.Entries())
        out << QStringLiteral("%1:%2").arg(e.number).arg(e.name);
    return out;
}

} // namespace

// The tests compare the planned edits as text instead of writing them to a settings file.
class TestPlayers : public QObject {
    Q_OBJECT

private slots:
    void opening_listsNamedPlayersSorted();
    void chooserNames_data();
    void chooserNames();
    void nextFreeNumber_data();
    void nextFreeNumber();
    void reusedNumber_clearsThenWrites();
    void removingHighest_lowersMaxPlayers();
    void addingBeyond_raisesMaxPlayersAndStartsClean();
    void removingEveryone_givesDefaultCount();
    void renaming_keepsNumberAndPicks();
    void unchanged_writesNothing();
    void reusedEmptyNumber_startsClean();
    void sameName_isFoundWithoutRegardToCase();
    void resetPicks_data();
    void resetPicks();
};

void TestPlayers::opening_listsNamedPlayersSorted()
{
    const PlayerList list(Names({"  cy ", "", "Ann", "Bob"}), 4);
    QCOMPARE(EntryTexts(list), (QStringList{"3:Ann", "4:Bob", "1:cy"}));
    // The nameless number 2 is not listed, but Bob at 4 keeps the highest number at 4.
    QCOMPARE(list.WorkingMaxIndex(), 4);
    QCOMPARE(list.StoredName(1), QString("cy"));
    for (int p = 1; p <= 4; ++p)
        QVERIFY(!list.NumberReused(p));
}

void TestPlayers::nextFreeNumber_data()
{
    QTest::addColumn<QStringList>("stored");
    QTest::addColumn<QList<int>>("removed");
    QTest::addColumn<QList<int>>("numbers"); // of three players added in turn
    QTest::addColumn<int>("workingMax");

    QTest::newRow("a gap is filled first") << QStringList{"Ann", "", "Cy"} << QList<int>{} << QList<int>{2, 4, 5} << 5;
    // Removed in the order 3, 1 but given out as 1, 3: the order of removal does not matter. With
    // both taken again, the third player gets 4.
    QTest::newRow("removed numbers come back, smallest first")
        << QStringList{"Ann", "Bob", "Cy"} << QList<int>{3, 1} << QList<int>{1, 3, 4} << 4;
    QTest::newRow("all taken grows by one") << QStringList{"Ann"} << QList<int>{} << QList<int>{2, 3, 4} << 4;
    // Stored numbers without a name count as free, so numbering starts at 1 although the stored
    // count is 2.
    QTest::newRow("no player at all") << QStringList{"", ""} << QList<int>{} << QList<int>{1, 2, 3} << 3;
}

void TestPlayers::nextFreeNumber()
{
    QFETCH(QStringList, stored);
    QFETCH(QList<int>, removed);
    QFETCH(QList<int>, numbers);
    QFETCH(int, workingMax);

    // The count leaves out the filler that Names() puts at index 0.
    PlayerList list(Names(stored), static_cast<int>(stored.size()));
    for (int p : removed)
        list.Remove(p);
    QList<int> given;
    for (const char* name : {"X", "Y", "Z"})
        given << list.Add(QString::fromLatin1(name));
    QCOMPARE(given, numbers);
    QCOMPARE(list.WorkingMaxIndex(), workingMax);
    // Reused means within the stored count, whether or not the number had a name. In the gap row,
    // with three stored, 2 is reused but 4 and 5 are not.
    for (int p : numbers)
        QCOMPARE(list.NumberReused(p), p <= stored.size());
}

// Ann 1, Bob 2, Cy 3: Bob removed, Dee added gets 2.
void TestPlayers::reusedNumber_clearsThenWrites()
{
    PlayerList list(Names({"Ann", "Bob", "Cy"}), 3);
    list.Remove(2);
    QCOMPARE(list.Add(QStringLiteral("  Dee ")), 2);
    QCOMPARE(EntryTexts(list), (QStringList{"1:Ann", "3:Cy", "2:Dee"}));

    const PlayerSave save = PlanPlayerSave(list, 2);
    // The order matters: the old name is blanked, the records of both weeks are deleted, and the
    // new name comes last so that it is the one that stays.
    QCOMPARE(Texts(save.edits), QStringList{"PLAYER2/Name="} + ClearedRecords(2, 2) + QStringList{"PLAYER2/Name=Dee"});
    QVERIFY(!save.maxPlayersChanged);
    QCOMPARE(save.newMaxPlayers, 3);
    // Number 2 was both removed and given out again, yet it is listed once.
    QCOMPARE(save.cleanNumbers, std::vector<int>{2});
}

void TestPlayers::removingHighest_lowersMaxPlayers()
{
    PlayerList list(Names({"Ann", "Bob", "Cy"}), 3);
    list.Remove(3);
    const PlayerSave save = PlanPlayerSave(list, 1);
    // The count drops to 2, the highest number still named. Its edit follows those of the player.
    QCOMPARE(Texts(save.edits), QStringList{"PLAYER3/Name="} + ClearedRecords(3, 1) + QStringList{"GENERAL/MaxPlayers=2"});
    QVERIFY(save.maxPlayersChanged);
    QCOMPARE(save.newMaxPlayers, 2);
}

void TestPlayers::addingBeyond_raisesMaxPlayersAndStartsClean()
{
    PlayerList list(Names({"Ann", "Bob"}), 2);
    QCOMPARE(list.Add(QStringLiteral("Cy")), 3);
    // The second argument is the number of weeks whose records are deleted, here Week1, Conf1,
    // Week2 and Conf2.
    const PlayerSave save = PlanPlayerSave(list, 2);
    // Whatever an old file still holds under number 3 goes first.
    QCOMPARE(Texts(save.edits), (ClearedRecords(3, 2) + QStringList{"PLAYER3/Name=Cy", "GENERAL/MaxPlayers=3"}));
    QCOMPARE(save.newMaxPlayers, 3);
    QCOMPARE(save.cleanNumbers, std::vector<int>{3});
}

void TestPlayers::removingEveryone_givesDefaultCount()
{
    PlayerList list(Names({"Ann", "", "Cy"}), 3);
    list.Remove(1);
    list.Remove(3);
    const PlayerSave save = PlanPlayerSave(list, 1);
    // Number 2 had no name and was not touched, so it gets no edits. With nobody left, the count
    // goes to the default of 30 instead of 0.
    QCOMPARE(Texts(save.edits), QStringList{"PLAYER1/Name="} + ClearedRecords(1, 1) + QStringList{"PLAYER3/Name="}
                                    + ClearedRecords(3, 1) + QStringList{"GENERAL/MaxPlayers=30"});
    QCOMPARE(save.newMaxPlayers, DefaultMaxPlayers);
    QCOMPARE(save.cleanNumbers, (std::vector<int>{1, 3}));
}

void TestPlayers::renaming_keepsNumberAndPicks()
{
    PlayerList list(Names({"Ann", "Bob"}), 2);
    list.Rename(1, QStringLiteral(" Zoe "));
    QCOMPARE(EntryTexts(list), (QStringList{"2:Bob", "1:Zoe"}));
    const PlayerSave save = PlanPlayerSave(list, 3);
    // A rename is a single write of the trimmed name. No Week or Conf key is deleted, so the picks
    // stay with number 1.
    QCOMPARE(Texts(save.edits), QStringList{"PLAYER1/Name=Zoe"});
    QVERIFY(save.cleanNumbers.empty());
}

void TestPlayers::unchanged_writesNothing()
{
    PlayerList list(Names({"Ann", "Bob"}), 2);
    // The rename is made but ends at the stored name, so there is nothing to write.
    list.Rename(2, QStringLiteral("Bob"));
    QVERIFY(PlanPlayerSave(list, 3).edits.empty());
}

// A number whose section has no name but old records: the new player does not inherit them.
void TestPlayers::reusedEmptyNumber_startsClean()
{
    PlayerList list(Names({"Ann", "", "Cy"}), 3);
    QCOMPARE(list.Add(QStringLiteral("Dee")), 2);
    const PlayerSave save = PlanPlayerSave(list, 2);
    // There is no stored name to blank here, so the plan starts with the deletes; compare
    // reusedNumber_clearsThenWrites, where "PLAYER2/Name=" comes first.
    QCOMPARE(Texts(save.edits), ClearedRecords(2, 2) + QStringList{"PLAYER2/Name=Dee"});
    QCOMPARE(save.cleanNumbers, std::vector<int>{2});
}

void TestPlayers::sameName_isFoundWithoutRegardToCase()
{
    const PlayerList list(Names({"Ann", "Bob"}), 2);
    // Blanks around the name are ignored as well as its case.
    QVERIFY(list.SameName(QStringLiteral(" ann ")));
    QCOMPARE(list.SameName(QStringLiteral("ANN"))->number, 1);
    QVERIFY(!list.SameName(QStringLiteral("Ann"), 1)); // renaming Ann to herself
    QVERIFY(!list.SameName(QStringLiteral("Cy")));
}

// A named player restarts with confidence 1 in every game, a number without a player with 0.
void TestPlayers::resetPicks_data()
{
    QTest::addColumn<bool>("named");
    QTest::addColumn<int>("confidence");
    QTest::newRow("new player") << true << 1;
    QTest::newRow("nobody") << false << 0;
}

void TestPlayers::resetPicks()
{
    QFETCH(bool, named);
    QFETCH(int, confidence);
    Season s;
    s.MaxPlayers = 3;
    s.MaxWeeks = 2;
    // The arrays must have their size before the loops below index players 1 to 3 and weeks 1 to
    // 2.
    s.SizePoolArrays();
    for (int p = 1; p <= 3; ++p)
        for (int w = 1; w <= 2; ++w) {
            // 2 and 7 differ from every value expected after the reset, so a game that was skipped
            // would show.
            s.Picks[p][w].fill(2);
            s.Confidence[p][w].fill(7);
        }
    ResetPlayerPicks(s, 2, named);
    for (int w = 1; w <= 2; ++w) {
        for (int g = FirstGame; g <= MaxGames; ++g) {
            QCOMPARE(s.Picks[2][w][g], std::int16_t(0));
            QCOMPARE(s.Confidence[2][w][g], std::int16_t(confidence));
            QCOMPARE(s.Picks[3][w][g], std::int16_t(2)); // the others keep theirs
        }
        // The tie-break guess is kept in the same row as the picks and has to be zeroed with them.
        QCOMPARE(s.Picks[2][w][TieBreakIndex], std::int16_t(0));
    }
}

void TestPlayers::chooserNames_data()
{
    QTest::addColumn<QStringList>("names"); // of players 1, 2, ... in list order; empty: no player
    QTest::addColumn<QStringList>("shown");
    QTest::newRow("all different") << QStringList{"Ann", "Bob"} << QStringList{"Ann", "Bob"};
    // The number is added just to names that clash, so Bob stays plain, and each name keeps its
    // own spelling.
    QTest::newRow("same but for case") << QStringList{"Pat", "Bob", "pat"} << QStringList{"Pat (1)", "Bob", "pat (3)"};
    QTest::newRow("same but for case, beyond ASCII") << QStringList{"\u00c9mile", "Bob", "\u00e9mile"}
                                                     << QStringList{"\u00c9mile (1)", "Bob", "\u00e9mile (3)"};
    // The suffix is the player's number, not a running count: number 2 is empty, so the second Al
    // shows 3.
    QTest::newRow("three alike") << QStringList{"Al", "", "Al", "Al"} << QStringList{"Al (1)", "Al (3)", "Al (4)"};
    // Guards against filling in the name and then the number with chained arg() calls: "50%1 (%2)"
    // would take the number at the name's own %1 and become "501 (%2)".
    QTest::newRow("a percent sign in the name") << QStringList{"50%1", "50%1"} << QStringList{"50%1 (1)", "50%1 (2)"};
}

void TestPlayers::chooserNames()
{
    QFETCH(QStringList, names);
    QFETCH(QStringList, shown);
    std::vector<PlayerEntry> players;
    // An empty name adds no player but still uses up its number, as a gap in the pool does.
    for (int i = 0; i < names.size(); ++i)
        if (!names[i].isEmpty())
            players.push_back({names[i], i + 1});
    const std::vector<QString> got = ChooserNames(players);
    QCOMPARE(QStringList(got.begin(), got.end()), shown);
}

// These tests need no widgets, so a main without a GUI application is enough. The .moc include is
// needed because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestPlayers)
#include "test_players.moc"
