#pragma once

#include "pool/still_alive.h"

#include <QDateTime>
#include <QLocale>
#include <QString>

#include <vector>

namespace kestrel {

class ReportOutput;

// The texts of the Who Can Still Win window, its printout and kestrel-cli.

inline constexpr const char* StillAliveCaption = "Who Can Still Win";

// "Who Can Still Win - " + season name.
QString StillAliveTitle(const QString& seasonName);
// "7 unplayed games, 1,536 scenarios".
QString StillAliveSummaryLine(const StillAliveResult& result);
// Why there is no answer, as a sentence for the window; empty when there is one.
QString StillAliveRefusalSentence(const StillAliveResult& result);
// What the window says under the summary when some answers are bounds;
// empty when every answer is exact.
QString StillAliveBoundNote(const StillAliveResult& result);
QString StillAliveColumnHeader();
// Clinched first, then alive, then undecided, then out; within each by best
// and worst place.
std::vector<StillAlivePlayer> StillAliveDisplayOrder(std::vector<StillAlivePlayer> players);
// The fixed-width line of one player under the column header.
QString StillAliveLine(const StillAlivePlayer& player);
// The lines of kestrel-cli still-alive, tab-separated, player-number order.
QString StillAliveTable(const StillAliveResult& result);

struct StillAliveReport {
    QString Title;
    QString WeekLine;
    QString DateLine;
    QString Summary;
    QString Header;
    std::vector<QString> Lines;
};

// The print procedure: copies pages, then the end of the document.
void PrintStillAlive(ReportOutput& out, const StillAliveReport& report, int copies = 1);

// The report of a result the window shows, asked for week and period.
StillAliveReport BuildStillAliveReport(const StillAliveResult& result, int week, StandingsPeriod period,
                                       const QString& seasonName, const QDateTime& when,
                                       const QLocale& locale = QLocale::system());

} // namespace kestrel
