/*
 * Writes the shared parts of a printed page to a ReportOutput. PrintPageHeading leaves emphasis
 * on, and PrintHeadedLines relies on that for its bold header before turning it off for the lines,
 * so the heading has to come first.
 */
#include "pool/report_page.h"

#include "print/report_output.h"

namespace kestrel {

namespace {

// Where a listing stands on the page.
constexpr int ListColumn = 3;

} // namespace

void PrintPageHeading(ReportOutput& out, const QString& title, const QString& weekLine, int fontSize)
{
    out.SetFontName(QStringLiteral("Arial"));
    out.SetFontSize(35);
    out.SetEmphasis(true);
    out.PrintLine(0, title);
    out.PrintLine(0, weekLine);
    out.SetFontName(QStringLiteral("Courier New"));
    out.SetFontSize(fontSize);
}

QString RightTrimmed(QString text)
{
    // Only spaces are cut, not tabs; an all-blank text becomes empty.
    qsizetype n = text.size();
    while (n > 0 && text[n - 1] == u' ')
        --n;
    text.truncate(n);
    return text;
}

void PrintHeadedLines(ReportOutput& out, const QString& header, const std::vector<QString>& lines)
{
    out.PrintLine(ListColumn, header);
    out.SetEmphasis(false);
    for (const QString& line : lines)
        out.PrintLine(ListColumn, line);
}

} // namespace kestrel
