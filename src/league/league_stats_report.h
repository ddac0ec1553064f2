#pragma once

#include "league/league_stats.h"

#include <QDateTime>
#include <QLocale>
#include <QString>

#include <vector>

namespace kestrel {

class ReportOutput;

// The window caption: "League Statistics - " + season name.
QString StatsTitle(const QString& seasonName);

// Everything one printed copy of a ranking shows, in the window's words.
struct StatsReport {
    QString Title;    // the window caption
    int Week = 0;
    QString Subtitle; // StatsSubtitle
    QString DateLine;
    QString Header;
    std::vector<QString> Lines;
    std::vector<int> Teams; // the team of each line, which the window's lines carry
};

void PrintStats(ReportOutput& out, const StatsReport& report, int copies = 1);

// The ranking the window shows opened on week with these choices.
struct StatsChoice {
    StatsCategory Category = StatsCategory::Overall;
    LeagueFilter Filter = LeagueFilter::League;
    bool VsSpread = false;
};
StatsReport BuildStatsReport(const Season& season, int week, const StatsChoice& choice, const QString& seasonName,
                             const QDateTime& when, MessageSink& sink, const QLocale& locale = QLocale::system());

} // namespace kestrel
