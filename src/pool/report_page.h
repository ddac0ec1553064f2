#pragma once

#include <QString>

#include <vector>

namespace kestrel {

class ReportOutput;

// The pieces the pool's printed pages share.

// The top of a page: the title and the week line in large bold Arial, then
// the fixed-width font in the given size, still bold.
void PrintPageHeading(ReportOutput& out, const QString& title, const QString& weekLine, int fontSize);

// text without its trailing blanks, as a printed line ends.
QString RightTrimmed(QString text);

// A column header over its lines, indented alike: the header bold, the lines plain.
void PrintHeadedLines(ReportOutput& out, const QString& header, const std::vector<QString>& lines);

} // namespace kestrel
