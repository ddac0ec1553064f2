#pragma once

#include "season/season.h"

#include <QString>

#include <array>
#include <vector>

namespace kestrel {

// Which players the pick matrix shows: everyone, those who entered picks
// for the week ("in"), or those who did not ("out").
enum class PickFilter { All = 0, In = 1, Out = 2 };

inline constexpr int PickHeaderRows = 6;
inline constexpr int PickCellWidth = 4;

// One row of the matrix list; both rows of a player carry the player's number.
struct PickSummaryRow {
    QString Text;
    int PlayerKey = 0;
};

struct PickSummary {
    // Header rows top to bottom: visitor share in percent, visitors, "@",
    // home teams, spread sign, spread points with the player count and "T/B".
    std::array<QString, PickHeaderRows> Header;
    std::vector<PickSummaryRow> Rows;
    int NamedPlayers = 0;
    int PlayersIn = 0;
};

// The matrix of week for the named players (names[p], empty = no player).
// showConfidence: confidence is in use and not hidden, so each player who is
// in gets a second row with the confidence values.
PickSummary BuildPickSummary(const Season& s, const std::vector<QString>& names, int week, PickFilter filter,
                             bool showConfidence);

// The spread columns of a game: the sign cell of header row 4 and the
// points cell of row 5, from the spreads in tenths of the visitor and home slots.
struct SpreadCells {
    QString Sign;
    QString Points;
};
SpreadCells PickSummarySpreadCells(int visitorSpread, int homeSpread);

} // namespace kestrel
