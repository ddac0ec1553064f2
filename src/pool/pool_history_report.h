#pragma once

#include "pool/pool_history.h"

#include <QDateTime>
#include <QLocale>
#include <QString>

#include <vector>

namespace kestrel {

class ReportOutput;

// The Pool History window and kestrel-cli history take their texts from
// here. The report is a value of plain rows first; the fixed-width lines
// are one form of it.

inline constexpr const char* PoolHistoryCaption = "Pool History";

struct HistoryColumn {
    QString Name;
    int Width = 0;      // in the fixed-width lines
    bool Right = false; // a number, right-aligned
};

struct HistoryRow {
    std::vector<QString> Cells; // plain values, one per column, no padding
    // A further winner of the season of the row above: the lines show its
    // year and number of players once.
    bool SameSeason = false;
};

struct HistoryTable {
    std::vector<HistoryColumn> Columns;
    std::vector<HistoryRow> Rows;
    // The leading columns a SameSeason row leaves blank in the lines.
    int SharedColumns = 0;
    // A closing note (no width, no heading in the lines); a row whose cell
    // NoteInPlaceOf is empty shows the note there and nothing after it.
    int NoteColumn = -1;
    int NoteInPlaceOf = -1;
};

// Columns of the seasons table.
enum SeasonColumn { SeasonYear, SeasonPlayers, SeasonWinner, SeasonW, SeasonL, SeasonT, SeasonPts, SeasonPct,
                    SeasonTB, SeasonNote };
// Columns of the players table.
enum PlayerColumn { PlayerName, PlayerSeasons, PlayerWins, PlayerBest };

struct PoolHistoryReport {
    QString Title;    // "Pool History"
    QString Subtitle; // "5 seasons: 1998 to 2002"
    QString DateLine;
    HistoryTable Seasons;
    HistoryTable Players;
    // One sentence for each season that could not be read.
    std::vector<QString> Problems;
};

PoolHistoryReport BuildPoolHistoryReport(const PoolHistory& history, const QDateTime& when,
                                         const QLocale& locale = QLocale::system());

// The fixed-width form of a table: its header and its lines, trailing
// blanks removed.
QString HistoryHeader(const HistoryTable& table);
std::vector<QString> HistoryLines(const HistoryTable& table);

// The print procedure of the history: copies pages, then the end of the document.
void PrintPoolHistory(ReportOutput& out, const PoolHistoryReport& report, int copies = 1);

} // namespace kestrel
