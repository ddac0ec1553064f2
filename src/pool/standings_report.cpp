/*
 * Composes the texts of the standings window and printout, and prints the finished report.
 * BuildStandingsReport computes and ranks the standings first, then fills a StandingsReport from
 * the small text functions; PrintStandings sends that report to a ReportOutput. The functions keep
 * no state, so equal arguments give equal texts. Option captions do double duty:
 * MakePossibilityCaptions puts the team name in parentheses and StandingsPossibilityLine cuts it
 * out again, so the two must agree on that format.
 */
#include "pool/standings_report.h"
#include "pool/pool_forms.h"

#include "print/report_date.h"
#include "print/report_output.h"
#include "pool/report_page.h"
#include "season/teams.h"

namespace kestrel {

QString StandingsTitle(const QString& seasonName)
{
    return QLatin1String(StandingsCaption) + QStringLiteral(" - ") + seasonName;
}

QString StandingsColumnHeader(bool tieBust)
{
    return QStringLiteral("Pos. Player               Wks   W   L   T     Pts   Pct%   T/B")
           + (tieBust ? QStringLiteral(" Bust") : QStringLiteral("     "));
}

// A period outside the three cases leaves the suffix empty, giving just "Week 3".
QString StandingsWeekLine(int week, StandingsPeriod period)
{
    QString suffix;
    switch (period) {
    case StandingsPeriod::OneWeek: suffix = QStringLiteral(" - One Week"); break;
    case StandingsPeriod::ToDate: suffix = QStringLiteral(" - To Date"); break;
    case StandingsPeriod::Postseason: suffix = QStringLiteral(" - Postseason"); break;
    }
    return QStringLiteral("Week ") + QString::number(week) + suffix;
}

QString StandingsDateLine(const QDateTime& when, const QLocale& locale)
{
    return ReportDateLine(when, locale);
}

// With a last regular week of 17, opening on week 17 gives the Monday Night wording and opening on
// week 18 the TieBreak one.
QString PossibilitiesFrameCaption(int openingWeek, int lastRegularWeek)
{
    return openingWeek > lastRegularWeek ? QStringLiteral("If the winner of the TieBreak game is...")
                                         : QStringLiteral("If the winner of the Monday Night game is...");
}

bool PostseasonAvailable(int week, int regularSeasonEnd)
{
    return week > regularSeasonEnd;
}

bool WhatIfAvailable(const LastGameInfo& last)
{
    return last.Scheduled();
}

PossibilityCaptions MakePossibilityCaptions(const Season& s, const LastGameInfo& last)
{
    PossibilityCaptions c;
    c.Tie = QStringLiteral("&Tie");
    // Returns before the team names are looked up, since the game lacks two teams here.
    if (!WhatIfAvailable(last)) {
        c.Actual = QStringLiteral("&Actual (No Game)");
        c.Visitor = QStringLiteral("&Visitor");
        c.Home = QStringLiteral("&Home");
        return c;
    }
    const QString visitor = TeamName(s, last.Visitor);
    const QString home = TeamName(s, last.Home);
    c.Visitor = QStringLiteral("&Visitor (") + visitor + u')';
    c.Home = QStringLiteral("&Home (") + home + u')';
    // Played is tested first, so that an unplayed game is not captioned from its scores. After
    // that the adjusted scores decide, and equal ones read "Tied".
    if (!last.Played())
        c.Actual = QStringLiteral("&Actual (Not Yet Played)");
    else if (last.AdjustedVisitor > last.AdjustedHome)
        c.Actual = QStringLiteral("&Actual (") + visitor + u')';
    else if (last.AdjustedVisitor < last.AdjustedHome)
        c.Actual = QStringLiteral("&Actual (") + home + u')';
    else
        c.Actual = QStringLiteral("&Actual (Tied)");
    return c;
}

std::optional<QString> StandingsPossibilityLine(const QString& frameCaption, Possibility possibility,
                                                const QString& optionCaption)
{
    switch (possibility) {
    case Possibility::Actual: return std::nullopt;
    case Possibility::Tie: return frameCaption + QStringLiteral(" a tie");
    case Possibility::Visitor:
    case Possibility::Home: break;
    }
    // Searching for the first "(" and the last ")" keeps a name that has parentheses of its own
    // whole. In "&Visitor (Bears)" they stand at 9 and 15, so mid(10, 5) gives "Bears". A caption
    // without parentheses gives an empty name.
    const qsizetype open = optionCaption.indexOf(u'(');
    const qsizetype close = optionCaption.lastIndexOf(u')');
    const QString name = open >= 0 && close > open ? optionCaption.mid(open + 1, close - open - 1) : QString();
    return frameCaption + u' ' + name;
}

// With copies at zero or less no page is printed, yet the output is still described and the
// document ended.
void PrintStandings(ReportOutput& out, const StandingsReport& report, int copies)
{
    out.Describe(StandingsForms(report));
    // Without the tie bust column the header ends in five blanks, which matter on screen but not
    // on paper.
    const QString header = RightTrimmed(report.Header);
    for (int copy = 0; copy < copies; ++copy) {
        PrintPageHeading(out, report.Title, report.WeekLine, 13);
        out.PrintLine(0, report.DateLine);
        out.PrintLine(0, QString());
        if (report.PossibilityLine)
            out.PrintLine(0, *report.PossibilityLine);
        // Printed whether or not there is a possibility line: the line stands between two blank
        // ones, and without it two blank lines follow the date.
        out.PrintLine(0, QString());
        PrintHeadedLines(out, header, report.Lines);
        out.NewPage();
    }
    out.EndDocument();
}

StandingsRun BuildStandingsReport(const Season& s, const std::vector<QString>& names, int week,
                                  const StandingsOptions& options, const QString& seasonName,
                                  const QDateTime& when, const QLocale& locale, std::optional<int> openedOnWeek)
{
    StandingsRun run;
    run.standings = ComputeStandings(s, names, week, options);
    // Needs the standings computed just above; their LastGame also supplies the captions further
    // down.
    run.lines = RankAndListStandings(s, run.standings, options);

    StandingsReport& r = run.report;
    r.Title = StandingsTitle(seasonName);
    r.WeekLine = StandingsWeekLine(week, options.Period);
    r.DateLine = StandingsDateLine(when, locale);
    const PossibilityCaptions captions = MakePossibilityCaptions(s, run.standings.LastGame);
    // Actual falls through to the Tie caption, which does no harm because StandingsPossibilityLine
    // returns nothing for Actual before it looks at the caption.
    const QString& chosen = options.possibility == Possibility::Visitor ? captions.Visitor
                            : options.possibility == Possibility::Home  ? captions.Home
                                                                        : captions.Tie;
    // A window opened on week 17 and moved to week 18 keeps the wording of week 17, so that paper
    // and frame title match.
    r.PossibilityLine =
        StandingsPossibilityLine(PossibilitiesFrameCaption(openedOnWeek.value_or(week), s.LastRegularWeek),
                                 options.possibility, chosen);
    r.Header = StandingsColumnHeader(s.TieBust);
    r.Lines.reserve(run.lines.size());
    for (const StandingsLine& line : run.lines)
        r.Lines.push_back(line.Text);
    return run;
}

} // namespace kestrel
