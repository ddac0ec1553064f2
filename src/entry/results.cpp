/*
 * Turns a week's scores and overtime flags into fixed-width text records and lists the changes
 * between two sets of weeks. Both encoders are handed to ChangedWeekRecords along with the width
 * of one game's field, so the widths must match what the encoders write.
 */
#include "entry/results.h"

namespace kestrel {

QString EncodeResultsRecord(const SlotRow& scores, int maxGames)
{
    QString record;
    // Each game has two slots, so 16 games fill slots 0 to 31.
    for (int slot = FirstSlot; slot < 2 * maxGames; ++slot)
        record += DigitField(scores[slot], 2);
    return record;
}

QString EncodeOvertimeRecord(const GameFlags& overtime, int maxGames)
{
    QString record;
    // Games count from 1 but characters from 0, so game 3 is the character at index 2.
    for (int game = FirstGame; game <= maxGames; ++game)
        record += overtime[game] ? u'1' : u'0';
    return record;
}

std::vector<FieldChange> ChangedResultsRecords(int maxWeeks, const std::vector<SlotRow>& scoresBefore,
                                                  const std::vector<SlotRow>& scoresAfter,
                                                  const std::vector<GameFlags>& overtimeBefore,
                                                  const std::vector<GameFlags>& overtimeAfter, int maxGames)
{
    // A game's two scores are one field: they are typed together.
    std::vector<FieldChange> edits = ChangedWeekRecords(
        ResultsSection, maxWeeks, scoresBefore, scoresAfter,
        [maxGames](const SlotRow& r) { return EncodeResultsRecord(r, maxGames); },
        [maxGames](int week) { return GameFields(week, maxGames, 4, QStringLiteral("score")); });
    // One flag character per game, against four for two two-digit scores.
    const std::vector<FieldChange> flags = ChangedWeekRecords(
        OvertimeSection, maxWeeks, overtimeBefore, overtimeAfter,
        [maxGames](const GameFlags& r) { return EncodeOvertimeRecord(r, maxGames); },
        [maxGames](int week) { return GameFields(week, maxGames, 1, QStringLiteral("overtime")); });
    edits.insert(edits.end(), flags.begin(), flags.end());
    return edits;
}

} // namespace kestrel
