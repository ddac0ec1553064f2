#pragma once

// The names of the season file's sections and keys and the values of its
// option keys, written once for every reader and writer.

#include "storage/ini_file.h"
#include "season/season.h"

#include <QString>

#include <vector>

namespace kestrel {

inline constexpr const char* GeneralSection = "GENERAL";
inline constexpr const char* SchedulesSection = "SCHEDULES";
inline constexpr const char* ResultsSection = "RESULTS";
inline constexpr const char* SpreadSection = "SPREAD";
inline constexpr const char* OvertimeSection = "OVERTIME";
inline constexpr const char* TeamSection = "TEAM";
// "Week" + week: each game's kickoff in game order, KickoffWidth digits a
// game (yyyyMMddhhmm, US Eastern); zeros for a game without one. Files
// without the section are read as they always were.
inline constexpr const char* KickoffSection = "KICKOFF";
inline constexpr int KickoffWidth = 12;
inline constexpr const char* PlayerNameKey = "Name";
// [GENERAL] CurrentWeek: the week the current season opens at.
inline constexpr const char* CurrentWeekKey = "CurrentWeek";
// [GENERAL] Comment: the note printed on the pick sheets.
inline constexpr const char* CommentKey = "Comment";

// "PLAYER" + player.
inline constexpr const char* PlayerSectionPrefix = "PLAYER";
QString PlayerSection(int player);
// "Week" + week: the key of a week record, in the week sections and a player's picks.
QString WeekKey(int week);
// "Conf" + week: a player's confidence values.
QString ConfidenceKey(int week);

// One game's field of a kickoff record, and back (invalid for zeros or a malformed field).
QString KickoffField(const QDateTime& kickoff);
QDateTime KickoffFromField(QStringView field);

// Player names by number ([1 .. maxPlayers], index 0 empty); an empty name
// means there is no such player.
std::vector<QString> ReadPlayerNames(const IniFile& doc, int maxPlayers);
std::vector<QString> ReadPlayerNames(const QString& iniFile, int maxPlayers);

// [GENERAL] PlayoffTeams: the clubs of each conference in a 32-team
// season's playoffs; any value but six reads as seven.
inline constexpr const char* PlayoffTeamsKey = "PlayoffTeams";
inline constexpr int SevenPlayoffTeams = 7;
inline constexpr int SixPlayoffTeams = 6;
// The number PlayoffTeams holds for a value read from the file.
constexpr int PlayoffTeamsValue(int value) { return value == SixPlayoffTeams ? SixPlayoffTeams : SevenPlayoffTeams; }

// PoolSort values.
inline constexpr int PoolSortPercentage = 0;
inline constexpr int PoolSortTotalWins = 1;
inline constexpr int PoolSortTieBreak = 2;
inline constexpr int PoolSortConfidence = 3;
// TieBreak values.
inline constexpr int TieBreakTotalPoints = 0;
inline constexpr int TieBreakWinningMargin = 1;
// SpreadEntry values.
inline constexpr int SpreadEntryUnderdog = 0;
inline constexpr int SpreadEntryFavorite = 1;

// The GENERAL settings that are not held in the season model: every window
// that uses them reads them from the file when it opens.
struct FileSettings {
    int MinPoolWeeks = 0;
    int MinPoolGames = 0;
    bool ConfidenceAlways = false;
    bool Tearoff = false;
};
FileSettings ReadFileSettings(const IniFile& doc);
FileSettings ReadFileSettings(const QString& iniFile);

// Confidence points are entered, shown and counted: the pool ranks by them,
// or ConfidenceAlways is set.
bool UsesConfidence(const Season& s, bool confidenceAlways);
bool UsesConfidence(const Season& s, const FileSettings& settings);

} // namespace kestrel
