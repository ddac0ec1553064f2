#pragma once

// What the week grid decides, kept apart from its table: the games it
// shows, what a typed cell means, how a block pasted from a spreadsheet
// lands on the season's players, and whether a row keeps the picks rules.

#include "season/season.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace kestrel {

// The games of a week that the grid shows, top to bottom of the week.
std::vector<int> GridGames(const Season& s, int week);

// "ARI@ATL": the two teams' short names (location's first three letters
// without one).
QString GridGameCaption(const Season& s, int week, int game);

// How a player is listed where the organiser chooses one: the name, and
// the number beside it where another player has the same name.
// names[player] as ReadPlayerNames gives them; empty names stay empty.
std::vector<QString> PlayerLabels(const std::vector<QString>& names);

struct WeekGridCell {
    int pick = 0;       // PickNone, PickHome or PickVisitor
    int confidence = 0; // 0: no digits
};
// A game's cell: V or H, or either team's short name or location (any
// case), then the confidence digits, blanks anywhere between; empty is no
// pick. nullopt: the text names neither team.
std::optional<WeekGridCell> ParseGridCell(const Season& s, int week, int game, const QString& text);
// The text a cell shows for a pick and its confidence ("V 7", "H", "").
QString GridCellText(int pick, int confidence, bool useConfidence);

struct WeekGridRow {
    int player = 0;         // 0: the name matched no player
    bool shared = false;    // the name is two players' and matched neither
    QString name;           // as typed or pasted
    QStringList cells;      // one a grid game, then the guess
};

struct PastedRows {
    std::vector<WeekGridRow> rows;
};
// A block copied from a spreadsheet: lines of tab-separated cells, the
// first cell a player's name or label (blanks around it, case ignored),
// then one cell a grid game in the grid's order, then the guess. Blank
// lines are skipped; missing cells are empty. labels[player] as
// PlayerLabels gives them: a name two players share matches neither, its
// label ("Bob (7)") matches one. A line whose cells after the first are
// the headings (the grid's own heading row, copied with the block) is no
// player's and is skipped.
PastedRows ParsePastedBlock(const QString& text, const std::vector<QString>& labels, int columns,
                            const QStringList& headings = {});

struct CheckedRow {
    QString problem; // empty: the row keeps the rules
    PickRow picks{};
    ConfidenceRow confidence{};
};
// A row read against the picks rules: every cell names a team of its game
// or is empty, confidence values (when in use) each used once within 1 to
// the number of games and given on every game, the guess a number 0 to 99.
// The picks and confidence start from the player's stored rows, so games
// the grid does not show keep what they hold.
CheckedRow CheckGridRow(const Season& s, int week, const WeekGridRow& row, bool useConfidence,
                        const PickRow& stored, const ConfidenceRow& storedConfidence);

} // namespace kestrel
