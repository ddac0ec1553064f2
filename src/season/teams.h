#pragma once

#include "season/message_sink.h"
#include "season/season.h"
#include "storage/ini_file.h"

namespace kestrel {

// Relation codes of TeamGroups.
inline constexpr int GroupNone = 0;
inline constexpr int GroupConference = 1;
inline constexpr int GroupDivision = 2;

// The names of the divisions of a season's league.
QString DivisionName(const Season& s, int division);
// The built-in names of a league's team NoTeam .. LastTeam; those of NoTeam
// ("" and three blanks) for a number outside the league.
const char* BuiltInLocation(const LeagueSize& league, int team);
const char* BuiltInShortName(const LeagueSize& league, int team);

void SetTeamDefaults(Season& s);
// Team tables from section TEAM; realignment problems go to sink naming iniFile.
void LoadTeams(Season& s, const IniFile& doc, MessageSink& sink);
void ApplyRealignment(Season& s, int team, const QString& value, const QString& iniFile, MessageSink& sink);
int InDivision(const Season& s, int team, MessageSink& sink);
// The location of a team of the season's league; empty for NoTeam and for a
// number beyond the league.
QString TeamName(const Season& s, int team);
int TeamGroups(const Season& s, int a, int b, MessageSink& sink);
bool IsTeamInUse(const QString& location);

} // namespace kestrel
