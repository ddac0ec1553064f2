/*
 * Decides which week a season opens at and which document windows read it from; each week it
 * returns passes through one clamp.
 */
#include "season/app_state.h"

#include "season/season_keys.h"
#include "season/settings_access.h"

#include <QFileInfo>

#include <algorithm>

namespace kestrel {

// The lower bound is applied last, so it wins even over a maxWeeks below 1: of 18 weeks, 40 gives
// 18 and -3 gives 1.
int CapCurrentWeek(int week, int maxWeeks)
{
    // Below the first week no picker line would be selected at all.
    return std::max(FirstWeek, std::min(week, maxWeeks));
}

int StoredCurrentWeek(const Season& season, const IniFile& doc)
{
    return CapCurrentWeek(ReadIniInt(doc, QLatin1String(GeneralSection), QLatin1String(CurrentWeekKey), FirstWeek),
                          season.MaxWeeks);
}

int OpeningWeek(const AppState& state, const IniFile& doc)
{
    return state.IsCurrentSeason() ? StoredCurrentWeek(state.season, doc)
                                   : CapCurrentWeek(state.season.LastRegularWeek, state.season.MaxWeeks);
}

std::shared_ptr<const IniFile> SeasonDocument(const AppState& state)
{
    // existed() matters here: a season read from a file that was not there goes to the cache like
    // any other.
    if (state.SeasonRead && state.SeasonRead->existed() && !QFileInfo::exists(state.IniFile))
        return state.SeasonRead;
    return CachedIniFile(state.IniFile);
}

std::vector<QString> SeasonPlayerNames(const AppState& state)
{
    return ReadPlayerNames(*SeasonDocument(state), state.season.MaxPlayers);
}

} // namespace kestrel
