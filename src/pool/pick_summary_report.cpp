/*
 * Turns a finished pick matrix into the texts of a report and prints them. BuildPickSummaryReport
 * adds the titles and the date line to the matrix's header and rows, and PrintPickSummary sends
 * the result to the output line by line. Nothing is counted or filtered here, so the week and
 * filter passed in must be those the matrix was built with, or the titles will not match the rows.
 */
#include "pool/pick_summary_report.h"
#include "pool/pool_forms.h"

#include "print/report_output.h"
#include "pool/report_page.h"
#include "pool/standings_report.h"

#include <algorithm>

namespace kestrel {

namespace {

bool AllBlank(const QString& text)
{
    // An empty text also counts as blank.
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c == u' '; });
}

} // namespace

QString PickSummaryTitle(const QString& seasonName)
{
    return QLatin1String(PickSummaryCaption) + QStringLiteral(" - ") + seasonName;
}

QString PickSummaryWeekLine(int week, PickFilter filter)
{
    QString suffix;
    switch (filter) {
    case PickFilter::All: suffix = QStringLiteral(" - All Players"); break;
    case PickFilter::In: suffix = QStringLiteral(" - Players In"); break;
    case PickFilter::Out: suffix = QStringLiteral(" - Players Out"); break;
    }
    return QStringLiteral("Week ") + QString::number(week) + suffix;
}

void PrintPickSummary(ReportOutput& out, const PickSummaryReport& report, int copies)
{
    out.Describe(PickSummaryForms(report));
    for (int copy = 0; copy < copies; ++copy) {
        // No style is set between this heading and header row 0, so the lines between print in the
        // style the heading leaves behind.
        PrintPageHeading(out, report.Title, report.WeekLine, 10);
        out.PrintLine(0, QString());
        out.PrintLine(3, report.MatrixLine);
        out.PrintLine(0, QString());
        // The percentages, the home teams and the counts stand out as on screen.
        out.PrintLine(3, report.Header[0]);
        out.SetEmphasis(false);
        out.PrintLine(3, report.Header[1]);
        out.PrintLine(3, report.Header[2]);
        out.SetEmphasis(true);
        out.PrintLine(3, report.Header[3]);
        out.SetEmphasis(false);
        // The sign row is dropped when no game has a spread. The points row is printed regardless,
        // since it also carries the player count and "T/B".
        if (!AllBlank(report.Header[4]))
            out.PrintLine(3, report.Header[4]);
        out.SetEmphasis(true);
        out.PrintLine(3, report.Header[5]);
        out.SetEmphasis(false);
        // The rows start in the same column as the header rows; a different column would move the
        // picks out from under their teams.
        for (const QString& row : report.Rows)
            out.PrintLine(3, row);
        out.NewPage();
    }
    out.EndDocument();
}

PickSummaryReport BuildPickSummaryReport(const PickSummary& matrix, int week, PickFilter filter,
                                         const QString& seasonName, const QDateTime& when, const QLocale& locale)
{
    PickSummaryReport r;
    r.Title = PickSummaryTitle(seasonName);
    r.WeekLine = PickSummaryWeekLine(week, filter);
    r.MatrixLine = QLatin1String(PickMatrixCaption) + QStringLiteral(" - ") + StandingsDateLine(when, locale);
    r.Header = matrix.Header;
    r.Rows.reserve(matrix.Rows.size());
    // Only the text is taken over; the player's number serves the window's list and has no use on
    // paper.
    for (const PickSummaryRow& row : matrix.Rows)
        r.Rows.push_back(row.Text);
    return r;
}

} // namespace kestrel
