#pragma once

#include "storage/ini_file.h"
#include "season/season.h"
#include "season/season_keys.h"

#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace kestrel {

// The range of weeks the standings cover, ending at the chosen week.
enum class StandingsPeriod { OneWeek = 0, ToDate = 1, Postseason = 2 };

// What the week's tie-break game is taken to be: its real result, or a
// what-if outcome.
enum class Possibility { Actual = 0, Visitor = 1, Home = 2, Tie = 3 };

// A scheduled game of one week as every player sees it. Adjusted scores are
// kept in tenths of a point, so grading compares integers and a tied game
// against the spread is a tie however the spreads are split.
struct GameView {
    int game = 0;
    bool played = false;
    bool simulated = false;  // the unplayed tie-break game under a what-if outcome
    bool tieBreak = false;
    int adjustedVisitor = 0; // tenths, after any what-if replacement
    int adjustedHome = 0;
    int totalPoints = 0;     // real scores, for the Total Points method
    // What each pick code earns, indexed 0 none, 1 home, 2 visitor, 3 any
    // other code (which only a tie grades). Looked up rather than branched
    // on: picks are as unpredictable as the games.
    std::array<std::int8_t, 4> win{}, loss{}, tie{}, halves{};

    // Fills the tables from the adjusted scores.
    void Grade();
    // Grades the game as won by the visitor, the home team or level,
    // whatever its scores and spreads.
    void SetOutcome(Possibility outcome);
};

// The index into a GameView's tables of a stored pick code.
inline int PickCodeIndex(int pick)
{
    return pick >= 0 && pick <= 2 ? pick : 3;
}

// The qualification rule of To Date standings.
struct MinimumRule {
    int MinimumCount = 0;
    bool CountByWeeks = false;
};
// Weeks win over games; a games minimum not above 0 means no minimum.
MinimumRule MakeMinimumRule(int minPoolWeeks, int minPoolGames);

struct StandingsOptions {
    StandingsPeriod Period = StandingsPeriod::OneWeek;
    Possibility possibility = Possibility::Actual;
    bool ConfidenceAlways = false;
    int MinimumCount = 0;
    bool CountByWeeks = false;
};

// Picks are worth their confidence values, not 1 each.
bool PicksCountConfidence(const Season& season, const StandingsOptions& options);

// The single-precision figures of a player's sums.
float PointsOfHalves(int halves);
float PercentageOf(int wins, int ties, int games);

// The options the season file decides: the minimum rule and ConfidenceAlways.
void ApplyFileSettings(StandingsOptions& options, const FileSettings& settings);

struct PlayerStanding {
    QString Name;
    int Wins = 0;
    int Losses = 0;
    int Ties = 0;
    float Percentage = 0;
    float TieBreakAverage = 0;
    int TieBreakWeeks = 0;
    int Busts = 0;
    int Weeks = 0;
    float Points = 0;
    int PointHalves = 0; // the exact sum behind Points, in half points

    int Games() const { return Wins + Losses + Ties; }
};

// The chosen week's last game pair, which labels and enables the possibility
// choices. All zero when no player has a name.
struct LastGameInfo {
    int Visitor = 0;
    int Home = 0;
    int VisitorScore = 0;
    int HomeScore = 0;
    // Score plus spread (the spread left out when IgnoreSpread is on); only
    // set when the game is scheduled and played.
    float AdjustedVisitor = 0;
    float AdjustedHome = 0;

    bool Scheduled() const { return GameScheduled(Visitor, Home); }
    bool Played() const { return GamePlayed(VisitorScore, HomeScore); }
};

struct Standings {
    std::vector<PlayerStanding> Players; // [player 1 .. MaxPlayers]; index 0 unused
    LastGameInfo LastGame;
};

struct StandingsLine {
    QString Text;
    int PlayerKey = 0; // 0 for the minimum separator
};

// First week of the period's range; the last is always the chosen week.
int FirstWeekOfPeriod(StandingsPeriod period, int week, int regularSeasonEnd);

// Grades every named player's picks over the period ending at week.
Standings ComputeStandings(const Season& season, const std::vector<QString>& names, int week,
                           const StandingsOptions& options);

// Whether x ranks strictly above y by the key chain of the pool's sort
// order, the To Date minimum aside; players neither of whom ranks above the
// other are level.
bool RanksAbove(const Season& season, const PlayerStanding& x, const PlayerStanding& y);
// Whether the player reaches the minimum of To Date standings.
bool MeetsMinimum(const PlayerStanding& player, const StandingsOptions& options);

// Player numbers in ranking order: named players only, stable on ties.
std::vector<int> RankPlayers(const Season& season, const Standings& standings, const StandingsOptions& options);

// The ranked lines: "  1) " + FormatStandingLine, and at most one minimum separator.
std::vector<StandingsLine> RankAndListStandings(const Season& season, const Standings& standings,
                                                const StandingsOptions& options);

// The fixed-width line of one player, without the position.
QString FormatStandingLine(const PlayerStanding& player, bool tieBust);

// A single-precision value shown with the given decimals, rounded as the
// report patterns always have: first to 7 significant digits, then that
// decimal half away from zero. Without leadingZero a value under 1 starts at
// the point (".5"). decimals counts from 0 to MaxSingleDecimals; a count
// outside is taken as the nearest end.
inline constexpr int MaxSingleDecimals = 16;
QString FormatSingle(float value, int decimals, bool leadingZero);

} // namespace kestrel
