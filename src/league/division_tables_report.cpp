/*
 * Gathers the division tables of one week into a TablesReport and prints such a report.
 * BuildTablesReport computes the records once and lets every division draw on them, so the tables
 * agree with each other. PrintTables works from the finished report alone and does no ranking,
 * which makes all copies alike.
 */
#include "league/division_tables_report.h"
#include "league/league_forms.h"

#include "print/report_date.h"
#include "print/report_output.h"

namespace kestrel {

QString TablesTitle(const QString& seasonName)
{
    return QLatin1String(TablesCaption) + QStringLiteral(" - ") + seasonName;
}

void PrintTables(ReportOutput& out, const TablesReport& report, int copies)
{
    // The forms describe the whole document, so they are handed over once, ahead of the copies.
    // With copies at 0 no page is printed, yet the document is still described and ended.
    out.Describe(TablesForms(report));
    for (int copy = 0; copy < copies; ++copy) {
        PrintLeaguePageTop(out, report.Title, report.Week, report.DateLine);
        out.PrintLine(0, QString());
        for (int d = FirstDivision; d < report.DivisionCount; ++d) {
            out.SetEmphasis(true);
            out.SetStyle7(true);
            out.PrintLine(0, report.Captions[d]);
            // Both settings are switched off again before the team lines, which would otherwise
            // print in the caption's style.
            out.SetStyle7(false);
            out.SetEmphasis(false);
            for (const QString& line : report.Lines[d])
                out.PrintLine(0, line);
            out.PrintLine(0, QString());
            // Eight divisions keep to one page with one blank line less between them.
            if (report.DivisionCount < MostDivisions)
                out.PrintLine(0, QString());
        }
        if (!report.Footnote.isEmpty())
            out.PrintLine(0, report.Footnote);
        out.NewPage();
        if (report.Playoff) {
            PrintPlayoffPage(out, *report.Playoff);
            out.NewPage();
        }
    }
    out.EndDocument();
}

TablesReport BuildTablesReport(const Season& s, int week, const QString& seasonName, const QDateTime& when,
                               MessageSink& sink, const QLocale& locale)
{
    TablesReport report;
    report.Title = TablesTitle(seasonName);
    report.Week = week;
    report.DateLine = ReportDateLine(when, locale);
    const DivisionRecords records = BuildTables(s, week, sink);
    report.DivisionCount = s.League.DivisionCount;
    for (int d = FirstDivision; d <= s.League.LastDivision; ++d) {
        report.Captions[d] = DivisionCaption(s, d);
        for (const TeamLine& line : ShowDivision(s, records, d))
            report.Lines[d].push_back(line.Text);
        // Each division with a mark assigns the same text, so two such divisions still leave one
        // footnote under the tables.
        if (DivisionHasCoinToss(s, records, d))
            report.Footnote = QLatin1String(CoinTossNote);
    }
    if (s.League.Modern())
        report.Playoff = BuildPlayoffReport(s, week, seasonName, when, locale);
    return report;
}

} // namespace kestrel
