#include "results.h"

namespace kestrel {

QString EncodeResultsRecord(const SlotRow& scores)
{
    QString record;
    for (int slot = FirstSlot; slot <= LastSlot; ++slot)
        record += DigitField(scores[slot], 2);
    return record;
}

QString EncodeOvertimeRecord(const GameFlags& overtime)
{
    QString record;
    for (int game = FirstGame; game <= MaxGames; ++game)
        record += overtime[game] ? u'1' : u'0';
    return record;
}

std::vector<WeekRecordEdit> ChangedResultsRecords(int maxWeeks, const std::vector<SlotRow>& scoresBefore,
                                                  const std::vector<SlotRow>& scoresAfter,
                                                  const std::vector<GameFlags>& overtimeBefore,
                                                  const std::vector<GameFlags>& overtimeAfter)
{
    std::vector<WeekRecordEdit> edits =
        ChangedWeekRecords(ResultsSection, maxWeeks, scoresBefore, scoresAfter, EncodeResultsRecord);
    const std::vector<WeekRecordEdit> flags =
        ChangedWeekRecords(OvertimeSection, maxWeeks, overtimeBefore, overtimeAfter, EncodeOvertimeRecord);
    edits.insert(edits.end(), flags.begin(), flags.end());
    return edits;
}

} // namespace kestrel
