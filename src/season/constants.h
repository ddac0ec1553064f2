#pragma once

// The league's and the week's dimensions. Every loop and bound uses these
// names, so a season with other dimensions only has to change them here.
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

inline constexpr const char* ApplicationName = "Kestrel";
inline constexpr const char* ApplicationVersion = "Version 4.02";
inline constexpr const char* CRLF = "\r\n";

} // namespace kestrel
