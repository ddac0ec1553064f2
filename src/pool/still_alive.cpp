#include "still_alive.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <map>

namespace kestrel {

namespace {

// The widest spread difference, in tenths, that scores of 0 to 99 can still
// overcome or meet.
constexpr int WidestReach = 990;

// Keys up to this many bits are counted in one table; wider ones are sorted
// digit by digit.
constexpr int CountedBits = 12;
constexpr int DigitBits = 11;

// Scenarios between two progress reports.
constexpr std::uint64_t ProgressEvery = 4096;

// Orders single-precision values as unsigned integers.
std::uint32_t OrderBits(float value)
{
    if (value == 0.0f)
        value = 0.0f; // one zero
    const auto u = std::bit_cast<std::uint32_t>(value);
    return (u & 0x80000000u) ? ~u : (u | 0x80000000u);
}

int BitWidth(std::uint64_t range)
{
    return static_cast<int>(std::bit_width(range));
}

bool ValidWeek(const Season& s, int week)
{
    if (week < FirstWeek || week > s.MaxWeeks)
        return false;
    const auto w = static_cast<std::size_t>(week);
    return w < s.Schedule.size() && w < s.Scores.size() && w < s.Spread.size();
}

} // namespace

std::vector<UnplayedGame> FindUnplayedGames(const Season& s, int week)
{
    std::vector<UnplayedGame> games;
    if (!ValidWeek(s, week))
        return games;
    for (int g = FirstGame; g <= s.League.MaxGames; ++g) {
        const auto [vs, hs] = GameSlots(g);
        if (!GameScheduled(s.Schedule[week][vs], s.Schedule[week][hs])
            || GamePlayed(s.Scores[week][vs], s.Scores[week][hs]))
            continue;
        UnplayedGame game;
        game.Game = g;
        const int d = s.IgnoreSpread ? 0 : s.Spread[week][hs] - s.Spread[week][vs];
        if (d < WidestReach)
            game.Outcomes.push_back(Possibility::Visitor);
        if (-d < WidestReach)
            game.Outcomes.push_back(Possibility::Home);
        if (d % 10 == 0 && std::abs(d) <= WidestReach)
            game.Outcomes.push_back(Possibility::Tie);
        games.push_back(std::move(game));
    }
    return games;
}

QString StillAliveStatusWord(StillAliveStatus status)
{
    switch (status) {
    case StillAliveStatus::Clinched: return QStringLiteral("clinched");
    case StillAliveStatus::Alive: return QStringLiteral("alive");
    case StillAliveStatus::Out: break;
    }
    return QStringLiteral("out");
}

StillAliveProblem StillAliveProblem::Prepare(const Season& s, const std::vector<QString>& names, int week,
                                             const StandingsOptions& options, std::uint64_t workLimit)
{
    StillAliveProblem problem;
    problem.Init(s, names, week, options, workLimit);
    return problem;
}

void StillAliveProblem::Init(const Season& s, const std::vector<QString>& names, int week,
                             const StandingsOptions& optionsIn, std::uint64_t workLimit)
{
    summary_.RegularSeasonEnd = s.League.FixedRegularSeasonEnd;
    if (!ValidWeek(s, week)) {
        summary_.Refusal = StillAliveRefusal::WeekOutsideSeason;
        return;
    }
    if (optionsIn.Period == StandingsPeriod::Postseason && week <= s.League.FixedRegularSeasonEnd) {
        summary_.Refusal = StillAliveRefusal::PostseasonTooEarly;
        return;
    }
    switch (s.PoolSort) {
    case PoolSortTieBreak: summary_.Refusal = StillAliveRefusal::TieBreakPool; return;
    case PoolSortConfidence: key_ = KeyKind::Points; break;
    case PoolSortTotalWins: key_ = KeyKind::Wins; break;
    default: key_ = KeyKind::Percentage; break; // as the ranking treats any other value
    }

    const std::vector<UnplayedGame> games = FindUnplayedGames(s, week);
    summary_.UnplayedGames = static_cast<int>(games.size());
    summary_.Scenarios = 1;
    for (const UnplayedGame& g : games)
        summary_.Scenarios *= g.Outcomes.size();

    // The games already played, as the standings grade them.
    StandingsOptions options = optionsIn;
    options.possibility = Possibility::Actual;
    const Standings base = ComputeStandings(s, names, week, options);
    const bool byConfidence = PicksCountConfidence(s, options);

    // Each unplayed game under each of its outcomes.
    std::vector<std::vector<GameView>> views(games.size());
    std::vector<int> walkIndex(games.size(), -1);
    int walked = 0;
    for (std::size_t i = 0; i < games.size(); ++i) {
        for (Possibility o : games[i].Outcomes) {
            GameView v;
            v.game = games[i].Game;
            v.SetOutcome(o);
            views[i].push_back(v);
        }
        if (views[i].size() > 1)
            walkIndex[i] = walked++;
    }

    // The listed players, with a game that has one outcome left taken as decided.
    struct Candidate {
        int wins, losses, ties, halves;
        std::vector<int> signature; // code and value on each walked game
    };
    std::vector<Candidate> candidates;
    const int maxPlayers = std::min<int>(std::max(s.MaxPlayers, 0), static_cast<int>(base.Players.size()) - 1);
    for (int p = FirstPlayer; p <= maxPlayers; ++p) {
        const PlayerStanding& ps = base.Players[p];
        if (ps.Name.isEmpty())
            continue;
        const bool hasPicks = p < static_cast<int>(s.Picks.size()) && p < static_cast<int>(s.Confidence.size())
                              && week < static_cast<int>(s.Picks[p].size())
                              && week < static_cast<int>(s.Confidence[p].size());
        Candidate c{ps.Wins, ps.Losses, ps.Ties, ps.PointHalves, std::vector<int>(2 * walked, 0)};
        bool graded = ps.Games() > 0;
        for (std::size_t i = 0; hasPicks && i < games.size(); ++i) {
            const int g = games[i].Game;
            const int code = PickCodeIndex(s.Picks[p][week][g]);
            if (code == 0)
                continue;
            const int value = byConfidence ? s.Confidence[p][week][g] : 1;
            for (const GameView& v : views[i])
                graded = graded || v.win[code] + v.loss[code] + v.tie[code] > 0;
            if (walkIndex[i] < 0) {
                const GameView& v = views[i].front();
                c.wins += v.win[code];
                c.losses += v.loss[code];
                c.ties += v.tie[code];
                c.halves += v.halves[code] * value;
                continue;
            }
            c.signature[2 * walkIndex[i]] = code;
            c.signature[2 * walkIndex[i] + 1] = key_ == KeyKind::Points ? value : 0;
        }
        if (!graded)
            continue;
        listed_.push_back({p, ps.Name, StillAliveStatus::Out, 0, 0});
        candidates.push_back(std::move(c));
    }
    summary_.ListedPlayers = static_cast<int>(listed_.size());
    const std::uint64_t players = listed_.size();
    if (players > 0 && summary_.Scenarios > workLimit / players) {
        summary_.Refusal = StillAliveRefusal::TooManyScenarios;
        listed_.clear();
        return;
    }

    // Players with the same picks on the walked games move together.
    std::map<std::vector<int>, int> groupOf;
    std::vector<int> candidateGroup(candidates.size());
    for (std::size_t i = 0; i < candidates.size(); ++i)
        candidateGroup[i] = groupOf.try_emplace(candidates[i].signature, static_cast<int>(groupOf.size())).first->second;
    const int groups = static_cast<int>(groupOf.size());
    std::vector<const std::vector<int>*> signatureOf(static_cast<std::size_t>(groups));
    for (const auto& [signature, g] : groupOf)
        signatureOf[g] = &signature;

    groupStart_.assign(static_cast<std::size_t>(groups) + 1, 0);
    for (int g : candidateGroup)
        ++groupStart_[g + 1];
    for (int g = 0; g < groups; ++g)
        groupStart_[g + 1] += groupStart_[g];
    std::vector<int> fill(groupStart_.begin(), groupStart_.end() - 1);
    const std::size_t members = candidates.size();
    wins_.resize(members);
    losses_.resize(members);
    ties_.resize(members);
    halves_.resize(members);
    memberOfListed_.resize(members);
    for (std::size_t i = 0; i < members; ++i) {
        const int m = fill[candidateGroup[i]]++;
        memberOfListed_[i] = m;
        wins_[m] = candidates[i].wins;
        losses_[m] = candidates[i].losses;
        ties_[m] = candidates[i].ties;
        halves_[m] = candidates[i].halves;
    }

    // The walked games and who picked them.
    walk_.resize(static_cast<std::size_t>(walked));
    for (std::size_t i = 0; i < games.size(); ++i)
        if (walkIndex[i] >= 0)
            walk_[walkIndex[i]].outcomes = views[i];
    groupPicked_.assign(static_cast<std::size_t>(groups), 0);
    std::vector<std::int64_t> halvesLow(static_cast<std::size_t>(groups), 0), halvesHigh(halvesLow);
    for (int g = 0; g < groups; ++g) {
        const std::vector<int>& signature = *signatureOf[g];
        for (int j = 0; j < walked; ++j) {
            const int code = signature[2 * j];
            if (code == 0)
                continue;
            const int value = key_ == KeyKind::Points ? signature[2 * j + 1] : 1;
            walk_[j].entries.push_back({g, code, value});
            ++groupPicked_[g];
            std::int64_t low = INT64_MAX, high = INT64_MIN;
            for (const GameView& v : walk_[j].outcomes) {
                low = std::min<std::int64_t>(low, std::int64_t{v.halves[code]} * value);
                high = std::max<std::int64_t>(high, std::int64_t{v.halves[code]} * value);
            }
            halvesLow[g] += low;
            halvesHigh[g] += high;
        }
    }

    // Every key as a small unsigned number, ordered as the key.
    std::uint64_t range = 0;
    if (members == 0)
        return;
    switch (key_) {
    case KeyKind::Wins: {
        std::int64_t low = INT64_MAX, high = INT64_MIN;
        for (int g = 0; g < groups; ++g)
            for (int m = groupStart_[g]; m < groupStart_[g + 1]; ++m) {
                low = std::min<std::int64_t>(low, wins_[m]);
                high = std::max<std::int64_t>(high, std::int64_t{wins_[m]} + groupPicked_[g]);
            }
        keyMin_ = low;
        range = static_cast<std::uint64_t>(high - low);
        break;
    }
    case KeyKind::Points: {
        std::int64_t low = INT64_MAX, high = INT64_MIN;
        for (int g = 0; g < groups; ++g)
            for (int m = groupStart_[g]; m < groupStart_[g + 1]; ++m) {
                low = std::min(low, halves_[m] + halvesLow[g]);
                high = std::max(high, halves_[m] + halvesHigh[g]);
            }
        // Half points are exact in single precision up to 2^24 of them.
        constexpr std::int64_t exact = std::int64_t{1} << 24;
        pointsAsSingle_ = low < -exact || high > exact;
        if (pointsAsSingle_) {
            keyMin_ = OrderBits(PointsOfHalves(static_cast<int>(low)));
            range = OrderBits(PointsOfHalves(static_cast<int>(high))) - static_cast<std::uint64_t>(keyMin_);
        } else {
            keyMin_ = low;
            range = static_cast<std::uint64_t>(high - low);
        }
        break;
    }
    case KeyKind::Percentage: {
        // Each member's percentage for every count its group can reach,
        // then ranked among all of them.
        tableStart_.resize(members + 1);
        std::vector<float> values;
        for (int g = 0; g < groups; ++g) {
            const int n = groupPicked_[g];
            // Only a pick with a code of its own can go ungraded (when the game is not level).
            int mayGoUngraded = 0;
            const std::vector<int>& signature = *signatureOf[g];
            for (int j = 0; j < walked; ++j)
                mayGoUngraded += signature[2 * j] == 3;
            const int size = (n + 1) * (n + 1) * (mayGoUngraded + 1);
            for (int m = groupStart_[g]; m < groupStart_[g + 1]; ++m) {
                tableStart_[m] = static_cast<int>(values.size());
                values.resize(values.size() + static_cast<std::size_t>(size), 0.0f);
                float* table = values.data() + tableStart_[m];
                for (int ungraded = 0; ungraded <= mayGoUngraded; ++ungraded)
                    for (int t = 0; t + ungraded <= n; ++t)
                        for (int w = 0; w + t + ungraded <= n; ++w) {
                            const int graded = wins_[m] + losses_[m] + ties_[m] + (n - ungraded);
                            table[w + (n + 1) * (t + (n + 1) * ungraded)] =
                                PercentageOf(wins_[m] + w, ties_[m] + t, graded);
                        }
            }
        }
        tableStart_[members] = static_cast<int>(values.size());
        std::vector<float> sorted = values;
        std::sort(sorted.begin(), sorted.end());
        sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
        ranks_.resize(values.size());
        for (std::size_t i = 0; i < values.size(); ++i)
            ranks_[i] = static_cast<std::uint32_t>(std::lower_bound(sorted.begin(), sorted.end(), values[i])
                                                   - sorted.begin());
        keyMin_ = 0;
        range = sorted.size() - 1;
        break;
    }
    }
    keyBits_ = BitWidth(range);
}

StillAliveResult StillAliveProblem::Solve(const StillAliveProgress& progress) const
{
    StillAliveResult result = summary_;
    if (Refused())
        return result;
    const int members = static_cast<int>(wins_.size());
    const int groups = static_cast<int>(groupPicked_.size());
    const int walked = static_cast<int>(walk_.size());

    // Each group's figures on the walked games in the scenario at hand.
    std::vector<int> dw(groups, 0), dt(groups, 0), dl(groups, 0), dh(groups, 0);
    std::vector<int> outcome(walked, 0), direction(walked, 1);
    for (const WalkGame& game : walk_) {
        const GameView& v = game.outcomes.front();
        for (const Entry& e : game.entries) {
            dw[e.group] += v.win[e.code];
            dt[e.group] += v.tie[e.code];
            dl[e.group] += v.loss[e.code];
            dh[e.group] += v.halves[e.code] * e.value;
        }
    }

    std::vector<std::uint32_t> key(static_cast<std::size_t>(members));
    auto refreshGroup = [&](int g) {
        const int first = groupStart_[g], last = groupStart_[g + 1];
        switch (key_) {
        case KeyKind::Wins:
            for (int m = first; m < last; ++m)
                key[m] = static_cast<std::uint32_t>(wins_[m] + dw[g] - keyMin_);
            break;
        case KeyKind::Points:
            if (pointsAsSingle_) {
                for (int m = first; m < last; ++m)
                    key[m] = static_cast<std::uint32_t>(OrderBits(PointsOfHalves(halves_[m] + dh[g])) - keyMin_);
            } else {
                for (int m = first; m < last; ++m)
                    key[m] = static_cast<std::uint32_t>(halves_[m] + dh[g] - keyMin_);
            }
            break;
        case KeyKind::Percentage: {
            const int n = groupPicked_[g];
            const int ungraded = n - (dw[g] + dt[g] + dl[g]);
            const int code = dw[g] + (n + 1) * (dt[g] + (n + 1) * ungraded);
            for (int m = first; m < last; ++m)
                key[m] = ranks_[tableStart_[m] + code];
            break;
        }
        }
    };
    for (int g = 0; g < groups; ++g)
        refreshGroup(g);

    std::vector<int> best(static_cast<std::size_t>(members), INT_MAX), worst(static_cast<std::size_t>(members), 0);
    int soleLeader = -2; // the one member alone on top in every scenario so far; -1 none
    const bool counted = keyBits_ <= CountedBits;
    const int passes = counted ? 1 : (keyBits_ + DigitBits - 1) / DigitBits;
    const int digitBits = counted ? keyBits_ : (keyBits_ + passes - 1) / passes;
    const std::size_t buckets = std::size_t{1} << digitBits;
    std::vector<int> count(buckets + 1);
    std::vector<int> order(static_cast<std::size_t>(members)), spare(order);

    auto evaluate = [&] {
        int leader = -1;
        if (counted) {
            // count[v] ends as the number of keys above v.
            std::fill(count.begin(), count.end(), 0);
            for (int m = 0; m < members; ++m)
                ++count[key[m]];
            int above = 0;
            bool alone = false; // one member alone at the top
            for (std::size_t v = buckets; v-- > 0;) {
                const int here = count[v];
                if (above == 0 && here > 0)
                    alone = here == 1;
                count[v] = above;
                above += here;
            }
            for (int m = 0; m < members; ++m) {
                const int place = count[key[m]] + 1;
                best[m] = std::min(best[m], place);
                worst[m] = std::max(worst[m], place);
                if (alone && place == 1)
                    leader = m;
            }
        } else {
            for (int m = 0; m < members; ++m)
                order[m] = m;
            for (int pass = 0; pass < passes; ++pass) {
                const int shift = pass * digitBits;
                const std::uint32_t mask = static_cast<std::uint32_t>(buckets - 1);
                std::fill(count.begin(), count.end(), 0);
                for (int m = 0; m < members; ++m)
                    ++count[((key[m] >> shift) & mask) + 1];
                for (std::size_t b = 1; b <= buckets; ++b)
                    count[b] += count[b - 1];
                for (int i = 0; i < members; ++i) {
                    const int m = order[i];
                    spare[count[(key[m] >> shift) & mask]++] = m;
                }
                order.swap(spare);
            }
            // Highest keys last: the place of a key is one more than the
            // number of keys after its run.
            int i = members - 1;
            while (i >= 0) {
                int j = i;
                while (j > 0 && key[order[j - 1]] == key[order[i]])
                    --j;
                const int place = members - i;
                for (int k = j; k <= i; ++k) {
                    const int m = order[k];
                    best[m] = std::min(best[m], place);
                    worst[m] = std::max(worst[m], place);
                }
                if (i == members - 1 && j == i)
                    leader = order[i];
                i = j - 1;
            }
        }
        soleLeader = soleLeader == -2 || soleLeader == leader ? leader : -1;
    };

    std::uint64_t done = 0;
    const std::uint64_t total = summary_.Scenarios;
    for (;;) {
        evaluate();
        ++done;
        if (progress && done % ProgressEvery == 0 && !progress(done, total)) {
            result.Cancelled = true;
            return result;
        }
        // The next scenario differs from this one in one game: the lowest
        // game that can still move on in its direction moves, and the games
        // below it turn round.
        int j = 0;
        while (j < walked) {
            const int next = outcome[j] + direction[j];
            if (next >= 0 && next < static_cast<int>(walk_[j].outcomes.size()))
                break;
            direction[j] = -direction[j];
            ++j;
        }
        if (j == walked)
            break;
        const GameView& from = walk_[j].outcomes[outcome[j]];
        outcome[j] += direction[j];
        const GameView& to = walk_[j].outcomes[outcome[j]];
        for (const Entry& e : walk_[j].entries) {
            dw[e.group] += to.win[e.code] - from.win[e.code];
            dt[e.group] += to.tie[e.code] - from.tie[e.code];
            dl[e.group] += to.loss[e.code] - from.loss[e.code];
            dh[e.group] += (to.halves[e.code] - from.halves[e.code]) * e.value;
            refreshGroup(e.group);
        }
    }
    if (progress && !progress(done, total)) {
        result.Cancelled = true;
        return result;
    }

    result.Players = listed_;
    for (std::size_t i = 0; i < listed_.size(); ++i) {
        const int m = memberOfListed_[i];
        StillAlivePlayer& p = result.Players[i];
        p.Best = best[m];
        p.Worst = worst[m];
        p.Status = m == soleLeader ? StillAliveStatus::Clinched
                   : best[m] == 1  ? StillAliveStatus::Alive
                                   : StillAliveStatus::Out;
    }
    return result;
}

StillAliveResult ComputeStillAlive(const Season& season, const std::vector<QString>& names, int week,
                                   const StandingsOptions& options, const StillAliveProgress& progress,
                                   std::uint64_t workLimit)
{
    return StillAliveProblem::Prepare(season, names, week, options, workLimit).Solve(progress);
}

} // namespace kestrel
