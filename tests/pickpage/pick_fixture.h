#pragma once

// A small 32-team season for the pick page's tests, written out by hand:
// week 1 played, week 2 with kickoffs (the Thursday game before the clock's
// Sunday noon, the rest after), week 3 scheduled without kickoffs. The pool
// ranks by confidence points.

#include "season/season.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QTimeZone>

namespace kestrel::test {

inline QTimeZone Eastern() { return QTimeZone(QByteArrayLiteral("America/New_York")); }

// Sunday, September 15, 2024, noon in New York: week 2's game 1 has kicked off.
inline QDateTime FixtureNow() { return QDateTime(QDate(2024, 9, 15), QTime(12, 0), Eastern()); }

// yyyyMMddhhmm fields of a week's sixteen games.
inline QString KickoffRecord(const QStringList& games)
{
    return games.join(QString());
}

inline QString Week2Kickoffs()
{
    QStringList k;
    k << QStringLiteral("202409122015"); // Thursday night: before the clock
    for (int g = 2; g <= 13; ++g)
        k << QStringLiteral("202409151300");
    k << QStringLiteral("202409151625") << QStringLiteral("202409152020"); // games 14, 15
    k << QStringLiteral("202409162015"); // Monday night, the tie-break game
    return KickoffRecord(k);
}

// Player names 1 .. players; player 2 has markup in the name.
inline QString FixtureName(int player)
{
    if (player == 2)
        return QStringLiteral("<b>Bob</b> & \"Co\"");
    return QStringLiteral("Player %1").arg(player);
}

// The season file, CR LF line ends. Week 2's picks of player 1: visitor in
// game 1, home in game 2, guess 31; confidence 1 .. 16 in game order.
inline QByteArray FixtureSeason(int players = 4, bool confidence = true)
{
    QString t;
    t += QStringLiteral("[GENERAL]\nTeams=32\nMaxPlayers=%1\nCurrentWeek=2\nPoolSort=%2\nTieBreak=0\n\n")
             .arg(players).arg(confidence ? 3 : 0);
    t += QStringLiteral("[SCHEDULES]\n"
                        "Week1=3113102223020103110418053212291630191720142408260706282715092125\n"
                        "Week2=0316143124301907270912100629251726182111202815012308051304320222\n"
                        "Week3=3113102223020103110418053212291630191720142408260706282715092125\n\n");
    t += QStringLiteral("[RESULTS]\n"
                        "Week1=2027293418102834172416102927172010472806102220263317203720261932\n\n");
    t += QStringLiteral("[SPREAD]\n"
                        "Week1=030000020000040000065000040000080000000030035000035000000010030000065000025000040000050000035000\n"
                        "Week2=025000090000000050065000075000000030030000000045000035000035015000000010000030065000060000055000\n\n");
    QStringList week1;
    for (int g = 1; g <= 16; ++g)
        week1 << QStringLiteral("202409081300");
    t += QStringLiteral("[KICKOFF]\nWeek1=%1\nWeek2=%2\n\n").arg(KickoffRecord(week1), Week2Kickoffs());
    for (int p = 1; p <= players; ++p) {
        t += QStringLiteral("[PLAYER%1]\nName=%2\n").arg(p).arg(FixtureName(p));
        if (p == 1)
            t += QStringLiteral("Week2=211111111111111131\nConf2=123456789ABCDEFG\n");
        t += QStringLiteral("\n");
    }
    QByteArray bytes = t.toUtf8();
    return bytes.replace("\n", "\r\n");
}

} // namespace kestrel::test
