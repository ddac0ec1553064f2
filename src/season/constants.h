#pragma once

// The dimensions of the built-in 30-team league. A loaded season carries the
// dimensions of its own league (Season::League); code that works on a season
// takes them from there. Fixed-size rows are sized for the largest league.
namespace kestrel {

inline constexpr int FirstWeek = 1;
inline constexpr int DefaultMaxWeeks = 21;
inline constexpr int DefaultLastRegularWeek = 17;
inline constexpr int FirstGame = 1;
inline constexpr int MaxGames = 15;
inline constexpr int FirstSlot = 0;
inline constexpr int LastSlot = 29;
inline constexpr int LastOption = 44;
inline constexpr int NoTeam = 0;
inline constexpr int LastTeam = 30;
inline constexpr int FirstPlayer = 1;
inline constexpr int DefaultMaxPlayers = 30;
inline constexpr int FirstDivision = 0;
inline constexpr int LastDivision = 5;
inline constexpr int FirstPosition = 0;
inline constexpr int LastPosition = 4;
inline constexpr int NameWidth = 20;

// Derived sizes for array declarations.
inline constexpr int SlotCount = LastSlot - FirstSlot + 1;
inline constexpr int DivisionCount = LastDivision - FirstDivision + 1;
inline constexpr int PositionCount = LastPosition - FirstPosition + 1;
// Index of the tie-break guess in a week's picks.
inline constexpr int TieBreakIndex = MaxGames + 1;
// Divisions FirstDivision .. LastAfcDivision form the AFC, the rest the NFC.
inline constexpr int LastAfcDivision = 2;
inline constexpr int FixedRegularSeasonEnd = 17;

// The largest league a season can use (32 teams, 8 divisions of 4, 16 games);
// places go to 5 for the built-in league's divisions.
inline constexpr int MostGames = 16;
inline constexpr int MostSlots = 2 * MostGames;
inline constexpr int MostTeams = 32;
inline constexpr int MostDivisions = 8;
inline constexpr int MostPositions = 5;
inline constexpr int MostOptions = 3 * MostGames - 1;
// The Teams key's value of the modern league.
inline constexpr int ModernLeagueTeams = 32;

inline constexpr const char* ApplicationName = "Kestrel";
inline constexpr const char* ApplicationVersion = "Version 4.02";
inline constexpr const char* CRLF = "\r\n";

} // namespace kestrel
