#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <utility>
#include <vector>

namespace kestrel {

// A report as values: what its HTML page and CSV file are written from.
// Each report's forms are built from the very report value its print
// procedure prints, so the forms and the paper cannot tell different stories.

struct FormColumn {
    QString Heading;
    bool Number = false; // aligned right in the page
};

// One table of a report: a division, a conference, the games of a week.
struct FormBlock {
    QString Caption; // empty when the report has one table and no caption
    std::vector<FormColumn> Columns;
    std::vector<QStringList> Rows;
};

struct ReportForms {
    QString Title;
    // Week, period, filters and date, in the order the report prints them.
    QStringList Headings;
    std::vector<FormBlock> Blocks;
    // The CSV's heading of the blocks' captions ("Division") when there are several.
    QString BlockHeading;
    // Lines under the tables (a footnote).
    QStringList Notes;
    // The navigation a published site shares: text and relative link.
    std::vector<std::pair<QString, QString>> Links;
    // Lists of links under the tables, each under its heading (a site's index).
    std::vector<std::pair<QString, std::vector<std::pair<QString, QString>>>> Sections;
};

// The cells of a fixed-width line cut at the given starts (the first is
// usually 0; the last cell runs to the end of the line), each trimmed.
QStringList CutLine(const QString& line, const std::vector<int>& starts);

// The value of a cell as the forms show it: halves as ".5".
QString PlainValue(const QString& cell);

// A place as the forms show it: "12)" is 12.
QString PlaceValue(QString cell);

// One self-contained page: no script, no outside style sheet or font; every
// value escaped.
QString ReportHtml(const ReportForms& forms);

// Text as it is put into a page: the markup characters as entities.
QString HtmlEscaped(const QString& text);

// One header row and one row per line; RFC 4180 quoting, LF line ends. With
// several blocks of the same columns the block's caption (under
// BlockHeading) comes first in each
// row; a block whose columns differ from the first block's is left out.
QString ReportCsv(const ReportForms& forms);

enum class ReportFormat { Text, Pdf, Html, Csv };
// "text", "pdf", "html", "csv"; nullopt for any other name.
std::optional<ReportFormat> ReportFormatNamed(const QString& name);
QStringList ReportFormatNames();

} // namespace kestrel
