#pragma once

// The week records the schedule, spread and results dialogs keep: one
// fixed-width record of digit fields per week, a week that would be all
// zeros being no record at all, and the changes a save merges into the
// file: the weeks the user changed, field by field.

#include "season/merged_save.h"
#include "season/season.h"
#include "season/season_keys.h"

#include <QString>

#include <vector>

namespace kestrel {

// value as a field of width digits with leading zeros ("07", "035"); a
// negative value keeps its sign in front of the zeros ("-01").
QString DigitField(int value, int width);

// A record of nothing but "0" characters stands for an empty week.
bool IsEmptyRecord(const QString& record);

// The changes that turn the records of before into those of after, weeks
// FirstWeek .. maxWeeks in ascending order: a week whose record is the same
// in both gives none, so the file keeps its bytes. An empty week is no key
// (mine nullopt). fields(week) names the parts of a week's record.
template <class Row, class Encode, class Fields>
std::vector<FieldChange> ChangedWeekRecords(const char* section, int maxWeeks, const std::vector<Row>& before,
                                            const std::vector<Row>& after, Encode encode, Fields fields);

// The fields of a week record, one a game of width characters: "Week 9, game 2 " + what.
std::vector<RecordField> GameFields(int week, int maxGames, int width, const QString& what);

// The games of a week that the entry dialogs show: both slots name a team.
GameFlags ShownGames(const Season& s, int week);

// The location name of a team; empty for no team and numbers beyond the table.
QString SlotTeamName(const Season& s, int week, int slot);

// Exchanges the visitor and home values of every game of every week.
void ExchangePairs(std::vector<SlotRow>& rows);

template <class Row, class Encode, class Fields>
std::vector<FieldChange> ChangedWeekRecords(const char* section, int maxWeeks, const std::vector<Row>& before,
                                            const std::vector<Row>& after, Encode encode, Fields fields)
{
    std::vector<FieldChange> edits;
    const QString missing = encode(Row{});
    const QString sectionName = QLatin1String(section);
    for (int week = FirstWeek; week <= maxWeeks; ++week) {
        const auto w = static_cast<std::size_t>(week);
        if (w >= after.size())
            break;
        const QString record = encode(after[w]);
        // A week the opening copy does not have counts as empty.
        const QString old = w < before.size() ? encode(before[w]) : missing;
        if (record == old)
            continue;
        FieldChange c;
        c.section = sectionName;
        c.key = WeekKey(week);
        if (!IsEmptyRecord(old))
            c.base = old;
        if (!IsEmptyRecord(record))
            c.mine = record;
        c.fields = fields(week);
        c.missing = missing;
        c.dropWhenEmpty = true;
        edits.push_back(std::move(c));
    }
    return edits;
}

} // namespace kestrel
