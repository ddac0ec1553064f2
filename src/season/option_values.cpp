/*
 * Moves the option values between the season in memory, the season file and an edited copy.
 * ReadOptionValues merges both sources into one snapshot; ChangedOptions compares two snapshots
 * and yields key and text pairs, without writing them itself; ApplyOptions copies back the fields
 * that Season has.
 */
#include "season/option_values.h"

#include "season/season_keys.h"
#include "season/settings_access.h"

#include <algorithm>

namespace kestrel {

OptionValues ReadOptionValues(const Season& s, const IniFile& doc)
{
    const FileSettings file = ReadFileSettings(doc);
    OptionValues v;
    v.PoolSort = s.PoolSort;
    // The maximum also catches numbers that ReadIniInt wraps into 16 bits: 40000 in the file
    // arrives as -25536 and becomes 0. As the opened snapshot holds that 0 too, leaving it alone
    // yields no write.
    v.MinPoolGames = std::max(file.MinPoolGames, 0);
    v.MinPoolWeeks = std::max(file.MinPoolWeeks, 0);
    v.TieBreak = s.TieBreak;
    v.TieBust = s.TieBust;
    v.SpreadEntry = s.SpreadEntry;
    v.IgnoreSpread = s.IgnoreSpread;
    v.ConvertHalves = s.ConvertHalves;
    v.Tearoff = file.Tearoff;
    v.ConfidenceAlways = file.ConfidenceAlways;
    return v;
}

std::vector<OptionWrite> ChangedOptions(const OptionValues& opened, const OptionValues& edited)
{
    std::vector<OptionWrite> writes;
    auto number = [&](const char* key, int was, int now) {
        if (was != now)
            writes.push_back({QLatin1String(key), QString::number(now)});
    };
    auto flag = [&](const char* key, bool was, bool now) {
        if (was != now)
            writes.push_back({QLatin1String(key), now ? QStringLiteral("1") : QStringLiteral("0")});
    };
    number("PoolSort", opened.PoolSort, edited.PoolSort);
    number("MinPoolGames", opened.MinPoolGames, edited.MinPoolGames);
    number("MinPoolWeeks", opened.MinPoolWeeks, edited.MinPoolWeeks);
    number("TieBreak", opened.TieBreak, edited.TieBreak);
    flag("TieBust", opened.TieBust, edited.TieBust);
    number("SpreadEntry", opened.SpreadEntry, edited.SpreadEntry);
    flag("IgnoreSpread", opened.IgnoreSpread, edited.IgnoreSpread);
    flag("ConvertHalves", opened.ConvertHalves, edited.ConvertHalves);
    flag("Tearoff", opened.Tearoff, edited.Tearoff);
    flag("ConfidenceAlways", opened.ConfidenceAlways, edited.ConfidenceAlways);
    return writes;
}

// MinPoolGames, MinPoolWeeks, Tearoff and ConfidenceAlways have no field in Season, so they take
// effect only through the writes from ChangedOptions.
void ApplyOptions(Season& s, const OptionValues& edited)
{
    s.PoolSort = edited.PoolSort;
    s.TieBreak = edited.TieBreak;
    s.TieBust = edited.TieBust;
    s.SpreadEntry = edited.SpreadEntry;
    s.IgnoreSpread = edited.IgnoreSpread;
    s.ConvertHalves = edited.ConvertHalves;
}

} // namespace kestrel
