/*
 * Builds the list of teams a slot can offer, turns a week's slots into record text and named field
 * changes, and flags choices that look doubtful. It works on the values passed in and keeps no
 * state between calls. Two neighbouring slots make one game, the even one for the visitor and the
 * odd one for the home team, and the record, the field names and the warnings all rely on that
 * layout.
 */
#include "entry/schedule.h"

#include "season/teams.h"

#include <QStringList>

#include <algorithm>

namespace kestrel {

std::vector<TeamChoice> TeamChoices(const Season& s)
{
    // The empty choice goes in first and the sort starts after it, so it stays at index 0.
    std::vector<TeamChoice> choices{{NoTeam, QString()}};
    for (int team = NoTeam + 1; team <= s.League.LastTeam; ++team)
        if (IsTeamInUse(s.TeamLocation[team]))
            choices.push_back({team, s.TeamLocation[team]});
    // As the organiser looks a team up: by name, whatever its number.
    std::stable_sort(choices.begin() + 1, choices.end(), [](const TeamChoice& a, const TeamChoice& b) {
        return QString::compare(a.text, b.text, Qt::CaseInsensitive) < 0;
    });
    return choices;
}

QString NotInUseChoice(int team)
{
    return QStringLiteral("(team %1, not in use)").arg(team);
}

QString EncodeScheduleRecord(const SlotRow& teams, int maxGames)
{
    QString record;
    for (int slot = FirstSlot; slot < 2 * maxGames; ++slot)
        record += DigitField(teams[slot], 2);
    return record;
}

std::vector<FieldChange> ChangedScheduleRecords(int maxWeeks, const std::vector<SlotRow>& before,
                                                const std::vector<SlotRow>& after, int maxGames)
{
    // Each slot is a field of its own: the visitor and the home team are chosen apart.
    auto fields = [maxGames](int week) {
        // Fields count from 1 and slots from 0: field 4 is slot 3, which is named as game 2, home
        // team.
        return EvenFields(2 * maxGames, 2, [week](int field) {
            const int slot = field - 1 + FirstSlot;
            return QStringLiteral("Week %1, game %2 ").arg(week).arg(slot / 2 + 1)
                   + (slot % 2 == 0 ? QStringLiteral("visitor") : QStringLiteral("home team"));
        });
    };
    return ChangedWeekRecords(SchedulesSection, maxWeeks, before, after,
                              [maxGames](const SlotRow& r) { return EncodeScheduleRecord(r, maxGames); }, fields);
}

std::array<int, MostSlots> ScheduleWarnings(const SlotRow& teams, int maxGames)
{
    std::array<int, MostSlots> warnings{};
    const int lastSlot = 2 * maxGames - 1;
    for (int slot = FirstSlot; slot <= lastSlot; ++slot) {
        const int team = teams[slot];
        if (team == NoTeam)
            continue;
        // Each slot is compared with all the others, so both places of a repeated team get the
        // flag, even when a team is set against itself.
        for (int other = FirstSlot; other <= lastSlot; ++other)
            if (other != slot && teams[other] == team)
                warnings[slot] |= TeamPlaysTwice;
        // Slot 4 pairs with 5, and 5 with 4. The filled slot carries the mark, as empty ones were
        // skipped above.
        const int partner = slot % 2 == 0 ? slot + 1 : slot - 1;
        if (teams[partner] == NoTeam)
            warnings[slot] |= OpponentMissing;
    }
    return warnings;
}

QString SlotWarningText(int warnings)
{
    QStringList lines;
    if (warnings & TeamPlaysTwice)
        lines << QStringLiteral("This team is chosen more than once in this week.");
    if (warnings & OpponentMissing)
        lines << QStringLiteral("This game has only one of its two teams; it is left out until both are chosen.");
    return lines.join(u'\n');
}

} // namespace kestrel
