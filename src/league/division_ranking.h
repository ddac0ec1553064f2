#pragma once

// The 32-team league's ranking of clubs level on winning percentage: the
// steps that order a division, and the wild-card steps the playoff seeds
// use. The 30-team league keeps its own chain (RanksAboveInDivision).

#include "season/season.h"
#include "league/team_records.h"

#include <array>
#include <vector>

namespace kestrel {

// Which set of steps separates the tied clubs.
enum class TieProcedure { Division, WildCard };

// The mark of a club a coin toss would have placed, and its footnote.
inline constexpr char CoinTossMark = '*';
inline constexpr const char* CoinTossNote =
    "* Level on every step the games decide; placed by team number, where the league tosses a coin.";

// A club placed by the procedure; CoinToss when every step that the games
// decide left it level and the team number placed it instead.
struct RankedClub {
    int Team = 0;
    bool CoinToss = false;
};

// The played games of weeks 1 .. week, each club's from its own side, and
// the procedures over them.
class ClubStandings {
public:
    ClubStandings(const Season& season, int week);

    const Season& season() const { return season_; }
    int Week() const { return week_; }

    // The club's record in all its counted games (Pct set).
    const TeamRecord& Record(int team) const { return overall_[team]; }
    // The division the club plays in, -1 for none.
    int DivisionOf(int team) const { return division_[team]; }
    bool InAfc(int team) const;
    // The clubs of a division that are in use, in the order of its places.
    std::vector<int> DivisionClubs(int division) const;

    // The division ranked 1 .. 4: the best percentage first, clubs level on it
    // separated by the division steps, the rest ranked again after each place.
    std::vector<RankedClub> RankDivision(int division) const;

    // The best club of clubs: those with the best percentage, separated by the
    // procedure's steps when more than one has it.
    RankedClub Best(const std::vector<int>& clubs, TieProcedure procedure) const;

    // The place of the club in its division's ranking, 0 for the first.
    int DivisionPlace(int team) const;

    // One played game from a club's side.
    struct Game {
        int Opponent = 0;
        int Own = 0;
        int Against = 0;
    };

private:
    RankedClub BreakTie(std::vector<int> tied, TieProcedure procedure) const;

    const Season& season_;
    int week_ = 0;
    std::array<std::vector<Game>, MostTeams + 1> games_;
    std::array<TeamRecord, MostTeams + 1> overall_{};
    std::array<int, MostTeams + 1> division_{};
    // [team]: its place in its division's ranking, filled once the divisions are ranked.
    mutable std::array<int, MostTeams + 1> place_{};
    mutable bool placesKnown_ = false;
};

} // namespace kestrel
