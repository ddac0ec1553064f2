#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>

namespace kestrel {

// The date line of the printouts, "ddd ddddd h:nnam/pm": abbreviated day,
// the locale's short date, the hour without a leading zero, two-digit
// minutes and "am"/"pm".
QString ReportDateLine(const QDateTime& when, const QLocale& locale = QLocale::system());

} // namespace kestrel
