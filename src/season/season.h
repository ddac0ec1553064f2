#pragma once

#include "season/constants.h"

#include <QDateTime>
#include <QString>
#include <QTimeZone>

#include <array>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace kestrel {

// Rows are sized for the largest league; a season uses the part its league covers.
using SlotRow = std::array<std::int16_t, MostSlots>;        // [slot 0 .. League.LastSlot]
using GameFlags = std::array<bool, MostGames + 1>;          // [game 1 .. League.MaxGames], 0 unused
using PickRow = std::array<std::int16_t, MostGames + 2>;    // [game 1 .. League.MaxGames], [League.TieBreakIndex] = guess
using ConfidenceRow = std::array<std::int16_t, MostGames + 1>; // [game 1 .. League.MaxGames]
using KickoffRow = std::array<QDateTime, MostGames + 1>;     // [game 1 .. League.MaxGames], invalid = not known

// The dimensions of the league a season uses, set once by LoadSettings from
// the Teams key. Only the leagues below make one, so no code gets a league
// it was not given.
struct LeagueSize {
    int Teams;
    int MaxGames;
    int LastSlot;
    int SlotCount;
    int LastTeam;
    int LastDivision;              // divisions FirstDivision .. LastDivision
    int DivisionCount;
    int LastPosition;              // places FirstPosition .. LastPosition in a division
    int PositionCount;
    int LastAfcDivision;           // FirstDivision .. LastAfcDivision form the AFC, the rest the NFC
    int TieBreakIndex;             // of the tie-break guess in a week's picks
    int LastOption;
    int FixedRegularSeasonEnd;
    int DefaultMaxWeeks;
    int DefaultLastRegularWeek;
    bool Modern() const { return Teams == ModernLeagueTeams; }

private:
    LeagueSize() = default;
    friend LeagueSize BuiltInLeague();
    friend LeagueSize ModernLeague();
};

// The built-in 30-team league; the modern 32-team league; the league a Teams value selects.
LeagueSize BuiltInLeague();
LeagueSize ModernLeague();
LeagueSize LeagueForTeams(int teams);

// The in-memory model of one season file. Week arrays are indexed 1 .. MaxWeeks
// and pool arrays 1 .. MaxPlayers; index 0 exists but is never used.
struct Season {
    // Until the settings are loaded, the built-in league with its weeks.
    LeagueSize League;

    // GENERAL settings held in memory.
    int MaxPlayers = DefaultMaxPlayers;
    int MaxWeeks;
    int LastRegularWeek;
    int PlayoffTeams = 7;  // clubs per conference in a 32-team season's playoffs: 7, or 6
    int PoolSort = 0;      // 0 Percentage, 1 Total Wins, 2 Tie Break, 3 Confidence Points
    int TieBreak = 0;      // 0 Total Points, 1 Winning Margin
    bool TieBust = false;
    bool IgnoreSpread = false;
    int SpreadEntry = 0;   // 0 Underdog, 1 Favorite
    bool ConvertHalves = false;

    // Team tables, entry 0 = no team.
    std::array<QString, MostTeams + 1> TeamLocation;
    std::array<QString, MostTeams + 1> TeamShortName;
    std::array<int, MostTeams + 1> TeamHelmet{};
    std::array<std::array<int, MostPositions>, MostDivisions> DivisionSlots{};

    // Week data: [week][slot] or [week][game].
    std::vector<SlotRow> Schedule;
    std::vector<SlotRow> Scores;
    std::vector<SlotRow> Spread;
    std::vector<GameFlags> Overtime;
    // Only seasons imported from a table with kickoff times have them.
    std::vector<KickoffRow> Kickoff;

    // Pool data: [player][week][game].
    std::vector<std::vector<PickRow>> Picks;
    std::vector<std::vector<ConfidenceRow>> Confidence;

    // Game positions at the end of a week that the stored pick records do not cover.
    int MissingGameSlots = 0;

    Season();

    // Sizes every week array to 1 .. MaxWeeks and every pool array to 1 .. MaxPlayers, all zero.
    void SizeWeekArrays();
    void SizePoolArrays();
};

// Visitor and home slot of game g.
constexpr std::pair<int, int> GameSlots(int game) { return {2 * (game - 1), 2 * (game - 1) + 1}; }

// A game counts when both its slots hold a team; it is played when either
// score is not 0 (a real 0-0 cannot be told from a game not yet played).
constexpr bool GameScheduled(int visitorTeam, int homeTeam) { return visitorTeam != NoTeam && homeTeam != NoTeam; }
constexpr bool GamePlayed(int visitorScore, int homeScore) { return visitorScore != 0 || homeScore != 0; }

// The same for game g of a week of the season; false for a week or game out of range.
bool IsPlayed(const Season& s, int week, int game);
bool IsScheduled(const Season& s, int week, int game);

// The league's schedule gives kickoffs in US Eastern time.
QTimeZone KickoffTimeZone();
// When game g of a week kicks off; nullopt when the season file does not say.
std::optional<QDateTime> GameKickoff(const Season& s, int week, int game);
// The heading over a regular week's tie-break game, named for the day it is
// played ("Sunday Night Football", "Saturday Football"); without a kickoff,
// the Monday night game it traditionally is.
QString TieBreakGameHeading(const Season& s, int week);

} // namespace kestrel
