/*
 * Puts the printouts' date line together, with day name and date from the locale but a fixed
 * twelve-hour clock.
 */
#include "print/report_date.h"

namespace kestrel {

QString ReportDateLine(const QDateTime& when, const QLocale& locale)
{
    const QDate date = when.date();
    const QTime time = when.time();
    // Hours 0 and 12 both show as 12: 0:05 gives 12:05am.
    const int hour12 = time.hour() % 12 == 0 ? 12 : time.hour() % 12;
    return locale.dayName(date.dayOfWeek(), QLocale::ShortFormat) + u' '
           + locale.toString(date, QLocale::ShortFormat) + u' ' + QString::number(hour12) + u':'
           + QString::number(time.minute()).rightJustified(2, u'0')
           + (time.hour() < 12 ? QStringLiteral("am") : QStringLiteral("pm"));
}

} // namespace kestrel
