// The rules of the schedule, spread and results dialogs without their widgets.
#include "built_in_league.h"
#include "entry/results.h"
#include "entry/schedule.h"
#include "entry/spread.h"
#include "season/teams.h"
#include "entry/week_records.h"

#include "file_bytes.h"

#include <QTemporaryDir>
#include <QTest>

using namespace kestrel;
using namespace kestrel::test;

namespace {

// One row more than there are weeks, so a test can index by week number and leave row 0 alone.
// Weeks(5) gives six rows, each with every slot at 0.
std::vector<SlotRow> Weeks(int maxWeeks)
{
    return std::vector<SlotRow>(static_cast<std::size_t>(maxWeeks + 1), SlotRow{});
}

// Fills up the fixed-width records, so an expected value reads as its leading digits plus a count:
// "0712" and 56 zeros make 60.
QString Zeros(int n)
{
    return QString(n, u'0');
}

} // namespace

class TestWeekEntry : public QObject {
    Q_OBJECT

private slots:
    void records();
    void changedWeeks();
    void overtimeWeeks();
    void spreadTyping_data();
    void spreadTyping();
    void spreadValue_data();
    void spreadValue();
    void spreadShown_data();
    void spreadShown();
    void exchange();
    void choices();
    void warnings_data();
    void warnings();
    void shownGames();
    void saveWritesOneBatch();
    void saveFailure();
};

// Pins the fixed-width layouts. With 15 games, a schedule or results record has two digits for
// each of 30 slots (60), an overtime record one digit per game (15) and a spread record three
// digits per slot (90).
void TestWeekEntry::records()
{
    SlotRow teams{};
    teams[0] = 7;
    teams[1] = 12;
    QCOMPARE(EncodeScheduleRecord(teams, MaxGames), QStringLiteral("0712") + Zeros(56));

    SlotRow scores{};
    scores[0] = 24;
    scores[1] = 21;
    QCOMPARE(EncodeResultsRecord(scores, MaxGames), QStringLiteral("2421") + Zeros(56));
    // Games count from 1 while slots count from 0. Game 1 is therefore the first digit and game
    // MaxGames the last, with no digit for index 0.
    GameFlags overtime{};
    overtime[1] = true;
    QCOMPARE(EncodeOvertimeRecord(overtime, MaxGames), QStringLiteral("1") + Zeros(14));
    overtime[1] = false;
    overtime[MaxGames] = true;
    QCOMPARE(EncodeOvertimeRecord(overtime, MaxGames), Zeros(14) + QStringLiteral("1"));

    // Spreads are in tenths of a point, three digits each. Slot 0 gives "000" and slot 1 "035";
    // slots 2 to 28 are 27 fields of zeros, 81 digits, before "995" in slot 29.
    SlotRow spread{};
    spread[1] = 35;
    spread[29] = 995;
    QCOMPARE(EncodeSpreadRecord(spread, MaxGames), QStringLiteral("000035") + Zeros(81) + QStringLiteral("995"));

    // The width counts digits only and a minus sign comes on top, so -1 in width 2 takes three
    // characters.
    QCOMPARE(DigitField(5, 3), QString("005"));
    QCOMPARE(DigitField(-1, 2), QString("-01"));
    // A record is empty only if every digit is 0; a single 1 in the last place is enough to make
    // it count.
    QVERIFY(IsEmptyRecord(Zeros(60)));
    QVERIFY(!IsEmptyRecord(Zeros(59) + QStringLiteral("1")));
}

// The two sets of rows are compared week by week, and only a week that differs gives a change. An
// empty "mine" stands for a key to be removed.
void TestWeekEntry::changedWeeks()
{
    const int maxWeeks = 5;
    std::vector<SlotRow> before = Weeks(maxWeeks);
    before[2][0] = 7;
    before[2][1] = 12;
    before[4][3] = 9;
    std::vector<SlotRow> after = before;
    QVERIFY(ChangedScheduleRecords(maxWeeks, before, after, MaxGames).empty());

    after[1][5] = 3;  // a new week
    after[4][3] = 0;  // a week cleared
    after[2][0] = 8;  // a week changed
    const std::vector<FieldChange> edits = ChangedScheduleRecords(maxWeeks, before, after, MaxGames);
    // The changes come in week order, 1, 2, 4, although the rows above were altered in the order
    // 1, 4, 2.
    QCOMPARE(edits.size(), std::size_t(3));
    QCOMPARE(edits[0].section, QString("SCHEDULES"));
    QCOMPARE(edits[0].key, QString("Week1"));
    // Slot 5 comes after five two-digit slots, hence ten zeros before "03". The 24 slots behind it
    // make the other 48.
    QCOMPARE(*edits[0].mine, QStringLiteral("0000000000") + QStringLiteral("03") + Zeros(48));
    QVERIFY(edits[0].mine);
    QCOMPARE(edits[1].key, QString("Week2"));
    QCOMPARE(*edits[1].mine, QStringLiteral("0812") + Zeros(56));
    QCOMPARE(edits[2].key, QString("Week4"));
    // Team 9 was the only entry of week 4. With it gone the record would be all zeros, so the key
    // is to be removed instead of written as zeros.
    QVERIFY(!edits[2].mine);

    // Weeks beyond maxWeeks are left alone.
    after[5][0] = 1;
    // Week 5 now differs too. A limit of 4 still finds the three earlier changes, while a limit of
    // 5 finds four, so the limit itself is included.
    QCOMPARE(ChangedScheduleRecords(4, before, after, MaxGames).size(), std::size_t(3));
    QCOMPARE(ChangedScheduleRecords(5, before, after, MaxGames).size(), std::size_t(4));
}

// Scores and overtime flags of a week go to two sections under the same key, so a single game can
// give two changes.
void TestWeekEntry::overtimeWeeks()
{
    const int maxWeeks = 3;
    std::vector<SlotRow> scores = Weeks(maxWeeks);
    std::vector<GameFlags> overtime(maxWeeks + 1, GameFlags{});
    std::vector<SlotRow> newScores = scores;
    std::vector<GameFlags> newOvertime = overtime;
    newScores[2][0] = 24;
    newScores[2][1] = 21;
    // The second index is the game number here: game 1, whose scores stand in slots 0 and 1 of the
    // same week.
    newOvertime[2][1] = true;
    const std::vector<FieldChange> edits =
        ChangedResultsRecords(maxWeeks, scores, newScores, overtime, newOvertime, MaxGames);
    // Weeks 1 and 3 are equal on both sides and give nothing. For week 2 the scores come before
    // the overtime flags.
    QCOMPARE(edits.size(), std::size_t(2));
    QCOMPARE(edits[0].section, QString("RESULTS"));
    QCOMPARE(edits[0].key, QString("Week2"));
    QCOMPARE(*edits[0].mine, QStringLiteral("2421") + Zeros(56));
    QCOMPARE(edits[1].section, QString("OVERTIME"));
    QCOMPARE(edits[1].key, QString("Week2"));
    QCOMPARE(*edits[1].mine, QStringLiteral("1") + Zeros(14));

    // Everything back to nothing removes both keys.
    const std::vector<FieldChange> cleared =
        ChangedResultsRecords(maxWeeks, newScores, scores, newOvertime, overtime, MaxGames);
    QCOMPARE(cleared.size(), std::size_t(2));
    QVERIFY(!cleared[0].mine && !cleared[1].mine);
}

// Each row types its keys one at a time into an empty box, as the dialog
// corrects after every key.
void TestWeekEntry::spreadTyping_data()
{
    // "text" is what the box holds after the last key, and "beeps" is how many of the keys were
    // refused with a beep.
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("beeps");

    QTest::newRow("a half point") << "3.5" << "3.5" << 0;
    QTest::newRow("a digit other than 5 after the point") << "3.7" << "3." << 1;
    // The 7 is refused and leaves "3.", so the 5 that follows lands right behind the point and
    // gives "3.5". One beep, for the 7.
    QTest::newRow("then a 5") << "3.75" << "3.5" << 1;
    // The oldest digit gives way, not the new one: "12" and then 3 becomes "23", with a beep.
    QTest::newRow("a third digit") << "123" << "23" << 1;
    QTest::newRow("a third digit before a half") << "123.5" << "23.5" << 1;
    QTest::newRow("a second digit after the point") << "3.55" << "3.5" << 1;
    // A spread of zero is shown as an empty box, so a lone 0 vanishes. That is no mistake and does
    // not beep.
    QTest::newRow("zero") << "0" << "" << 0;
    QTest::newRow("a point and 5") << ".5" << "0.5" << 0;
    // A minus sign and letters are dropped silently; only digits that do not fit cause a beep in
    // these rows.
    QTest::newRow("a minus sign") << "-7" << "7" << 0;
    QTest::newRow("letters") << "ab" << "" << 0;
    // The 0 has already been emptied from the box when the 7 arrives, so the 7 starts afresh.
    QTest::newRow("leading zeros") << "07" << "7" << 0;
    QTest::newRow("two digits and a half") << "14.5" << "14.5" << 0;
}

void TestWeekEntry::spreadTyping()
{
    QFETCH(QString, keys);
    QFETCH(QString, text);
    QFETCH(int, beeps);

    QString box;
    int beeped = 0;
    // Each key is added to the corrected text of the key before, not to the raw keys. Passing the
    // whole string at once would miss the steps in between, such as "3." before the 5 in "3.75".
    for (QChar key : keys) {
        const NormalisedSpread n = NormaliseSpreadText(box + key);
        box = n.text;
        beeped += n.beep ? 1 : 0;
    }
    QCOMPARE(box, text);
    QCOMPARE(beeped, beeps);
}

// Pins the reading of a box's text as whole tenths, including texts that typing would have
// corrected.
void TestWeekEntry::spreadValue_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("tenths");

    QTest::newRow("empty") << "" << 0;
    QTest::newRow("whole") << "7" << 70;
    QTest::newRow("a point") << "3." << 30;
    QTest::newRow("half") << "3.5" << 35;
    QTest::newRow("below one") << "0.5" << 5;
    QTest::newRow("shown odd tenths") << "3.7" << 37;
    // Anything beyond the first decimal is cut off, not rounded to the nearest: 37.9 tenths become
    // 37.
    QTest::newRow("rounded down") << "3.79" << 37;
    // Rounding goes towards minus infinity, so -37.5 tenths become -38. Cutting towards zero would
    // give -37.
    QTest::newRow("negative rounded down") << "-3.75" << -38;
    // Blanks are ignored inside the number as well as before it: " 1 4.5" is read as 14.5.
    QTest::newRow("blanks") << " 1 4.5" << 145;
}

void TestWeekEntry::spreadValue()
{
    QFETCH(QString, text);
    QFETCH(int, tenths);
    QCOMPARE(SpreadTenths(text), tenths);
}

void TestWeekEntry::spreadShown_data()
{
    QTest::addColumn<int>("tenths");
    QTest::addColumn<QString>("text");

    QTest::newRow("half") << 35 << "3.5";
    QTest::newRow("below one") << 5 << "0.5";
    QTest::newRow("two digits and a half") << 105 << "10.5";
    // Whole points are shown without a point or a 0 behind it, and a spread of 0 as an empty box.
    QTest::newRow("whole") << 70 << "7";
    QTest::newRow("two digits") << 140 << "14";
    QTest::newRow("none") << 0 << "";
    // Typing 3.7 would be corrected to "3.", but a stored 37 is shown as it stands, so that merely
    // showing it does not change it.
    QTest::newRow("odd tenths from the file") << 37 << "3.7";
}

void TestWeekEntry::spreadShown()
{
    QFETCH(int, tenths);
    QFETCH(QString, text);
    QCOMPARE(SpreadBoxText(tenths), text);
    // What a box shows is worth what it shows.
    QCOMPARE(SpreadTenths(SpreadBoxText(tenths)), tenths);
}

// The two slots of each game change places: 0 with 1, 2 with 3, up to 28 with 29. Doing it twice
// restores the rows, which the second call checks.
void TestWeekEntry::exchange()
{
    std::vector<SlotRow> rows = Weeks(2);
    rows[1][0] = 35;
    rows[1][29] = 70;
    rows[2][3] = 5;
    ExchangePairs(rows);
    QCOMPARE(rows[1][0], std::int16_t(0));
    QCOMPARE(rows[1][1], std::int16_t(35));
    QCOMPARE(rows[1][28], std::int16_t(70));
    QCOMPARE(rows[2][2], std::int16_t(5));
    ExchangePairs(rows);
    QCOMPARE(rows[1][0], std::int16_t(35));
    QCOMPARE(rows[2][3], std::int16_t(5));

    QCOMPARE(SpreadInstructions(SpreadEntryUnderdog), QString("Enter Point Spread value next to Underdog:"));
    QCOMPARE(SpreadInstructions(SpreadEntryFavorite), QString("Enter Point Spread value next to Favorite:"));
}

void TestWeekEntry::choices()
{
    Season s;
    SetTeamDefaults(s);
    // Both ways for a team to be out of use are covered: the marker text for team 12 and an empty
    // location for team 30.
    s.TeamLocation[12] = QStringLiteral("<NotUsed>");
    s.TeamLocation[30] = QString();
    s.TeamLocation[3] = QStringLiteral("buffalo"); // the case of a letter does not move a team
    const std::vector<TeamChoice> choices = TeamChoices(s);
    // One blank entry for "no team" comes first, followed by the teams in use, which are all but
    // the two taken out above.
    QCOMPARE(choices.size(), std::size_t(1 + LastTeam - 2));
    QCOMPARE(choices[0].team, NoTeam);
    QVERIFY(choices[0].text.isEmpty());
    // In the order of the names: Jacksonville (29) after Houston, St.Louis
    // (15) after Seattle, the NY teams after New Orleans.
    const QList<int> byName{1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 29, 13, 14,
                            16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 15, 27, 28};
    QList<int> teams;
    for (std::size_t i = 1; i < choices.size(); ++i) {
        // The text is the stored location unchanged. "buffalo" keeps its small letter even though
        // sorting ignores it.
        QCOMPARE(choices[i].text, s.TeamLocation[choices[i].team]);
        teams << choices[i].team;
    }
    QCOMPARE(teams, byName);
    QCOMPARE(NotInUseChoice(12), QString("(team 12, not in use)"));
}

// Each row fills the first slots of a week and gives the flags expected for them. Slots 2k and
// 2k+1 are the visitor and the home team of one game.
void TestWeekEntry::warnings_data()
{
    QTest::addColumn<QList<int>>("teams");    // slots 0, 1, ...
    QTest::addColumn<QList<int>>("expected"); // warnings of the same slots

    QTest::newRow("a full game") << QList<int>{7, 12} << QList<int>{SlotFine, SlotFine};
    QTest::newRow("nothing") << QList<int>{0, 0} << QList<int>{SlotFine, SlotFine};
    // The warning belongs to the slot that is filled, not to the empty one beside it.
    QTest::newRow("a visitor alone") << QList<int>{7, 0} << QList<int>{OpponentMissing, SlotFine};
    QTest::newRow("a home team alone") << QList<int>{0, 7} << QList<int>{SlotFine, OpponentMissing};
    QTest::newRow("at home against itself") << QList<int>{7, 7} << QList<int>{TeamPlaysTwice, TeamPlaysTwice};
    QTest::newRow("in two games") << QList<int>{7, 12, 3, 7}
                                  << QList<int>{TeamPlaysTwice, SlotFine, SlotFine, TeamPlaysTwice};
    // The flags add up: the 7 in slot 2 is both a repeat and without an opponent. The 7 in slot 0
    // has its opponent and is only a repeat.
    QTest::newRow("twice and alone") << QList<int>{7, 12, 7, 0}
                                     << QList<int>{TeamPlaysTwice, SlotFine, TeamPlaysTwice | OpponentMissing,
                                                   SlotFine};
}

void TestWeekEntry::warnings()
{
    QFETCH(QList<int>, teams);
    QFETCH(QList<int>, expected);
    SlotRow row{};
    for (int i = 0; i < teams.size(); ++i)
        row[i] = static_cast<std::int16_t>(teams[i]);
    const auto w = ScheduleWarnings(row, MaxGames);
    for (int i = 0; i < expected.size(); ++i)
        QCOMPARE(w[i], expected[i]);
    // The slots left at 0 must stay without a warning, so "no team" is never counted as a team
    // playing twice.
    for (int i = static_cast<int>(expected.size()); i < SlotCount; ++i)
        QCOMPARE(w[i], int(SlotFine));
    QVERIFY(SlotWarningText(SlotFine).isEmpty());
    QVERIFY(SlotWarningText(TeamPlaysTwice).contains(QLatin1String("more than once")));
    QVERIFY(SlotWarningText(OpponentMissing).contains(QLatin1String("only one of its two teams")));
}

void TestWeekEntry::shownGames()
{
    Season s;
    // MaxWeeks comes before the arrays are sized, and they are sized before Schedule[2] is used.
    s.MaxWeeks = 2;
    s.SizeWeekArrays();
    SetTeamDefaults(s);
    s.TeamLocation[5] = QString();
    s.Schedule[2][0] = 1;
    s.Schedule[2][1] = 2;
    s.Schedule[2][2] = 3;  // game 2: a visitor alone
    s.Schedule[2][4] = 4;  // game 3: a team without a name
    s.Schedule[2][5] = 5;
    // Game g uses slots 2g-2 and 2g-1. Game 1 is complete, game 2 lacks its home team, and game 3
    // has both numbers but team 5 has no name. Only game 1 is shown.
    const GameFlags shown = ShownGames(s, 2);
    QVERIFY(shown[1]);
    QVERIFY(!shown[2]);
    QVERIFY(!shown[3]);
    QVERIFY(!shown[MaxGames]);
    // Week 3 lies beyond MaxWeeks and must give no games.
    QVERIFY(!ShownGames(s, 3)[1]);
    QCOMPARE(SlotTeamName(s, 2, 0), s.TeamLocation[1]);
    QVERIFY(SlotTeamName(s, 2, 6).isEmpty());
}

void TestWeekEntry::saveWritesOneBatch()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("KESTREL.INI"));
    // Week2 has blanks around its value on purpose: a line that is not changed must keep its
    // bytes.
    const QByteArray original = "[SCHEDULES]\r\nWeek1=0102\r\nWeek2=  0304  \r\n\r\n[SPREAD]\r\nWeek1=005\r\n";
    kestrel::test::WriteAll(path, original);
    auto save = [&](const std::vector<FieldChange>& changes) {
        return SaveMerged(path, [&](const IniFile&) { return changes; }, {}, true);
    };
    // Saving without changes counts as saved and leaves the file byte for byte as it was.
    QCOMPARE(save({}).status, MergedSave::Status::Saved);
    QCOMPARE(kestrel::test::ReadAll(path), original);

    FieldChange schedule{QStringLiteral("SCHEDULES"), QStringLiteral("Week1"), QStringLiteral("0102"), QStringLiteral("0712"),
                         EvenFields(2, 2, [](int i) { return QString::number(i); }), {}, QStringLiteral("0000"), true};
    // With std::nullopt as the new value the key is taken out. Its section heading stays in the
    // file, as the comparison below shows.
    FieldChange spread{QStringLiteral("SPREAD"), QStringLiteral("Week1"), QStringLiteral("005"), std::nullopt,
                       EvenFields(1, 3, [](int i) { return QString::number(i); }), {}, QStringLiteral("000"), true};
    QCOMPARE(save({schedule, spread}).status, MergedSave::Status::Saved);
    QCOMPARE(kestrel::test::ReadAll(path),
             QByteArray("[SCHEDULES]\r\nWeek1=0712\r\nWeek2=  0304  \r\n\r\n[SPREAD]\r\n"));
}

void TestWeekEntry::saveFailure()
{
    QTemporaryDir dir;
    // The folder "gone" is never made, so the save cannot write. It has to report an error text
    // and leave no file behind.
    const QString path = dir.filePath(QStringLiteral("gone/KESTREL.INI"));
    const FieldChange change{QStringLiteral("SCHEDULES"), QStringLiteral("Week1"), std::nullopt, QStringLiteral("0712"),
                             {}, QStringLiteral("Week 1"), {}, false};
    const MergedSave saved = SaveMerged(path, [&](const IniFile&) { return std::vector<FieldChange>{change}; }, {}, false);
    QCOMPARE(saved.status, MergedSave::Status::Failed);
    QVERIFY(!saved.result.error.isEmpty());
    QVERIFY(!QFile::exists(path));
}

// Nothing here creates a widget, so an application object without a GUI is enough and the test
// runs without a display.
QTEST_GUILESS_MAIN(TestWeekEntry)
#include "test_week_entry.moc"
