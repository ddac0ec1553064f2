// Times the league views on a full season: the division tables of a week, all
// eleven rankings for the league and both conferences, straight up and against
// the spread, and the season of every team, each computed and formatted from
// the loaded season as the windows do, for the built-in 30-team league and
// the 32-team one, whose playoff picture is timed too. A season twice as long
// shows how the cost grows with the number of weeks.

#include "bench_timing.h"
#include "league/division_tables.h"
#include "league/league_stats.h"
#include "league/playoff_seeds.h"
#include "season_maker.h"
#include "league/team_stats.h"

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace kestrel;

namespace {

std::size_t Tables(const Season& s, int week)
{
    SilentSink sink;
    const DivisionRecords records = BuildTables(s, week, sink);
    std::size_t lines = 0;
    for (int d = FirstDivision; d <= s.League.LastDivision; ++d)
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
    for (int t = NoTeam + 1; t <= s.League.LastTeam; ++t)
        lines += ShowTeam(s, t).size();
    return lines;
}

struct Timing {
    std::vector<double> times;
    std::size_t lines = 0;
    double median() const { return Median(times); }
    double fastest() const { return *std::min_element(times.begin(), times.end()); }
};

// The four figures of one season, one run each.
struct Views {
    Season season;
    Timing tables, rankings, slowestRanking, teams, playoff;

    void run(bool keep)
    {
        const Season& s = season;
        const int week = s.MaxWeeks;
        std::size_t lines = 0;
        const double t = TimeMs([&] { tables.lines = Tables(s, week); });
        const double r = TimeMs([&] { rankings.lines = AllRankings(s, week); });
        double slowest = 0;
        for (int c = FirstCategory; c <= LastCategory; ++c)
            slowest = std::max(slowest, TimeMs([&] {
                lines = Ranking(s, week, static_cast<StatsCategory>(c), LeagueFilter::League, true);
            }));
        const double m = TimeMs([&] { teams.lines = AllTeams(s); });
        double p = 0;
        if (s.League.Modern())
            p = TimeMs([&] {
                const PlayoffPicture picture = ComputePlayoffPicture(s, week);
                playoff.lines = picture.Conferences[0].Seeds.size() + picture.Conferences[1].Seeds.size();
            });
        if (!keep)
            return;
        if (s.League.Modern())
            playoff.times.push_back(p);
        tables.times.push_back(t);
        rankings.times.push_back(r);
        slowestRanking.times.push_back(slowest);
        teams.times.push_back(m);
    }

    void print() const
    {
        const int weeks = season.MaxWeeks;
        char title[64];
        std::snprintf(title, sizeof title, "%d teams, %d weeks x %d games", season.League.LastTeam, weeks,
                      season.League.MaxGames);
        std::printf("%-36s   median     fastest\n", title);
        std::printf("  division tables of week %2d        %8.3f ms %8.3f ms  (%zu lines)\n", weeks, tables.median(),
                    tables.fastest(), tables.lines);
        std::printf("  all 66 rankings of week %2d        %8.3f ms %8.3f ms  (%zu lines)\n", weeks,
                    rankings.median(), rankings.fastest(), rankings.lines);
        std::printf("  slowest single ranking            %8.3f ms %8.3f ms\n", slowestRanking.median(),
                    slowestRanking.fastest());
        std::printf("  all %d team statistics            %8.3f ms %8.3f ms  (%zu lines)\n", season.League.LastTeam,
                    teams.median(), teams.fastest(), teams.lines);
        if (!playoff.times.empty())
            std::printf("  playoff picture of week %2d        %8.3f ms %8.3f ms  (%zu seeds)\n", season.LastRegularWeek,
                        playoff.median(), playoff.fastest(), playoff.lines);
    }
};

} // namespace

int main()
{
    constexpr int Rounds = 400, Warmup = 40;
    // Each league's usual season and one twice as long; the four take turns,
    // so a busy moment of the machine weighs on all of them.
    std::vector<Views> views;
    for (const LeagueSize& league : {BuiltInLeague(), ModernLeague()})
        for (int weeks : {league.DefaultMaxWeeks, 2 * league.DefaultMaxWeeks})
            views.push_back({MakePool({.league = league, .weeks = weeks}).season, {}, {}, {}, {}, {}});
    for (int round = 0; round < Rounds + Warmup; ++round)
        for (Views& v : views)
            v.run(round >= Warmup);
    std::printf("league views from a loaded season, %d rounds\n", Rounds);
    for (const Views& v : views)
        v.print();
    for (std::size_t i = 0; i + 1 < views.size(); i += 2) {
        const Views& one = views[i];
        const Views& two = views[i + 1];
        std::printf("%d teams, ratio %d/%d weeks (fastest): tables %.2f, rankings %.2f, team statistics %.2f\n",
                    one.season.League.LastTeam, two.season.MaxWeeks, one.season.MaxWeeks,
                    two.tables.fastest() / one.tables.fastest(), two.rankings.fastest() / one.rankings.fastest(),
                    two.teams.fastest() / one.teams.fastest());
    }
    return 0;
}
