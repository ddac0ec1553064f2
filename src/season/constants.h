#pragma once

// Numbers every league shares. The dimensions of a league (the built-in
// 30-team one of the mid-1990s, or today's 32 teams) belong to it alone: a
// loaded season carries them (Season::League), and code that works on a
// season takes them from there. Fixed-size rows are sized for the largest league.
namespace kestrel {

inline constexpr int FirstWeek = 1;
inline constexpr int FirstGame = 1;
inline constexpr int FirstSlot = 0;
inline constexpr int NoTeam = 0;
inline constexpr int FirstPlayer = 1;
inline constexpr int DefaultMaxPlayers = 30;
inline constexpr int FirstDivision = 0;
inline constexpr int FirstPosition = 0;
inline constexpr int NameWidth = 20;

// The largest league a season can use (32 teams, 8 divisions, 16 games);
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
