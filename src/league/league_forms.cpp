/*
 * Converts the league's printed reports into titled blocks of columns and cells. The input is the
 * finished report, whose lines are already fixed-width text, so each function names the columns
 * and then cuts every line at set character positions. Headings and cut positions are therefore
 * two lists that must have the same length and order, and both depend on the layout of the
 * functions that format the lines. TablesForms and PlayoffForms share PlayoffBlocks, so the
 * playoff picture has the same columns in both.
 */
#include "league/league_forms.h"

#include "league/division_tables_report.h"
#include "league/league_stats_report.h"
#include "league/playoff_report.h"
#include "league/team_stats_report.h"

namespace kestrel {

namespace {

// The bool of each pair goes into the column beside its heading and says whether the column holds
// numbers.
std::vector<FormColumn> Columns(std::initializer_list<std::pair<const char*, bool>> columns)
{
    std::vector<FormColumn> out;
    for (const auto& [heading, number] : columns)
        out.push_back({QLatin1String(heading), number});
    return out;
}

// The caption of a division or conference carries the column header after
// the name.
QString CaptionName(const QString& caption, int width)
{
    // left takes the fixed-width name field and trimmed drops its padding. The width must be that
    // of the caption's name field: 15 for a division, as DivisionCaption pads it, and 17 for a
    // conference.
    return caption.left(width).trimmed();
}

void PlayoffBlocks(ReportForms& f, const PlayoffReport& report)
{
    for (int c = 0; c < 2; ++c) {
        FormBlock block;
        block.Caption = CaptionName(report.Captions[c], 17);
        block.Columns = Columns({{"Seed", true}, {"Team", false}, {"W", true}, {"L", true}, {"T", true},
                                 {"Pct%", true}, {"How", false}});
        for (const TeamLine& line : report.Lines[c])
            block.Rows.push_back(CutLine(line.Text, {0, 3, 17, 20, 23, 26, 32}));
        f.Blocks.push_back(std::move(block));
    }
}

} // namespace

ReportForms TablesForms(const TablesReport& report)
{
    ReportForms f;
    f.Title = report.Title + QStringLiteral(" Week ") + QString::number(report.Week);
    f.Headings << report.DateLine;
    f.BlockHeading = QStringLiteral("Division");
    for (int d = FirstDivision; d < report.DivisionCount; ++d) {
        FormBlock block;
        block.Caption = CaptionName(report.Captions[d], 15);
        block.Columns = Columns({{"Team", false},     {"W", true},         {"L", true},         {"T", true},
                                 {"F", true},         {"A", true},         {"Pct%", true},      {"Conf. W", true},
                                 {"Conf. L", true},   {"Conf. T", true},   {"Conf. Pct%", true}, {"Div. W", true},
                                 {"Div. L", true},    {"Div. T", true},    {"Div. Pct%", true}});
        // The cuts follow FormatTableLine: 13 characters of name and a space put the wins at 14,
        // the points at 23 and 27 and the overall percentage at 31. There are 15 cuts for the 15
        // headings.
        for (const QString& line : report.Lines[d])
            block.Rows.push_back(CutLine(line, {0, 14, 17, 20, 23, 27, 31, 36, 43, 46, 49, 54, 61, 64, 67}));
        f.Blocks.push_back(std::move(block));
    }
    if (!report.Footnote.isEmpty())
        f.Notes << report.Footnote;
    // The playoff picture's tables follow in the page; the CSV keeps to the divisions.
    if (report.Playoff) {
        PlayoffBlocks(f, *report.Playoff);
        // The playoff note is added only when the divisions brought none, so the page does not
        // carry two footnotes.
        if (!report.Playoff->Footnote.isEmpty() && report.Footnote.isEmpty())
            f.Notes << report.Playoff->Footnote;
    }
    return f;
}

ReportForms PlayoffForms(const PlayoffReport& report)
{
    ReportForms f;
    f.Title = report.Title + QStringLiteral(" Week ") + QString::number(report.Week);
    f.Headings << report.DateLine;
    if (!report.WeekNote.isEmpty())
        f.Headings << report.WeekNote;
    f.BlockHeading = QStringLiteral("Conference");
    PlayoffBlocks(f, report);
    if (!report.Footnote.isEmpty())
        f.Notes << report.Footnote;
    return f;
}

ReportForms StatsForms(const StatsReport& report)
{
    ReportForms f;
    f.Title = report.Title + QStringLiteral(" Week ") + QString::number(report.Week);
    f.Headings << report.Subtitle << report.DateLine;
    FormBlock block;
    // The layout is recognised by the word Count in the header, which StatsHeader writes for
    // streaks and overtime counts; rewording that header would change the columns chosen here.
    const bool count = report.Header.contains(QLatin1String("Count"));
    block.Columns = count ? Columns({{"No.", true}, {"Team", false}, {"Count", true}})
                          : Columns({{"No.", true}, {"Team", false}, {"W", true}, {"L", true}, {"T", true},
                                     {"F", true}, {"A", true}, {"Pct%", true}});
    // The rank and its bracket fill columns 0 to 3 and the name 4 to 16, so the figures begin at
    // 17 in both layouts.
    const std::vector<int> starts = count ? std::vector<int>{0, 4, 17} : std::vector<int>{0, 4, 17, 20, 23, 26, 30, 34};
    for (const QString& line : report.Lines) {
        QStringList cells = CutLine(line, starts);
        cells[0] = PlaceValue(cells[0]);
        block.Rows.push_back(cells);
    }
    f.Blocks.push_back(std::move(block));
    return f;
}

ReportForms TeamStatsForms(const TeamStatsReport& report)
{
    ReportForms f;
    f.Title = report.Title;
    f.Headings << report.TeamName;
    FormBlock block;
    block.Columns = Columns({{"Week", false}, {"At", false}, {"Opponent", false}, {"Score", true},
                             {"W-L-T", true}, {"Pct%", true}});
    // An empty line has as many dashes as characters, namely none, so without the isEmpty test it
    // would be taken for the rule and skipped.
    for (const QString& line : report.Lines) {
        // The rule between the regular season and the postseason.
        if (!line.isEmpty() && line.count(QLatin1Char('-')) == line.size())
            continue;
        QStringList cells = CutLine(line, {0, 8, 10, 26, 35, 45});
        // "35- 0" and "1- 0- 0" are printed padded to line up.
        cells[3].remove(QLatin1Char(' '));
        cells[4].remove(QLatin1Char(' '));
        block.Rows.push_back(cells);
    }
    f.Blocks.push_back(std::move(block));
    return f;
}

} // namespace kestrel
