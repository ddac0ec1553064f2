#pragma once

// What the results dialog decides, kept apart from its widgets: the week's
// score and overtime records and which of them a save writes.

#include "season/season.h"
#include "entry/week_records.h"

#include <QString>

#include <vector>

namespace kestrel {

// Two-digit scores, slots 0 .. 2 * maxGames - 1.
QString EncodeResultsRecord(const SlotRow& scores, int maxGames);
// Flags of games 1 .. maxGames: "1" overtime, "0" not.
QString EncodeOvertimeRecord(const GameFlags& overtime, int maxGames);

// Scores then overtime, each in week order.
std::vector<FieldChange> ChangedResultsRecords(int maxWeeks, const std::vector<SlotRow>& scoresBefore,
                                                  const std::vector<SlotRow>& scoresAfter,
                                                  const std::vector<GameFlags>& overtimeBefore,
                                                  const std::vector<GameFlags>& overtimeAfter,
                                                  int maxGames);

} // namespace kestrel
