/*
 * Turns a computed history into two tables of text cells, one of seasons and one of players, and
 * lays them out as fixed-width lines for printing. Headings and rows pass through the same gap and
 * padding helpers, which is what keeps each heading over its column. The tables stay whole in the
 * report, so the HTML and CSV forms can use the cells without cutting lines. The seasons are
 * expected in year order already.
 */
#include "pool/pool_history_report.h"

#include "pool/pool_forms.h"
#include "print/report_date.h"
#include "print/report_output.h"
#include "pool/report_page.h"

namespace kestrel {

namespace {

// Widths are in characters, and 0 marks a closing column of open length. The order must match the
// cells filled in by BuildPoolHistoryReport and the indexes SeasonWinner and SeasonNote.
const std::vector<HistoryColumn>& SeasonColumns()
{
    static const std::vector<HistoryColumn> columns{
        {QStringLiteral("Year"), 7, false},   {QStringLiteral("Players"), 7, true}, {QStringLiteral("Winner"), 20, false},
        {QStringLiteral("W"), 4, true},       {QStringLiteral("L"), 4, true},       {QStringLiteral("T"), 4, true},
        {QStringLiteral("Pts"), 8, true},     {QStringLiteral("Pct%"), 7, true},    {QStringLiteral("T/B"), 6, true},
        {QStringLiteral("Note"), 0, false},
    };
    return columns;
}

// The number widths include the space that sets them apart, since two neighbouring number columns
// get no gap: "Seasons" has 7 letters in a width of 9.
const std::vector<HistoryColumn>& PlayerColumns()
{
    static const std::vector<HistoryColumn> columns{
        {QStringLiteral("Player"), 20, false},
        {QStringLiteral("Seasons"), 9, true},
        {QStringLiteral("Wins"), 6, true},
        {QStringLiteral("Best"), 6, true},
    };
    return columns;
}

// A left-aligned column after a number stands two blanks off it; a number
// after text one blank, so "Players" keeps clear of the year.
int GapBefore(const std::vector<HistoryColumn>& columns, std::size_t c)
{
    // In the seasons table Year fills characters 0 to 6, Players 8 to 14 after one blank, and
    // Winner starts at 17 after two.
    if (c == 0)
        return 0;
    if (!columns[c].Right)
        return 2;
    return columns[c - 1].Right ? 0 : 1;
}

// At most width characters, never half of one.
QString Cut(const QString& text, int width)
{
    qsizetype n = std::min<qsizetype>(text.size(), width);
    // A high surrogate at the end has lost its partner to the cut, so it is dropped too. With
    // width 20 and a pair at indexes 19 and 20, 19 units remain, and Place pads the missing one.
    if (n > 0 && n < text.size() && text[n - 1].isHighSurrogate())
        --n;
    return text.left(n);
}

void Place(QString& line, const HistoryColumn& column, const QString& text, int gap)
{
    line += QString(gap, u' ');
    // An open column is added uncut and unpadded, so nothing after it could be aligned; it has to
    // be the last on the line.
    if (column.Width == 0) {
        line += text;
        return;
    }
    const QString cut = Cut(text, column.Width);
    if (column.Right)
        line += QString(column.Width - cut.size(), u' ') + cut;
    else
        line += cut + QString(column.Width - cut.size(), u' ');
}

// Builds one printed line from a row's cells, with two departures from the plain column order: a
// note can take over the rest of the line, and cells shared with the row above are left blank.
QString Layout(const HistoryTable& table, const HistoryRow& row)
{
    const std::vector<HistoryColumn>& columns = table.Columns;
    // A row with fewer cells than the table has columns reads as empty cells instead of running
    // past the end.
    auto cell = [&row](int c) { return c >= 0 && c < static_cast<int>(row.Cells.size()) ? row.Cells[c] : QString(); };
    QString line;
    for (int c = 0; c < static_cast<int>(columns.size()); ++c) {
        const int gap = GapBefore(columns, static_cast<std::size_t>(c));
        // With no winner to name, the note starts where the winner would stand and the remaining
        // columns are skipped. An unreadable season so prints its year and, from character 17, the
        // whole reason.
        if (c == table.NoteInPlaceOf && cell(c).isEmpty()) {
            Place(line, columns[table.NoteColumn], cell(table.NoteColumn), gap);
            break;
        }
        // Blanked cells are still padded to their full width, so a second winner's name lines up
        // under the first.
        Place(line, columns[c], row.SameSeason && c < table.SharedColumns ? QString() : cell(c), gap);
    }
    return RightTrimmed(line);
}

QString Points(const PlayerStanding& p) { return FormatSingle(p.Points, 1, false); }

// Takes the first and last season as the range, which holds because ComputePoolHistory sorts by
// year. Three seasons from 2021 give "3 seasons: 2021 to 2023".
QString Subtitle(const PoolHistory& h)
{
    const std::size_t n = h.Seasons.size();
    if (n == 0)
        return QStringLiteral("No seasons");
    if (n == 1)
        return QStringLiteral("1 season: ") + h.Seasons.front().Year;
    return QStringLiteral("%1 seasons: %2 to %3").arg(n).arg(h.Seasons.front().Year, h.Seasons.back().Year);
}

} // namespace

PoolHistoryReport BuildPoolHistoryReport(const PoolHistory& h, const QDateTime& when, const QLocale& locale)
{
    PoolHistoryReport r;
    r.Title = QLatin1String(PoolHistoryCaption);
    r.Subtitle = Subtitle(h);
    r.DateLine = ReportDateLine(when, locale);

    r.Seasons.Columns = SeasonColumns();
    r.Seasons.SharedColumns = SeasonWinner;
    r.Seasons.NoteColumn = SeasonNote;
    r.Seasons.NoteInPlaceOf = SeasonWinner;
    for (const SeasonHistory& s : h.Seasons) {
        if (!s.Readable()) {
            // The empty winner cell is what makes Layout print the problem in its place. The
            // reason also goes into Problems, which the forms list as notes.
            r.Seasons.Rows.push_back({{s.Year, {}, {}, {}, {}, {}, {}, {}, {}, s.Problem}, false});
            r.Problems.push_back(s.Problem);
            continue;
        }
        const QString players = QString::number(s.Players());
        // The season was read but ranks nobody; its player count is therefore 0, and the note
        // again takes the winner's place.
        if (s.Winners.empty()) {
            r.Seasons.Rows.push_back(
                {{s.Year, players, {}, {}, {}, {}, {}, {}, {}, QStringLiteral("no player with a graded pick")}, false});
            continue;
        }
        // Marks the people listed as leaders so far, not winners.
        const QString note = s.Finished ? QString() : QStringLiteral("not finished");
        // Only the first winner's row has SameSeason false. The others still carry the year and
        // player count in their cells; just the printed lines hide them.
        bool first = true;
        for (const PlayerStanding& w : s.Winners) {
            r.Seasons.Rows.push_back({{s.Year, players, w.Name, QString::number(w.Wins), QString::number(w.Losses),
                                       QString::number(w.Ties), Points(w), FormatSingle(w.Percentage, 3, false),
                                       FormatSingle(w.TieBreakAverage, 1, true), note},
                                      !first});
            first = false;
        }
    }

    r.Players.Columns = PlayerColumns();
    // A best place of 0 means no finished season and is left blank rather than printed as a place.
    for (const PlayerRecord& p : h.Players)
        r.Players.Rows.push_back({{p.Name, QString::number(p.Seasons), QString::number(p.Wins),
                                   p.BestPlace > 0 ? QString::number(p.BestPlace) : QString()},
                                  false});
    return r;
}

// Uses the same Place and GapBefore as the rows; a gap or width changed for one alone would shift
// the headings off their columns.
QString HistoryHeader(const HistoryTable& table)
{
    QString line;
    for (std::size_t c = 0; c < table.Columns.size(); ++c)
        if (table.Columns[c].Width > 0) // a closing note column has no heading in the lines
            Place(line, table.Columns[c], table.Columns[c].Name, GapBefore(table.Columns, c));
    return RightTrimmed(line);
}

std::vector<QString> HistoryLines(const HistoryTable& table)
{
    std::vector<QString> lines;
    lines.reserve(table.Rows.size());
    for (const HistoryRow& row : table.Rows)
        lines.push_back(Layout(table, row));
    return lines;
}

// Describes the report once, then prints the same prepared lines for each copy.
void PrintPoolHistory(ReportOutput& out, const PoolHistoryReport& report, int copies)
{
    out.Describe(PoolHistoryForms(report));
    const QString seasonsHeader = HistoryHeader(report.Seasons);
    const std::vector<QString> seasons = HistoryLines(report.Seasons);
    const QString playersHeader = HistoryHeader(report.Players);
    const std::vector<QString> players = HistoryLines(report.Players);
    for (int copy = 0; copy < copies; ++copy) {
        PrintPageHeading(out, report.Title, report.Subtitle, 13);
        out.PrintLine(0, report.DateLine);
        out.PrintLine(0, QString());
        PrintHeadedLines(out, seasonsHeader, seasons);
        out.PrintLine(0, QString());
        out.SetEmphasis(true);
        PrintHeadedLines(out, playersHeader, players);
        // Each copy ends its own page, so the next starts on a fresh one; the document is closed
        // once, after the last copy.
        out.NewPage();
    }
    out.EndDocument();
}

} // namespace kestrel
