#pragma once

// The built-in league as the tests know it: 15 games a week in 30 slots,
// teams 1 .. 30 in six divisions of five (three of them the AFC), the
// tie-break guess after the games, 21 weeks of which 17 are the regular
// season. Written out here, not taken from the league definition the tests check.

namespace kestrel::test {

inline constexpr int MaxGames = 15;
inline constexpr int LastSlot = 29;
inline constexpr int SlotCount = 30;
inline constexpr int LastTeam = 30;
inline constexpr int LastDivision = 5;
inline constexpr int DivisionCount = 6;
inline constexpr int LastPosition = 4;
inline constexpr int PositionCount = 5;
inline constexpr int LastAfcDivision = 2;
inline constexpr int TieBreakIndex = 16;
inline constexpr int DefaultMaxWeeks = 21;
inline constexpr int DefaultLastRegularWeek = 17;

} // namespace kestrel::test
