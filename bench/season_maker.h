#pragma once

// Random but well-formed seasons for the benchmarks: in memory, as the
// engines get them from a loaded file, or as the text of a season file.

#include "season/constants.h"
#include "season/loaders.h"
#include "season/season.h"
#include "season/teams.h"

#include <QByteArray>
#include <QString>

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <random>
#include <vector>

namespace kestrel {

// A season and its players' names, as the windows hand them to the engines.
struct Pool {
    Season season;
    std::vector<QString> names; // [player], 0 unused
};

struct PoolShape {
    LeagueSize league = BuiltInLeague();
    int weeks = 0; // 0: the league's usual season
    int players = 0;
    int missedPicks = 0; // one pick in this many is left out; 0: none
    int missedWeeks = 0; // one player's week in this many has no picks at all; 0: none
    // The last games of the last week are not played yet; the first
    // levelGames of them have whole-point spreads, so they can end level.
    int openGames = 0;
    int levelGames = 0;
    unsigned seed = 1995;
};

// Every week pairs all the league's teams at random, with scores (never
// 0-0, which reads as unplayed), spreads and some overtime; every player
// picks each game, gives each a confidence point and guesses the tie-break.
inline Pool MakePool(const PoolShape& shape)
{
    const LeagueSize& league = shape.league;
    Pool pool;
    Season& s = pool.season;
    s.League = league;
    s.MaxWeeks = shape.weeks > 0 ? shape.weeks : league.DefaultMaxWeeks;
    s.LastRegularWeek = league.DefaultLastRegularWeek;
    s.MaxPlayers = shape.players;
    s.SizeWeekArrays();
    s.SizePoolArrays();
    SetTeamDefaults(s);
    std::mt19937 rng(shape.seed);
    auto roll = [&rng](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    std::vector<int> teams(static_cast<std::size_t>(league.LastTeam));
    for (int w = FirstWeek; w <= s.MaxWeeks; ++w) {
        std::iota(teams.begin(), teams.end(), NoTeam + 1);
        std::shuffle(teams.begin(), teams.end(), rng);
        for (int g = FirstGame; g <= league.MaxGames; ++g) {
            const auto [v, h] = GameSlots(g);
            s.Schedule[w][v] = static_cast<std::int16_t>(teams[static_cast<std::size_t>(v)]);
            s.Schedule[w][h] = static_cast<std::int16_t>(teams[static_cast<std::size_t>(h)]);
            const int fromEnd = league.MaxGames - g;
            const bool open = w == s.MaxWeeks && fromEnd < shape.openGames;
            const int spread = !open ? 5 * roll(30) : fromEnd < shape.levelGames ? 10 * (1 + roll(7)) : 5 + 10 * roll(7);
            s.Spread[w][roll(2) ? v : h] = static_cast<std::int16_t>(spread);
            if (open)
                continue;
            s.Scores[w][v] = static_cast<std::int16_t>(roll(45));
            s.Scores[w][h] = static_cast<std::int16_t>(1 + roll(45));
            s.Overtime[w][g] = roll(8) == 0;
        }
    }
    pool.names.resize(static_cast<std::size_t>(shape.players) + 1);
    std::vector<int> confidence(static_cast<std::size_t>(league.MaxGames));
    for (int p = FirstPlayer; p <= shape.players; ++p) {
        pool.names[p] = QStringLiteral("Player %1").arg(p);
        for (int w = FirstWeek; w <= s.MaxWeeks; ++w) {
            if (shape.missedWeeks > 0 && roll(shape.missedWeeks) == 0)
                continue;
            std::iota(confidence.begin(), confidence.end(), 1);
            std::shuffle(confidence.begin(), confidence.end(), rng);
            for (int g = FirstGame; g <= league.MaxGames; ++g) {
                const bool missed = shape.missedPicks > 0 && roll(shape.missedPicks) == 0;
                s.Picks[p][w][g] = static_cast<std::int16_t>(missed ? 0 : 1 + roll(2));
                s.Confidence[p][w][g] = static_cast<std::int16_t>(confidence[static_cast<std::size_t>(g - 1)]);
            }
            s.Picks[p][w][league.TieBreakIndex] = static_cast<std::int16_t>(roll(60));
        }
    }
    return pool;
}

// teams: 30 for the built-in league, 32 for the modern one (16 games a week).
inline QByteArray makeSeason(int players, int weeks, int teams = BuiltInLeague().Teams)
{
    const LeagueSize league = LeagueForTeams(teams);
    const bool modern = league.Modern();
    const int slotCount = league.SlotCount;
    const int games = league.MaxGames;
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
