// The playoff picture of a 32-team season: real seasons from the public games
// table against the league's published final standings, the number of seeds
// a season keeps, and the postseason weeks.
#include "league/division_ranking.h"
#include "league_builder.h"
#include "season/loaders.h"
#include "league/playoff_seeds.h"
#include "import/season_import.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <array>
#include <map>

using namespace kestrel;
using kestrel::test::CodeOf;
using kestrel::test::Codes;

namespace {

const QString Fixtures = QStringLiteral(KESTREL_FIXTURES "/league/");

// A new season file holding year from the games table csv, loaded.
bool Imported(const QTemporaryDir& dir, const QString& csv, int year, Season& s)
{
    const QString file = dir.filePath(QStringLiteral("KESTREL.INI"));
    const ImportPlan plan = PlanImportFromFile(csv, IniFile::load(file), ImportOptions{year});
    if (!plan.error.isEmpty() || !CommitImport(plan, file).ok)
        return false;
    SilentSink sink;
    LoadWholeSeason(s, IniFile::load(file), true, sink);
    return s.League.Modern();
}

QString CsvText(const QString& name, int year, int rows = -1)
{
    QFile f(Fixtures + name);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QStringList kept;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("season,") || line.startsWith(QByteArray::number(year) + ','))
            kept << QString::fromUtf8(line);
    return rows < 0 ? kept.join(u'\n') : kept.mid(0, rows + 1).join(u'\n');
}

// The published standings: each division's clubs in order, each conference's seeds.
struct Published {
    std::map<QString, QStringList> divisions;
    std::map<QString, std::map<int, QString>> seeds;
    // Where the table gives them: wins, losses, ties, points scored and allowed.
    std::map<QString, std::array<int, 5>> records;
};

// The code of a club that has moved, as the tests' team table spells it.
QString TodaysCode(const QString& code)
{
    static const QHash<QString, QString> moved = {{"OAK", "LV"}, {"SD", "LAC"}, {"STL", "LA"}};
    return moved.value(code, code);
}

Published ReadStandings(const QString& name, int year)
{
    Published p;
    const QStringList lines = CsvText(name, year).split(u'\n');
    for (const QString& line : lines.mid(1)) {
        const QStringList f = line.split(u','); // season,conf,division,team,div_rank,seed
        if (f.size() < 6)
            continue;
        QStringList& division = p.divisions[f[2]];
        const int rank = f[4].toInt();
        while (division.size() < rank)
            division << QString();
        division[rank - 1] = TodaysCode(f[3]);
        if (!f[5].isEmpty())
            p.seeds[f[1]][f[5].toInt()] = TodaysCode(f[3]);
        if (f.size() >= 11)
            p.records[TodaysCode(f[3])] = {f[6].toInt(), f[7].toInt(), f[8].toInt(), f[9].toInt(), f[10].toInt()};
    }
    return p;
}

} // namespace

class TestPlayoffSeeds : public QObject {
    Q_OBJECT

private slots:
    void realSeason_data();
    void realSeason();
    void seedsPerConference_data();
    void seedsPerConference();
    void postseasonWeekShowsTheLastRegularWeek();
    void builtInLeagueHasNoPicture();
};

void TestPlayoffSeeds::realSeason_data()
{
    QTest::addColumn<int>("year");
    QTest::addColumn<QString>("games");
    QTest::addColumn<QString>("standings");
    // The Rams win the NFC West over Seattle (10-7 each, split) on common
    // games; Pittsburgh over Denver (10-7) head-to-head; Tampa Bay above the
    // Rams among the division winners; Carolina above New Orleans (5-12).
    QTest::newRow("2024") << 2024 << "nfl-2024.csv" << "nfl-2024-standings.csv";
    // Buffalo and Kansas City, division winners at 11-6, seeded head-to-head;
    // Cleveland and Miami (11-6) the wild cards; Green Bay the last of Green
    // Bay, Seattle and New Orleans at 9-8; Tampa Bay over New Orleans and
    // Jacksonville over Indianapolis (9-8) in their divisions.
    QTest::newRow("2023") << 2023 << "nfl-2023.csv" << "nfl-2023-standings.csv";
    // Six seeds; ties in Seattle's, Arizona's, Washington's and Cincinnati's
    // records; Kansas City over Oakland (12-4) head-to-head; Houston over
    // Tennessee (9-7) on division record; Detroit the last wild card over
    // Tampa Bay (9-7).
    QTest::newRow("2016") << 2016 << "nfl-2016.csv" << "nfl-2016-standings.csv";
}

void TestPlayoffSeeds::realSeason()
{
    QFETCH(int, year);
    QFETCH(QString, games);
    QFETCH(QString, standings);
    QTemporaryDir dir;
    Season s;
    QVERIFY(Imported(dir, Fixtures + games, year, s));
    const Published published = ReadStandings(standings, year);
    QCOMPARE(static_cast<int>(published.divisions.size()), s.League.DivisionCount);

    const ClubStandings table(s, s.LastRegularWeek);
    for (const auto& [code, record] : published.records) {
        const TeamRecord& r = table.Record(Codes()[code]);
        QCOMPARE((std::array<int, 5>{r.W, r.L, r.T, r.F, r.A}), record);
    }
    for (int d = FirstDivision; d <= s.League.LastDivision; ++d) {
        QStringList order;
        for (const RankedClub& club : table.RankDivision(d)) {
            order << CodeOf(club.Team);
            QVERIFY(!club.CoinToss);
        }
        const QString name = DivisionName(s, d);
        QCOMPARE(order, published.divisions.at(name));
    }

    const PlayoffPicture picture = ComputePlayoffPicture(s, s.LastRegularWeek);
    for (const ConferencePicture& conference : picture.Conferences) {
        std::map<int, QString> seeds;
        for (const PlayoffClub& club : conference.Seeds) {
            seeds[club.Seed] = CodeOf(club.Team);
            QCOMPARE(club.How, club.Seed <= DivisionSeeds ? Berth::Division : Berth::WildCard);
        }
        QCOMPARE(seeds, published.seeds.at(conference.Name));
        QCOMPARE(static_cast<int>(conference.FirstOut.size()), ClubsOutShown);
    }
    QVERIFY(!picture.AnyCoinToss());
}

void TestPlayoffSeeds::seedsPerConference_data()
{
    QTest::addColumn<QString>("games");
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("seeds");
    // The opening games of those seasons, as the public table holds them.
    QTest::newRow("2015: six") << "2015,REG,1,2015-09-10,20:30,PIT,21,NE,28" << 2015 << 6;
    QTest::newRow("2019: six") << "2019,REG,1,2019-09-05,20:20,GB,10,CHI,3" << 2019 << 6;
    QTest::newRow("2020: seven") << "2020,REG,1,2020-09-10,20:20,HOU,20,KC,34" << 2020 << 7;
}

void TestPlayoffSeeds::seedsPerConference()
{
    QFETCH(QString, games);
    QFETCH(int, year);
    QFETCH(int, seeds);
    QTemporaryDir dir;
    const QString csv = dir.filePath(QStringLiteral("games.csv"));
    {
        QFile f(csv);
        QVERIFY(f.open(QIODevice::WriteOnly));
        QVERIFY(f.write("season,game_type,week,gameday,gametime,away_team,away_score,home_team,home_score\n"
                        + games.toUtf8() + '\n') > 0);
    }
    Season s;
    QVERIFY(Imported(dir, csv, year, s));
    QCOMPARE(s.PlayoffTeams, seeds);
    for (const ConferencePicture& conference : ComputePlayoffPicture(s, 1).Conferences)
        QCOMPARE(static_cast<int>(conference.Seeds.size()), seeds);

    // Without the key a 32-team season keeps seven; a value other than six reads as seven.
    for (const auto& [text, expected] : {std::pair{"", 7}, std::pair{"PlayoffTeams=6\n", 6}, std::pair{"PlayoffTeams=5\n", 7}}) {
        Season other;
        LoadSettings(other, IniFile::fromBytes(QString(), QByteArray("[GENERAL]\nTeams=32\n") + text), true);
        QCOMPARE(other.PlayoffTeams, expected);
    }
}

void TestPlayoffSeeds::postseasonWeekShowsTheLastRegularWeek()
{
    QTemporaryDir dir;
    Season s;
    QVERIFY(Imported(dir, Fixtures + QStringLiteral("nfl-2024.csv"), 2024, s));
    // A game in the first postseason week changes no record the seeds use.
    const auto [vs, hs] = GameSlots(FirstGame);
    s.Schedule[s.LastRegularWeek + 1][vs] = static_cast<std::int16_t>(Codes()["LAC"]);
    s.Schedule[s.LastRegularWeek + 1][hs] = static_cast<std::int16_t>(Codes()["HOU"]);
    s.Scores[s.LastRegularWeek + 1][vs] = 12;
    s.Scores[s.LastRegularWeek + 1][hs] = 32;
    const PlayoffPicture postseason = ComputePlayoffPicture(s, s.LastRegularWeek + 1);
    QCOMPARE(postseason.Week, s.LastRegularWeek);
    const ConferencePicture& afc = postseason.Conferences[0];
    QCOMPARE(CodeOf(afc.Seeds[3].Team), QStringLiteral("HOU"));
    QCOMPARE(afc.Seeds[3].Record.W, 10);
    QCOMPARE(afc.Seeds[3].Record.L, 7);
}

void TestPlayoffSeeds::builtInLeagueHasNoPicture()
{
    kestrel::test::LeagueBuilder b;
    b.game(1, 1, kestrel::test::Dallas, kestrel::test::NYGiants, 20, 10);
    for (const ConferencePicture& conference : ComputePlayoffPicture(b.s, 1).Conferences)
        QVERIFY(conference.Seeds.empty());
}

QTEST_GUILESS_MAIN(TestPlayoffSeeds)
#include "test_playoff_seeds.moc"
