#pragma once

#include "pool/standings.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

namespace kestrel {

// Who can still finish first: every way the chosen week's unplayed games can
// still end against the spread, graded as the standings grade, ranked by the
// first key of the pool's order.
//
// Where the key is a sum over games (wins, points), each game adds to every
// margin on its own, so the least and the most that one player can finish
// above another is a sum of per-game extremes. Those margins settle most
// players; the rest get a branch-and-bound search over the open games, run
// only against the players whose margins can still change sign. Where some
// player has thousands of those, or the scenarios are few beside the
// players, one walk over the scenarios answers everyone. A percentage is not
// a sum, but where it stands in a player's table of every percentage it can
// reach is: its scenarios are walked on that. Where the work would keep the
// user waiting, the answer is a proven range.

// A game of the week with two teams and no score yet, and the outcomes that
// scores 0 to 99 can still give it.
struct UnplayedGame {
    int Game = 0;
    std::vector<Possibility> Outcomes; // among Visitor, Home, Tie, in that order
};

std::vector<UnplayedGame> FindUnplayedGames(const Season& season, int week);

// Undecided: neither a scenario that puts the player first nor a proof that
// none does was found within the work bound.
enum class StillAliveStatus { Clinched = 0, Alive = 1, Out = 2, Undecided = 3 };

struct StillAlivePlayer {
    int Player = 0;
    QString Name;
    StillAliveStatus Status = StillAliveStatus::Out;
    int Best = 0;  // best place over all scenarios; of a range, the low end
    int Worst = 0; // worst place; of a range, the high end
    // Where only a range is proven, the best place lies in Best to BestUpTo
    // and the worst in WorstFrom to Worst. Equal to Best and Worst when
    // exact (0, the default, reads as exact).
    int BestUpTo = 0;
    int WorstFrom = 0;

    bool BestExact() const { return BestUpTo <= Best; }
    bool WorstExact() const { return WorstFrom == 0 || WorstFrom >= Worst; }
};

enum class StillAliveRefusal {
    None,
    WeekOutsideSeason,
    PostseasonTooEarly,
    TieBreakPool // no key that picks decide
};

// Units of work (about a nanosecond each on an ordinary desktop) that the
// searches may spend before they leave an answer as a range: about ten
// seconds in all. A percentage is walked where scenarios times players stay
// within WalkShare of it (a walked scenario costs 6 to 13 units a player).
inline constexpr std::uint64_t StillAliveWorkLimit = 4'000'000'000;
inline constexpr double StillAliveWalkShare = 0.175;

struct StillAliveResult {
    StillAliveRefusal Refusal = StillAliveRefusal::None;
    bool Cancelled = false;
    int UnplayedGames = 0;
    std::uint64_t Scenarios = 1;
    int ListedPlayers = 0;
    int Undecided = 0; // players whose status is not known
    bool Bounded = false; // some place is a range
    // The last week before the Postseason period of the season's league.
    int RegularSeasonEnd = 0; // of the season's league
    // In player-number order; empty when refused or cancelled.
    std::vector<StillAlivePlayer> Players;
};

// Called now and then with how much of the work is done (scenarios walked,
// or players settled) out of total; returning false cancels.
using StillAliveProgress = std::function<bool(std::uint64_t done, std::uint64_t total)>;

// The question taken out of the season: it keeps no reference to the season,
// so it can be answered on another thread while the season is in use.
class StillAliveProblem {
public:
    static StillAliveProblem Prepare(const Season& season, const std::vector<QString>& names, int week,
                                     const StandingsOptions& options,
                                     std::uint64_t workLimit = StillAliveWorkLimit);

    // The counts and any refusal, known before the work.
    const StillAliveResult& Summary() const { return summary_; }
    bool Refused() const { return summary_.Refusal != StillAliveRefusal::None; }

    StillAliveResult Solve(const StillAliveProgress& progress = {}) const;

private:
    enum class KeyKind { Wins, Points, Percentage };

    StillAliveResult Walk(const StillAliveProgress& progress) const;
    // A percentage walked as a sum of table indexes; false when cancelled.
    bool WalkIndexed(StillAliveResult& result, const StillAliveProgress& progress) const;
    StillAliveResult Search(const StillAliveProgress& progress) const;
    StillAliveResult Bound(const StillAliveProgress& progress) const;
    // The exact status and places of every member (a sum key), from every
    // scenario; false when cancelled.
    bool WalkPlaces(std::vector<StillAlivePlayer>& answer, const StillAliveProgress& progress) const;
    // How far apart the lowest and highest keys can be (a sum key).
    std::int64_t KeySpan() const { return keySpan_; }
    // A member's key, ordered as the ranking orders it, from its group's
    // figures on the walked games.
    StillAliveResult Finish(StillAliveResult result, const std::vector<StillAlivePlayer>& byMember) const;
    std::uint32_t MemberKey(int m, int g, int dw, int dt, int dl, int dh) const;
    bool SumKey() const { return key_ == KeyKind::Wins || (key_ == KeyKind::Points && !pointsAsSingle_); }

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
    std::vector<int> tieStride_; // of each group: one more than the ties its picks can reach
    std::vector<std::uint32_t> rankLow_, rankHigh_; // each member's lowest and highest rank
    // Points whose sums are too large to be exact in single precision are
    // ranked by their single-precision values.
    bool pointsAsSingle_ = false;
    std::int64_t keyMin_ = 0; // subtracted from every key
    int keyBits_ = 0;         // bits of the largest key less keyMin_
    std::int64_t keySpan_ = 0; // the largest key less keyMin_
    std::uint64_t workLimit_ = StillAliveWorkLimit;
    std::vector<int> groupOfMember_;
    std::vector<std::int64_t> groupHalvesLow_, groupHalvesHigh_; // over the walked games
    // A sum key: each member's key before the walked games, and what each
    // outcome of each walked game adds: contrib_[slotStart_[j] + o][member],
    // stored slot by slot.
    std::vector<std::int32_t> base_;
    std::vector<std::int32_t> contrib_;
    std::vector<int> slotStart_; // per walked game, and one past the last
    std::vector<std::int64_t> slotTotal_; // what each slot adds, over every member
};

// Prepares and solves in one call.
StillAliveResult ComputeStillAlive(const Season& season, const std::vector<QString>& names, int week,
                                   const StandingsOptions& options, const StillAliveProgress& progress = {},
                                   std::uint64_t workLimit = StillAliveWorkLimit);

// "clinched", "alive", "out", "undecided".
QString StillAliveStatusWord(StillAliveStatus status);

} // namespace kestrel
