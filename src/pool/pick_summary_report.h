#pragma once

#include "pool/pick_summary.h"

#include <QDateTime>
#include <QLocale>
#include <QString>

#include <vector>

namespace kestrel {

class ReportOutput;

// The pick summary window and its printout take their texts from here, so
// the screen, the paper, the clipboard and kestrel-cli cannot disagree.

inline constexpr const char* PickSummaryCaption = "Pick Summary";
inline constexpr const char* PickMatrixCaption = "Player Pick Matrix";

// "Pick Summary - " + season name.
QString PickSummaryTitle(const QString& seasonName);
// "Week 3 - Players In".
QString PickSummaryWeekLine(int week, PickFilter filter);

// Everything one printed copy shows, in the window's words.
struct PickSummaryReport {
    QString Title;
    QString WeekLine;
    // The frame caption, the date and time.
    QString MatrixLine;
    std::array<QString, PickHeaderRows> Header;
    std::vector<QString> Rows;
};

// The print procedure of the pick summary: copies pages, then the end of the document.
void PrintPickSummary(ReportOutput& out, const PickSummaryReport& report, int copies = 1);

// The report of the matrix of week as the window shows it with these choices.
PickSummaryReport BuildPickSummaryReport(const PickSummary& matrix, int week, PickFilter filter,
                                         const QString& seasonName, const QDateTime& when,
                                         const QLocale& locale = QLocale::system());

} // namespace kestrel
