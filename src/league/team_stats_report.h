#pragma once

#include "league/team_stats.h"

#include <QString>

#include <vector>

namespace kestrel {

class ReportOutput;

// The window caption: "Team Statistics - " + season name.
QString TeamStatsTitle(const QString& seasonName);

// Everything one printed copy of a team's season shows, in the window's words.
struct TeamStatsReport {
    QString Title;    // the window caption
    QString TeamName; // the chosen team's location
    QString Header;
    std::vector<QString> Lines;
    std::vector<int> Opponents; // the opponent of each line, which the window's lines carry
};

// copies pages, then the end of the document. It carries no date line.
void PrintTeamStats(ReportOutput& out, const TeamStatsReport& report, int copies = 1);

TeamStatsReport BuildTeamStatsReport(const Season& season, int team, const QString& seasonName);

} // namespace kestrel
