/*
 * Writes a ReportForms value as an HTML page or as CSV text, and cuts fixed-width report lines
 * into cells. Both writers walk the same blocks and pass table cells through PlainValue, so a half
 * reads alike in each, then escape by their own rules. The columns drive the loops: a short row is
 * filled with empty cells and cells beyond the last column are dropped. The page shows every
 * block, while the CSV keeps only those whose columns match the first.
 */
#include "print/report_forms.h"

#include "season/spread_text.h"

namespace kestrel {

namespace {

// Used for attribute values as well as text: toHtmlEscaped also replaces double quotes, which
// would otherwise end an href early.
QString Escaped(const QString& text)
{
    return HtmlEscaped(text);
}

// Phones get the page at their own width; a wide table scrolls inside its
// box rather than the page. On paper everything is black on white.
const char* const PageStyle =
    "body{font-family:sans-serif;margin:1em;color:#000;background:#fff;line-height:1.3}\n"
    "h1{font-size:1.4em;margin:0 0 .2em}\n"
    "nav{margin:0 0 .8em}nav a{display:inline-block;margin:0 .8em .3em 0}\n"
    "ul.weeks{padding-left:1.2em}\n"
    "p{margin:0 0 .2em}\n"
    ".date{color:#444;margin-bottom:1em}\n"
    ".scroll{overflow-x:auto;margin-bottom:1.2em}\n"
    "table{border-collapse:collapse}\n"
    "caption{text-align:left;font-weight:bold;padding:.3em 0}\n"
    "th,td{padding:.2em .5em;border-bottom:1px solid #ccc;white-space:nowrap;text-align:left}\n"
    "th{background:#eee}\n"
    ".num{text-align:right;font-variant-numeric:tabular-nums}\n"
    "@media (max-width:600px){body{margin:.5em;font-size:14px}th,td{padding:.15em .3em}}\n"
    "@media print{body{margin:0;font-size:10pt}nav{display:none}.scroll{overflow:visible}th{background:none}"
    "tr{break-inside:avoid}a{color:#000}}\n";

// Quotes are added only where a quote, comma or line break calls for them; blanks alone do not.
// Say "hi" becomes "Say ""hi""".
QString CsvField(const QString& value)
{
    if (!value.contains(QLatin1Char('"')) && !value.contains(QLatin1Char(',')) && !value.contains(QLatin1Char('\n'))
        && !value.contains(QLatin1Char('\r')))
        return value;
    QString quoted = value;
    // Inner quotes are doubled before the outer pair goes on, or that pair would be doubled too.
    quoted.replace(QLatin1String("\""), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QString CsvRow(const QStringList& fields)
{
    QStringList out;
    out.reserve(fields.size());
    for (const QString& f : fields)
        out << CsvField(f);
    return out.join(QLatin1Char(',')) + QLatin1Char('\n');
}

// Compares headings in order. Number is left out because it only affects alignment in the page,
// not the CSV.
bool SameColumns(const FormBlock& a, const FormBlock& b)
{
    if (a.Columns.size() != b.Columns.size())
        return false;
    for (std::size_t i = 0; i < a.Columns.size(); ++i)
        if (a.Columns[i].Heading != b.Columns[i].Heading)
            return false;
    return true;
}

} // namespace

QString HtmlEscaped(const QString& text)
{
    return text.toHtmlEscaped();
}

// Gives one cell per start, however short the line is. With starts 0, 4 and 10, "12) Hawks   7"
// gives "12)", "Hawks" and "7".
QStringList CutLine(const QString& line, const std::vector<int>& starts)
{
    QStringList cells;
    for (std::size_t i = 0; i < starts.size(); ++i) {
        const int from = starts[i];
        const int to = i + 1 < starts.size() ? starts[i + 1] : static_cast<int>(line.size());
        // A start at or past the end of the line gives an empty cell. The max guards against
        // starts out of order, whose negative length mid could take as the rest of the line.
        cells << (from < line.size() ? line.mid(from, std::max(0, to - from)).trimmed() : QString());
    }
    return cells;
}

// Takes off a single closing parenthesis at the end; a cell without one comes back unchanged.
QString PlaceValue(QString cell)
{
    if (cell.endsWith(QLatin1Char(')')))
        cell.chop(1);
    return cell;
}

QString PlainValue(const QString& cell)
{
    return HalvesToDecimal(cell).trimmed();
}

QString ReportHtml(const ReportForms& forms)
{
    QString h;
    h += QStringLiteral("<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
                        "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>");
    h += Escaped(forms.Title) + QStringLiteral("</title>\n<style>\n") + QLatin1String(PageStyle)
        + QStringLiteral("</style>\n</head>\n<body>\n");
    if (!forms.Links.empty()) {
        h += QStringLiteral("<nav>");
        for (const auto& [text, href] : forms.Links)
            h += QStringLiteral("<a href=\"") + Escaped(href) + QStringLiteral("\">") + Escaped(text) + QStringLiteral("</a> ");
        h += QStringLiteral("</nav>\n");
    }
    h += QStringLiteral("<h1>") + Escaped(forms.Title) + QStringLiteral("</h1>\n");
    for (qsizetype i = 0; i < forms.Headings.size(); ++i) {
        // The last heading gets the date's style whatever it holds, so the date has to come last
        // in Headings. A lone heading is styled as the date too.
        const bool last = i + 1 == forms.Headings.size();
        h += (last ? QStringLiteral("<p class=\"date\">") : QStringLiteral("<p>")) + Escaped(forms.Headings[i])
            + QStringLiteral("</p>\n");
    }
    for (const FormBlock& block : forms.Blocks) {
        h += QStringLiteral("<div class=\"scroll\">\n<table>\n");
        if (!block.Caption.isEmpty())
            h += QStringLiteral("<caption>") + Escaped(block.Caption) + QStringLiteral("</caption>\n");
        h += QStringLiteral("<thead>\n<tr>");
        // Heading and cells follow the same Number flag, so a right-aligned heading stands over
        // right-aligned values.
        for (const FormColumn& c : block.Columns)
            h += (c.Number ? QStringLiteral("<th scope=\"col\" class=\"num\">") : QStringLiteral("<th scope=\"col\">"))
                + Escaped(c.Heading) + QStringLiteral("</th>");
        h += QStringLiteral("</tr>\n</thead>\n<tbody>\n");
        for (const QStringList& row : block.Rows) {
            h += QStringLiteral("<tr>");
            // With three columns and a row of two values the third cell is written empty, which
            // keeps the table's grid whole.
            for (std::size_t i = 0; i < block.Columns.size(); ++i) {
                const QString cell = static_cast<qsizetype>(i) < row.size() ? PlainValue(row[i]) : QString();
                h += (block.Columns[i].Number ? QStringLiteral("<td class=\"num\">") : QStringLiteral("<td>"))
                    + Escaped(cell) + QStringLiteral("</td>");
            }
            h += QStringLiteral("</tr>\n");
        }
        h += QStringLiteral("</tbody>\n</table>\n</div>\n");
    }
    for (const QString& note : forms.Notes)
        h += QStringLiteral("<p>") + Escaped(note) + QStringLiteral("</p>\n");
    if (!forms.Sections.empty()) {
        for (const auto& [heading, links] : forms.Sections) {
            h += QStringLiteral("<h2>") + Escaped(heading) + QStringLiteral("</h2>\n<ul class=\"weeks\">\n");
            for (const auto& [text, href] : links)
                h += QStringLiteral("<li><a href=\"") + Escaped(href) + QStringLiteral("\">") + Escaped(text)
                    + QStringLiteral("</a></li>\n");
            h += QStringLiteral("</ul>\n");
        }
    }
    h += QStringLiteral("</body>\n</html>\n");
    return h;
}

// Without blocks the result is empty, with not even a header row. Otherwise the first block sets
// the header and decides which others may join.
QString ReportCsv(const ReportForms& forms)
{
    if (forms.Blocks.empty())
        return {};
    const FormBlock& first = forms.Blocks.front();
    // Counts matching blocks, not blocks as such. With columns A, B, A the third matches the
    // first, so captions are needed to tell their rows apart; with A, B only the first is written
    // and no caption column appears.
    bool several = false;
    for (std::size_t b = 1; b < forms.Blocks.size(); ++b)
        several = several || SameColumns(first, forms.Blocks[b]);
    QStringList header;
    if (several)
        header << forms.BlockHeading;
    for (const FormColumn& c : first.Columns)
        header << c.Heading;
    QString csv = CsvRow(header);
    for (const FormBlock& block : forms.Blocks) {
        // The same test as for several, so the rows written have the columns the header names.
        if (!SameColumns(first, block))
            continue;
        for (const QStringList& row : block.Rows) {
            QStringList fields;
            if (several)
                fields << block.Caption;
            for (std::size_t i = 0; i < block.Columns.size(); ++i)
                fields << (static_cast<qsizetype>(i) < row.size() ? PlainValue(row[i]) : QString());
            csv += CsvRow(fields);
        }
    }
    return csv;
}

// The match is exact and case-sensitive: "PDF" gives nullopt.
std::optional<ReportFormat> ReportFormatNamed(const QString& name)
{
    if (name == QLatin1String("text"))
        return ReportFormat::Text;
    if (name == QLatin1String("pdf"))
        return ReportFormat::Pdf;
    if (name == QLatin1String("html"))
        return ReportFormat::Html;
    if (name == QLatin1String("csv"))
        return ReportFormat::Csv;
    return std::nullopt;
}

// Keep these in step with ReportFormatNamed, which has to accept each name listed here.
QStringList ReportFormatNames()
{
    return {QStringLiteral("text"), QStringLiteral("pdf"), QStringLiteral("html"), QStringLiteral("csv")};
}

} // namespace kestrel
