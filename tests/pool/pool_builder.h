/*
 * Fills a Season in memory and scores it. The constructor sizes the arrays and names the players,
 * the chained setters write games, picks and guesses straight into s, and compute hands s and
 * names to ComputeStandings. Weeks, games and players passed to the setters must lie within the
 * sizes given to the constructor.
 */
#pragma once

#include "built_in_league.h"
#include "pool/standings.h"

#include <QString>

#include <vector>

namespace kestrel::test {

// A season built in a few lines: named players, confidence 1 everywhere.
struct PoolBuilder {
    Season s;
    std::vector<QString> names;

    explicit PoolBuilder(int players = 4, int weeks = DefaultMaxWeeks)
    {
        // Both limits are set before the sizing calls, and the confidence fill comes after them
        // because it walks the sized arrays.
        s.MaxPlayers = players;
        s.MaxWeeks = weeks;
        s.SizeWeekArrays();
        s.SizePoolArrays();
        for (auto& player : s.Confidence)
            for (auto& week : player)
                week.fill(1);
        // Slot 0 stays an empty name so that a player's number is also his index: four players
        // make five entries.
        names.assign(static_cast<std::size_t>(players) + 1, QString());
        for (int p = 1; p <= players; ++p)
            names[p] = QStringLiteral("Player %1").arg(p);
        for (int t = 1; t <= LastTeam; ++t)
            s.TeamLocation[t] = QStringLiteral("Team%1").arg(t);
    }

    // Game g of week w; spreads in tenths.
    PoolBuilder& game(int w, int g, int sv, int sh, int pv = 0, int ph = 0, int visitor = 1, int home = 2)
    {
        // A spread of 35 on one side gives that side 3½ points; the other side keeps 0.
        const auto [vs, hs] = GameSlots(g);
        s.Schedule[w][vs] = static_cast<std::int16_t>(visitor);
        s.Schedule[w][hs] = static_cast<std::int16_t>(home);
        s.Scores[w][vs] = static_cast<std::int16_t>(sv);
        s.Scores[w][hs] = static_cast<std::int16_t>(sh);
        s.Spread[w][vs] = static_cast<std::int16_t>(pv);
        s.Spread[w][hs] = static_cast<std::int16_t>(ph);
        return *this;
    }
    // code: 0 none, 1 home, 2 visitor.
    PoolBuilder& pick(int p, int w, int g, int code, int confidence = 1)
    {
        s.Picks[p][w][g] = static_cast<std::int16_t>(code);
        s.Confidence[p][w][g] = static_cast<std::int16_t>(confidence);
        return *this;
    }
    PoolBuilder& guess(int p, int w, int value)
    {
        // The guess lies in the same row as the player's picks, at its own index, so it is stored
        // without a confidence.
        s.Picks[p][w][TieBreakIndex] = static_cast<std::int16_t>(value);
        return *this;
    }

    Standings compute(int week, const StandingsOptions& o = {}) const { return ComputeStandings(s, names, week, o); }
};

} // namespace kestrel::test
