// Times kestrel's import of one year from a games table of every year
// (about 2.1 MB, the public table's header and row shape, made-up but
// plausible games): reading the table, planning against the season file
// and the one save. Prints the fastest of the runs of a first import into
// a new file and of a re-run over the imported file.
//   bench_import [runs]

#include "bench_timing.h"
#include "import/season_import.h"

#include <QDate>
#include <QFileInfo>
#include <QLocale>
#include <QStringList>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <random>
#include <vector>

using namespace kestrel;

namespace {

// The column names stand in the same order as the values of the row built in makeTable, 46 in
// both. A row carries no names, so a column added, dropped or moved here needs the same change
// there.
const char* const Header =
    "game_id,season,game_type,week,gameday,weekday,gametime,away_team,away_score,home_team,home_score,location,result,total,"
    "overtime,old_game_id,gsis,nfl_detail_id,pfr,pff,espn,ftn,away_rest,home_rest,away_moneyline,home_moneyline,spread_line,"
    "away_spread_odds,home_spread_odds,total_line,under_odds,over_odds,div_game,roof,surface,temp,wind,away_qb_id,home_qb_id,"
    "away_qb_name,home_qb_name,away_coach,home_coach,referee,stadium_id,stadium\n";

// The codes of the year's teams.
std::vector<QString> teamsOf(int year)
{
    // These 28 codes serve every year; the codes pushed below depend on it. 1999 ends with OAK,
    // STL and SD, 31 teams in all, while 2023 ends with LV, LA, LAC and HOU, 32 in all.
    std::vector<QString> t = {"ARI", "ATL", "BUF", "CHI", "CIN", "CLE", "DAL", "DEN", "DET", "GB",  "TEN",
                              "IND", "KC",  "MIA", "MIN", "NE",  "NO",  "NYG", "NYJ", "PHI", "PIT", "SF",
                              "SEA", "TB",  "WAS", "JAX", "CAR", "BAL"};
    t.push_back(year <= 2019 ? "OAK" : "LV");
    t.push_back(year <= 2015 ? "STL" : "LA");
    t.push_back(year <= 2016 ? "SD" : "LAC");
    if (year >= 2002)
        t.push_back("HOU");
    return t;
}

// Writes one row per game, year by year and round by round, all drawn from one generator. 2023
// gets 281 rows: eight weeks of 16 games, ten weeks of 14, and 13 playoff games.
QByteArray makeTable(int firstYear, int lastYear)
{
    // The fixed seed gives the same table on every run with the same standard library, so timings
    // can be compared.
    std::mt19937 rng(2026);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    QByteArray out = Header;
    int id = 0;
    for (int year = firstYear; year <= lastYear; ++year) {
        std::vector<QString> teams = teamsOf(year);
        const int regularWeeks = year >= 2021 ? 18 : 17;
        // Moves to the first Sunday on or after 7 September: in 2023 the 7th is a Thursday, so
        // week 1 is played around the 10th.
        QDate sunday(year, 9, 7);
        while (sunday.dayOfWeek() != Qt::Sunday)
            sunday = sunday.addDays(1);
        struct Round { QString type; int week, games; };
        std::vector<Round> rounds;
        // Half the teams, rounded down, is the number of games, less two in weeks 5 to 14 for
        // teams with a week off. With 31 teams that is 15 or 13, and one more team is idle.
        for (int w = 1; w <= regularWeeks; ++w)
            rounds.push_back({"REG", w, static_cast<int>(teams.size()) / 2 - (w >= 5 && w <= 14 ? 2 : 0)});
        rounds.push_back({"WC", regularWeeks + 1, year >= 2020 ? 6 : 4});
        rounds.push_back({"DIV", regularWeeks + 2, 4});
        rounds.push_back({"CON", regularWeeks + 3, 2});
        rounds.push_back({"SB", regularWeeks + 4, 1});
        for (const Round& r : rounds) {
            // Pairing neighbours of a fresh shuffle keeps a team from playing twice in a round.
            // The highest index used is 31, for game 16 of a 32-team week.
            std::shuffle(teams.begin(), teams.end(), rng);
            for (int g = 0; g < r.games; ++g) {
                const QString& away = teams[static_cast<std::size_t>(2 * g)];
                const QString& home = teams[static_cast<std::size_t>(2 * g + 1)];
                // The first regular-season game of a week moves to Thursday and the last to
                // Monday; playoff games stay on Sunday.
                const bool thursday = g == 0 && r.type == QLatin1String("REG");
                const bool monday = g == r.games - 1 && r.type == QLatin1String("REG");
                const QDate day = thursday ? sunday.addDays(-3) : monday ? sunday.addDays(1) : sunday;
                const QString time = thursday || monday ? "20:15" : (g % 3 == 0 ? "16:25" : "13:00");
                const int awayScore = pick(0, 45), homeScore = pick(0, 45);
                const double spread = pick(-30, 30) / 2.0;
                // A braced list is evaluated from left to right, so ++id in the old_game_id column
                // takes effect before the later columns that add id. The first game gives
                // 2000000001, 50001 and 400000001.
                const QStringList row = {
                    QStringLiteral("%1_%2_%3_%4").arg(year).arg(r.week, 2, 10, QLatin1Char('0')).arg(away, home),
                    QString::number(year), r.type, QString::number(r.week), day.toString(Qt::ISODate),
                    QLocale::c().dayName(day.dayOfWeek()), time, away, QString::number(awayScore), home, QString::number(homeScore),
                    "Home", QString::number(homeScore - awayScore), QString::number(homeScore + awayScore), pick(0, 20) == 0 ? "1" : "0",
                    QString::number(2000000000 + ++id), QString::number(50000 + id), "", QStringLiteral("%1%2%30%4").arg(year).arg(day.month(), 2, 10, QLatin1Char('0')).arg(day.day(), 2, 10, QLatin1Char('0')).arg(home.toLower()),
                    "", QString::number(400000000 + id), "", "7", "7", QString::number(pick(-400, 400)), QString::number(pick(-400, 400)),
                    QString::number(spread), "-110", "-110", QString::number(pick(70, 110) / 2.0), "-110", "-110", pick(0, 2) == 0 ? "1" : "0",
                    pick(0, 3) == 0 ? "dome" : "outdoors", "grass", QString::number(pick(20, 90)), QString::number(pick(0, 20)),
                    QStringLiteral("00-00%1").arg(pick(10000, 99999)), QStringLiteral("00-00%1").arg(pick(10000, 99999)),
                    "Quinn Backfield", "Sam Pocketson", "Chris Headcoach", "Pat Sideline", "Lee Referee",
                    home + "00", "\"" + home + " Stadium, Field " + QString::number(pick(1, 9)) + "\""};
                // The join adds no quotes. The stadium is the one value with a comma inside, so it
                // brings its own quotes.
                out += row.join(QLatin1Char(',')).toUtf8() + '\n';
            }
            // Playoff rounds move the date on too, so the last 2023 game falls on 4 February 2024
            // while its season column still says 2023.
            sunday = sunday.addDays(7);
        }
    }
    return out;
}

} // namespace

int main(int argc, char** argv)
{
    // Text that is not a number gives 0 and is raised to 1; without a run the starting values of
    // 1e9 would be printed.
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
    QTemporaryDir dir;
    const QString csv = dir.filePath(QStringLiteral("games.csv"));
    {
        // The inner scope closes the file, so its bytes are written out before the size is taken
        // and the import reads it.
        const QByteArray table = makeTable(1999, 2025);
        QFile f(csv);
        if (!f.open(QIODevice::WriteOnly) || f.write(table) != table.size()) {
            std::fprintf(stderr, "bench_import: cannot write %s\n", qPrintable(csv));
            return 1;
        }
    }
    const qint64 size = QFileInfo(csv).size();
    ImportOptions options;
    options.year = 2023;

    double first = 1e9, again = 1e9;
    int records = 0;
    for (int i = 0; i < runs; ++i) {
        // Each run needs a name of its own: a season file left by an earlier run would turn the
        // first import into a re-run.
        const QString season = dir.filePath(QStringLiteral("KES%1.INI").arg(i));
        bool ok = true;
        // The time covers loading the season, planning and committing. A plan with an error is not
        // committed.
        first = std::min(first, TimeMs([&] {
            const ImportPlan plan = PlanImportFromFile(csv, IniFile::load(season), options);
            records = static_cast<int>(plan.edits.size());
            ok = plan.error.isEmpty() && CommitImport(plan, season).ok;
        }));
        // The file now holds the import, so the same table must plan no edits at all; a single one
        // fails the benchmark.
        again = std::min(again, TimeMs([&] {
            const ImportPlan plan = PlanImportFromFile(csv, IniFile::load(season), options);
            ok = ok && plan.error.isEmpty() && plan.edits.empty() && CommitImport(plan, season).ok;
        }));
        if (!ok) {
            std::fprintf(stderr, "bench_import: the import failed\n");
            return 1;
        }
    }
    std::printf("table %.2f MB (1999-2025), year 2023: first import %.1f ms (%d edits), re-run %.1f ms (fastest of %d)\n",
                static_cast<double>(size) / 1e6, first, records, again, runs);
    return 0;
}
