#pragma once

// What the point spread dialog decides, kept apart from its widgets: how a
// spread box is corrected as the user types, what a box's text is worth,
// how a value is shown, and the week record.

#include "season/season.h"
#include "entry/week_records.h"

#include <QString>

#include <vector>

namespace kestrel {

// The corrected text of a spread box and whether the correction beeps.
// A box holds a whole number of 0 .. 99 points, optionally followed by a
// point and a 5; a whole number keeps a typed point so the 5 can follow;
// "0" and text that is no number become the empty text.
struct NormalisedSpread {
    QString text;
    bool beep = false;
};
NormalisedSpread NormaliseSpreadText(const QString& text);

// The value of a box's text in tenths of a point, rounded down.
int SpreadTenths(const QString& text);

// How a value in tenths is shown: "3.5", "0.5", "7", and the empty text for 0.
QString SpreadBoxText(int tenths);

// "Enter Point Spread value next to Underdog:" / "... Favorite:".
QString SpreadInstructions(int spreadEntry);

// The games of a week's row with a spread on both of their slots: a spread
// belongs to one side of a game, so one of the two is a typing slip.
std::vector<int> DoubledSpreadGames(const SlotRow& spread, int maxGames);

// Three-digit values in tenths of a point, slots 0 .. 2 * maxGames - 1.
QString EncodeSpreadRecord(const SlotRow& spread, int maxGames);

std::vector<FieldChange> ChangedSpreadRecords(int maxWeeks, const std::vector<SlotRow>& before,
                                                 const std::vector<SlotRow>& after, int maxGames);

} // namespace kestrel
