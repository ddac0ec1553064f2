#include "season.h"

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

bool IsPlayed(const Season& s, int week, int game)
{
    const auto [v, h] = GameSlots(game);
    return s.Scores[week][v] != 0 || s.Scores[week][h] != 0;
}

bool IsScheduled(const Season& s, int week, int game)
{
    const auto [v, h] = GameSlots(game);
    return s.Schedule[week][v] != NoTeam && s.Schedule[week][h] != NoTeam;
}

} // namespace kestrel
