#pragma once

// The pool rules the Options dialog edits, without widgets: the values it
// shows, the keys a save writes and the values it hands to the season.

#include "storage/ini_file.h"
#include "season/season.h"

#include <QString>

#include <vector>

namespace kestrel {

struct OptionValues {
    int PoolSort = 0;
    int MinPoolGames = 0;
    int MinPoolWeeks = 0;
    int TieBreak = 0;
    bool TieBust = false;
    int SpreadEntry = 0;
    bool IgnoreSpread = false;
    bool ConvertHalves = false;
    bool Tearoff = false;
    bool ConfidenceAlways = false;

    bool operator==(const OptionValues&) const = default;
};

// The widest number each minimum box takes.
inline constexpr int MinGamesDigits = 3;
inline constexpr int MinWeeksDigits = 2;

// As the dialog opens: the rules held in memory from the season, the others
// from the file (a minimum not above 0 shows as 0).
OptionValues ReadOptionValues(const Season& s, const IniFile& doc);

struct OptionWrite {
    QString key, value;
    bool operator==(const OptionWrite&) const = default;
};
// The GENERAL keys whose value differs from opened, in the order a save
// writes them; integers as decimal text, flags as "1"/"0".
std::vector<OptionWrite> ChangedOptions(const OptionValues& opened, const OptionValues& edited);

// The rules the season holds in memory take the edited values.
void ApplyOptions(Season& s, const OptionValues& edited);

} // namespace kestrel
