// A season of the modern 32-team league ([GENERAL] Teams=32): its dimensions,
// teams and divisions, and the records it reads and writes, 16 games wide.

#include "season/loaders.h"
#include "entry/picks.h"
#include "entry/results.h"
#include "entry/schedule.h"
#include "entry/spread.h"
#include "season/spread_text.h"
#include "season/teams.h"

#include <QtTest>

using namespace kestrel;

namespace kestrel::test {

namespace {

// Keeps the text of each message the loader shows and drops the icon. An empty list means that
// loading raised no complaint.
struct RecordingSink final : MessageSink {
    QStringList messages;
    void showMessage(MsgIcon, const QString& text) override { messages << text; }
};

// Loads a season straight from bytes, so no file is needed on disk. Without sinkOut the messages
// go to a local sink and are lost; a test that cares about them must pass its own.
Season loadFrom(const QByteArray& content, RecordingSink* sinkOut = nullptr)
{
    RecordingSink local;
    Season s;
    LoadWholeSeason(s, IniFile::fromBytes(QStringLiteral("/seasons/KESTREL.INI"), content), true,
                    sinkOut ? *sinkOut : local);
    return s;
}

// Lists a division's team numbers in the order of their places. An empty place shows as 0, which
// lets a test see the gap a moved team leaves.
QString divisionText(const Season& s, int d)
{
    QStringList out;
    for (int p = FirstPosition; p <= s.League.LastPosition; ++p)
        out << QString::number(s.DivisionSlots[d][p]);
    return out.join(u',');
}

} // namespace

// Works on the season data alone, without dialogs: small season texts are loaded in memory, then
// the loaded fields, or the records encoded from them, are compared.
class TestModernLeague : public QObject {
    Q_OBJECT

private slots:
    void dimensionsFollowTheTeamsKey_data()
    {
        QTest::addColumn<QByteArray>("general");
        QTest::addColumn<int>("maxGames");
        QTest::addColumn<int>("lastTeam");
        QTest::addColumn<int>("divisions");
        QTest::addColumn<int>("places");
        QTest::addColumn<int>("maxWeeks");
        QTest::addColumn<int>("lastRegularWeek");
        QTest::addColumn<int>("regularSeasonEnd");
        // A season without the Teams key must load just as one with Teams=30, so older files keep
        // their dimensions: 6 divisions of 5 places, 15 games.
        QTest::newRow("no key") << QByteArray("[GENERAL]\r\n") << 15 << 30 << 6 << 5 << 21 << 17 << 17;
        QTest::newRow("30") << QByteArray("[GENERAL]\r\nTeams=30\r\n") << 15 << 30 << 6 << 5 << 21 << 17 << 17;
        QTest::newRow("32") << QByteArray("[GENERAL]\r\nTeams=32\r\n") << 16 << 32 << 8 << 4 << 22 << 18 << 18;
        // The file's own week counts replace the league's defaults, but the league's fixed end of
        // the regular season stays at 18.
        QTest::newRow("32 with its own weeks")
            << QByteArray("[GENERAL]\r\nTeams=32\r\nMaxWeeks=5\r\nLastRegularWeek=3\r\n") << 16 << 32 << 8 << 4 << 5 << 3
            << 18;
    }
    void dimensionsFollowTheTeamsKey()
    {
        QFETCH(QByteArray, general);
        QFETCH(int, maxGames);
        const Season s = loadFrom(general);
        QCOMPARE(s.League.MaxGames, maxGames);
        // Two slots a game, counted from 0: 16 games end at slot 31, 15 games at slot 29.
        QCOMPARE(s.League.LastSlot, 2 * maxGames - 1);
        // Picks are indexed by game from 1, so the tie-break points take the next index: 17 for 16
        // games, 16 for 15.
        QCOMPARE(s.League.TieBreakIndex, maxGames + 1);
        // QTEST compares with the named data column directly, so these columns need no QFETCH.
        QTEST(s.League.LastTeam, "lastTeam");
        QTEST(s.League.DivisionCount, "divisions");
        QTEST(s.League.LastDivision + 1, "divisions");
        QTEST(s.League.PositionCount, "places");
        QTEST(s.MaxWeeks, "maxWeeks");
        QTEST(s.LastRegularWeek, "lastRegularWeek");
        QTEST(s.League.FixedRegularSeasonEnd, "regularSeasonEnd");
    }

    // Checks the built-in 32-team tables: names by team number, then the divisions, then how two
    // teams are related through them.
    void modernTeamsAndDivisions()
    {
        const Season s = loadFrom("[GENERAL]\r\nTeams=32\r\n");
        QCOMPARE(s.TeamLocation[1], QStringLiteral("Arizona"));
        QCOMPARE(s.TeamLocation[11], QStringLiteral("Tennessee"));
        QCOMPARE(s.TeamShortName[11], QStringLiteral("Ten"));
        QCOMPARE(s.TeamLocation[14], QStringLiteral("Las Vegas"));
        QCOMPARE(s.TeamShortName[14], QStringLiteral("LV "));
        QCOMPARE(s.TeamLocation[15], QStringLiteral("LA Rams"));
        QCOMPARE(s.TeamShortName[15], QStringLiteral("LAR"));
        QCOMPARE(s.TeamLocation[24], QStringLiteral("LA Chargers"));
        QCOMPARE(s.TeamShortName[24], QStringLiteral("LAC"));
        QCOMPARE(s.TeamLocation[30], QStringLiteral("Carolina"));
        QCOMPARE(s.TeamLocation[31], QStringLiteral("Baltimore"));
        QCOMPARE(s.TeamShortName[31], QStringLiteral("Bal"));
        QCOMPARE(s.TeamLocation[32], QStringLiteral("Houston"));
        QCOMPARE(s.TeamShortName[32], QStringLiteral("Hou"));
        // Together the eight lists hold each number from 1 to 32 once, so a team missing or placed
        // twice shows up here.
        const QStringList expected{"3,16,18,21", "5,6,23,31", "11,12,29,32", "8,13,14,24",
                                   "7,20,22,28", "4,9,10,17", "2,19,27,30", "1,15,25,26"};
        const QStringList names{"AFC East", "AFC North", "AFC South", "AFC West",
                                "NFC East", "NFC North", "NFC South", "NFC West"};
        for (int d = 0; d < 8; ++d) {
            QCOMPARE(divisionText(s, d), expected[d]);
            QCOMPARE(DivisionName(s, d), names[d]);
        }
        RecordingSink sink;
        // Teams 31 and 23 share division 1. Team 32 is in AFC South and team 3 in AFC East, so
        // only the conference matches; team 2 is in NFC South and shares neither with team 32.
        QCOMPARE(TeamGroups(s, 31, 23, sink), GroupDivision);   // Baltimore, Pittsburgh
        QCOMPARE(TeamGroups(s, 32, 3, sink), GroupConference);  // Houston, Buffalo
        QCOMPARE(TeamGroups(s, 32, 2, sink), GroupNone);        // Houston, Atlanta
        QVERIFY(sink.messages.isEmpty());
    }

    // The same indexes mean other things in the 30-team league: team 11 is Houston, not Tennessee,
    // and division 1 is AFC Central, not AFC North. Location 31 can be read but is empty.
    void builtInLeagueKeepsItsTeams()
    {
        const Season s = loadFrom("[GENERAL]\r\n");
        QCOMPARE(s.TeamLocation[11], QStringLiteral("Houston"));
        QCOMPARE(s.TeamLocation[31], QString());
        QCOMPARE(DivisionName(s, 1), QStringLiteral("AFC Central"));
        QCOMPARE(divisionText(s, 5), QStringLiteral("2,19,25,15,30"));
    }

    // A Realign value is two digits of division and two of place, both counted from 0. With 8
    // divisions of 4, 0703 is the highest valid value; 0704 and 0800 each go one too far.
    void realignmentUsesEightDivisionsOfFour_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<bool>("valid");
        QTest::newRow("last division, last place") << QByteArray("0703") << true;
        QTest::newRow("a fifth place") << QByteArray("0704") << false;
        QTest::newRow("a ninth division") << QByteArray("0800") << false;
    }
    void realignmentUsesEightDivisionsOfFour()
    {
        QFETCH(QByteArray, value);
        QFETCH(bool, valid);
        RecordingSink sink;
        const Season s = loadFrom("[GENERAL]\r\nTeams=32\r\n[TEAM]\r\nRealign31=" + value + "\r\n", &sink);
        // A value out of range must be reported, and a valid one must load without any message.
        QCOMPARE(sink.messages.isEmpty(), valid);
        if (valid) {
            // Team 31 leaves the last place of division 1, which becomes 0, and takes place 3 of
            // division 7, where team 26 stood.
            QCOMPARE(divisionText(s, 1), QStringLiteral("5,6,23,0"));
            QCOMPARE(divisionText(s, 7), QStringLiteral("1,15,25,31"));
        } else {
            // A rejected value leaves the team in its built-in place.
            QCOMPARE(divisionText(s, 1), QStringLiteral("5,6,23,31"));
        }
    }

    void recordsSixteenGamesWide()
    {
        // Week 1: 16 games, teams 1 .. 32 in slot order; scores 10 .. 41; Monday night
        // (game 16) in overtime; a spread of 3.5 on slot 31.
        QByteArray schedule, results, spread = QByteArray(93, '0') + "035", overtime = "0000000000000001";
        // Team numbers below 10 need the leading zero to keep two digits a slot. Scores start at
        // 10, so they are two digits wide already.
        for (int t = 1; t <= 32; ++t) {
            schedule += QByteArray::number(t).rightJustified(2, '0');
            results += QByteArray::number(t + 9);
        }
        // Sixteen picks of one digit, then 47 as the tie-break points; the two literals join into
        // one string of 18 characters.
        QByteArray picks = "1212121212121212" "47";
        // One character a game: after 9 the letters go on, so A is 10 and G is 16.
        QByteArray conf = "123456789ABCDEFG";
        const Season s = loadFrom("[GENERAL]\r\nTeams=32\r\nMaxPlayers=1\r\n[SCHEDULES]\r\nWeek1=" + schedule
                                  + "\r\n[RESULTS]\r\nWeek1=" + results + "\r\n[SPREAD]\r\nWeek1=" + spread
                                  + "\r\n[OVERTIME]\r\nWeek1=" + overtime + "\r\n[Player1]\r\nName=Ann\r\nWeek1="
                                  + picks + "\r\nConf1=" + conf + "\r\n");
        // Schedule, Scores and Spread are indexed by slot from 0, Overtime, Picks and Confidence
        // by game from 1. Game 16 is therefore slots 30 and 31 in the first three and index 16 in
        // the others.
        QCOMPARE(s.Schedule[1][30], 31);
        QCOMPARE(s.Schedule[1][31], 32);
        QCOMPARE(s.Scores[1][31], 41);
        QCOMPARE(s.Spread[1][31], 35);
        QVERIFY(s.Overtime[1][16]);
        QVERIFY(!s.Overtime[1][15]);
        QVERIFY(IsScheduled(s, 1, 16));
        QVERIFY(IsPlayed(s, 1, 16));
        QCOMPARE(s.Picks[1][1][16], 2);
        QCOMPARE(s.Picks[1][1][s.League.TieBreakIndex], 47);
        // The pick record covers all 16 games, so no slot counts as missing.
        QCOMPARE(s.MissingGameSlots, 0);
        QCOMPARE(s.Confidence[1][1][16], 16);
        // Spreads are whole tenths of a point: 35 reads as three and a half.
        QCOMPARE(SpreadText(s, 1, 31), QStringLiteral("+3") + Half);

        // Written back as read: 64, 96, 16, 18 and 16 characters.
        const int g = s.League.MaxGames;
        QCOMPARE(EncodeScheduleRecord(s.Schedule[1], g), QString::fromLatin1(schedule));
        QCOMPARE(EncodeResultsRecord(s.Scores[1], g), QString::fromLatin1(results));
        QCOMPARE(EncodeSpreadRecord(s.Spread[1], g), QString::fromLatin1(spread));
        QCOMPARE(EncodeOvertimeRecord(s.Overtime[1], g), QString::fromLatin1(overtime));
        QCOMPARE(EncodePickRecord(s.Picks[1][1], g), QString::fromLatin1(picks));
        QCOMPARE(EncodeConfidenceRecord(s.Confidence[1][1], g), QString::fromLatin1(conf));
        QCOMPARE(DefaultPickRecord(g), QString(16, u'0') + QStringLiteral("00"));
        // The default confidence is 1 for each game, unlike the default picks, which are 0.
        QCOMPARE(DefaultConfidenceRecord(g), QString(16, u'1'));
    }

    void aFifteenGamePickRecordInAModernSeason()
    {
        // A record one game short (17 characters) leaves game 16 without a pick
        // and moves the tie-break game to game 15.
        const Season s = loadFrom("[GENERAL]\r\nTeams=32\r\nMaxPlayers=1\r\n[Player1]\r\nName=Ann\r\nWeek1="
                                  "22222222222222231\r\n");
        // The last two characters are read as the points whatever the length, so 17 characters
        // leave 15 picks. Read at the full width instead, the 3 of 31 would land in game 16.
        QCOMPARE(s.Picks[1][1][15], 2);
        QCOMPARE(s.Picks[1][1][16], 0);
        QCOMPARE(s.Picks[1][1][s.League.TieBreakIndex], 31);
        // Sixteen games less the fifteen in the record.
        QCOMPARE(s.MissingGameSlots, 1);
    }

    // The limit is the league's last team, so 31 and 32 are valid only with Teams=32. A number
    // past the limit becomes 0, no team, and the slots before it keep theirs.
    void teamNumbersPastTheLeagueLoadAsNoTeam()
    {
        const Season built = loadFrom("[GENERAL]\r\n[SCHEDULES]\r\nWeek1=3132\r\n");
        QCOMPARE(built.Schedule[1][0], 0);
        QCOMPARE(built.Schedule[1][1], 0);
        const Season modern = loadFrom("[GENERAL]\r\nTeams=32\r\n[SCHEDULES]\r\nWeek1=313233\r\n");
        QCOMPARE(modern.Schedule[1][0], 31);
        QCOMPARE(modern.Schedule[1][1], 32);
        QCOMPARE(modern.Schedule[1][2], 0);
    }
};

} // namespace kestrel::test

// Runs without a GUI application object, which is enough because nothing here creates a widget.
// The macro stands outside the namespace, so the class name is written in full.
QTEST_GUILESS_MAIN(kestrel::test::TestModernLeague)
#include "test_modern_league.moc"
