#pragma once

// The week records the schedule, spread and results dialogs keep: one
// fixed-width record of digit fields per week, a week that would be all
// zeros being no record at all, and a save that writes only the weeks the
// user changed.

#include "ini_file.h"
#include "season.h"
#include "season_keys.h"

#include <QString>

#include <vector>

namespace kestrel {

// value as a field of width digits with leading zeros ("07", "035"); a
// negative value keeps its sign in front of the zeros ("-01").
QString DigitField(int value, int width);

// A record of nothing but "0" characters stands for an empty week.
bool IsEmptyRecord(const QString& record);

// One edit of a week key: write value, or remove the key when the week is empty.
struct WeekRecordEdit {
    QString section;
    QString key;
    QString value; // empty when remove
    bool remove = false;
};

// The edits that turn the records of before into those of after, weeks
// FirstWeek .. maxWeeks in ascending order: a week whose record is the same
// in both gives none, so the file keeps its bytes.
template <class Row, class Encode>
std::vector<WeekRecordEdit> ChangedWeekRecords(const char* section, int maxWeeks, const std::vector<Row>& before,
                                               const std::vector<Row>& after, Encode encode);

// Writes the edits as one batch with one rename; no edits write nothing.
IniResult SaveWeekRecords(const QString& iniFile, const std::vector<WeekRecordEdit>& edits);

// The games of a week that the entry dialogs show: both slots name a team.
GameFlags ShownGames(const Season& s, int week);

// The location name of a team; empty for no team and numbers beyond the table.
QString SlotTeamName(const Season& s, int week, int slot);

// Exchanges the visitor and home values of every game of every week.
void ExchangePairs(std::vector<SlotRow>& rows);

template <class Row, class Encode>
std::vector<WeekRecordEdit> ChangedWeekRecords(const char* section, int maxWeeks, const std::vector<Row>& before,
                                               const std::vector<Row>& after, Encode encode)
{
    std::vector<WeekRecordEdit> edits;
    const QString sectionName = QLatin1String(section);
    for (int week = FirstWeek; week <= maxWeeks; ++week) {
        const auto w = static_cast<std::size_t>(week);
        if (w >= after.size())
            break;
        const QString record = encode(after[w]);
        // A week the opening copy does not have counts as empty.
        const QString old = w < before.size() ? encode(before[w]) : encode(Row{});
        if (record == old)
            continue;
        if (IsEmptyRecord(record))
            edits.push_back({sectionName, WeekKey(week), QString(), true});
        else
            edits.push_back({sectionName, WeekKey(week), record, false});
    }
    return edits;
}

} // namespace kestrel
