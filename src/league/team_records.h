#pragma once

#include "season/season.h"
#include "season/teams.h"

#include <QString>

#include <algorithm>
#include <array>
#include <cstddef>
#include <vector>

namespace kestrel {

// Won-lost-tied record of one team over some set of counted games. In the
// streak and overtime-count rankings W holds the streak or the count.
struct TeamRecord {
    int W = 0;
    int L = 0;
    int T = 0;
    int F = 0;   // own points
    int A = 0;   // opponents' points
    int Pct = 0; // winning percentage in thousandths, set by ComputePercentage

    int Games() const { return W + L + T; }
    int Net() const { return F - A; }
};

// The closest relation of two teams; a game counts for every kind up to it.
enum class RecordKind { Overall = 0, Conference = 1, Division = 2 };
inline constexpr int RecordKindCount = 3;

// Who won a game, from the visitor's and the home team's scores.
enum class Outcome { VisitorWin, HomeWin, Tie };
// A side of a game; None where neither side is meant (a pick'em game's favourite).
enum class Side { None, Visitor, Home };
// A game's result from one team's side.
enum class Result { Won, Lost, Tied };

// Both slots hold a team and the game has been played (a 0-0 score is a game
// not yet played).
bool IsCountedGame(int visitor, int home, int visitorScore, int homeScore);
Outcome StraightUpOutcome(int visitorScore, int homeScore);
// Score plus the points that side is given, in tenths of a point.
int AdjustedScore(int score, int spread);
Outcome SpreadOutcome(int visitorScore, int homeScore, int visitorSpread, int homeSpread);
// The side given fewer points; None when both are given the same.
Side FavoriteSide(int visitorSpread, int homeSpread);
Result ResultFor(Outcome outcome, Side side);

// One more game in the record: its result, and the raw scores as points.
void AddOutcome(TeamRecord& record, int ownScore, int opponentScore, Result result);
// A tie counts half a win; rounded half up to the thousandth.
void ComputePercentage(TeamRecord& record);
// Thousandths as "#.000" right-aligned in 5: " .667", "1.000".
QString FormatPct(int pct);

// One game of a week as the league views read it.
struct LeagueGame {
    int Game = 0;
    int Visitor = 0;
    int Home = 0;
    int VisitorScore = 0;
    int HomeScore = 0;
    int VisitorSpread = 0;
    int HomeSpread = 0;
    bool Overtime = false;

    bool Counted() const { return IsCountedGame(Visitor, Home, VisitorScore, HomeScore); }
    Outcome StraightUp() const { return StraightUpOutcome(VisitorScore, HomeScore); }
    Outcome AgainstSpread() const { return SpreadOutcome(VisitorScore, HomeScore, VisitorSpread, HomeSpread); }
};

// Game g of a week. A slot holding a number that is no team of the league
// (above the league's last team) reads as empty, so no record is ever kept for it.
LeagueGame ReadGame(const Season& season, int week, int game);

// The counted games of weeks 1 .. lastWeek (never beyond the season), week by
// week and game by game: the order the streaks depend on.
template <class Fn>
void ForEachCountedGame(const Season& season, int lastWeek, Fn&& fn)
{
    const int last = std::min(lastWeek, static_cast<int>(season.Schedule.size()) - 1);
    for (int week = FirstWeek; week <= last && week <= season.MaxWeeks; ++week)
        for (int game = FirstGame; game <= season.League.MaxGames; ++game) {
            const LeagueGame g = ReadGame(season, week, game);
            if (g.Counted())
                fn(g);
        }
}

// A view's line and the team it stands for (0: a line without a team).
struct TeamLine {
    QString Text;
    int Team = 0;
};

// The exchange procedure both the division tables and the rankings order
// their teams with: for each place from the first, the entries from the last
// down to the one after it are compared with the entry before them and
// exchanged when the later one ranks above. Written out, not left to a sort,
// because the head-to-head step is not transitive and the order it gives
// depends on this exact sequence of comparisons.
template <class RanksAbove>
void ExchangeOrder(std::vector<int>& order, RanksAbove&& ranksAbove)
{
    const std::size_t n = order.size();
    for (std::size_t i = 0; i + 1 < n; ++i)
        for (std::size_t j = n - 1; j > i; --j)
            if (ranksAbove(order[j], order[j - 1]))
                std::swap(order[j], order[j - 1]);
}

} // namespace kestrel
