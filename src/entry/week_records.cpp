/*
 * Works on the fixed-width week records: it formats digit fields, recognises empty records and
 * decides which games of a week can be shown. A game is shown only when SlotTeamName finds a name
 * for both of its slots, and that function checks week and slot before it indexes the schedule.
 * ExchangePairs changes the rows it is given in place.
 */
#include "entry/week_records.h"

#include "entry/picks.h"
#include "season/season_keys.h"
#include "season/teams.h"

namespace kestrel {

QString DigitField(int value, int width)
{
    // Widened before negating, since the lowest int has no positive counterpart; the sign comes on
    // top of width, so -1 at width 2 takes three characters.
    if (value < 0)
        return QStringLiteral("-") + QString::number(-static_cast<long long>(value)).rightJustified(width, u'0');
    return QString::number(value).rightJustified(width, u'0');
}

bool IsEmptyRecord(const QString& record)
{
    for (QChar c : record)
        if (c != u'0')
            return false;
    return true;
}

std::vector<RecordField> GameFields(int week, int maxGames, int width, const QString& what)
{
    return EvenFields(maxGames, width, [week, &what](int game) {
        return QStringLiteral("Week %1, game %2 ").arg(week).arg(game) + what;
    });
}

QString SlotTeamName(const Season& s, int week, int slot)
{
    if (week < FirstWeek || week >= static_cast<int>(s.Schedule.size()) || slot < FirstSlot || slot > s.League.LastSlot)
        return {};
    return TeamName(s, s.Schedule[week][slot]);
}

GameFlags ShownGames(const Season& s, int week)
{
    GameFlags shown{};
    for (int game = FirstGame; game <= s.League.MaxGames; ++game) {
        const auto [visitor, home] = GameSlots(game);
        shown[game] = !SlotTeamName(s, week, visitor).isEmpty() && !SlotTeamName(s, week, home).isEmpty();
    }
    return shown;
}

void ExchangePairs(std::vector<SlotRow>& rows)
{
    for (SlotRow& row : rows) {
        // Slots a league does not use hold zeros, so exchanging them too changes nothing.
        for (int game = FirstGame; game <= MostGames; ++game) {
            const auto [visitor, home] = GameSlots(game);
            std::swap(row[visitor], row[home]);
        }
    }
}

} // namespace kestrel
