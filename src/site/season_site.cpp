/*
 * Builds all pages of a season's site in memory and returns them keyed by their path relative to
 * the site's root. Each page takes the same route: a report is built from the season, turned into
 * forms, given the navigation links and rendered as UTF-8 HTML by Page. BuildSeasonSite first
 * makes the folder of each week up to the chosen one, then the league and history pages at the
 * root, and last the index, which needs the links to earlier weeks gathered in the loop. File
 * names are written out both where pages are stored and where they are linked, so a renamed page
 * must change in both places.
 */
#include "site/season_site.h"

#include "league/division_tables_report.h"
#include "league/league_forms.h"
#include "league/league_stats_report.h"
#include "pool/net_results.h"
#include "pool/net_results_report.h"
#include "pool/pick_summary_report.h"
#include "league/playoff_report.h"
#include "pool/pool_forms.h"
#include "pool/pool_history_report.h"
#include "print/report_date.h"
#include "season/season_keys.h"
#include "print/site_folder.h"
#include "pool/standings_report.h"
#include "pool/still_alive_report.h"


namespace kestrel {

namespace {

using Links = std::vector<std::pair<QString, QString>>;

// The trailing slash lets callers append a file name directly.
QString WeekFolder(int week)
{
    return QStringLiteral("week-%1/").arg(week);
}

// The navigation every page shares, relative to a page at depth folders down.
Links Navigation(int week, bool modern, int depth)
{
    // One step up is enough for any depth above 0, since the week folders lie directly below the
    // root.
    const QString up = depth > 0 ? QStringLiteral("../") : QString();
    // The week links lead to the site's chosen week, not to that of the page showing them: with
    // week 5, a page in week-2/ links to ../week-5/pick-summary.html.
    const QString w = up + WeekFolder(week);
    Links links{{QStringLiteral("Standings"), up + QStringLiteral("index.html")},
                {QStringLiteral("Pick Summary"), w + QStringLiteral("pick-summary.html")},
                {QStringLiteral("Net Results"), w + QStringLiteral("net-results.html")},
                {QStringLiteral("Who Can Still Win"), w + QStringLiteral("still-alive.html")},
                {QStringLiteral("NFL Tables"), up + QStringLiteral("tables.html")}};
    // This condition must match the one under which BuildSeasonSite makes playoff.html, or the
    // link would lead nowhere.
    if (modern)
        links.push_back({QStringLiteral("Playoff Picture"), up + QStringLiteral("playoff.html")});
    links.push_back({QStringLiteral("League Statistics"), up + QStringLiteral("league-stats.html")});
    links.push_back({QStringLiteral("Pool History"), up + QStringLiteral("history.html")});
    return links;
}

// Both arguments are taken by value, so callers can pass the same links to many pages and keep
// their own copy.
QByteArray Page(ReportForms forms, Links links)
{
    forms.Links = std::move(links);
    return ReportHtml(forms).toUtf8();
}

} // namespace

SitePages BuildSeasonSite(const Season& s, const FileSettings& settings, const std::vector<QString>& names, int week,
                          const QString& seasonName, const QDateTime& when, MessageSink& sink,
                          const QString& defaultIniFile)
{
    const bool modern = s.League.Modern();
    const bool confidence = UsesConfidence(s, settings);
    const QString& name = seasonName;

    SitePages pages;
    Links earlier;
    for (int w = FirstWeek; w <= week; ++w) {
        const Links nav = Navigation(week, modern, 1);
        const QString folder = WeekFolder(w);
        StandingsOptions options;
        // Settings go in before the period, so the period chosen here holds whatever they set.
        ApplyFileSettings(options, settings);
        options.Period = StandingsPeriod::OneWeek;
        const StandingsRun oneWeek = BuildStandingsReport(s, names, w, options, name, when);
        // The options stay at ToDate for the rest of this turn; the still-alive computation and
        // its week line below rely on that.
        options.Period = StandingsPeriod::ToDate;
        const StandingsRun toDate = BuildStandingsReport(s, names, w, options, name, when);
        pages[folder + QStringLiteral("standings.html")] = Page(StandingsForms(oneWeek.report), nav);
        pages[folder + QStringLiteral("standings-to-date.html")] = Page(StandingsForms(toDate.report), nav);

        const PickSummary matrix = BuildPickSummary(s, names, w, PickFilter::All, confidence);
        pages[folder + QStringLiteral("pick-summary.html")] =
            Page(PickSummaryForms(BuildPickSummaryReport(matrix, w, PickFilter::All, name, when)), nav);
        pages[folder + QStringLiteral("net-results.html")] =
            Page(NetResultsForms(BuildNetResults(s, w), NetResultsTitle(name), StandingsDateLine(when)), nav);

        // Who can still win, when the question has an answer now.
        const StillAliveResult alive = ComputeStillAlive(s, names, w, options);
        StillAliveReport report;
        report.Title = StillAliveTitle(name);
        report.WeekLine = StandingsWeekLine(w, options.Period);
        report.DateLine = StandingsDateLine(when);
        report.Header = StillAliveColumnHeader();
        // A refusal still gives a page, with the reason as its summary and no player lines, so the
        // navigation link to it works in every week.
        if (alive.Refusal == StillAliveRefusal::None) {
            report.Summary = StillAliveSummaryLine(alive);
            for (const StillAlivePlayer& p : StillAliveDisplayOrder(alive.Players))
                report.Lines.push_back(StillAliveLine(p));
        } else {
            report.Summary = StillAliveRefusalSentence(alive);
        }
        pages[folder + QStringLiteral("still-alive.html")] = Page(StillAliveForms(report), nav);
        // The chosen week is left out because the index shows its standings itself. These links
        // are relative to the root and so fit the index only.
        if (w < week)
            earlier.push_back({QStringLiteral("Week %1").arg(w), folder + QStringLiteral("standings-to-date.html")});
    }

    // The pages from here on lie at the root, so their links need no step up.
    const Links nav = Navigation(week, modern, 0);
    SilentSink told; // the tables have said what the season's teams had to say
    TablesReport tables = BuildTablesReport(s, week, name, when, sink);
    tables.Playoff.reset(); // a page of its own
    pages[QStringLiteral("tables.html")] = Page(TablesForms(tables), nav);
    if (modern)
        pages[QStringLiteral("playoff.html")] = Page(PlayoffForms(BuildPlayoffReport(s, week, name, when)), nav);
    pages[QStringLiteral("league-stats.html")] =
        Page(StatsForms(BuildStatsReport(s, week, StatsChoice{}, name, when, told)), nav);
    // The history comes from the files around defaultIniFile, not from the season passed in.
    pages[QStringLiteral("history.html")] =
        Page(PoolHistoryForms(BuildPoolHistoryReport(ComputePoolHistory(defaultIniFile), when)), nav);

    // The index: the standings to date, then this week's, then every page.
    StandingsOptions options;
    ApplyFileSettings(options, settings);
    options.Period = StandingsPeriod::ToDate;
    ReportForms index = StandingsForms(BuildStandingsReport(s, names, week, options, name, when).report);
    options.Period = StandingsPeriod::OneWeek;
    const StandingsRun thisWeek = BuildStandingsReport(s, names, week, options, name, when);
    ReportForms weekForms = StandingsForms(thisWeek.report);
    // Needs at least one block in the standings to date. Only the first gets the caption, which
    // sets it apart from the week's blocks that follow.
    index.Blocks.front().Caption = StandingsWeekLine(week, StandingsPeriod::ToDate);
    // The blocks are moved out, so weekForms must not be used after this loop.
    for (FormBlock& b : weekForms.Blocks) {
        b.Caption = thisWeek.report.WeekLine;
        index.Blocks.push_back(std::move(b));
    }
    // Replaces the headings of the standings to date: the page covers two periods, each named by
    // its block captions, so only the date is left for the top.
    index.Headings = QStringList{thisWeek.report.DateLine};
    const QString w = WeekFolder(week);
    index.Sections.push_back({QStringLiteral("Week %1").arg(week),
                              {{QStringLiteral("Pick Summary"), w + QStringLiteral("pick-summary.html")},
                               {QStringLiteral("Net Results"), w + QStringLiteral("net-results.html")},
                               {QStringLiteral("Who Can Still Win"), w + QStringLiteral("still-alive.html")}}});
    Links league{{QStringLiteral("NFL Tables"), QStringLiteral("tables.html")}};
    if (modern)
        league.push_back({QStringLiteral("Playoff Picture"), QStringLiteral("playoff.html")});
    league.push_back({QStringLiteral("League Statistics"), QStringLiteral("league-stats.html")});
    index.Sections.push_back({QStringLiteral("The league"), league});
    index.Sections.push_back({QStringLiteral("The pool"), {{QStringLiteral("Pool History"), QStringLiteral("history.html")}}});
    // With the first week as the chosen one there are no earlier weeks, and the section is left
    // out instead of standing empty.
    if (!earlier.empty())
        index.Sections.push_back({QStringLiteral("Earlier weeks"), earlier});
    pages[QStringLiteral("index.html")] = Page(index, nav);
    return pages;

}

} // namespace kestrel
