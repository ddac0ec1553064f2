#pragma once

#include "ini_file.h"
#include "message_sink.h"
#include "season.h"

#include <functional>

namespace kestrel {

// Called between weeks so a window can keep its progress text painted.
using YieldFn = std::function<void()>;

// GENERAL values held in memory; startUp also reads SpreadEntry and ConvertHalves.
void LoadSettings(Season& s, const IniFile& doc, bool startUp);
void LoadSchedule(Season& s, const IniFile& doc, const YieldFn& yield = {});
void LoadSpread(Season& s, const IniFile& doc, const YieldFn& yield = {});
void LoadResults(Season& s, const IniFile& doc, const YieldFn& yield = {});
void LoadPicks(Season& s, const IniFile& doc, const YieldFn& yield = {});

// Every loader in the program's order (teams, schedule, spread, picks, results);
// settings first when withSettings.
void LoadWholeSeason(Season& s, const IniFile& doc, bool startUp, MessageSink& sink, const YieldFn& yield = {});

// Confidence encoding of the pick records.
QString ConfidenceToChar(int n);
int CharToConfidence(QStringView text);

// Decodes one "Week" + w pick record into picks (games 1 .. MaxGames, tie-break at
// TieBreakIndex); returns the record's MissingGameSlots.
int DecodePickRecord(std::string_view record, PickRow& picks);

} // namespace kestrel
