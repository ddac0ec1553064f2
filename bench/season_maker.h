#pragma once

// A season file of random but well-formed records, for the benchmarks.

#include "constants.h"
#include "loaders.h"

#include <QByteArray>

#include <random>

namespace kestrel {

// teams: 30 for the built-in league, 32 for the modern one (16 games a week).
inline QByteArray makeSeason(int players, int weeks, int teams = LastTeam)
{
    const bool modern = teams == ModernLeagueTeams;
    const int slotCount = modern ? MostSlots : SlotCount;
    const int games = modern ? MostGames : MaxGames;
    std::mt19937 rng(42);
    auto digits = [&](int width, int max) {
        QByteArray out;
        for (int slot = 0; slot < slotCount; ++slot)
            out += QByteArray::number(static_cast<int>(rng() % static_cast<unsigned>(max + 1))).rightJustified(width, '0');
        return out;
    };
    QByteArray f = "[GENERAL]\r\nMaxPlayers=" + QByteArray::number(players) + "\r\nMaxWeeks=" + QByteArray::number(weeks) + "\r\n";
    if (modern)
        f += "Teams=32\r\n";
    for (const char* section : {"SCHEDULES", "RESULTS", "SPREAD"}) {
        f += "[" + QByteArray(section) + "]\r\n";
        for (int w = 1; w <= weeks; ++w)
            f += "Week" + QByteArray::number(w) + "=" + digits(section[1] == 'P' ? 3 : 2, section[1] == 'C' ? teams : 99) + "\r\n";
    }
    f += "[OVERTIME]\r\n";
    for (int w = 1; w <= weeks; ++w)
        f += "Week" + QByteArray::number(w) + (modern ? "=0001000000000100\r\n" : "=000100000000010\r\n");
    for (int p = 1; p <= players; ++p) {
        f += "[PLAYER" + QByteArray::number(p) + "]\r\nName=Player " + QByteArray::number(p) + "\r\n";
        for (int w = 1; w <= weeks; ++w) {
            QByteArray picks, conf;
            for (int g = 0; g < games; ++g) {
                picks += char('1' + rng() % 2);
                conf += ConfidenceToChar(static_cast<int>(1 + rng() % static_cast<unsigned>(games))).toLatin1();
            }
            f += "Week" + QByteArray::number(w) + "=" + picks + QByteArray::number(static_cast<int>(rng() % 60)).rightJustified(2, '0') + "\r\n";
            f += "Conf" + QByteArray::number(w) + "=" + conf + "\r\n";
        }
    }
    return f;
}

} // namespace kestrel
