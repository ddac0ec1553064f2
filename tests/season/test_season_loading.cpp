/*
 * Feeds small season texts to the loaders and compares the resulting Season fields, together with
 * the helpers that interpret them: team groups, spread texts, season names, file search and
 * kickoff times. Most loading tests go through loadFrom, which parses bytes in memory and runs
 * LoadWholeSeason on a fresh Season. The tests on record keys and on encoding write a real file
 * instead, because they compare the normal read with the read-only one. Messages go to a sink that
 * records them, so a rejected value is checked by its exact text as well as by the data it leaves
 * untouched.
 */
#include "season/app_state.h"
#include "built_in_league.h"
#include "season/loaders.h"
#include "season/season_files.h"
#include "season/season_keys.h"
#include "season/settings_access.h"
#include "season/spread_text.h"
#include "season/teams.h"
#include "file_bytes.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <type_traits>

using namespace kestrel;
using namespace kestrel::test;

namespace kestrel::test {

namespace {

// A season as the desktop and the saves read it, and as a report reads it.
std::vector<IniFile> BothReads(const QString& path)
{
    // Both reads open the path themselves, so the file has to be written and closed before this
    // call. Callers loop over the result and expect the same values from either document.
    std::vector<IniFile> docs;
    docs.push_back(IniFile::load(path));
    docs.push_back(IniFile::loadReadOnly(path, "PLAYER"));
    return docs;
}

} // namespace

namespace {

// Keeps the messages in the order they arrive, so tests can check their number as well as their
// wording.
struct RecordingSink final : MessageSink {
    QStringList messages;
    void showMessage(MsgIcon icon, const QString& text) override
    {
        // When this check fails the macro returns from showMessage alone: the running test is
        // marked as failed, goes on, and the text is not recorded.
        QCOMPARE(icon, MsgIcon::Exclamation);
        messages << text;
    }
};

// Without a sink of the caller's own the messages land in a local one and are lost, so a test that
// expects or forbids a message has to pass sinkOut.
Season loadFrom(const QByteArray& content, RecordingSink* sinkOut = nullptr, bool startUp = true)
{
    RecordingSink local;
    RecordingSink& sink = sinkOut ? *sinkOut : local;
    Season s;
    // The path is just a name here, since the content comes from memory. It does appear in
    // messages, and the realignment test expects exactly this text.
    LoadWholeSeason(s, IniFile::fromBytes(QStringLiteral("/seasons/KESTREL.INI"), content), startUp, sink);
    return s;
}

// Lists the game picks without the tie-break guess, which sits in the same row at TieBreakIndex.
// The expected lists therefore hold 15 values and the guess is compared separately.
QList<int> picksOf(const PickRow& r)
{
    QList<int> out;
    for (int g = FirstGame; g <= MaxGames; ++g)
        out << r[g];
    return out;
}

// Same range of games as picksOf, so an expected list has 15 values here too.
QList<int> confOf(const ConfidenceRow& r)
{
    QList<int> out;
    for (int g = FirstGame; g <= MaxGames; ++g)
        out << r[g];
    return out;
}

// The value comes first and the count second, the reverse of the QList constructor it calls.
QList<int> repeat(int v, int n) { return QList<int>(n, v); }

// Code that is given no league cannot make one up.
static_assert(!std::is_default_constructible_v<LeagueSize>);

} // namespace

// Each test builds its own Season, so the tests do not depend on their order.
class TestSeasonLoading : public QObject {
    Q_OBJECT

private slots:
    // Counts of 0 or below fall back to the defaults of 30 players and 21 weeks, just like a
    // missing key. A week count that is far too high is cut to 99 instead, which bounds the tables
    // sized from it.
    void settingsDefaultsAndCaps_data()
    {
        QTest::addColumn<QByteArray>("general");
        QTest::addColumn<int>("maxPlayers");
        QTest::addColumn<int>("maxWeeks");
        QTest::addColumn<bool>("tieBust");
        QTest::newRow("empty file") << QByteArray() << 30 << 21 << false;
        QTest::newRow("zero players") << QByteArray("MaxPlayers=0\r\n") << 30 << 21 << false;
        QTest::newRow("negative players") << QByteArray("MaxPlayers=-3\r\n") << 30 << 21 << false;
        QTest::newRow("given") << QByteArray("MaxPlayers=12\r\nMaxWeeks=18\r\nTieBust=yes\r\n") << 12 << 18 << true;
        QTest::newRow("tiebust maybe") << QByteArray("TieBust=maybe\r\n") << 30 << 21 << false;
        QTest::newRow("no weeks") << QByteArray("MaxWeeks=0\r\n") << 30 << 21 << false;
        QTest::newRow("absurd week count") << QByteArray("MaxWeeks=30000\r\n") << 30 << 99 << false;
    }
    void settingsDefaultsAndCaps()
    {
        QFETCH(QByteArray, general);
        QFETCH(int, maxPlayers);
        QFETCH(int, maxWeeks);
        QFETCH(bool, tieBust);
        const Season s = loadFrom("[GENERAL]\r\n" + general);
        QCOMPARE(s.MaxPlayers, maxPlayers);
        QCOMPARE(s.MaxWeeks, maxWeeks);
        QCOMPARE(s.TieBust, tieBust);
        // Weeks and players are numbered from 1 and index the tables directly, so the tables need
        // one entry more than the maximum: 21 weeks give a size of 22.
        QCOMPARE(int(s.Schedule.size()), maxWeeks + 1);
        QCOMPARE(int(s.Picks.size()), maxPlayers + 1);
        // No row sets this key, so the default has to hold in all of them.
        QCOMPARE(s.LastRegularWeek, DefaultLastRegularWeek);
    }

    // The result stays within 1 and maxWeeks: 25 of 21 weeks becomes 21, and 0 or -4 becomes 1.
    void currentWeekCapped_data()
    {
        QTest::addColumn<int>("week");
        QTest::addColumn<int>("maxWeeks");
        QTest::addColumn<int>("capped");
        QTest::newRow("past the last week") << 25 << 21 << 21;
        QTest::newRow("far past the last week") << 30 << 21 << 21;
        QTest::newRow("inside the season") << 5 << 21 << 5;
        QTest::newRow("the last week") << 21 << 21 << 21;
        QTest::newRow("week 0") << 0 << 21 << 1;
        QTest::newRow("a negative week") << -4 << 21 << 1;
    }
    void currentWeekCapped()
    {
        QFETCH(int, week);
        QFETCH(int, maxWeeks);
        QTEST(CapCurrentWeek(week, maxWeeks), "capped");
    }

    // The same Season is loaded twice, and the order matters. The load with false has to come
    // first, because the later one sets the two values that are expected to be untouched before
    // it. IgnoreSpread is read in either case.
    void startUpExtrasOnlyAtStartUp()
    {
        const QByteArray file("[GENERAL]\r\nSpreadEntry=1\r\nConvertHalves=1\r\nIgnoreSpread=1\r\n");
        Season s;
        LoadSettings(s, IniFile::fromBytes("x", file), false);
        QCOMPARE(s.SpreadEntry, 0);
        QCOMPARE(s.ConvertHalves, false);
        QCOMPARE(s.IgnoreSpread, true);
        LoadSettings(s, IniFile::fromBytes("x", file), true);
        QCOMPARE(s.SpreadEntry, 1);
        QCOMPARE(s.ConvertHalves, true);
    }

    void weekRecords()
    {
        // The records have fields of fixed width, without separators. A schedule takes two
        // characters per team, so "0712 545" is 07, 12, " 5" and 45. A spread takes three per team
        // in tenths, a score two per team, and overtime one per game. The zeros fill the schedule
        // up to 60 and the spread up to 90 characters, which is 30 teams in each.
        const Season s = loadFrom("[SCHEDULES]\r\nWeek1=0712 545" + QByteArray(52, '0') + "\r\n"
                                  "[SPREAD]\r\nWeek1=000035" + QByteArray(84, '0') + "\r\nWeek2=035\r\n"
                                  "[RESULTS]\r\nWeek1=2417\r\n"
                                  "[OVERTIME]\r\nWeek1=01x1\r\n");
        // Schedule, Spread and Scores count their fields from 0, two for each game, so game 1 is
        // at 0 and 1. Overtime below counts games from 1.
        QCOMPARE(s.Schedule[1][0], 7);
        QCOMPARE(s.Schedule[1][1], 12);
        QCOMPARE(s.Schedule[1][2], 5);   // " 5": blanks ignored
        QCOMPARE(s.Schedule[1][3], 0);   // team 45 does not exist
        QCOMPARE(s.Spread[1][0], 0);
        QCOMPARE(s.Spread[1][1], 35);
        QCOMPARE(s.Spread[2][0], 35);    // a short record leaves the rest empty
        QCOMPARE(s.Spread[2][1], 0);
        QCOMPARE(s.Scores[1][0], 24);
        QCOMPARE(s.Scores[1][1], 17);
        QCOMPARE(s.Scores[1][2], 0);
        QVERIFY(!s.Overtime[1][1]);
        QVERIFY(s.Overtime[1][2]);
        // The x is not a 1 and so means no overtime, but it still takes up the place of game 3.
        QVERIFY(!s.Overtime[1][3]);
        QVERIFY(s.Overtime[1][4]);
        QVERIFY(IsScheduled(s, 1, 1));
        QVERIFY(!IsScheduled(s, 1, 2)); // one team only
        QVERIFY(IsPlayed(s, 1, 1));
        QVERIFY(!IsPlayed(s, 1, 2));
    }

    void pickRecords_data()
    {
        QTest::addColumn<QByteArray>("record");
        QTest::addColumn<QList<int>>("picks");
        QTest::addColumn<int>("guess");
        QTest::addColumn<int>("missing");
        // The last two characters are the guess and the ones before are picks, one per game: 17
        // characters make 15 picks and the guess 07.
        QTest::newRow("full record") << QByteArray("12000000000000007") << (QList<int>{1, 2} + repeat(0, 13)) << 7 << 0;
        // Sixteen characters leave 14 for picks, so the last game gets none and one slot is
        // counted as missing.
        QTest::newRow("14 games") << QByteArray("1111111111111142") << (repeat(1, 14) + QList<int>{0}) << 42 << 1;
        // Two characters are just the guess, so all 15 games are missing.
        QTest::newRow("only a guess") << QByteArray("33") << repeat(0, 15) << 33 << 15;
        // A bad character reads as no pick but keeps its place, so the 2 still belongs to game 4.
        // The guess " 9" is read with its blank ignored.
        QTest::newRow("bad digits keep no pick") << QByteArray("1x 2000000000000 9") << (QList<int>{1, 0, 0, 2} + repeat(0, 11)) << 9 << 0;
    }
    void pickRecords()
    {
        QFETCH(QByteArray, record);
        QFETCH(QList<int>, picks);
        QFETCH(int, guess);
        QFETCH(int, missing);
        const Season s = loadFrom("[PLAYER2]\r\nName=Ann\r\nWeek3=" + record + "\r\n");
        QCOMPARE(picksOf(s.Picks[2][3]), picks);
        QCOMPARE(int(s.Picks[2][3][TieBreakIndex]), guess);
        QCOMPARE(s.MissingGameSlots, missing);
    }

    // Which line of a player's section is the record of week 3, read from a
    // whole document and from one read for reading only (whose players'
    // sections are read line by line).
    void pickRecordKeys_data()
    {
        QTest::addColumn<QByteArray>("lines");
        QTest::addColumn<int>("firstPick"); // game 1 of week 3
        QTest::addColumn<int>("guess");
        // A later line with the same key must not overwrite the first one.
        QTest::newRow("the first of equal keys") << QByteArray("Week3=200000000000000007\r\nWeek3=100000000000000009\r\n") << 2 << 7;
        QTest::newRow("the key in any case") << QByteArray("wEEK3=200000000000000007\r\n") << 2 << 7;
        QTest::newRow("blanks and quotes around") << QByteArray("  Week3 =  \"100000000000000011\"  \r\n") << 1 << 11;
        // Keys are compared as text and not by their number, so Week03 does not stand in for
        // Week3.
        QTest::newRow("a leading zero is another key") << QByteArray("Week03=200000000000000007\r\n") << 0 << 0;
        QTest::newRow("another week's key") << QByteArray("Week33=200000000000000007\r\nConf3=1\r\n") << 0 << 0;
        // The bare key counts as the first match and has no value, so the search ends there with
        // an empty record.
        QTest::newRow("a first line without equals hides the rest") << QByteArray("Week3\r\nWeek3=200000000000000007\r\n") << 0 << 0;
        // The player's name has to be found even when it follows the records, so reading may not
        // stop at the week lines.
        QTest::newRow("a name after the records") << QByteArray("Week3=100000000000000005\r\nName=Ann\r\n") << 1 << 5;
    }
    void pickRecordKeys()
    {
        QFETCH(QByteArray, lines);
        QFETCH(int, firstPick);
        QFETCH(int, guess);
        QByteArray content = "[GENERAL]\r\nMaxPlayers=3\r\n[PLAYER2]\r\n";
        // The row that brings its own name must not get a second one in front, or the name would
        // no longer come after the records.
        if (!lines.contains("Name="))
            content += "Name=Ann\r\n";
        // Another section follows, so the player's section ends at a header and not at the end of
        // the file.
        content += lines + "[SPREAD]\r\n";
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("KESTREL.INI"));
        WriteAll(path, content);
        for (const IniFile& doc : BothReads(path)) {
            RecordingSink sink;
            Season s;
            LoadWholeSeason(s, doc, true, sink);
            QCOMPARE(int(s.Picks[2][3][1]), firstPick);
            QCOMPARE(int(s.Picks[2][3][TieBreakIndex]), guess);
            // The names are indexed by player number, so [2] is the section PLAYER2.
            QCOMPARE(ReadPlayerNames(doc, s.MaxPlayers)[2], QStringLiteral("Ann"));
        }
    }

    // The league's text beyond ASCII reads in the encoding of the whole file,
    // which a byte in a player's section, never read by the league's reports,
    // decides. As UTF-8, "\xc3\xa9" is one character and the spread's fields
    // start one byte later than in Windows-1252, where it is two.
    void leagueTextInTheFilesEncoding_data()
    {
        QTest::addColumn<QByteArray>("playerName");
        QTest::addColumn<int>("spread");
        QTest::addColumn<QString>("location");
        // The single byte EB before a line end is not valid UTF-8, and this one place decides for
        // the whole file.
        QTest::newRow("a player's byte makes it Windows-1252") << QByteArray("Zo\xeb") << 234 << QString::fromUtf8("Caf\xc3\x83\xc2\xa9");
        QTest::newRow("UTF-8 throughout") << QByteArray("Zo\xc3\xab") << 345 << QString::fromUtf8("Caf\xc3\xa9");
    }
    void leagueTextInTheFilesEncoding()
    {
        QFETCH(QByteArray, playerName);
        QFETCH(int, spread);
        QFETCH(QString, location);
        // The literal is split before the digits, or the hexadecimal escape would take them in as
        // well.
        const QByteArray content = "[GENERAL]\r\nMaxPlayers=1\r\n[SPREAD]\r\nWeek1=\xc3\xa9" "12345\r\n[TEAM]\r\nLocation1=Caf\xc3\xa9\r\n"
                                   "[PLAYER1]\r\nName=" + playerName + "\r\n";
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("KESTREL.INI"));
        WriteAll(path, content);
        for (const IniFile& doc : BothReads(path)) {
            RecordingSink sink;
            Season s;
            LoadLeagueSeason(s, doc, true, sink);
            // The second field of three characters shows where the first one ended. Read as UTF-8,
            // the record splits into "é12" and "345"; read as Windows-1252, the two bytes of é
            // count separately and the second field is "234".
            QCOMPARE(int(s.Spread[1][1]), spread);
            QCOMPARE(s.TeamLocation[1], location);
        }
    }

    void missingSlotsFromLastRecordRead()
    {
        // Players are read in number order, weeks within a player in week order.
        const Season s = loadFrom("[PLAYER1]\r\nName=A\r\nWeek1=1111111111111142\r\n"
                                  "[PLAYER2]\r\nName=B\r\nWeek2=11111111111111142\r\nWeek3=\r\n");
        // Ann's place is taken here by A, whose 16 characters would give 1 missing slot, but B's
        // week 2 with 17 characters is read later and sets 0. The empty week 3 does not count as a
        // record, or the result would not stay at 0.
        QCOMPARE(s.MissingGameSlots, 0);
    }

    // One character per game: 1 to 9 stand for themselves and letters go on from A = 10, so F is
    // 15 and Z is 35. Games beyond the end of the record keep the value 1.
    void confidenceRecords_data()
    {
        QTest::addColumn<QByteArray>("record");
        QTest::addColumn<QList<int>>("values");
        QTest::newRow("digits and letters") << QByteArray("9ABF") << (QList<int>{9, 10, 11, 15} + repeat(1, 11));
        QTest::newRow("lower case") << QByteArray("f") << (QList<int>{15} + repeat(1, 14));
        // A character without a usable value leaves the 1 in place but still uses up its game, so
        // Z belongs to game 3.
        QTest::newRow("star and zero keep 1") << QByteArray("*0Z") << (QList<int>{1, 1, 35} + repeat(1, 12));
    }
    void confidenceRecords()
    {
        QFETCH(QByteArray, record);
        QFETCH(QList<int>, values);
        const Season s = loadFrom("[PLAYER1]\r\nName=Ann\r\nConf1=" + record + "\r\n");
        QCOMPARE(confOf(s.Confidence[1][1]), values);
    }

    // Values outside 0 to 35 are written as "0" instead of running past Z. In the other direction
    // a text that is not exactly one character long reads as 0, and case does not matter: K is 10
    // places after A, hence 20.
    void confidenceEncoding()
    {
        QCOMPARE(ConfidenceToChar(0), QStringLiteral("0"));
        QCOMPARE(ConfidenceToChar(9), QStringLiteral("9"));
        QCOMPARE(ConfidenceToChar(10), QStringLiteral("A"));
        QCOMPARE(ConfidenceToChar(35), QStringLiteral("Z"));
        QCOMPARE(ConfidenceToChar(37), QStringLiteral("0"));
        QCOMPARE(ConfidenceToChar(-1), QStringLiteral("0"));
        QCOMPARE(CharToConfidence(u"AB"), 0);
        QCOMPARE(CharToConfidence(u""), 0);
        QCOMPARE(CharToConfidence(u"k"), 20);
    }

    // The name decides whether a player's records count. Ann has no records and gets confidence 1
    // and no picks, while player 2 has an empty name and stays at 0 throughout, although a week 1
    // record is present.
    void playersWithAndWithoutName()
    {
        const Season s = loadFrom("[PLAYER1]\r\nName=Ann\r\n[PLAYER2]\r\nName=\r\nWeek1=22222222222222299\r\n");
        QCOMPARE(confOf(s.Confidence[1][5]), repeat(1, 15));
        QCOMPARE(picksOf(s.Picks[1][5]), repeat(0, 15));
        QCOMPARE(confOf(s.Confidence[2][1]), repeat(0, 15));
        QCOMPARE(picksOf(s.Picks[2][1]), repeat(0, 15));
    }

    // Short names always end up three characters long: "G" is padded with blanks and "Dallas" is
    // cut to "Dal". Keys that are not given keep their defaults, as for Arizona and the helmet of
    // team 6.
    void teamsLoaded()
    {
        const Season s = loadFrom("[TEAM]\r\nLocation14=Oakland\r\nShortName14=Oak\r\nShortName10=G\r\nShortName7=Dallas\r\nHelmet12=0\r\n");
        QCOMPARE(s.TeamLocation[14], QStringLiteral("Oakland"));
        QCOMPARE(s.TeamShortName[14], QStringLiteral("Oak"));
        QCOMPARE(s.TeamShortName[10], QStringLiteral("G  "));
        QCOMPARE(s.TeamShortName[7], QStringLiteral("Dal"));
        QCOMPARE(s.TeamShortName[0], QStringLiteral("   "));
        QCOMPARE(s.TeamLocation[1], QStringLiteral("Arizona"));
        QCOMPARE(s.TeamHelmet[12], 0);
        QCOMPARE(s.TeamHelmet[6], 1);
    }

    void realignment_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<bool>("rejected");
        // The list is read in groups of three, and team 0 stands for an empty place.
        QTest::addColumn<QList<int>>("changes"); // division, place, team … expected after loading
        // The value 0004 is division 0, place 4. Team 29 moves there and its old place, division 1
        // place 4, becomes empty.
        QTest::newRow("Jacksonville to AFC East place 4") << QByteArray("Realign29=0004") << false
                                                          << QList<int>{0, 4, 29, 1, 4, 0};
        // Team 29 already stands at division 1, place 4. Clearing the old place must not wipe out
        // the new one when the two are the same.
        QTest::newRow("own place changes nothing") << QByteArray("Realign29=0104") << false << QList<int>{0, 4, 21, 1, 4, 29};
        QTest::newRow("three characters") << QByteArray("Realign5=104") << true << QList<int>{1, 0, 5};
        // A blank is ignored when a digit field is read, but here the format asks for four digits,
        // so the line is refused. The same goes for the sign in the next row.
        QTest::newRow("inner blank") << QByteArray("Realign5=01 4") << true << QList<int>{1, 0, 5};
        QTest::newRow("sign") << QByteArray("Realign5=-001") << true << QList<int>{1, 0, 5};
        // The same team as in the refused rows around it, so the free place at division 1, place 0
        // shows that the move really happened there and not in the others.
        QTest::newRow("accepted") << QByteArray("Realign5=0003") << false << QList<int>{1, 0, 0, 0, 3, 5};
        QTest::newRow("division above 5") << QByteArray("Realign5=0600") << true << QList<int>{1, 0, 5};
        QTest::newRow("place above 4") << QByteArray("Realign5=0005") << true << QList<int>{1, 0, 5};
    }
    void realignment()
    {
        QFETCH(QByteArray, line);
        QFETCH(bool, rejected);
        QFETCH(QList<int>, changes);
        RecordingSink sink;
        const Season s = loadFrom("[TEAM]\r\n" + line + "\r\n", &sink);
        QCOMPARE(sink.messages.size(), rejected ? 1 : 0);
        if (rejected) {
            // Key and value are taken from the row's line, so the message is compared in full,
            // including the file name given by loadFrom.
            const QString value = QString::fromLatin1(line.mid(line.indexOf('=') + 1));
            const QString key = QString::fromLatin1(line.left(line.indexOf('=')));
            QCOMPARE(sink.messages.first(),
                     "Invalid format for realignment line " + key + " in /seasons/KESTREL.INI\r\n\r\n"
                     "It should be of the format '9999' where the first 2 digits are the Division Code and the last two "
                     "digits are the Placeholder within the Division. The current value '" + value + "' will be ignored.");
        }
        // Steps through the groups of three; the bound i + 2 leaves out an incomplete group at the
        // end.
        for (int i = 0; i + 2 < changes.size(); i += 3)
            QCOMPARE(s.DivisionSlots[changes[i]][changes[i + 1]], changes[i + 2]);
        // A team appears at most once in the table.
        for (int t = 1; t <= LastTeam; ++t) {
            // A count of 0 is allowed, because a team whose place was taken by another may stand
            // nowhere.
            int seen = 0;
            for (const auto& d : s.DivisionSlots)
                seen += int(std::count(d.begin(), d.end(), t));
            QVERIFY(seen <= 1);
        }
    }

    // Both teams ask for division 5, place 0. Team 7 is handled after team 3 and takes the place,
    // and since team 3 has already given up its own, it is left without any division.
    void laterTeamOverwritesEarlier()
    {
        const Season s = loadFrom("[TEAM]\r\nRealign3=0500\r\nRealign7=0500\r\n");
        QCOMPARE(s.DivisionSlots[5][0], 7);
        SilentSink silent;
        RecordingSink sink;
        // A team that is not in the table gives 0 and a message. As 0 is also a valid division,
        // the result alone does not tell the two apart.
        QCOMPARE(InDivision(s, 3, sink), 0);
        QCOMPARE(sink.messages, QStringList{QStringLiteral("Serious error while checking InDivision")});
        QCOMPARE(TeamGroups(s, 3, 7, sink), GroupNone);
        // The sink still holds the message from InDivision, so the new one is looked up at the end
        // of the list.
        QCOMPARE(sink.messages.last(), QStringLiteral("Serious error while checking TeamGroups"));
    }

    // The closest relation wins: same division before same conference, and GroupNone when the
    // conferences differ.
    void teamGroups_data()
    {
        QTest::addColumn<int>("a");
        QTest::addColumn<int>("b");
        QTest::addColumn<int>("group");
        QTest::newRow("Dallas, NY Giants") << 7 << 20 << GroupDivision;
        QTest::newRow("Dallas, Chicago") << 7 << 4 << GroupConference;
        QTest::newRow("Dallas, Denver") << 7 << 8 << GroupNone;
        QTest::newRow("Buffalo, Seattle") << 3 << 26 << GroupConference;
    }
    void teamGroups()
    {
        QFETCH(int, a);
        QFETCH(int, b);
        QFETCH(int, group);
        Season s;
        // The built-in teams and places are enough here, so no season text is loaded.
        SetTeamDefaults(s);
        RecordingSink sink;
        QCOMPARE(TeamGroups(s, a, b, sink), group);
        QCOMPARE(InDivision(s, 7, sink), 3);
        QVERIFY(sink.messages.isEmpty());
    }

    void teamInUse()
    {
        QVERIFY(!IsTeamInUse(QStringLiteral("<NotUsed>")));
        QVERIFY(!IsTeamInUse(QString()));
        // A single blank still counts as a name; the text is not trimmed before the test.
        QVERIFY(IsTeamInUse(QStringLiteral(" ")));
        QVERIFY(IsTeamInUse(QStringLiteral("Dallas")));
    }

    // Spreads are held in tenths, so 35 is 3.5 and shows as +3½. Zero gives an empty text rather
    // than "+0", yet a spread of 5 keeps its 0 before the half.
    void spreadTexts_data()
    {
        QTest::addColumn<int>("tenths");
        QTest::addColumn<QString>("text");
        QTest::newRow("0") << 0 << QString();
        QTest::newRow("5") << 5 << QString::fromUtf8("+0\xc2\xbd");
        QTest::newRow("30") << 30 << QStringLiteral("+3");
        QTest::newRow("35") << 35 << QString::fromUtf8("+3\xc2\xbd");
        QTest::newRow("100") << 100 << QStringLiteral("+10");
    }
    void spreadTexts()
    {
        QFETCH(int, tenths);
        QFETCH(QString, text);
        QCOMPARE(SpreadText(tenths), text);
    }

    void halves_data()
    {
        QTest::addColumn<QString>("in");
        QTest::addColumn<QString>("out");
        // ".5" needs two characters and overwrites the half and the blank after it, so the length
        // stays the same.
        QTest::newRow("half and blank in place") << QString::fromUtf8("+3\xc2\xbd NYG") << QStringLiteral("+3.5NYG");
        QTest::newRow("half at end grows") << QString::fromUtf8("+3\xc2\xbd") << QStringLiteral("+3.5");
        // The first half has no blank behind it and makes the text longer, while the second one
        // uses up the blank before x.
        QTest::newRow("two halves") << QString::fromUtf8("\xc2\xbd\xc2\xbd x") << QStringLiteral(".5.5x");
        QTest::newRow("none") << QStringLiteral("+7 Dal") << QStringLiteral("+7 Dal");
    }
    void halves()
    {
        QFETCH(QString, in);
        QFETCH(QString, out);
        QCOMPARE(HalvesToDecimal(in), out);
    }

    void findingFiles()
    {
        // Two separate folders, so it shows which of them each result was taken from.
        QTemporaryDir program, seasons;
        // No season anywhere: the season folder given is used as it is.
        SeasonLocation none = FindSeasonFiles(seasons.path(), program.path());
        QCOMPARE(none.DefaultIniFile, seasons.filePath("KESTREL.INI"));
        QVERIFY(!none.exists);
        QVERIFY(MissingIniMessage(none.DefaultIniFile).startsWith("The INI file " + none.DefaultIniFile + " could not be found.\r\n\r\nPlease copy"));

        // The name is in lower case on disk, and the location found must carry that spelling,
        // because a file system that tells case apart would not open the other one.
        QFile f(seasons.filePath("kestrel.ini"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("[GENERAL]\r\n");
        f.close();
        // The INI file beside the program contributes its INIPath, which leads to the season
        // folder.
        QFile beside(program.filePath("KESTREL.INI"));
        QVERIFY(beside.open(QIODevice::WriteOnly));
        beside.write("[GENERAL]\r\nINIPath=" + QFile::encodeName(seasons.path()) + "\r\n");
        beside.close();

        // With no season folder given, the search has to follow INIPath. The file there is found,
        // and the help file still comes from the program's folder.
        const SeasonLocation loc = FindSeasonFiles(QString(), program.path());
        QCOMPARE(loc.DefaultIniFile, seasons.filePath("kestrel.ini"));
        QVERIFY(loc.exists);
        QVERIFY(loc.HelpFile.startsWith(program.path()));

        // The same folder again, written with backslashes and one at the end, must lead to the
        // same file.
        QVERIFY(WriteIniString("GENERAL", "INIPath", QDir::toNativeSeparators(seasons.path()).replace('/', '\\') + "\\", program.filePath("KESTREL.INI")).ok);
        QCOMPARE(FindSeasonFiles(QString(), program.path()).DefaultIniFile, seasons.filePath("kestrel.ini"));
    }

    void seasonName_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("complains");
        QTest::newRow("current") << "/s/KESTREL.INI" << "Current" << false;
        QTest::newRow("archived") << "/s/KES1995.INI" << "1995" << false;
        // A name that is not a valid year is still returned; the message comes in addition to it.
        // In this way the caller has something to show for such a file.
        QTest::newRow("letters") << "/s/KESabc.INI" << "abc" << true;
        QTest::newRow("leading zero") << "/s/KES0995.INI" << "0995" << true;
        QTest::newRow("no year") << "/s/KES.INI" << ".INI" << true;
        QTest::newRow("no extension") << "/s/KES2001" << "2001" << false;
    }
    void seasonName()
    {
        QFETCH(QString, file);
        QFETCH(QString, name);
        QFETCH(bool, complains);
        RecordingSink sink;
        // The second path is the current season's file, and a match gives "Current" without a look
        // at the year.
        QCOMPARE(SeasonName(file, QStringLiteral("/s/KESTREL.INI"), sink), name);
        // Whole lists are compared, so a second message or an unexpected one fails as well.
        QCOMPARE(sink.messages, complains ? QStringList{"Year name <" + name + "> is not valid!"} : QStringList{});
    }

    // The loaders' view of a field: blanks are skipped, reading stops at the first character that
    // does not belong, and a value that does not fit gives 0 rather than a cut-off number.
    void digitFields_data()
    {
        QTest::addColumn<QByteArray>("field");
        QTest::addColumn<int>("value");
        QTest::newRow("digits") << QByteArray("07") << 7;
        QTest::newRow("blank inside") << QByteArray("1 2") << 12;
        QTest::newRow("letters") << QByteArray("ab") << 0;
        QTest::newRow("leading number") << QByteArray("3x") << 3;
        QTest::newRow("sign") << QByteArray("-5") << -5;
        QTest::newRow("decimal rounds to even") << QByteArray("2.5") << 2;
        QTest::newRow("exponent") << QByteArray("1E2") << 100;
        QTest::newRow("hex") << QByteArray("&HF") << 15;
        QTest::newRow("overflow reads 0") << QByteArray("9E9") << 0;
    }
    void digitFields()
    {
        QFETCH(QByteArray, field);
        QFETCH(int, value);
        QCOMPARE(ValField(std::string_view(field.constData(), std::size_t(field.size()))), value);
    }

    // A record holds twelve digits per game, year to minute. An entry that is all zeros, missing
    // or not a real date and time means that the game has no kickoff, and no error is raised.
    void kickoffs_data()
    {
        QTest::addColumn<QByteArray>("section"); // after the 32-team [GENERAL]
        QTest::addColumn<int>("game");
        QTest::addColumn<QString>("kickoff"); // yyyy-MM-dd HH:mm US Eastern; empty: none
        const QByteArray zeros(12, '0');
        QTest::newRow("no section") << QByteArray() << 1 << "";
        QTest::newRow("game 1") << QByteArray("[KICKOFF]\nWeek1=202309072020\n") << 1 << "2023-09-07 20:20";
        // Fifteen empty entries of twelve characters put game 16 at position 180.
        QTest::newRow("game 16 after zeros") << QByteArray("[KICKOFF]\nWeek1=" + zeros.repeated(15) + "202309112015\n") << 16
                                           << "2023-09-11 20:15";
        // Game 2 does have a kickoff, which must not slip into the empty place of game 1.
        QTest::newRow("zeros: none") << QByteArray("[KICKOFF]\nWeek1=" + zeros + "202309072020\n") << 1 << "";
        QTest::newRow("past the record's end") << QByteArray("[KICKOFF]\nWeek1=202309072020\n") << 2 << "";
        // Month 13 does not exist; in the next row it is the hour 25 and the letters in the
        // minutes that spoil the entry.
        QTest::newRow("no date") << QByteArray("[KICKOFF]\nWeek1=202313072020\n") << 1 << "";
        QTest::newRow("no time") << QByteArray("[KICKOFF]\nWeek1=2023090725xx\n") << 1 << "";
        QTest::newRow("another week") << QByteArray("[KICKOFF]\nWeek2=202309142015\n") << 1 << "";
    }
    void kickoffs()
    {
        QFETCH(QByteArray, section);
        QFETCH(int, game);
        QFETCH(QString, kickoff);
        // Four characters per game: game 1, then fourteen empty games, then game 16, so 64
        // characters in total. The league of 32 teams is needed for the sixteenth game.
        const QByteArray schedule = "[SCHEDULES]\nWeek1=" + QByteArray("0913") + QByteArray(14 * 4, '0') + "0321\n";
        const Season with = loadFrom("[GENERAL]\nTeams=32\n" + schedule + section);
        const auto k = GameKickoff(with, 1, game);
        // The result may be empty and is tested before use. Converting to the kickoff time zone
        // makes the comparison independent of the time zone of the machine.
        QCOMPARE(k ? k->toTimeZone(KickoffTimeZone()).toString(QStringLiteral("yyyy-MM-dd HH:mm")) : QString(), kickoff);
        // The section changes nothing else.
        const Season without = loadFrom("[GENERAL]\nTeams=32\n" + schedule);
        QCOMPARE(with.Schedule, without.Schedule);
        QCOMPARE(with.MaxWeeks, without.MaxWeeks);
    }
};

} // namespace kestrel::test

QTEST_GUILESS_MAIN(kestrel::test::TestSeasonLoading)
#include "test_season_loading.moc"
