/*
 * Takes the pool's finished reports apart into titles, headings, notes and blocks of typed columns
 * with rows of cells. The standings, pick summary and still-alive forms cut fixed-width text lines
 * at character positions, so the offsets here must move together with the layout of those lines.
 * The net results and the history already hold separate values and are copied cell by cell. Each
 * function appends its columns and its cells in the same order, since a cell belongs to a column
 * only by its index.
 */
#include "pool/pool_forms.h"

#include "pool/net_results.h"
#include "pool/pick_summary_report.h"
#include "pool/pool_history_report.h"
#include "pool/standings_report.h"
#include "pool/still_alive_report.h"

namespace kestrel {

namespace {

// Text columns come first, whatever the table needs, then the numbers, which get true as their
// second member. A table that mixes the two has to append its columns one at a time.
std::vector<FormColumn> Columns(std::initializer_list<const char*> text, std::initializer_list<const char*> numbers)
{
    std::vector<FormColumn> columns;
    for (const char* t : text)
        columns.push_back({QLatin1String(t), false});
    for (const char* n : numbers)
        columns.push_back({QLatin1String(n), true});
    return columns;
}

// The line of a player's picks: the name, then a slot of four characters a game.
constexpr int PickSlotsFrom = 21;
// Slot s starts at character 21 + 4 * s, so slot 2 covers characters 29 to 32.
constexpr int PickSlotWidth = 4;

} // namespace

ReportForms StandingsForms(const StandingsReport& report)
{
    ReportForms f;
    f.Title = report.Title;
    f.Headings << report.WeekLine << report.DateLine;
    if (report.PossibilityLine)
        f.Headings << *report.PossibilityLine;
    FormBlock block;
    // "Pos." is a number standing before the text column "Player", an order Columns cannot give in
    // one call, so the rest is appended by hand.
    block.Columns = Columns({}, {"Pos."});
    block.Columns.push_back({QStringLiteral("Player"), false});
    for (const char* n : {"Wks", "W", "L", "T", "Pts", "Pct%", "T/B"})
        block.Columns.push_back({QLatin1String(n), true});
    // The report's heading tells whether the lines carry a Bust field. The same flag must add both
    // the column and its cut position, or the cells would no longer match the columns.
    const bool bust = report.Header.contains(QLatin1String("Bust"));
    if (bust)
        block.Columns.push_back({QStringLiteral("Bust"), false});
    // One start for each column, in column order: "Pos." at 0, "Player" from 5 to 24, "Wks" at 25,
    // and so on to "T/B" at 56. Adding or widening a field in the lines means changing this list
    // too.
    std::vector<int> starts{0, 5, 25, 29, 33, 37, 41, 49, 56};
    if (bust)
        starts.push_back(62);
    for (const QString& line : report.Lines) {
        // The minimum separator is a note on the ranking, not a player.
        if (line.trimmed().startsWith(QLatin1Char('-'))) {
            // The dashes only draw the separator across the page, so a line like "--- text ---"
            // leaves the note "text".
            QString note = line;
            note.remove(QLatin1Char('-'));
            f.Notes << note.trimmed();
            continue;
        }
        QStringList cells = CutLine(line, starts);
        cells[0] = PlaceValue(cells[0]);
        block.Rows.push_back(cells);
    }
    f.Blocks.push_back(std::move(block));
    return f;
}

// The games are recovered from the header rows, then each player's line is read at the same
// offsets. Slots without a game are left out of the columns and the rows alike.
ReportForms PickSummaryForms(const PickSummaryReport& report)
{
    ReportForms f;
    f.Title = report.Title;
    f.Headings << report.WeekLine << report.MatrixLine;
    // The count line ends in the tie-break's heading, after the last slot.
    const QString& counts = report.Header[PickHeaderRows - 1];
    const qsizetype tieBreak = counts.lastIndexOf(QLatin1String("T/B"));
    // With "T/B" at character 85 there are (85 - 21) / 4 = 16 slots. The division rounds down, so
    // a heading up to three characters further right gives the same count. A missing heading gives
    // -1 from lastIndexOf and so no slots.
    const int slotCount = tieBreak > PickSlotsFrom ? static_cast<int>((tieBreak - PickSlotsFrom) / PickSlotWidth) : 0;
    FormBlock block;
    block.Columns.push_back({QStringLiteral("Player"), false});
    std::vector<int> games; // the slotCount that hold a game
    for (int s = 0; s < slotCount; ++s) {
        const int from = PickSlotsFrom + s * PickSlotWidth;
        const QString visitor = report.Header[1].mid(from, PickSlotWidth).trimmed();
        const QString home = report.Header[3].mid(from, PickSlotWidth).trimmed();
        if (visitor.isEmpty() && home.isEmpty())
            continue;
        // Keeps the character offset, not the slot number, so the rows below need no second look
        // at the headers.
        games.push_back(from);
        block.Columns.push_back({visitor + QStringLiteral(" @ ") + home, false});
    }
    block.Columns.push_back({QStringLiteral("T/B"), true});
    for (const QString& line : report.Rows) {
        QStringList cells{line.left(PickSlotsFrom).trimmed()};
        for (int from : games)
            cells << line.mid(from, PickSlotWidth).trimmed();
        // The tie-break follows all the slots, the empty ones included, so its start is counted
        // with slotCount and not with games.size(). For 16 slots it is 21 + 64 = 85.
        cells << line.mid(PickSlotsFrom + slotCount * PickSlotWidth).trimmed();
        block.Rows.push_back(cells);
    }
    f.Blocks.push_back(std::move(block));
    return f;
}

ReportForms NetResultsForms(const NetResults& results, const QString& title, const QString& dateLine)
{
    ReportForms f;
    f.Title = title + QStringLiteral(" Week ") + QString::number(results.Week);
    f.Headings << dateLine;
    f.BlockHeading = QStringLiteral("Games");
    const std::vector<FormColumn> columns{{QStringLiteral("Visitor"), false}, {QStringLiteral("Spread"), true},
                                          {QStringLiteral("Score"), true},    {QStringLiteral("Home"), false},
                                          {QStringLiteral("Spread"), true},   {QStringLiteral("Score"), true},
                                          {QStringLiteral("Overtime"), false}};
    // The seven cells follow the order of the columns above; both blocks use this one row builder
    // and one column list.
    auto row = [](const NetGame& g) {
        return QStringList{g.Visitor.Location, g.Visitor.Spread, g.Visitor.Score, g.Home.Location,
                           g.Home.Spread,      g.Home.Score,     g.Overtime ? QStringLiteral("OT") : QString()};
    };
    FormBlock games{QStringLiteral("Games"), columns, {}};
    // Stops short of MaxGames because that last game goes into the block of its own below. Games
    // not shown give no row.
    for (int g = FirstGame; g < results.MaxGames; ++g)
        if (results.Games[g].Shown)
            games.Rows.push_back(row(results.Games[g]));
    // This block is added even when its game is not shown; it then has columns but no rows.
    FormBlock last{results.TieBreakWeek ? QStringLiteral("Tie Break Football") : results.TieBreakHeading, columns, {}};
    if (results.Games[results.MaxGames].Shown)
        last.Rows.push_back(row(results.Games[results.MaxGames]));
    f.Blocks.push_back(std::move(games));
    f.Blocks.push_back(std::move(last));
    return f;
}

ReportForms StillAliveForms(const StillAliveReport& report)
{
    ReportForms f;
    f.Title = report.Title;
    f.Headings << report.WeekLine << report.Summary << report.DateLine;
    FormBlock block;
    block.Columns = Columns({"Player", "Status"}, {"Best", "Worst"});
    // Player takes 20 characters, Status 10, Best 6, and Worst starts at 36.
    for (const QString& line : report.Lines)
        block.Rows.push_back(CutLine(line, {0, 20, 30, 36}));
    f.Blocks.push_back(std::move(block));
    return f;
}

ReportForms PoolHistoryForms(const PoolHistoryReport& report)
{
    ReportForms f;
    f.Title = report.Title;
    f.Headings << report.Subtitle << report.DateLine;
    f.BlockHeading = QStringLiteral("Table");
    // The pairs hold pointers to the tables inside report, so no table is copied.
    for (const auto& [caption, table] : {std::pair{QStringLiteral("Seasons"), &report.Seasons},
                                         std::pair{QStringLiteral("Players"), &report.Players}}) {
        FormBlock block;
        block.Caption = caption;
        for (const HistoryColumn& c : table->Columns)
            block.Columns.push_back({c.Name, c.Right});
        // Cells are taken as stored, with no regard to SameSeason: a shared first place repeats
        // the year and player count on each winner's row, where the printed lines leave them
        // blank.
        for (const HistoryRow& row : table->Rows) {
            QStringList cells;
            for (const QString& cell : row.Cells)
                cells << PlainValue(cell);
            block.Rows.push_back(cells);
        }
        f.Blocks.push_back(std::move(block));
    }
    // An unreadable season's reason thus appears twice, in its row's Note cell and here.
    for (const QString& problem : report.Problems)
        f.Notes << problem;
    return f;
}

} // namespace kestrel
