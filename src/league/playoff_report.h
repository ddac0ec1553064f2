#pragma once

// The playoff picture as a document: the NFL Tables window's list, its
// printed page after the divisions and kestrel-cli playoff-seeds.

#include "league/playoff_seeds.h"
#include "league/team_records.h"

#include <QDateTime>
#include <QLocale>
#include <QString>

#include <array>
#include <vector>

namespace kestrel {

class ReportOutput;

inline constexpr const char* PlayoffCaption = "Playoff Picture";

// "Playoff Picture - " + season name.
QString PlayoffTitle(const QString& seasonName);

// The frame caption of a conference's seeds: "AFC Seeds" and the column header.
QString PlayoffHeader(const QString& conference);

// " 1 Kansas City   15  2  0  .882   division": seed (blank for a club out),
// location, record, percentage, how the club gets in ("out" for a club out),
// and the coin-toss mark.
QString FormatPlayoffLine(const Season& season, const PlayoffClub& club);

struct PlayoffReport {
    QString Title;  // PlayoffTitle
    int Week = 0;   // the week asked for
    QString DateLine;
    // A postseason week's note of the week the seeds are of; empty otherwise.
    QString WeekNote;
    std::array<QString, 2> Captions;
    // Each conference's seeds, then its first clubs out.
    std::array<std::vector<TeamLine>, 2> Lines;
    // CoinTossNote when a line is marked; empty otherwise.
    QString Footnote;
};

PlayoffReport BuildPlayoffReport(const Season& season, int week, const QString& seasonName, const QDateTime& when,
                                 const QLocale& locale = QLocale::system());

// The page of the picture: its title and date, each conference, the footnote.
// The top of the league's dated pages: "<title> Week N" in large bold
// Arial, the date line bold in the fixed-width font, a blank line.
void PrintLeaguePageTop(ReportOutput& out, const QString& title, int week, const QString& dateLine);

void PrintPlayoffPage(ReportOutput& out, const PlayoffReport& report);
// copies of the page, then the end of the document.
void PrintPlayoff(ReportOutput& out, const PlayoffReport& report, int copies = 1);

// One line per seeded club under "conference\tseed\tteam\tname\twins\tlosses\tties\thow", LF-ended.
QString PlayoffSeedsTsv(const Season& season, const PlayoffPicture& picture);

} // namespace kestrel
