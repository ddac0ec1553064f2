#include "pool/still_alive.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <map>
#include <type_traits>

namespace kestrel {

namespace {

// The widest spread difference, in tenths, that scores of 0 to 99 can still
// overcome or meet.
constexpr int WidestReach = 990;

// Keys up to this many bits are counted in one table; wider ones are sorted
// digit by digit.
constexpr int CountedBits = 12;
constexpr int DigitBits = 11;

// Ranks of a percentage walk counted in one table at most.
constexpr std::int64_t PercentageTableSize = std::int64_t{1} << 20;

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
    case StillAliveStatus::Undecided: return QStringLiteral("undecided");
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
    workLimit_ = workLimit;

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
    groupOfMember_.resize(members);
    for (std::size_t i = 0; i < members; ++i) {
        const int m = fill[candidateGroup[i]]++;
        groupOfMember_[m] = candidateGroup[i];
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

    groupHalvesLow_ = halvesLow;
    groupHalvesHigh_ = halvesHigh;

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
        const auto rankOf = [&sorted](float v) {
            return static_cast<std::uint32_t>(std::lower_bound(sorted.begin(), sorted.end(), v) - sorted.begin());
        };
        // Kept are only the ties a group's games can give, so that the
        // tables a walk reads stay close together; the bounds still take
        // every entry.
        tieStride_.assign(static_cast<std::size_t>(groups), 1);
        for (int j = 0; j < walked; ++j)
            for (const Entry& e : walk_[j].entries) {
                int most = 0;
                for (const GameView& v : walk_[j].outcomes)
                    most = std::max<int>(most, v.tie[e.code]);
                tieStride_[e.group] += most;
            }
        rankLow_.resize(members);
        rankHigh_.resize(members);
        std::vector<int> start(members + 1, 0);
        for (int g = 0; g < groups; ++g)
            for (int m = groupStart_[g]; m < groupStart_[g + 1]; ++m) {
                const int full = groupPicked_[g] + 1;
                start[m + 1] = start[m] + (tableStart_[m + 1] - tableStart_[m]) / full * tieStride_[g];
            }
        ranks_.assign(static_cast<std::size_t>(start[members]), 0);
        for (int g = 0; g < groups; ++g) {
            const int n = groupPicked_[g];
            const int full = n + 1, ties = tieStride_[g];
            for (int m = groupStart_[g]; m < groupStart_[g + 1]; ++m) {
                const float* table = values.data() + tableStart_[m];
                const int size = tableStart_[m + 1] - tableStart_[m];
                const int ungradedCounts = size / (full * full);
                std::uint32_t* kept = ranks_.data() + start[m];
                for (int ungraded = 0; ungraded < ungradedCounts; ++ungraded)
                    for (int t = 0; t < ties; ++t)
                        for (int w = 0; w < full; ++w)
                            kept[w + full * (t + ties * ungraded)] =
                                rankOf(table[w + full * (t + full * ungraded)]);
                const auto [low, high] = std::minmax_element(table, table + size);
                rankLow_[m] = rankOf(*low);
                rankHigh_[m] = rankOf(*high);
            }
        }
        tableStart_ = std::move(start);
        keyMin_ = 0;
        range = sorted.size() - 1;
        break;
    }
    }
    keyBits_ = BitWidth(range);
    keySpan_ = static_cast<std::int64_t>(range);

    if (!SumKey())
        return;
    slotStart_.assign(static_cast<std::size_t>(walked) + 1, 0);
    for (int j = 0; j < walked; ++j)
        slotStart_[j + 1] = slotStart_[j] + static_cast<int>(walk_[j].outcomes.size());
    base_.resize(members);
    for (std::size_t m = 0; m < members; ++m)
        base_[m] = key_ == KeyKind::Wins ? wins_[m] : halves_[m];
    contrib_.assign(static_cast<std::size_t>(slotStart_[walked]) * members, 0);
    for (int j = 0; j < walked; ++j)
        for (const Entry& e : walk_[j].entries)
            for (std::size_t o = 0; o < walk_[j].outcomes.size(); ++o) {
                const GameView& v = walk_[j].outcomes[o];
                const std::int32_t add = key_ == KeyKind::Wins ? v.win[e.code] : v.halves[e.code] * e.value;
                std::int32_t* row = contrib_.data() + (static_cast<std::size_t>(slotStart_[j]) + o) * members;
                for (int m = groupStart_[e.group]; m < groupStart_[e.group + 1]; ++m)
                    row[m] = add;
            }
    slotTotal_.assign(static_cast<std::size_t>(slotStart_[walked]), 0);
    for (int slot = 0; slot < slotStart_[walked]; ++slot)
        for (std::size_t m = 0; m < members; ++m)
            slotTotal_[slot] += contrib_[static_cast<std::size_t>(slot) * members + m];
}

StillAliveResult StillAliveProblem::Solve(const StillAliveProgress& progress) const
{
    if (Refused() || wins_.empty()) {
        StillAliveResult result = summary_;
        result.Players = listed_;
        return result;
    }
    if (SumKey())
        return Search(progress);
    const auto walkLimit = static_cast<std::uint64_t>(static_cast<double>(workLimit_) * StillAliveWalkShare);
    if (summary_.Scenarios <= walkLimit / wins_.size())
        return Walk(progress);
    return Bound(progress);
}

std::uint32_t StillAliveProblem::MemberKey(int m, int g, int dw, int dt, int dl, int dh) const
{
    switch (key_) {
    case KeyKind::Wins: return static_cast<std::uint32_t>(wins_[m] + dw - keyMin_);
    case KeyKind::Points:
        if (pointsAsSingle_)
            return static_cast<std::uint32_t>(OrderBits(PointsOfHalves(halves_[m] + dh)) - keyMin_);
        return static_cast<std::uint32_t>(halves_[m] + dh - keyMin_);
    case KeyKind::Percentage: break;
    }
    const int n = groupPicked_[g];
    const int ungraded = n - (dw + dt + dl);
    return ranks_[tableStart_[m] + dw + (n + 1) * (dt + tieStride_[g] * ungraded)];
}

StillAliveResult StillAliveProblem::Walk(const StillAliveProgress& progress) const
{
    StillAliveResult result = summary_;
    // Where the ranks are few beside the players, a table of them is
    // cheaper to count than the keys are to sort.
    if (key_ == KeyKind::Percentage && keySpan_ < PercentageTableSize
        && keySpan_ <= 4 * static_cast<std::int64_t>(wins_.size())) {
        WalkIndexed(result, progress);
        return result;
    }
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
    // The key of each member of a group, with the kind of key decided
    // once for the group.
    auto refreshGroup = [&](int g) {
        const int first = groupStart_[g], last = groupStart_[g + 1];
        switch (key_) {
        case KeyKind::Wins:
        case KeyKind::Points:
            for (int m = first; m < last; ++m)
                key[m] = MemberKey(m, g, dw[g], dt[g], dl[g], dh[g]);
            break;
        case KeyKind::Percentage: {
            const int n = groupPicked_[g];
            const int ungraded = n - (dw[g] + dt[g] + dl[g]);
            const int code = dw[g] + (n + 1) * (dt[g] + tieStride_[g] * ungraded);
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
        p.Best = p.BestUpTo = best[m];
        p.Worst = p.WorstFrom = worst[m];
        p.Status = m == soleLeader ? StillAliveStatus::Clinched
                   : best[m] == 1  ? StillAliveStatus::Alive
                                   : StillAliveStatus::Out;
    }
    return result;
}

namespace {

// Adds each opponent's least and most margin over one player on one game:
// the margin of q is its key less the player's. Counts, for each outcome,
// the opponents for whom it is not the least margin (missLow) and not the
// most (missHigh).
// Adds too each margin in two given outcomes (kind and harsh), the
// scenarios that witness a place.
__attribute__((target_clones("avx2", "default"))) void AddGameMargins(const std::int32_t* rows, int outcomes,
                                                                      std::size_t members, int player,
                                                                      std::int32_t* low, std::int32_t* high,
                                                                      int* missLow, int* missHigh, int kindOutcome,
                                                                      std::int32_t* kind, int harshOutcome,
                                                                      std::int32_t* harsh)
{
    {
        const std::int32_t* k = rows + static_cast<std::size_t>(kindOutcome) * members;
        const std::int32_t* h = rows + static_cast<std::size_t>(harshOutcome) * members;
        const std::int32_t pk = k[player], ph = h[player];
        for (std::size_t q = 0; q < members; ++q) {
            kind[q] += k[q] - pk;
            harsh[q] += h[q] - ph;
        }
    }
    const std::int32_t p0 = rows[player];
    const std::int32_t p1 = rows[members + player];
    const std::int32_t* c0 = rows;
    const std::int32_t* c1 = rows + members;
    if (outcomes == 2) {
        int l0 = 0, l1 = 0, h0 = 0, h1 = 0;
        for (std::size_t q = 0; q < members; ++q) {
            const std::int32_t a = c0[q] - p0, b = c1[q] - p1;
            const std::int32_t lo = std::min(a, b), hi = std::max(a, b);
            low[q] += lo;
            high[q] += hi;
            l0 += a != lo;
            l1 += b != lo;
            h0 += a != hi;
            h1 += b != hi;
        }
        missLow[0] = l0, missLow[1] = l1, missHigh[0] = h0, missHigh[1] = h1;
        return;
    }
    const std::int32_t p2 = rows[2 * members + player];
    const std::int32_t* c2 = rows + 2 * members;
    int l0 = 0, l1 = 0, l2 = 0, h0 = 0, h1 = 0, h2 = 0;
    for (std::size_t q = 0; q < members; ++q) {
        const std::int32_t a = c0[q] - p0, b = c1[q] - p1, c = c2[q] - p2;
        const std::int32_t lo = std::min(std::min(a, b), c), hi = std::max(std::max(a, b), c);
        low[q] += lo;
        high[q] += hi;
        l0 += a != lo;
        l1 += b != lo;
        l2 += c != lo;
        h0 += a != hi;
        h1 += b != hi;
        h2 += c != hi;
    }
    missLow[0] = l0, missLow[1] = l1, missLow[2] = l2;
    missHigh[0] = h0, missHigh[1] = h1, missHigh[2] = h2;
}

struct MarginCounts {
    int above = 0;          // least margin above zero
    int sometimesAbove = 0; // most margin above zero
    int neverBelow = 0;     // most margin zero or more
    int kindAbove = 0, harshAbove = 0;
};

__attribute__((target_clones("avx2", "default"))) MarginCounts CountMargins(const std::int32_t* low,
                                                                          const std::int32_t* high,
                                                                          const std::int32_t* kind,
                                                                          const std::int32_t* harsh,
                                                                          std::size_t members)
{
    int above = 0, sometimes = 0, never = 0, k = 0, h = 0;
    for (std::size_t q = 0; q < members; ++q) {
        above += low[q] > 0;
        sometimes += high[q] > 0;
        never += high[q] >= 0;
        k += kind[q] > 0;
        h += harsh[q] > 0;
    }
    return {above, sometimes, never, k, h};
}

// Opponents a search handles well; against more, a walk over the
// scenarios, where it fits the work bound, finds the places.
constexpr int FewOpponents = 256;

// Rough costs, in units of work, of one member in one scenario of a walk
// and of one opponent on one game in the margins of a player.
constexpr std::uint64_t WalkUnits = 2;
constexpr std::uint64_t MarginUnits = 1;

// Keys of a walk are counted in one table of at most this many entries.
constexpr std::int64_t WalkTableSize = std::int64_t{1} << 20;

// One game of a search: its outcomes' margins are rows slot .. slot +
// outcomes - 1 of the opponents' table.
struct SearchGame {
    int slot = 0;
    int outcomes = 0;
};

struct Extreme {
    int value = 0;         // opponents above the player in the best scenario found
    bool complete = false; // every scenario was accounted for
};

// Over every way the games can end, the fewest (or the most) of n opponents
// whose margin over the player ends above zero. margin[q] is what the
// opponent starts with; d[slot * n + q] what each outcome adds. The search
// looks only for a value better than incumbent, stops once it reaches goal,
// and gives up after budget units of work, with the best value found.
class PlaceSearch {
public:
    PlaceSearch(int n, const std::vector<std::int32_t>& margin, const std::vector<std::int32_t>& d,
                const std::vector<SearchGame>& games)
        : n_(n), margin_(margin), d_(d), games_(games)
    {
    }

    // fixed[i]: the outcome of games[i] already known to be best for the
    // search against everyone, or -1.
    Extreme Run(bool most, const std::vector<int>& fixed, int incumbent, int goal, std::uint64_t budget)
    {
        fixed_ = &fixed;
        most_ = most;
        best_ = incumbent;
        goal_ = goal;
        budget_ = budget;
        work_ = 0;
        aborted_ = false;
        Prepare();
        work_ += static_cast<std::uint64_t>(n_) * (games_.size() + 1) * 6;
        std::vector<int>& active = active_[0];
        std::vector<std::int32_t>& value = values_[0];
        active.clear();
        value.clear();
        int decided = 0;
        const std::int32_t* low = suffixLow_.data();
        const std::int32_t* high = suffixHigh_.data();
        for (int q = 0; q < n_; ++q) {
            const std::int32_t v = start_[q];
            if (v + low[q] > 0) {
                ++decided;
            } else if (v + high[q] > 0) {
                active.push_back(q);
                value.push_back(v);
            }
        }
        Visit(0, decided);
        return {best_, !aborted_};
    }

    std::uint64_t Work() const { return work_; }

private:
    bool Better(int v) const { return most_ ? v > best_ : v < best_; }
    bool Reached() const { return most_ ? best_ >= goal_ : best_ <= goal_; }

    // Fixes each game that has one outcome best for the search against
    // every opponent at once, and orders the rest, the weightiest first.
    void Prepare()
    {
        start_ = margin_;
        order_.clear();
        std::vector<std::pair<std::int64_t, SearchGame>> open;
        for (std::size_t i = 0; i < games_.size(); ++i) {
            const SearchGame& g = games_[i];
            int fixed = (*fixed_)[i];
            for (int o = 0; o < g.outcomes && fixed < 0; ++o) {
                const std::int32_t* row = d_.data() + static_cast<std::size_t>(g.slot + o) * n_;
                bool everywhere = true;
                for (int q = 0; q < n_ && everywhere; ++q)
                    for (int other = 0; other < g.outcomes && everywhere; ++other) {
                        const std::int32_t v = d_[static_cast<std::size_t>(g.slot + other) * n_ + q];
                        everywhere = most_ ? row[q] >= v : row[q] <= v;
                    }
                if (everywhere)
                    fixed = o;
            }
            if (fixed >= 0) {
                const std::int32_t* row = d_.data() + static_cast<std::size_t>(g.slot + fixed) * n_;
                for (int q = 0; q < n_; ++q)
                    start_[q] += row[q];
                continue;
            }
            std::int64_t weight = 0;
            for (int q = 0; q < n_; ++q) {
                std::int32_t lo = INT32_MAX, hi = INT32_MIN;
                for (int o = 0; o < g.outcomes; ++o) {
                    lo = std::min(lo, d_[static_cast<std::size_t>(g.slot + o) * n_ + q]);
                    hi = std::max(hi, d_[static_cast<std::size_t>(g.slot + o) * n_ + q]);
                }
                weight += hi - lo;
            }
            open.emplace_back(weight, g);
        }
        std::stable_sort(open.begin(), open.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
        const int games = static_cast<int>(open.size());
        // The outcomes of a game, the one kindest to the search first.
        outcomeOrder_.assign(static_cast<std::size_t>(games), {});
        for (int k = 0; k < games; ++k) {
            const SearchGame& g = open[k].second;
            order_.push_back(g);
            std::vector<std::pair<std::int64_t, int>> sums;
            for (int o = 0; o < g.outcomes; ++o) {
                std::int64_t sum = 0;
                for (int q = 0; q < n_; ++q)
                    sum += d_[static_cast<std::size_t>(g.slot + o) * n_ + q];
                sums.emplace_back(most_ ? -sum : sum, o);
            }
            std::stable_sort(sums.begin(), sums.end());
            for (const auto& [sum, o] : sums)
                outcomeOrder_[k].push_back(o);
        }
        // What the games from k on can still add to each margin, at least and at most.
        suffixLow_.assign(static_cast<std::size_t>(games + 1) * n_, 0);
        suffixHigh_.assign(static_cast<std::size_t>(games + 1) * n_, 0);
        for (int k = games - 1; k >= 0; --k) {
            const SearchGame& g = order_[k];
            for (int q = 0; q < n_; ++q) {
                std::int32_t lo = INT32_MAX, hi = INT32_MIN;
                for (int o = 0; o < g.outcomes; ++o) {
                    lo = std::min(lo, d_[static_cast<std::size_t>(g.slot + o) * n_ + q]);
                    hi = std::max(hi, d_[static_cast<std::size_t>(g.slot + o) * n_ + q]);
                }
                suffixLow_[static_cast<std::size_t>(k) * n_ + q] = suffixLow_[static_cast<std::size_t>(k + 1) * n_ + q] + lo;
                suffixHigh_[static_cast<std::size_t>(k) * n_ + q] =
                    suffixHigh_[static_cast<std::size_t>(k + 1) * n_ + q] + hi;
            }
        }
        active_.resize(static_cast<std::size_t>(games + 1));
        values_.resize(static_cast<std::size_t>(games + 1));
        for (int k = 0; k <= games; ++k) {
            active_[k].reserve(static_cast<std::size_t>(n_));
            values_[k].reserve(static_cast<std::size_t>(n_));
        }
    }

    // Returns true to stop: the goal is reached or the budget spent.
    bool Visit(int k, int decided)
    {
        const std::vector<int>& active = active_[k];
        if (active.empty()) {
            if (Better(decided))
                best_ = decided;
            return Reached();
        }
        const std::vector<std::int32_t>& value = values_[k];
        const SearchGame& g = order_[k];
        const std::int32_t* low = suffixLow_.data() + static_cast<std::size_t>(k + 1) * n_;
        const std::int32_t* high = suffixHigh_.data() + static_cast<std::size_t>(k + 1) * n_;
        std::vector<int>& nextActive = active_[k + 1];
        std::vector<std::int32_t>& nextValue = values_[k + 1];
        for (int o : outcomeOrder_[k]) {
            work_ += active.size() + 1;
            if (work_ > budget_) {
                aborted_ = true;
                return true;
            }
            const std::int32_t* add = d_.data() + static_cast<std::size_t>(g.slot + o) * n_;
            nextActive.clear();
            nextValue.clear();
            int now = decided;
            for (std::size_t i = 0; i < active.size(); ++i) {
                const int q = active[i];
                const std::int32_t v = value[i] + add[q];
                if (v + low[q] > 0) {
                    ++now;
                } else if (v + high[q] > 0) {
                    nextActive.push_back(q);
                    nextValue.push_back(v);
                }
            }
            // The opponents still open can all go either way.
            if (most_ ? now + static_cast<int>(nextActive.size()) <= best_ : now >= best_)
                continue;
            if (Visit(k + 1, now))
                return true;
        }
        return false;
    }

    int n_;
    const std::vector<std::int32_t>& margin_;
    const std::vector<std::int32_t>& d_;
    const std::vector<SearchGame>& games_;
    const std::vector<int>* fixed_ = nullptr;
    bool most_ = false;
    int best_ = 0, goal_ = 0;
    std::uint64_t budget_ = 0, work_ = 0;
    bool aborted_ = false;
    std::vector<std::int32_t> start_;
    std::vector<SearchGame> order_;
    std::vector<std::vector<int>> outcomeOrder_;
    std::vector<std::int32_t> suffixLow_, suffixHigh_;
    std::vector<std::vector<int>> active_;
    std::vector<std::vector<std::int32_t>> values_;
};

// A share of what is left of a budget: the rest of it over the players
// still to come, and never less than a walk down to one scenario.
std::uint64_t Share(std::uint64_t left, std::size_t players, std::uint64_t floor)
{
    return std::max<std::uint64_t>(left / std::max<std::size_t>(players, 1), floor);
}

} // namespace

StillAliveResult StillAliveProblem::Search(const StillAliveProgress& progress) const
{
    StillAliveResult result = summary_;
    const std::size_t members = base_.size();
    const int walked = static_cast<int>(walk_.size());
    std::vector<std::int32_t> low(members), high(members), kind(members), harsh(members);
    std::vector<StillAlivePlayer> answer(members);
    std::vector<int> uncertain;
    std::vector<std::int32_t> margin, d;
    std::vector<SearchGame> games;
    std::vector<int> fixedLeast(static_cast<std::size_t>(walked)), fixedMost(fixedLeast);
    // The places of players with many opponents are left to one walk over
    // every scenario where that costs no more than its share of the work.
    // That walk answers everyone as cheaply as those players alone, so the
    // first of them ends the margins; and it goes first where it costs less
    // than the margins of every player over every other.
    const bool walkable = summary_.Scenarios <= workLimit_ / 2 / (2 * members) && KeySpan() < WalkTableSize;
    const auto walkEveryone = [&] {
        if (!WalkPlaces(answer, progress)) {
            result.Cancelled = true;
            return result;
        }
        return Finish(std::move(result), answer);
    };
    if (walkable && summary_.Scenarios * WalkUnits <= static_cast<std::uint64_t>(walked) * members * MarginUnits)
        return walkEveryone();
    // Statuses and places draw on budgets of their own, so that places
    // never starve a status.
    std::uint64_t statusLeft = workLimit_ / 4 * 3, placesLeft = workLimit_ / 4;

    // Players whose status takes a search wait for a second pass, and then
    // share the status budget among themselves alone.
    std::vector<std::size_t> hard;
    for (int pass = 0; pass < 2; ++pass) {
        const std::size_t count = pass == 0 ? members : hard.size();
        for (std::size_t i = 0; i < count; ++i) {
            if (progress && i % 64 == 0 && !progress(i, count)) {
                result.Cancelled = true;
                return result;
            }
            const std::size_t p = pass == 0 ? i : hard[i];
            const int player = static_cast<int>(p);
            for (std::size_t q = 0; q < members; ++q)
                low[q] = high[q] = kind[q] = harsh[q] = base_[q] - base_[p];
            // A game with an outcome that gives every opponent its least (most)
            // margin takes that outcome in the fewest (most) above.
            bool allLeast = true, allMost = true;
            for (int j = 0; j < walked; ++j) {
                int missLow[3] = {}, missHigh[3] = {};
                const int outcomes = slotStart_[j + 1] - slotStart_[j];
                // The scenarios kindest and harshest to the player: its most and
                // least on each game, and of those the outcome that gives the
                // others least (most) in all.
                const std::int32_t* rows = contrib_.data() + static_cast<std::size_t>(slotStart_[j]) * members;
                int kindOutcome = 0, harshOutcome = 0;
                for (int o = 1; o < outcomes; ++o) {
                    const std::int32_t c = rows[static_cast<std::size_t>(o) * members + p];
                    const std::int32_t ck = rows[static_cast<std::size_t>(kindOutcome) * members + p];
                    const std::int32_t ch = rows[static_cast<std::size_t>(harshOutcome) * members + p];
                    const std::int64_t t = slotTotal_[slotStart_[j] + o];
                    if (c > ck || (c == ck && t < slotTotal_[slotStart_[j] + kindOutcome]))
                        kindOutcome = o;
                    if (c < ch || (c == ch && t > slotTotal_[slotStart_[j] + harshOutcome]))
                        harshOutcome = o;
                }
                AddGameMargins(rows, outcomes, members, player, low.data(), high.data(), missLow, missHigh, kindOutcome,
                               kind.data(), harshOutcome, harsh.data());
                fixedLeast[j] = fixedMost[j] = -1;
                for (int o = outcomes - 1; o >= 0; --o) {
                    if (missLow[o] == 0)
                        fixedLeast[j] = o;
                    if (missHigh[o] == 0)
                        fixedMost[j] = o;
                }
                allLeast = allLeast && fixedLeast[j] >= 0;
                allMost = allMost && fixedMost[j] >= 0;
            }
            // The player's own margin is 0 in every scenario.
            const MarginCounts counts = CountMargins(low.data(), high.data(), kind.data(), harsh.data(), members);
            const int above = counts.above;             // in every scenario
            const bool alone = counts.neverBelow == 1;  // everyone else below in every scenario
            const int kindAbove = counts.kindAbove, harshAbove = counts.harshAbove;
            StillAlivePlayer& a = answer[p];
            if (alone) {
                a.Status = StillAliveStatus::Clinched;
                a.Best = a.BestUpTo = a.Worst = a.WorstFrom = 1;
                continue;
            }
            const int n = counts.sometimesAbove - above;
            if (n == 0) {
                a.Status = above > 0 ? StillAliveStatus::Out : StillAliveStatus::Alive;
                a.Best = a.BestUpTo = a.Worst = a.WorstFrom = 1 + above;
                continue;
            }

            // What the two witness scenarios prove.
            if (kindAbove == above)
                allLeast = true; // the least there is
            if (harshAbove == above + n)
                allMost = true;
            if (allLeast && allMost) {
                a.Status = above > 0 ? StillAliveStatus::Out : StillAliveStatus::Alive;
                a.Best = a.BestUpTo = 1 + above;
                a.Worst = a.WorstFrom = 1 + above + n;
                continue;
            }

            if (pass == 0 && above == 0 && !allLeast) {
                hard.push_back(p);
                continue;
            }

            // Many opponents and no walk: the witnesses bound the places.
            const auto witnessed = [&] {
                a.Best = 1 + above + (a.Status == StillAliveStatus::Out && above == 0 ? 1 : 0);
                a.BestUpTo = std::max(a.Best, 1 + kindAbove);
                a.WorstFrom = 1 + harshAbove;
                a.Worst = 1 + above + n;
            };
            if (n > FewOpponents && !walkable && (above > 0 || allLeast)) {
                a.Status = above > 0 ? StillAliveStatus::Out : StillAliveStatus::Alive;
                witnessed();
                if (allLeast)
                    a.BestUpTo = a.Best;
                continue;
            }
            // Many opponents, a status known: the places are left to the walk.
            if (n > FewOpponents && walkable && (above > 0 || allLeast))
                return walkEveryone();

            uncertain.clear();
            for (std::size_t q = 0; q < members; ++q)
                if (low[q] <= 0 && high[q] > 0)
                    uncertain.push_back(static_cast<int>(q));
            // The uncertain opponents' margins, game by game, outcome by outcome.
            margin.resize(static_cast<std::size_t>(n));
            for (int u = 0; u < n; ++u)
                margin[u] = base_[uncertain[u]] - base_[p];
            d.resize(static_cast<std::size_t>(slotStart_[walked]) * n);
            for (int slot = 0; slot < slotStart_[walked]; ++slot) {
                const std::int32_t* row = contrib_.data() + static_cast<std::size_t>(slot) * members;
                std::int32_t* out = d.data() + static_cast<std::size_t>(slot) * n;
                for (int u = 0; u < n; ++u)
                    out[u] = row[uncertain[u]] - row[p];
            }
            games.clear();
            for (int j = 0; j < walked; ++j)
                games.push_back({slotStart_[j], slotStart_[j + 1] - slotStart_[j]});
            PlaceSearch search(n, margin, d, games);
            const std::uint64_t floor = static_cast<std::uint64_t>(walked + 1) * static_cast<std::uint64_t>(n + 1);
            const std::size_t playersLeft = count - i;

            // Status: is there a scenario with none of them above? Where every
            // game has an outcome least for every opponent, the scenario of
            // those outcomes has each of them at the least.
            bool out = above > 0;
            bool known = out || allLeast;
            if (!known) {
                const Extreme first = search.Run(false, fixedLeast, 1, 0, Share(statusLeft, playersLeft, floor));
                statusLeft -= std::min(statusLeft, search.Work());
                known = first.value == 0 || first.complete;
                out = known && first.value > 0;
            }

            // Places: the fewest and the most of them above; against many
            // opponents, from the walk where it fits.
            a.Status = !known ? StillAliveStatus::Undecided : out ? StillAliveStatus::Out : StillAliveStatus::Alive;
            if (n > FewOpponents && walkable)
                return walkEveryone();
            if (n > FewOpponents && !walkable) {
                witnessed();
                if (known && !out)
                    a.Best = a.BestUpTo = 1;
                continue;
            }
            if ((known && !out) || allLeast) {
                a.Best = a.BestUpTo = 1 + above;
            } else {
                const int least = out && above == 0 ? 1 : 0; // proven
                const Extreme fewest =
                    search.Run(false, fixedLeast, n + 1, least, Share(placesLeft, playersLeft, floor));
                placesLeft -= std::min(placesLeft, search.Work());
                a.Best = 1 + above + (fewest.complete ? fewest.value : least);
                a.BestUpTo = 1 + above + std::min(fewest.value, n);
                if (fewest.value == 0 || fewest.complete) {
                    known = true;
                    out = above > 0 || fewest.value > 0;
                }
            }
            a.Status = !known ? StillAliveStatus::Undecided : out ? StillAliveStatus::Out : StillAliveStatus::Alive;
            if (allMost) {
                a.Worst = a.WorstFrom = 1 + above + n;
                continue;
            }
            const Extreme most = search.Run(true, fixedMost, -1, n, Share(placesLeft, playersLeft, floor));
            placesLeft -= std::min(placesLeft, search.Work());
            a.Worst = 1 + above + (most.complete ? std::max(most.value, 0) : n);
            a.WorstFrom = 1 + above + std::max(most.value, 0);
        }
    }
    if (progress && !progress(members, members)) {
        result.Cancelled = true;
        return result;
    }
    return Finish(std::move(result), answer);
}

namespace {

// One walk over every scenario of a sum key, for every member: keys are
// held less the lowest key there can be, so that they index a table of
// counts directly, and each step of the walk adds one row of differences.
struct WalkedPlaces {
    std::vector<std::uint32_t> best, worst; // fewest and most keys above, over the scenarios
    int soleLeader = -1;                    // the member alone on top in every scenario, or -1
    bool cancelled = false;
};

// Multiversioned functions cannot be templates for every compiler: the
// bodies are, and one of each is built for either width of key.
template <class Key>
[[gnu::always_inline]] inline void StepKeysOf(Key* key, const Key* delta, bool back, std::size_t members)
{
    if (back) {
        for (std::size_t m = 0; m < members; ++m)
            key[m] = static_cast<Key>(key[m] - delta[m]);
    } else {
        for (std::size_t m = 0; m < members; ++m)
            key[m] = static_cast<Key>(key[m] + delta[m]);
    }
}

// best and worst: the fewest and most keys above each member so far.
template <class Key>
[[gnu::always_inline]] inline void TakePlacesOf(const Key* __restrict key, const std::uint32_t* __restrict above,
                                                std::uint32_t* __restrict best, std::uint32_t* __restrict worst,
                                                std::size_t members)
{
    for (std::size_t m = 0; m < members; ++m) {
        const std::uint32_t a = above[key[m]];
        best[m] = std::min(best[m], a);
        worst[m] = std::max(worst[m], a);
    }
}

__attribute__((target_clones("avx2", "default"))) void StepKeys(std::uint16_t* key, const std::uint16_t* delta,
                                                                bool back, std::size_t members)
{
    StepKeysOf(key, delta, back, members);
}

__attribute__((target_clones("avx2", "default"))) void StepKeys(std::uint32_t* key, const std::uint32_t* delta,
                                                                bool back, std::size_t members)
{
    StepKeysOf(key, delta, back, members);
}

__attribute__((target_clones("avx2", "default"))) void TakePlaces(const std::uint16_t* key,
                                                                  const std::uint32_t* above, std::uint32_t* best,
                                                                  std::uint32_t* worst, std::size_t members)
{
    TakePlacesOf(key, above, best, worst, members);
}

__attribute__((target_clones("avx2", "default"))) void TakePlaces(const std::uint32_t* key,
                                                                  const std::uint32_t* above, std::uint32_t* best,
                                                                  std::uint32_t* worst, std::size_t members)
{
    TakePlacesOf(key, above, best, worst, members);
}

// A percentage's key is read from a table at an index that is a sum over
// games.
__attribute__((target_clones("avx2", "default"))) void LookUpKeys(const std::uint32_t* __restrict index,
                                                                  const std::uint32_t* __restrict table,
                                                                  std::uint32_t* __restrict key,
                                                                  std::size_t members)
{
    for (std::size_t m = 0; m < members; ++m)
        key[m] = table[index[m]];
}

// start: each member's key in the first scenario; rows: contrib, slot by
// slot; slotStart: each game's first slot. Keys lie in 0 .. span. With a
// lookup, what is summed is an index into it, and the key is what it holds.
template <class Key>
WalkedPlaces WalkKeys(const std::vector<std::int64_t>& start, const std::vector<std::int32_t>& rows,
                      const std::vector<int>& slotStart, std::int64_t span, std::uint64_t total,
                      const StillAliveProgress& progress, const std::uint32_t* lookup = nullptr)
{
    const std::size_t members = start.size();
    const int walked = static_cast<int>(slotStart.size()) - 1;
    WalkedPlaces out;
    // delta[(slot - game) * members + m]: what a member's key gains as its
    // game moves from the slot's outcome to the next.
    std::vector<Key> delta(static_cast<std::size_t>(slotStart[walked] - walked) * members);
    for (int j = 0; j < walked; ++j)
        for (int slot = slotStart[j]; slot + 1 < slotStart[j + 1]; ++slot) {
            const std::int32_t* from = rows.data() + static_cast<std::size_t>(slot) * members;
            const std::int32_t* to = from + members;
            Key* d = delta.data() + static_cast<std::size_t>(slot - j) * members;
            for (std::size_t m = 0; m < members; ++m)
                d[m] = static_cast<Key>(to[m] - from[m]);
        }
    std::vector<Key> key(members);
    for (std::size_t m = 0; m < members; ++m)
        key[m] = static_cast<Key>(start[m]);
    out.best.assign(members, UINT32_MAX);
    out.worst.assign(members, 0);
    // above[v]: how many keys are above v.
    std::vector<std::uint32_t> above(static_cast<std::size_t>(span) + 1);
    const std::size_t tables = span < 4096 ? 4 : 1;
    std::vector<std::uint32_t> counts(above.size() * tables);
    std::vector<int> outcome(static_cast<std::size_t>(walked), 0), direction(static_cast<std::size_t>(walked), 1);
    int leader = -2; // none seen yet
    std::uint64_t done = 0;
    std::vector<Key> looked(lookup != nullptr ? members : 0);
    for (;;) {
        const Key* k = key.data();
        if constexpr (std::is_same_v<Key, std::uint32_t>)
            if (lookup != nullptr) {
                LookUpKeys(key.data(), lookup, looked.data(), members);
                k = looked.data();
            }
        // Counted in several tables where they are small, so that runs of one
        // key do not wait on each other.
        std::fill(counts.begin(), counts.end(), 0);
        if (tables == 4) {
            std::uint32_t* c = counts.data();
            std::size_t m = 0;
            for (; m + 4 <= members; m += 4) {
                ++c[4 * k[m]];
                ++c[4 * k[m + 1] + 1];
                ++c[4 * k[m + 2] + 2];
                ++c[4 * k[m + 3] + 3];
            }
            for (; m < members; ++m)
                ++c[4 * k[m]];
        } else {
            for (std::size_t m = 0; m < members; ++m)
                ++counts[k[m]];
        }
        std::uint32_t count = 0;
        if (tables == 4) {
            const std::uint32_t* c = counts.data();
            for (std::size_t v = above.size(); v-- > 0;) {
                above[v] = count;
                count += c[4 * v] + c[4 * v + 1] + c[4 * v + 2] + c[4 * v + 3];
            }
        } else {
            for (std::size_t v = above.size(); v-- > 0;) {
                above[v] = count;
                count += counts[v];
            }
        }
        if (leader != -1) {
            Key topKey = 0;
            for (std::size_t m = 0; m < members; ++m)
                topKey = std::max(topKey, k[m]);
            const std::uint32_t top = topKey > 0 ? above[topKey - 1u] : static_cast<std::uint32_t>(members);
            if (top > 1)
                leader = -1;
            else if (leader >= 0)
                leader = k[static_cast<std::size_t>(leader)] == topKey ? leader : -1;
            else
                leader = static_cast<int>(std::find(k, k + members, topKey) - k);
        }
        TakePlaces(k, above.data(), out.best.data(), out.worst.data(), members);
        ++done;
        if (progress && done % ProgressEvery == 0 && !progress(done, total)) {
            out.cancelled = true;
            return out;
        }
        // As the walk of every scenario: one game moves, those below turn round.
        int j = 0;
        while (j < walked) {
            const int next = outcome[j] + direction[j];
            if (next >= 0 && next < slotStart[j + 1] - slotStart[j])
                break;
            direction[j] = -direction[j];
            ++j;
        }
        if (j == walked)
            break;
        const bool back = direction[j] < 0;
        const int step = back ? outcome[j] - 1 : outcome[j];
        outcome[j] += direction[j];
        StepKeys(key.data(), delta.data() + static_cast<std::size_t>(slotStart[j] - j + step) * members, back,
                 members);
    }
    out.soleLeader = leader < 0 ? -1 : leader;
    return out;
}

} // namespace

bool StillAliveProblem::WalkPlaces(std::vector<StillAlivePlayer>& answer, const StillAliveProgress& progress) const
{
    const std::size_t members = base_.size();
    const int walked = static_cast<int>(walk_.size());
    std::vector<std::int64_t> key(base_.begin(), base_.end());
    std::int64_t lowest = INT64_MAX, highest = INT64_MIN;
    for (std::size_t m = 0; m < members; ++m) {
        std::int64_t lo = base_[m], hi = base_[m];
        for (int j = 0; j < walked; ++j) {
            std::int32_t a = INT32_MAX, b = INT32_MIN;
            for (int slot = slotStart_[j]; slot < slotStart_[j + 1]; ++slot) {
                a = std::min(a, contrib_[static_cast<std::size_t>(slot) * members + m]);
                b = std::max(b, contrib_[static_cast<std::size_t>(slot) * members + m]);
            }
            lo += a;
            hi += b;
            key[m] += contrib_[static_cast<std::size_t>(slotStart_[j]) * members + m];
        }
        lowest = std::min(lowest, lo);
        highest = std::max(highest, hi);
    }
    for (std::int64_t& k : key)
        k -= lowest;
    const std::int64_t span = highest - lowest;
    const WalkedPlaces w = span <= UINT16_MAX
                               ? WalkKeys<std::uint16_t>(key, contrib_, slotStart_, span, summary_.Scenarios, progress)
                               : WalkKeys<std::uint32_t>(key, contrib_, slotStart_, span, summary_.Scenarios, progress);
    if (w.cancelled)
        return false;
    for (std::size_t m = 0; m < members; ++m) {
        StillAlivePlayer& a = answer[m];
        a.Best = a.BestUpTo = 1 + static_cast<int>(w.best[m]);
        a.Worst = a.WorstFrom = 1 + static_cast<int>(w.worst[m]);
        a.Status = static_cast<int>(m) == w.soleLeader ? StillAliveStatus::Clinched
                   : w.best[m] == 0  ? StillAliveStatus::Alive
                                     : StillAliveStatus::Out;
    }
    return true;
}

bool StillAliveProblem::WalkIndexed(StillAliveResult& result, const StillAliveProgress& progress) const
{
    const std::size_t members = wins_.size();
    const int walked = static_cast<int>(walk_.size());
    const int groups = static_cast<int>(groupPicked_.size());
    // A member's entry in its table of ranks, dw + (n + 1) * (dt + ties *
    // (n - dw - dt - dl)), is a sum over the games of what each outcome adds.
    std::vector<int> slotStart(static_cast<std::size_t>(walked) + 1, 0);
    for (int j = 0; j < walked; ++j)
        slotStart[j + 1] = slotStart[j] + static_cast<int>(walk_[j].outcomes.size());
    std::vector<std::int32_t> rows(static_cast<std::size_t>(slotStart[walked]) * members, 0);
    std::vector<std::int64_t> start(members);
    for (int g = 0; g < groups; ++g) {
        const std::int64_t n = groupPicked_[g], stride = (n + 1) * tieStride_[g];
        for (int m = groupStart_[g]; m < groupStart_[g + 1]; ++m)
            start[m] = tableStart_[m] + n * stride;
    }
    for (int j = 0; j < walked; ++j)
        for (const Entry& e : walk_[j].entries) {
            const int n = groupPicked_[e.group], stride = (n + 1) * tieStride_[e.group];
            for (std::size_t o = 0; o < walk_[j].outcomes.size(); ++o) {
                const GameView& v = walk_[j].outcomes[o];
                const std::int32_t add =
                    v.win[e.code] * (1 - stride) + v.tie[e.code] * (n + 1 - stride) - v.loss[e.code] * stride;
                std::int32_t* row = rows.data() + (static_cast<std::size_t>(slotStart[j]) + o) * members;
                for (int m = groupStart_[e.group]; m < groupStart_[e.group + 1]; ++m)
                    row[m] = add;
            }
        }
    for (int j = 0; j < walked; ++j)
        for (std::size_t m = 0; m < members; ++m)
            start[m] += rows[static_cast<std::size_t>(slotStart[j]) * members + m];
    const WalkedPlaces w = WalkKeys<std::uint32_t>(start, rows, slotStart, keySpan_, summary_.Scenarios, progress,
                                                   ranks_.data());
    if (w.cancelled || (progress && !progress(summary_.Scenarios, summary_.Scenarios))) {
        result.Cancelled = true;
        return false;
    }
    result.Players = listed_;
    for (std::size_t i = 0; i < listed_.size(); ++i) {
        const int m = memberOfListed_[i];
        StillAlivePlayer& p = result.Players[i];
        p.Best = p.BestUpTo = 1 + static_cast<int>(w.best[m]);
        p.Worst = p.WorstFrom = 1 + static_cast<int>(w.worst[m]);
        p.Status = m == w.soleLeader ? StillAliveStatus::Clinched
                   : w.best[m] == 0  ? StillAliveStatus::Alive
                                     : StillAliveStatus::Out;
    }
    return true;
}

StillAliveResult StillAliveProblem::Bound(const StillAliveProgress& progress) const
{
    StillAliveResult result = summary_;
    const int members = static_cast<int>(wins_.size());
    const int groups = static_cast<int>(groupPicked_.size());
    const int walked = static_cast<int>(walk_.size());

    // Each member's lowest and highest key.
    std::vector<std::uint32_t> keyLow(members), keyHigh(members);
    for (int g = 0; g < groups; ++g)
        for (int m = groupStart_[g]; m < groupStart_[g + 1]; ++m) {
            if (key_ == KeyKind::Percentage) {
                keyLow[m] = rankLow_[m];
                keyHigh[m] = rankHigh_[m];
            } else {
                keyLow[m] = MemberKey(m, g, 0, 0, 0, static_cast<int>(groupHalvesLow_[g]));
                keyHigh[m] = MemberKey(m, g, 0, 0, 0, static_cast<int>(groupHalvesHigh_[g]));
            }
        }
    std::vector<std::uint32_t> lows = keyLow, highs = keyHigh;
    std::sort(lows.begin(), lows.end());
    std::sort(highs.begin(), highs.end());
    const auto countAbove = [](const std::vector<std::uint32_t>& sorted, std::uint32_t v) {
        return static_cast<int>(sorted.end() - std::upper_bound(sorted.begin(), sorted.end(), v));
    };

    // Places in one scenario, for the players of one group: the scenario
    // kindest to that group's picks and the one harshest to them.
    std::uint32_t range = 0;
    for (std::uint32_t k : keyHigh)
        range = std::max(range, k);
    std::vector<int> count(static_cast<std::size_t>(range) + 2);
    std::vector<std::uint32_t> key(members);
    std::vector<int> dw(groups), dt(groups), dl(groups), dh(groups);
    std::vector<int> outcome(walked);
    std::vector<int> codeOf(static_cast<std::size_t>(groups) * walked, 0); // each group's code on each game
    for (int j = 0; j < walked; ++j)
        for (const Entry& e : walk_[j].entries)
            codeOf[static_cast<std::size_t>(e.group) * walked + j] = e.code;
    const auto placesIn = [&](int g, bool kind, std::vector<int>& place) {
        for (int j = 0; j < walked; ++j) {
            const int code = codeOf[static_cast<std::size_t>(g) * walked + j];
            int chosen = 0, chosenScore = 0;
            for (std::size_t o = 0; o < walk_[j].outcomes.size(); ++o) {
                const GameView& v = walk_[j].outcomes[o];
                const int score = 4 * v.win[code] + 2 * v.tie[code] - v.loss[code];
                if (o == 0 || (kind ? score > chosenScore : score < chosenScore)) {
                    chosen = static_cast<int>(o);
                    chosenScore = score;
                }
            }
            outcome[j] = chosen;
        }
        std::fill(dw.begin(), dw.end(), 0);
        std::fill(dt.begin(), dt.end(), 0);
        std::fill(dl.begin(), dl.end(), 0);
        std::fill(dh.begin(), dh.end(), 0);
        for (int j = 0; j < walked; ++j) {
            const GameView& v = walk_[j].outcomes[outcome[j]];
            for (const Entry& e : walk_[j].entries) {
                dw[e.group] += v.win[e.code];
                dt[e.group] += v.tie[e.code];
                dl[e.group] += v.loss[e.code];
                dh[e.group] += v.halves[e.code] * e.value;
            }
        }
        std::fill(count.begin(), count.end(), 0);
        for (int h = 0; h < groups; ++h)
            for (int m = groupStart_[h]; m < groupStart_[h + 1]; ++m) {
                key[m] = MemberKey(m, h, dw[h], dt[h], dl[h], dh[h]);
                ++count[key[m]];
            }
        // count[v] becomes the number of keys above v.
        int above = 0;
        for (std::size_t v = count.size(); v-- > 0;) {
            const int here = count[v];
            count[v] = above;
            above += here;
        }
        place.clear();
        for (int m = groupStart_[g]; m < groupStart_[g + 1]; ++m)
            place.push_back(1 + count[key[m]]);
    };

    std::vector<StillAlivePlayer> answer(static_cast<std::size_t>(members));
    std::vector<int> kind, harsh;
    // Two scenarios a group, each graded for everyone, where that costs no
    // more than a part of the work.
    std::size_t entries = 0;
    for (const WalkGame& game : walk_)
        entries += game.entries.size();
    const bool witnesses = static_cast<double>(groups) * static_cast<double>(members + entries)
                           <= static_cast<double>(workLimit_) / 16;
    for (int g = 0; g < groups; ++g) {
        if (progress && g % 64 == 0 && !progress(static_cast<std::uint64_t>(g), static_cast<std::uint64_t>(groups))) {
            result.Cancelled = true;
            return result;
        }
        if (witnesses) {
            placesIn(g, true, kind);
            placesIn(g, false, harsh);
        } else {
            kind.assign(static_cast<std::size_t>(groupStart_[g + 1] - groupStart_[g]), members);
            harsh.assign(kind.size(), 1);
        }
        for (int m = groupStart_[g]; m < groupStart_[g + 1]; ++m) {
            StillAlivePlayer& a = answer[m];
            const int i = m - groupStart_[g];
            const int bestLow = 1 + countAbove(lows, keyHigh[m]);
            const int worstHigh = 1 + countAbove(highs, keyLow[m]) - (keyHigh[m] > keyLow[m] ? 1 : 0);
            // Clinched when no one else can ever reach the member's lowest key.
            const bool alone =
                highs.end() - std::lower_bound(highs.begin(), highs.end(), keyLow[m]) == 1;
            if (alone) {
                a.Best = a.BestUpTo = a.Worst = a.WorstFrom = 1;
                a.Status = StillAliveStatus::Clinched;
                continue;
            }
            a.Best = bestLow;
            a.BestUpTo = std::max(bestLow, std::min(kind[i], worstHigh));
            a.Worst = worstHigh;
            a.WorstFrom = std::min(worstHigh, std::max(harsh[i], a.Best));
            a.Status = a.Best > 1          ? StillAliveStatus::Out
                       : a.BestUpTo == 1     ? StillAliveStatus::Alive
                                             : StillAliveStatus::Undecided;
        }
    }
    if (progress && !progress(static_cast<std::uint64_t>(groups), static_cast<std::uint64_t>(groups))) {
        result.Cancelled = true;
        return result;
    }
    return Finish(std::move(result), answer);
}

StillAliveResult StillAliveProblem::Finish(StillAliveResult result, const std::vector<StillAlivePlayer>& byMember) const
{
    result.Players = listed_;
    for (std::size_t i = 0; i < listed_.size(); ++i) {
        const StillAlivePlayer& a = byMember[memberOfListed_[i]];
        StillAlivePlayer& p = result.Players[i];
        p.Status = a.Status;
        p.Best = a.Best;
        p.BestUpTo = a.BestUpTo;
        p.Worst = a.Worst;
        p.WorstFrom = a.WorstFrom;
        result.Undecided += p.Status == StillAliveStatus::Undecided;
        result.Bounded = result.Bounded || !p.BestExact() || !p.WorstExact();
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
