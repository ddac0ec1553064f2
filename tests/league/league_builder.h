#pragma once

#include "built_in_league.h"
#include "season/season.h"
#include "season/teams.h"

#include <QHash>
#include <QString>

#include <cstdint>

namespace kestrel::test {

// A season of the built-in league built in a few lines.
struct LeagueBuilder {
    Season s;

    explicit LeagueBuilder(int weeks = DefaultMaxWeeks, int lastRegularWeek = DefaultLastRegularWeek)
    {
        s.MaxWeeks = weeks;
        s.LastRegularWeek = lastRegularWeek;
        s.SizeWeekArrays();
        SetTeamDefaults(s);
    }

    // Game g of week w; spreads in tenths.
    LeagueBuilder& game(int w, int g, int visitor, int home, int visitorScore, int homeScore, int visitorSpread = 0,
                        int homeSpread = 0, bool overtime = false)
    {
        const auto [vs, hs] = GameSlots(g);
        s.Schedule[w][vs] = static_cast<std::int16_t>(visitor);
        s.Schedule[w][hs] = static_cast<std::int16_t>(home);
        s.Scores[w][vs] = static_cast<std::int16_t>(visitorScore);
        s.Scores[w][hs] = static_cast<std::int16_t>(homeScore);
        s.Spread[w][vs] = static_cast<std::int16_t>(visitorSpread);
        s.Spread[w][hs] = static_cast<std::int16_t>(homeSpread);
        s.Overtime[w][g] = overtime;
        return *this;
    }
};

// A season of the 32-team league; games are played in the order given, a
// week filled before the next begins.
struct ModernLeagueBuilder {
    Season s;
    int week = FirstWeek;
    int game = FirstGame;

    ModernLeagueBuilder()
    {
        s.League = ModernLeague();
        s.MaxWeeks = s.League.DefaultMaxWeeks;
        s.LastRegularWeek = s.League.DefaultLastRegularWeek;
        s.SizeWeekArrays();
        SetTeamDefaults(s);
    }

    ModernLeagueBuilder& play(int visitor, int visitorScore, int home, int homeScore)
    {
        if (game > s.League.MaxGames) {
            ++week;
            game = FirstGame;
        }
        const auto [vs, hs] = GameSlots(game++);
        s.Schedule[week][vs] = static_cast<std::int16_t>(visitor);
        s.Schedule[week][hs] = static_cast<std::int16_t>(home);
        s.Scores[week][vs] = static_cast<std::int16_t>(visitorScore);
        s.Scores[week][hs] = static_cast<std::int16_t>(homeScore);
        return *this;
    }
};

// The modern league's team numbers by the codes of the public games table.
inline const QHash<QString, int>& Codes()
{
    static const QHash<QString, int> codes = {
        {"ARI", 1},  {"ATL", 2},  {"BUF", 3},  {"CHI", 4},  {"CIN", 5},  {"CLE", 6},  {"DAL", 7},  {"DEN", 8},
        {"DET", 9},  {"GB", 10},  {"TEN", 11}, {"IND", 12}, {"KC", 13},  {"LV", 14},  {"LA", 15}, {"MIA", 16},
        {"MIN", 17}, {"NE", 18},  {"NO", 19},  {"NYG", 20}, {"NYJ", 21}, {"PHI", 22}, {"PIT", 23}, {"LAC", 24},
        {"SF", 25},  {"SEA", 26}, {"TB", 27},  {"WAS", 28}, {"JAX", 29}, {"CAR", 30}, {"BAL", 31}, {"HOU", 32},
    };
    return codes;
}

inline QString CodeOf(int team)
{
    return Codes().key(team);
}

// Team numbers of the built-in league used by the tests.
inline constexpr int Arizona = 1, Buffalo = 3, Chicago = 4, Dallas = 7, Denver = 8, GreenBay = 10, Miami = 16,
                     NYGiants = 20, NYJets = 21, Philadelphia = 22, SanFrancisco = 25, Washington = 28;

} // namespace kestrel::test
