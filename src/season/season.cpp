/*
 * Sets the dimensions of the two leagues, sizes a season's arrays from them and answers questions
 * about single games. A Season starts with the built-in league; after MaxWeeks or MaxPlayers
 * changes, the sizing methods have to run again before the new indices are used. The game queries
 * check week and game first and then turn the game number into its slot pair.
 */
#include "season/season.h"

#include "season/checked_index.h"

#include <QLocale>

namespace kestrel {

// The numbers depend on each other: 15 games take two slots each, so there are 30 slots and the
// last is 29, and the tie-break guess sits right after the last game, at 16.
LeagueSize BuiltInLeague()
{
    LeagueSize l;
    l.Teams = 30;
    l.MaxGames = 15;
    l.LastSlot = 29;
    l.SlotCount = 30;
    l.LastTeam = 30;
    l.LastDivision = 5;
    l.DivisionCount = 6;
    l.LastPosition = 4;
    l.PositionCount = 5;
    l.LastAfcDivision = 2;
    l.TieBreakIndex = 16;
    l.LastOption = 44;
    l.FixedRegularSeasonEnd = 17;
    l.DefaultMaxWeeks = 21;
    l.DefaultLastRegularWeek = 17;
    return l;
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

// Any other count, 0 or a negative one included, selects the built-in league, so the result's
// Teams can differ from the argument.
LeagueSize LeagueForTeams(int teams)
{
    return teams == ModernLeagueTeams ? ModernLeague() : BuiltInLeague();
}

// Members are initialized in the order Season declares them, so League must stay declared ahead of
// the two week counts that read it.
Season::Season()
    : League(BuiltInLeague()), MaxWeeks(League.DefaultMaxWeeks), LastRegularWeek(League.DefaultLastRegularWeek)
{
    SizeWeekArrays();
    SizePoolArrays();
}

// One row more than MaxWeeks lets the week number index directly: 21 weeks give rows 0 to 21.
// Earlier contents are lost, and the pool arrays have a week dimension too, so a new MaxWeeks
// needs SizePoolArrays as well.
void Season::SizeWeekArrays()
{
    const auto weeks = static_cast<std::size_t>(MaxWeeks + 1);
    Schedule.assign(weeks, SlotRow{});
    Scores.assign(weeks, SlotRow{});
    Spread.assign(weeks, SlotRow{});
    Overtime.assign(weeks, GameFlags{});
    Kickoff.assign(weeks, KickoffRow{});
}

void Season::SizePoolArrays()
{
    const auto weeks = static_cast<std::size_t>(MaxWeeks + 1);
    const auto players = static_cast<std::size_t>(MaxPlayers + 1);
    Picks.assign(players, std::vector<PickRow>(weeks, PickRow{}));
    Confidence.assign(players, std::vector<ConfidenceRow>(weeks, ConfidenceRow{}));
}

namespace {

// Takes the last week from the rows really allocated, not from MaxWeeks, so the lookup that
// follows stays inside the vector. A bad week ends the test before the game is checked.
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

QTimeZone KickoffTimeZone()
{
    static const QTimeZone eastern = [] {
        QTimeZone zone(QByteArrayLiteral("America/New_York"));
        // Without the time zone data, standard time is the nearer guess for a season's weeks.
        return zone.isValid() ? zone : QTimeZone(-5 * 3600);
    }();
    return eastern;
}

std::optional<QDateTime> GameKickoff(const Season& s, int week, int game)
{
    if (week < FirstWeek || week >= static_cast<int>(s.Kickoff.size()) || game < FirstGame || game > s.League.MaxGames)
        return std::nullopt;
    const QDateTime& k = s.Kickoff[static_cast<std::size_t>(week)][static_cast<std::size_t>(game)];
    if (!k.isValid())
        return std::nullopt;
    return k;
}

QString TieBreakGameHeading(const Season& s, int week)
{
    const auto kickoff = GameKickoff(s, week, s.League.MaxGames);
    if (!kickoff)
        return QStringLiteral("Monday Night Football");
    // A game from six in the evening on is a night game.
    constexpr int NightFrom = 18;
    // Day and hour must both come from the Eastern time: a kickoff held as 00:15 UTC on Tuesday is
    // still Monday evening there and gives "Monday Night Football".
    const QDateTime local = kickoff->toTimeZone(KickoffTimeZone());
    // The C locale keeps the day name English, to match the fixed words after it, whatever the
    // user's language.
    const QString day = QLocale::c().dayName(local.date().dayOfWeek(), QLocale::LongFormat);
    return day + (local.time().hour() >= NightFrom ? QStringLiteral(" Night Football") : QStringLiteral(" Football"));
}

} // namespace kestrel
