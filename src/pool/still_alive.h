#pragma once

#include "standings.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

namespace kestrel {

// Who can still finish first: every way the chosen week's unplayed games can
// still end against the spread, graded as the standings grade, ranked by the
// first key of the pool's order.

// A game of the week with two teams and no score yet, and the outcomes that
// scores 0 to 99 can still give it.
struct UnplayedGame {
    int Game = 0;
    std::vector<Possibility> Outcomes; // among Visitor, Home, Tie, in that order
};

std::vector<UnplayedGame> FindUnplayedGames(const Season& season, int week);

enum class StillAliveStatus { Clinched = 0, Alive = 1, Out = 2 };

struct StillAlivePlayer {
    int Player = 0;
    QString Name;
    StillAliveStatus Status = StillAliveStatus::Out;
    int Best = 0;  // best place over all scenarios
    int Worst = 0; // worst place
};

enum class StillAliveRefusal {
    None,
    WeekOutsideSeason,
    PostseasonTooEarly,
    TieBreakPool,    // no key that picks decide
    TooManyScenarios // the answer would keep the user waiting
};

// Scenarios times players above which the question is refused: about ten
// seconds of work on an ordinary desktop.
inline constexpr std::uint64_t StillAliveWorkLimit = 400'000'000;

struct StillAliveResult {
    StillAliveRefusal Refusal = StillAliveRefusal::None;
    bool Cancelled = false;
    int UnplayedGames = 0;
    std::uint64_t Scenarios = 1;
    int ListedPlayers = 0;
    // The last week before the Postseason period of the season's league.
    int RegularSeasonEnd = 0; // of the season's league
    // In player-number order; empty when refused or cancelled.
    std::vector<StillAlivePlayer> Players;
};

// Called now and then while the scenarios are walked, with how many are
// done; returning false cancels.
using StillAliveProgress = std::function<bool(std::uint64_t done, std::uint64_t total)>;

// The question taken out of the season: it keeps no reference to the season,
// so it can be answered on another thread while the season is in use.
class StillAliveProblem {
public:
    static StillAliveProblem Prepare(const Season& season, const std::vector<QString>& names, int week,
                                     const StandingsOptions& options,
                                     std::uint64_t workLimit = StillAliveWorkLimit);

    // The counts and any refusal, known before the walk.
    const StillAliveResult& Summary() const { return summary_; }
    bool Refused() const { return summary_.Refusal != StillAliveRefusal::None; }

    StillAliveResult Solve(const StillAliveProgress& progress = {}) const;

private:
    enum class KeyKind { Wins, Points, Percentage };

    struct Entry { // one group's pick on a walked game
        int group = 0;
        int code = 0;
        int value = 1;
    };
    struct WalkGame {
        std::vector<GameView> outcomes;
        std::vector<Entry> entries;
    };

    void Init(const Season& s, const std::vector<QString>& names, int week, const StandingsOptions& options,
              std::uint64_t workLimit);

    StillAliveResult summary_;
    KeyKind key_ = KeyKind::Wins;
    std::vector<WalkGame> walk_;
    std::vector<StillAlivePlayer> listed_; // number and name, player-number order
    // Members are the listed players, numbered from 0 and kept group by group.
    std::vector<int> wins_, losses_, ties_, halves_;
    std::vector<int> memberOfListed_; // member index of each listed player
    std::vector<int> groupStart_;     // members of group g: groupStart_[g] .. groupStart_[g + 1] - 1
    std::vector<int> groupPicked_;    // walked games the group picked
    // Percentage: each member's key rank for each (wins, ties, ungraded)
    // count of its group on the walked games.
    std::vector<int> tableStart_;
    std::vector<std::uint32_t> ranks_;
    // Points whose sums are too large to be exact in single precision are
    // ranked by their single-precision values.
    bool pointsAsSingle_ = false;
    std::int64_t keyMin_ = 0; // subtracted from every key
    int keyBits_ = 0;         // bits of the largest key less keyMin_
};

// Prepares and solves in one call.
StillAliveResult ComputeStillAlive(const Season& season, const std::vector<QString>& names, int week,
                                   const StandingsOptions& options, const StillAliveProgress& progress = {},
                                   std::uint64_t workLimit = StillAliveWorkLimit);

// "clinched", "alive", "out".
QString StillAliveStatusWord(StillAliveStatus status);

} // namespace kestrel
