#pragma once

// When a game takes no more picks from the pick page. A game closes at its
// kickoff; a week whose games have no stored kickoff closes when the
// organiser closes it. A played game is closed whatever its kickoff says.

#include "season/merged_save.h"
#include "season/season.h"
#include "storage/ini_file.h"

#include <QDateTime>
#include <QString>

#include <vector>

namespace kestrel {

// [PICKPAGE] "Closed" + week = 1: the organiser closed that week. Readers
// that do not know the section ignore it.
inline constexpr const char* PickPageSection = "PICKPAGE";
QString ClosedWeekKey(int week);

// [week 1 .. maxWeeks], index 0 unused: closed by the organiser.
using ClosedWeeks = std::vector<bool>;
ClosedWeeks ReadClosedWeeks(const IniFile& doc, int maxWeeks);

// The edit that closes a week, or opens it again.
Edit CloseWeekEdit(int week, bool closed = true);

// Game g of a week takes no more picks at now.
bool GameClosed(const Season& s, const ClosedWeeks& closed, int week, int game, const QDateTime& now);

// The week the page offers: the first week with a scheduled game that is
// still open at now; 0 when there is none.
int OpenWeek(const Season& s, const ClosedWeeks& closed, const QDateTime& now);

// The last week whose every scheduled game is closed at now (what may be
// shown to anyone); 0 when there is none.
int LastClosedWeek(const Season& s, const ClosedWeeks& closed, const QDateTime& now);

} // namespace kestrel
