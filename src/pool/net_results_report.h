#pragma once

#include "pool/net_results.h"

#include <QString>

namespace kestrel {

class ReportOutput;

// "Net Results - " + season name.
QString NetResultsTitle(const QString& seasonName);

// The print procedure: title is the window caption, dateLine the date and
// time; copies pages, then the end of the document.
void PrintNetResults(ReportOutput& out, const NetResults& results, const QString& title, const QString& dateLine,
                     int copies = 1);

} // namespace kestrel
