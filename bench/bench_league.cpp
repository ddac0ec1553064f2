// Times the league views on a full season: the division tables of a week, all
// eleven rankings for the league and both conferences, straight up and against
// the spread, and the season of every team, each computed and formatted from
// the loaded season as the windows do. A season twice as long shows how the
// cost grows with the number of weeks.

#include "division_tables.h"
#include "league_stats.h"
#include "team_stats.h"
#include "teams.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <random>
#include <vector>

using namespace kestrel;

namespace {

Season MakeSeason(int weeks)
{
    Season s;
    s.MaxWeeks = weeks;
    s.SizeWeekArrays();
    s.SizePoolArrays();
    SetTeamDefaults(s);
    std::mt19937 rng(1995);
    auto roll = [&rng](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    for (int w = FirstWeek; w <= s.MaxWeeks; ++w) {
        std::vector<int> teams(LastTeam);
        for (int t = 0; t < LastTeam; ++t)
            teams[t] = t + 1;
        std::shuffle(teams.begin(), teams.end(), rng);
        for (int slot = FirstSlot; slot <= LastSlot; ++slot) {
            s.Schedule[w][slot] = static_cast<std::int16_t>(teams[slot]);
            s.Scores[w][slot] = static_cast<std::int16_t>(roll(45));
        }
        for (int g = FirstGame; g <= MaxGames; ++g) {
            const auto [v, h] = GameSlots(g);
            s.Spread[w][roll(2) ? v : h] = static_cast<std::int16_t>(5 * roll(30));
            s.Overtime[w][g] = roll(8) == 0;
        }
    }
    return s;
}

std::size_t Tables(const Season& s, int week)
{
    SilentSink sink;
    const DivisionRecords records = BuildTables(s, week, sink);
    std::size_t lines = 0;
    for (int d = FirstDivision; d <= LastDivision; ++d)
        lines += ShowDivision(s, records, d).size();
    return lines;
}

std::size_t Ranking(const Season& s, int week, StatsCategory c, LeagueFilter f, bool vsSpread)
{
    SilentSink sink;
    return ShowStats(s, ComputeStats(s, week, c, vsSpread), c, f, sink).size();
}

std::size_t AllRankings(const Season& s, int week)
{
    std::size_t lines = 0;
    for (int c = FirstCategory; c <= LastCategory; ++c)
        for (LeagueFilter f : {LeagueFilter::League, LeagueFilter::AFC, LeagueFilter::NFC})
            for (bool vsSpread : {false, true})
                lines += Ranking(s, week, static_cast<StatsCategory>(c), f, vsSpread);
    return lines;
}

std::size_t AllTeams(const Season& s)
{
    std::size_t lines = 0;
    for (int t = NoTeam + 1; t <= LastTeam; ++t)
        lines += ShowTeam(s, t).size();
    return lines;
}

double Millis(const std::function<std::size_t()>& fn, std::size_t& lines)
{
    const auto start = std::chrono::steady_clock::now();
    lines = fn();
    const auto stop = std::chrono::steady_clock::now();
    return std::chrono::duration<double, std::milli>(stop - start).count();
}

struct Timing {
    std::vector<double> times;
    std::size_t lines = 0;
    double median()
    {
        std::nth_element(times.begin(), times.begin() + static_cast<std::ptrdiff_t>(times.size() / 2), times.end());
        return times[times.size() / 2];
    }
    double fastest() const { return *std::min_element(times.begin(), times.end()); }
};

// The four figures of one season, one run each.
struct Views {
    Timing tables, rankings, slowestRanking, teams;

    void run(const Season& s, bool keep)
    {
        const int week = s.MaxWeeks;
        std::size_t lines = 0;
        const double t = Millis([&] { return Tables(s, week); }, tables.lines);
        const double r = Millis([&] { return AllRankings(s, week); }, rankings.lines);
        double slowest = 0;
        for (int c = FirstCategory; c <= LastCategory; ++c)
            slowest = std::max(slowest, Millis([&] {
                return Ranking(s, week, static_cast<StatsCategory>(c), LeagueFilter::League, true);
            }, lines));
        const double m = Millis([&] { return AllTeams(s); }, teams.lines);
        if (!keep)
            return;
        tables.times.push_back(t);
        rankings.times.push_back(r);
        slowestRanking.times.push_back(slowest);
        teams.times.push_back(m);
    }

    void print(int weeks)
    {
        std::printf("%d weeks x 15 games                   median     fastest\n", weeks);
        std::printf("  division tables of week %2d        %8.3f ms %8.3f ms  (%zu lines)\n", weeks, tables.median(),
                    tables.fastest(), tables.lines);
        std::printf("  all 66 rankings of week %2d        %8.3f ms %8.3f ms  (%zu lines)\n", weeks,
                    rankings.median(), rankings.fastest(), rankings.lines);
        std::printf("  slowest single ranking            %8.3f ms %8.3f ms\n", slowestRanking.median(),
                    slowestRanking.fastest());
        std::printf("  all 30 team statistics            %8.3f ms %8.3f ms  (%zu lines)\n", teams.median(),
                    teams.fastest(), teams.lines);
    }
};

} // namespace

int main()
{
    constexpr int Rounds = 400, Warmup = 40;
    const Season season = MakeSeason(DefaultMaxWeeks);
    const Season twice = MakeSeason(2 * DefaultMaxWeeks);
    // The two seasons take turns, so a busy moment of the machine weighs on both.
    Views one, two;
    for (int round = 0; round < Rounds + Warmup; ++round) {
        one.run(season, round >= Warmup);
        two.run(twice, round >= Warmup);
    }
    std::printf("league views from a loaded season, %d rounds\n", Rounds);
    one.print(DefaultMaxWeeks);
    two.print(2 * DefaultMaxWeeks);
    std::printf("ratio %d/%d weeks (fastest): tables %.2f, rankings %.2f, team statistics %.2f\n", 2 * DefaultMaxWeeks,
                DefaultMaxWeeks, two.tables.fastest() / one.tables.fastest(),
                two.rankings.fastest() / one.rankings.fastest(), two.teams.fastest() / one.teams.fastest());
    return 0;
}
