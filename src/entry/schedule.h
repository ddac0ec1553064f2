#pragma once

// What the schedule dialog decides, kept apart from its widgets: the teams
// a slot's list offers, the week record, and the marks for a week that
// looks wrong (the organiser may still save it).

#include "season/season.h"
#include "entry/week_records.h"

#include <QString>

#include <array>
#include <vector>

namespace kestrel {

struct TeamChoice {
    int team = NoTeam;
    QString text;
};
// The entries of every slot's list: no team (empty text) first, then each
// team in use by its location name, in the order of those names (ties in
// number order).
std::vector<TeamChoice> TeamChoices(const Season& s);

// The extra entry of a slot whose stored team is not offered, so that
// storing the week keeps that team: "(team 12, not in use)".
QString NotInUseChoice(int team);

// Two-digit team numbers, slots 0 .. 2 * maxGames - 1.
QString EncodeScheduleRecord(const SlotRow& teams, int maxGames);

std::vector<FieldChange> ChangedScheduleRecords(int maxWeeks, const std::vector<SlotRow>& before,
                                                   const std::vector<SlotRow>& after, int maxGames);

// Why a slot's choice looks wrong; nothing of it stops a save.
enum SlotWarning {
    SlotFine = 0,
    TeamPlaysTwice = 1,   // the team is in another slot of the week too
    OpponentMissing = 2,  // the game's other slot holds no team
};
std::array<int, MostSlots> ScheduleWarnings(const SlotRow& teams, int maxGames);
// The tooltip that says why; empty for SlotFine.
QString SlotWarningText(int warnings);

} // namespace kestrel
