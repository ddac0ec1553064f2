#pragma once

#include "league/division_tables.h"
#include "league/playoff_report.h"

#include <QDateTime>
#include <QLocale>
#include <QString>

#include <array>
#include <optional>
#include <vector>

namespace kestrel {

class ReportOutput;

// The window caption: "NFL Tables - " + season name.
QString TablesTitle(const QString& seasonName);

// Everything one printed copy of the division tables shows, in the window's words.
struct TablesReport {
    QString Title;    // the window caption
    int Week = 0;
    QString DateLine;
    int DivisionCount = 0; // of the season's league
    std::array<QString, MostDivisions> Captions;
    std::array<std::vector<QString>, MostDivisions> Lines;
    // CoinTossNote under the divisions when a line carries the mark; empty otherwise.
    QString Footnote;
    // A 32-team season's playoff picture, printed on the page after the divisions.
    std::optional<PlayoffReport> Playoff;
};

// copies pages (every division, whatever the window's layout, and the
// playoff picture where there is one), then the end of the document.
void PrintTables(ReportOutput& out, const TablesReport& report, int copies = 1);

// The report of the window opened on week.
TablesReport BuildTablesReport(const Season& season, int week, const QString& seasonName, const QDateTime& when,
                               MessageSink& sink, const QLocale& locale = QLocale::system());

} // namespace kestrel
