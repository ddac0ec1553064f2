#include "season.h"

#include "checked_index.h"

namespace kestrel {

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

bool InRange(const std::vector<SlotRow>& rows, int week, int game, const char* accessor)
{
    return CheckedIndex(week, FirstWeek, static_cast<int>(rows.size()) - 1, accessor)
           && CheckedIndex(game, FirstGame, MaxGames, accessor);
}

} // namespace

bool IsPlayed(const Season& s, int week, int game)
{
    if (!InRange(s.Scores, week, game, "IsPlayed"))
        return false;
    const auto [v, h] = GameSlots(game);
    return GamePlayed(s.Scores[week][v], s.Scores[week][h]);
}

bool IsScheduled(const Season& s, int week, int game)
{
    if (!InRange(s.Schedule, week, game, "IsScheduled"))
        return false;
    const auto [v, h] = GameSlots(game);
    return GameScheduled(s.Schedule[week][v], s.Schedule[week][h]);
}

} // namespace kestrel
