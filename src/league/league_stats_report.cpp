/*
 * Turns a ranking into plain text once and prints it from that text. BuildStatsReport runs
 * ComputeStats for the records, passes them to ShowStats for the ranked lines, and keeps the
 * titles, header and lines in a StatsReport. PrintStats works from that struct alone, without the
 * season.
 */
#include "league/league_stats_report.h"
#include "league/league_forms.h"

#include "print/report_date.h"
#include "print/report_output.h"

namespace kestrel {

namespace {
// The ranking stands indented under its titles.
constexpr int ListColumn = 5;
} // namespace

QString StatsTitle(const QString& seasonName)
{
    return QLatin1String(StatsCaption) + QStringLiteral(" - ") + seasonName;
}

void PrintStats(ReportOutput& out, const StatsReport& report, int copies)
{
    // Once per document, ahead of the pages, however many copies follow.
    out.Describe(StatsForms(report));
    for (int copy = 0; copy < copies; ++copy) {
        // Set anew for each copy, because the copy before ends in Courier New 18 without emphasis.
        out.SetFontName(QStringLiteral("Arial"));
        out.SetFontSize(30);
        out.SetEmphasis(true);
        out.PrintLine(0, report.Title + QStringLiteral(" Week ") + QString::number(report.Week));
        out.PrintLine(0, report.Subtitle);
        out.SetEmphasis(false);
        out.SetFontName(QStringLiteral("Courier New"));
        out.SetFontSize(18);
        out.SetEmphasis(true);
        out.PrintLine(0, report.DateLine);
        out.SetStyle7(true);
        out.PrintLine(ListColumn, report.Header);
        out.SetStyle7(false);
        out.SetEmphasis(false);
        for (const QString& line : report.Lines)
            out.PrintLine(ListColumn, line);
        out.NewPage();
    }
    out.EndDocument();
}

StatsReport BuildStatsReport(const Season& s, int week, const StatsChoice& choice, const QString& seasonName,
                             const QDateTime& when, MessageSink& sink, const QLocale& locale)
{
    StatsReport report;
    report.Title = StatsTitle(seasonName);
    report.Week = week;
    report.Subtitle = StatsSubtitle(choice.Category, choice.Filter, choice.VsSpread);
    report.DateLine = ReportDateLine(when, locale);
    report.Header = StatsHeader(choice.Category);
    const StatsRecords records = ComputeStats(s, week, choice.Category, choice.VsSpread);
    // Lines and Teams grow together, so Teams[i] is the team of Lines[i]. ShowStats reports
    // through sink, so each build can repeat its messages.
    for (const TeamLine& line : ShowStats(s, records, choice.Category, choice.Filter, sink)) {
        report.Lines.push_back(line.Text);
        report.Teams.push_back(line.Team);
    }
    return report;
}

} // namespace kestrel
