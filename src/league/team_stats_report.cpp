/*
 * Collects a team's season lines into a report and prints that report. BuildTeamStatsReport splits
 * each line from ShowTeam into its text and its opponent, kept at the same index in two lists;
 * PrintTeamStats prints the texts and leaves the opponents alone.
 */
#include "league/team_stats_report.h"
#include "league/league_forms.h"

#include "print/report_output.h"

namespace kestrel {

QString TeamStatsTitle(const QString& seasonName)
{
    return QLatin1String(TeamStatsCaption) + QStringLiteral(" - ") + seasonName;
}

void PrintTeamStats(ReportOutput& out, const TeamStatsReport& report, int copies)
{
    out.Describe(TeamStatsForms(report));
    // Every copy sets its fonts afresh, because the one before it ended in the small plain type.
    // With no copies the document is still ended.
    for (int copy = 0; copy < copies; ++copy) {
        out.SetFontName(QStringLiteral("Arial"));
        out.SetFontSize(35);
        out.SetEmphasis(true);
        out.PrintLine(0, report.Title);
        out.PrintLine(0, QString());
        out.PrintLine(0, report.TeamName);
        // The columns are lined up with spaces, so the header and the lines need a font of fixed
        // width.
        out.SetFontName(QStringLiteral("Courier New"));
        out.SetFontSize(17);
        out.PrintLine(0, QString());
        out.PrintLine(0, report.Header);
        out.SetEmphasis(false);
        for (const QString& line : report.Lines)
            out.PrintLine(0, line);
        out.NewPage();
    }
    out.EndDocument();
}

TeamStatsReport BuildTeamStatsReport(const Season& s, int team, const QString& seasonName)
{
    TeamStatsReport report;
    report.Title = TeamStatsTitle(seasonName);
    report.TeamName = TeamName(s, team);
    report.Header = QLatin1String(TeamStatsHeader);
    for (const TeamLine& line : ShowTeam(s, team)) {
        report.Lines.push_back(line.Text);
        report.Opponents.push_back(line.Team);
    }
    return report;
}

} // namespace kestrel
