#pragma once

#include "message_sink.h"
#include "season.h"
#include "ini_file.h"

namespace kestrel {

// Relation codes of TeamGroups.
inline constexpr int GroupNone = 0;
inline constexpr int GroupConference = 1;
inline constexpr int GroupDivision = 2;

extern const char* const DivisionNames[DivisionCount];
// The built-in names of team NoTeam .. LastTeam; those of NoTeam ("" and
// three blanks) for a number outside the table.
const char* BuiltInLocation(int team);
const char* BuiltInShortName(int team);

void SetTeamDefaults(Season& s);
// Team tables from section TEAM; realignment problems go to sink naming iniFile.
void LoadTeams(Season& s, const IniFile& doc, MessageSink& sink);
void ApplyRealignment(Season& s, int team, const QString& value, const QString& iniFile, MessageSink& sink);
int InDivision(const Season& s, int team, MessageSink& sink);
int TeamGroups(const Season& s, int a, int b, MessageSink& sink);
bool IsTeamInUse(const QString& location);

} // namespace kestrel
