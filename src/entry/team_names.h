#pragma once

// What the team details dialog decides, kept apart from its widgets: the
// teams listed, the shortening of long answers, and what a save writes.

#include "season/merged_save.h"
#include "storage/ini_file.h"
#include "season/season.h"

#include <QString>

#include <optional>
#include <vector>

namespace kestrel {

// The longest location and abbreviation kept.
inline constexpr int LocationWidth = 13;
inline constexpr int ShortNameWidth = 3;

struct TeamEntry {
    int team = 0;
    QString location;  // trimmed
    QString shortName; // padded with blanks to ShortNameWidth
};

// What the file held for a team when the dialog opened; nullopt = no key.
struct StoredTeam {
    std::optional<QString> location;
    std::optional<QString> shortName;
};

// location + " (" + abbreviation + ")".
QString TeamEntryText(const TeamEntry& entry);

// An abbreviation as the season keeps it: trimmed, cut or padded to three characters.
QString PadShortName(const QString& text);

// The teams in use as the file holds them (the model's names where it holds
// none), sorted by their text without regard to case; stored gets what the
// file held for every team of the league.
std::vector<TeamEntry> ReadTeamEntries(const Season& s, const IniFile& doc, std::vector<StoredTeam>& stored);

// Sorts entries the way the list shows them.
void SortTeamEntries(std::vector<TeamEntry>& entries);

// An answer longer than width: the message that it will be cut, naming its
// first width characters; empty when it fits.
QString ShorteningMessage(const QString& answer, int width);

// The save as one batch. Each team whose entry differs from opened (or every
// listed team when defaults) ends with a Location/ShortName key only where
// its value differs from the built-in table; a key that already holds the
// value is left alone. Teams not in use at opening are never touched.
std::vector<Edit> PlanTeamSave(const std::vector<TeamEntry>& opened, const std::vector<TeamEntry>& edited,
                                    const std::vector<StoredTeam>& stored, bool defaults,
                                    const LeagueSize& league);
// The planned edits as the save merges them: each key against what the file
// held for it at opening, so a team renamed elsewhere meanwhile is asked about.
std::vector<FieldChange> TeamSaveChanges(const std::vector<Edit>& edits, const std::vector<StoredTeam>& stored);

} // namespace kestrel
