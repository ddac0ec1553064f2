#pragma once

#include "storage/ini_file.h"
#include "season/message_sink.h"
#include "season/season.h"

#include <functional>
#include <optional>
#include <string_view>
#include <string>
#include <vector>

namespace kestrel {

// Called between weeks so a window can keep its progress text painted.
using YieldFn = std::function<void()>;

// GENERAL values held in memory, the league (Teams) among them; startUp also
// reads SpreadEntry and ConvertHalves.
void LoadSettings(Season& s, const IniFile& doc, bool startUp);
// The schedule with its kickoffs.
void LoadSchedule(Season& s, const IniFile& doc, const YieldFn& yield = {});
void LoadKickoffs(Season& s, const IniFile& doc);
void LoadSpread(Season& s, const IniFile& doc, const YieldFn& yield = {});
void LoadResults(Season& s, const IniFile& doc, const YieldFn& yield = {});
void LoadPicks(Season& s, const IniFile& doc, const YieldFn& yield = {});

// One named player's picks and confidence values at a time, decoded as
// LoadPicks does, for readers that stream players instead of holding them all.
class PlayerPicksReader {
public:
    PlayerPicksReader(const IniFile& doc, int maxWeeks, const LeagueSize& league);
    // False for a player without a name (nothing is read then); otherwise the
    // rows of weeks 1 .. maxWeeks are filled and missingGameSlots follows the
    // last non-empty record.
    bool Read(int player, std::vector<PickRow>& picks, std::vector<ConfidenceRow>& confidence, int& missingGameSlots);

private:
    const IniFile& doc_;
    int maxWeeks_;
    LeagueSize league_;
    std::vector<std::optional<std::string_view>> weekValues_, confValues_;
    std::vector<bool> weekSeen_, confSeen_;
    std::string scratch_;
};

// The parts of a whole season's load after its settings, in the order read.
enum class LoadStep { Teams, Schedule, Spread, Picks, Results };
// Told before each part, so a window can show how far it is.
using LoadStepFn = std::function<void(LoadStep)>;

// The one load of a whole season, for the command line and the main window
// alike: the settings, then teams, schedule, spread, picks and results.
void LoadWholeSeason(Season& s, const IniFile& doc, bool startUp, MessageSink& sink, const YieldFn& yield = {},
                     const LoadStepFn& step = {});

// The same without the players' picks, for the reports of the league alone;
// the season's pool arrays stay empty.
void LoadLeagueSeason(Season& s, const IniFile& doc, bool startUp, MessageSink& sink);

// The players' picks of a season read apart from it, for a start that loads
// the rest first (LoadLeagueSeason) and takes the picks in later, perhaps
// from another thread: TakeSeasonPicks then makes the season what
// LoadWholeSeason makes of the same document.
struct SeasonPicks {
    std::vector<std::vector<PickRow>> Picks;
    std::vector<std::vector<ConfidenceRow>> Confidence;
    int MissingGameSlots = 0;
};
// Reads them for the season's players, weeks and league (s is only read);
// stopped, when cancelled() turns true between players, with what was read so far.
SeasonPicks ReadSeasonPicks(const Season& s, const IniFile& doc, const std::function<bool()>& cancelled = {});
void TakeSeasonPicks(Season& s, SeasonPicks&& picks);

// Confidence encoding of the pick records.
QString ConfidenceToChar(int n);
int CharToConfidence(QStringView text);

// Decodes one "Week" + w pick record into picks (games 1 .. league.MaxGames,
// tie-break at league.TieBreakIndex); returns the record's MissingGameSlots.
int DecodePickRecord(std::string_view record, PickRow& picks, const LeagueSize& league);

} // namespace kestrel
