#pragma once

#include "season/season.h"

#include <QString>

#include <array>

namespace kestrel {

inline constexpr const char* NetResultsCaption = "Net Results";

// One side of a game as the view shows it.
struct NetSide {
    QString Location;   // the team's location name
    QString Spread;     // its spread text, "" for none
    QString Score;      // the score as a plain number
    bool NetWinner = false;  // won against the spread
    bool GameWinner = false; // won the game outright without covering
    // The label text: location directly followed by the spread.
    QString Label() const { return Location + Spread; }
};

struct NetGame {
    // Both slots hold a team; any other game is neither shown nor printed.
    bool Shown = false;
    bool Overtime = false;
    NetSide Visitor;
    NetSide Home;
};

struct NetResults {
    int Week = 0;
    // After the regular season the week's last game decides ties, not Monday night.
    bool TieBreakWeek = false;
    // Over a regular week's last game: named for the day it is played.
    QString TieBreakHeading = QStringLiteral("Monday Night Football");
    int MaxGames = 0; // the season's league's
    std::array<NetGame, MostGames + 1> Games; // [game 1 .. MaxGames]
};

// The week's games against the spread. The spread always counts here,
// whatever the pool's IgnoreSpread says.
NetResults BuildNetResults(const Season& s, int week);

} // namespace kestrel
