#include "season.h"

#include "checked_index.h"

namespace kestrel {

LeagueSize BuiltInLeague()
{
    return LeagueSize{};
}

LeagueSize ModernLeague()
{
    LeagueSize l;
    l.Teams = ModernLeagueTeams;
    l.MaxGames = MostGames;
    l.LastSlot = MostSlots - 1;
    l.SlotCount = MostSlots;
    l.LastTeam = MostTeams;
    l.LastDivision = MostDivisions - 1;
    l.DivisionCount = MostDivisions;
    l.LastPosition = 3;
    l.PositionCount = 4;
    l.LastAfcDivision = 3;
    l.TieBreakIndex = MostGames + 1;
    l.LastOption = MostOptions;
    l.FixedRegularSeasonEnd = 18;
    l.DefaultMaxWeeks = 22;
    l.DefaultLastRegularWeek = 18;
    return l;
}

LeagueSize LeagueForTeams(int teams)
{
    return teams == ModernLeagueTeams ? ModernLeague() : BuiltInLeague();
}

Season::Season()
{
    SizeWeekArrays();
    SizePoolArrays();
}

void Season::SizeWeekArrays()
{
    const auto weeks = static_cast<std::size_t>(MaxWeeks + 1);
    Schedule.assign(weeks, SlotRow{});
    Scores.assign(weeks, SlotRow{});
    Spread.assign(weeks, SlotRow{});
    Overtime.assign(weeks, GameFlags{});
}

void Season::SizePoolArrays()
{
    const auto weeks = static_cast<std::size_t>(MaxWeeks + 1);
    const auto players = static_cast<std::size_t>(MaxPlayers + 1);
    Picks.assign(players, std::vector<PickRow>(weeks, PickRow{}));
    Confidence.assign(players, std::vector<ConfidenceRow>(weeks, ConfidenceRow{}));
}

namespace {

bool InRange(const std::vector<SlotRow>& rows, int week, int game, int maxGames, const char* accessor)
{
    return CheckedIndex(week, FirstWeek, static_cast<int>(rows.size()) - 1, accessor)
           && CheckedIndex(game, FirstGame, maxGames, accessor);
}

} // namespace

bool IsPlayed(const Season& s, int week, int game)
{
    if (!InRange(s.Scores, week, game, s.League.MaxGames, "IsPlayed"))
        return false;
    const auto [v, h] = GameSlots(game);
    return GamePlayed(s.Scores[week][v], s.Scores[week][h]);
}

bool IsScheduled(const Season& s, int week, int game)
{
    if (!InRange(s.Schedule, week, game, s.League.MaxGames, "IsScheduled"))
        return false;
    const auto [v, h] = GameSlots(game);
    return GameScheduled(s.Schedule[week][v], s.Schedule[week][h]);
}

} // namespace kestrel
