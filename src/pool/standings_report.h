#pragma once

#include "pool/standings.h"

#include <QDateTime>
#include <QLocale>
#include <QString>

#include <optional>
#include <vector>

namespace kestrel {

class ReportOutput;

// The standings window and its printout take their texts from here, so the
// screen, the paper, the clipboard and kestrel-cli cannot disagree.

inline constexpr const char* StandingsCaption = "Pool Standings";

// The window caption and the printout's title: "Pool Standings - " + season name.
QString StandingsTitle(const QString& seasonName);
// The column header; " Bust" or five blanks complete it to the width of a line.
QString StandingsColumnHeader(bool tieBust);
// "Week 3 - To Date".
QString StandingsWeekLine(int week, StandingsPeriod period);
// "ddd ddddd h:nnam/pm": abbreviated day, the locale's short date, 12-hour time.
QString StandingsDateLine(const QDateTime& when, const QLocale& locale = QLocale::system());

// The possibilities frame is titled once, from the week the window opens on.
QString PossibilitiesFrameCaption(int openingWeek, int lastRegularWeek);
// Post season standings are offered only after the fixed regular season.
bool PostseasonAvailable(int week, int regularSeasonEnd);
// Visitor, Home and Tie are offered only when the last game pair holds two teams.
bool WhatIfAvailable(const LastGameInfo& last);

// Captions of the four possibility options after a computation. Actual is the
// caption it takes while Actual is selected; the window keeps the old one otherwise.
struct PossibilityCaptions {
    QString Actual;
    QString Visitor;
    QString Home;
    QString Tie;
};
PossibilityCaptions MakePossibilityCaptions(const Season& season, const LastGameInfo& last);

// The printed line naming the chosen outcome; none for Actual. optionCaption
// is the caption of the chosen option, whose name stands in parentheses.
std::optional<QString> StandingsPossibilityLine(const QString& frameCaption, Possibility possibility,
                                                const QString& optionCaption);

// Everything one printed copy shows, in the window's words.
struct StandingsReport {
    QString Title;
    QString WeekLine;
    QString DateLine;
    std::optional<QString> PossibilityLine;
    QString Header;
    std::vector<QString> Lines;
};

// The print procedure of the standings: copies pages, then the end of the document.
void PrintStandings(ReportOutput& out, const StandingsReport& report, int copies = 1);

// What the window shows on week with the period and possibility of options
// chosen, as the report of one copy. The possibilities are titled from the
// week the window opened on (openedOnWeek), which is week when none is given.
struct StandingsRun {
    Standings standings;
    std::vector<StandingsLine> lines;
    StandingsReport report;
};
StandingsRun BuildStandingsReport(const Season& season, const std::vector<QString>& names, int week,
                                  const StandingsOptions& options, const QString& seasonName,
                                  const QDateTime& when, const QLocale& locale = QLocale::system(),
                                  std::optional<int> openedOnWeek = std::nullopt);

} // namespace kestrel
