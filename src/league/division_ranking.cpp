/*
 * Ranks the clubs of a division, and picks the best of any group of clubs, by record and then by
 * an ordered list of tie-breaking steps. The constructor sorts the season's counted games by club
 * and sums each club's record; the later methods work from those tables. Best keeps the clubs
 * level on percentage and hands them to BreakTie, which asks StepFigures for one figure per club
 * at each step and drops those below the best. Wild card ties lean on the division order, which is
 * worked out on first use and then kept.
 */
#include "league/division_ranking.h"

#include "season/teams.h"

#include <algorithm>
#include <functional>

namespace kestrel {

namespace {

// A step's figure for one club: a fraction, so that percentages compare
// exactly; higher is better.
struct Figure {
    long long Num = 0;
    // Must stay positive: Compare multiplies across by it, and a negative value would turn the
    // order round. Num may be negative, as with net points and rank sums.
    long long Den = 1;
};

// Cross-multiplies instead of dividing, so equal percentages from different numbers of games come
// out exactly level: 3-1 is 6/8 and 6-2 is 12/16, and 6 * 16 equals 12 * 8.
int Compare(const Figure& a, const Figure& b)
{
    const long long l = a.Num * b.Den, r = b.Num * a.Den;
    return l > r ? 1 : l < r ? -1 : 0;
}

// A tie counts half a win.
Figure PercentageOf(long long w, long long l, long long t)
{
    const long long games = w + l + t;
    // Doubling both sides keeps the half win of a tie whole: 9-6-1 gives 19/32. A club without
    // games gets 0/1, level with a winless one, and the division by zero never arises.
    return games == 0 ? Figure{} : Figure{2 * w + t, 2 * games};
}

Figure PercentageOf(const TeamRecord& r)
{
    return PercentageOf(r.W, r.L, r.T);
}

void Add(TeamRecord& r, const ClubStandings::Game& g)
{
    AddOutcome(r, g.Own, g.Against, g.Own > g.Against ? Result::Won : g.Own < g.Against ? Result::Lost : Result::Tied);
}

// Each value needs its case in StepFigures::Of; one without it would give no figures there, and
// BreakTie would pass over the step without a word.
enum class Step {
    HeadToHead,      // combined percentage in the games among the tied clubs
    HeadToHeadIfMet, // the same, for two clubs that have met
    Sweep,           // one club beat each of the others, or lost to each of them
    DivisionPct,
    CommonPct,
    CommonPctOfFour, // common games, at least four for every club
    ConferencePct,
    Victory,
    Schedule,
    ConferenceRank,
    LeagueRank,
    CommonNet,
    ConferenceNet,
    Net,
};

// The array order is the order in which BreakTie tries the steps, so moving an entry changes who
// wins a tie.
constexpr Step DivisionSteps[] = {Step::HeadToHead, Step::DivisionPct, Step::CommonPct, Step::ConferencePct,
                                  Step::Victory, Step::Schedule, Step::ConferenceRank, Step::LeagueRank,
                                  Step::CommonNet, Step::Net};
constexpr Step WildCardPairSteps[] = {Step::HeadToHeadIfMet, Step::ConferencePct, Step::CommonPctOfFour,
                                      Step::Victory, Step::Schedule, Step::ConferenceRank, Step::LeagueRank,
                                      Step::ConferenceNet, Step::Net};
// For three or more clubs; here a sweep takes the place of the combined head-to-head percentage,
// since the clubs may not all have met.
constexpr Step WildCardGroupSteps[] = {Step::Sweep, Step::ConferencePct, Step::CommonPctOfFour, Step::Victory,
                                       Step::Schedule, Step::ConferenceRank, Step::LeagueRank, Step::ConferenceNet,
                                       Step::Net};

bool Contains(const std::vector<int>& clubs, int team)
{
    return std::find(clubs.begin(), clubs.end(), team) != clubs.end();
}

// Holds references only, the list of tied clubs included, so it must not outlive them. BreakTie
// makes a new one for each step, which is how a shortened list takes effect.
class StepFigures {
public:
    StepFigures(const ClubStandings& st, const std::array<std::vector<ClubStandings::Game>, MostTeams + 1>& games,
                const std::vector<int>& tied)
        : st_(st), games_(games), tied_(tied)
    {
    }

    // Each tied club's figure, in the order of tied; empty when the step
    // cannot compare them (games not yet played, clubs that have not met).
    std::vector<Figure> Of(Step step) const
    {
        switch (step) {
        case Step::HeadToHead:
        case Step::HeadToHeadIfMet:
            return Percentages([&](int, int opp) { return Contains(tied_, opp); }, 1);
        case Step::Sweep: return Sweep();
        case Step::DivisionPct:
            return Percentages([&](int team, int opp) { return st_.DivisionOf(opp) == st_.DivisionOf(team); }, 1);
        case Step::CommonPct: return Percentages(Common(), 1);
        case Step::CommonPctOfFour: return Percentages(Common(), 4);
        case Step::ConferencePct:
            return Percentages([&](int team, int opp) { return st_.InAfc(opp) == st_.InAfc(team); }, 1);
        case Step::Victory: return Opponents(true);
        case Step::Schedule: return Opponents(false);
        case Step::ConferenceRank: return Ranks(true);
        case Step::LeagueRank: return Ranks(false);
        case Step::CommonNet: return Nets(Common());
        case Step::ConferenceNet:
            return Nets([&](int team, int opp) { return st_.InAfc(opp) == st_.InAfc(team); });
        case Step::Net: return Nets([](int, int) { return true; });
        }
        return {};
    }

private:
    using Counts = std::function<bool(int team, int opponent)>;

    // Sums only the games whose opponent passes counts; the percentage, net point and sweep steps
    // all get their records here and differ just in that test.
    TeamRecord RecordIn(int team, const Counts& counts) const
    {
        TeamRecord r;
        for (const ClubStandings::Game& g : games_[team])
            if (counts(team, g.Opponent))
                Add(r, g);
        return r;
    }

    // Percentages, when every club has played at least minimum of the games.
    std::vector<Figure> Percentages(const Counts& counts, int minimum) const
    {
        std::vector<Figure> figures;
        for (int team : tied_) {
            const TeamRecord r = RecordIn(team, counts);
            // One club short of the minimum voids the step for all the tied clubs, because
            // comparing only the rest would favour or punish a club for its schedule. The minimum
            // counts games, not opponents: two games against each of two opponents make four.
            if (r.Games() < minimum)
                return {};
            figures.push_back(PercentageOf(r));
        }
        return figures;
    }

    // Has no minimum, so a club without matching games counts as 0. If no opponent is common, all
    // are 0 and the step separates nobody.
    std::vector<Figure> Nets(const Counts& counts) const
    {
        std::vector<Figure> figures;
        for (int team : tied_)
            figures.push_back({RecordIn(team, counts).Net(), 1});
        return figures;
    }

    // The games against the opponents every tied club has played (other than
    // the tied clubs themselves).
    Counts Common() const
    {
        std::array<bool, MostTeams + 1> common{};
        for (int opp = NoTeam + 1; opp <= st_.season().League.LastTeam; ++opp) {
            if (Contains(tied_, opp))
                continue;
            bool all = true;
            for (int team : tied_) {
                const auto& g = games_[team];
                all = all && std::any_of(g.begin(), g.end(), [opp](const ClubStandings::Game& x) { return x.Opponent == opp; });
            }
            common[opp] = all;
        }
        // Captures the table by value, since the returned function is called after this method's
        // local array is gone.
        return [common](int, int opp) { return common[opp]; };
    }

    // Gives 2 to a club that won every meeting with each of the others, 0 to one that lost them
    // all and 1 to the rest. If A beat B and C, the figures are 2, 1, 1 and A stays alone; if A
    // lost to both, they are 0, 1, 1 and only A drops out.
    std::vector<Figure> Sweep() const
    {
        std::vector<Figure> figures;
        bool separates = false;
        for (int team : tied_) {
            bool beatAll = true, lostToAll = true;
            for (int other : tied_) {
                if (other == team)
                    continue;
                const TeamRecord r = RecordIn(team, [other](int, int opp) { return opp == other; });
                // A pair that has not met must fail both tests; without the check for games, 0
                // wins out of 0 would pass as a sweep. A split or tied series fails both as well.
                beatAll = beatAll && r.Games() > 0 && r.W == r.Games();
                lostToAll = lostToAll && r.Games() > 0 && r.L == r.Games();
            }
            separates = separates || beatAll || lostToAll;
            figures.push_back({1 + (beatAll ? 1 : 0) - (lostToAll ? 1 : 0), 1});
        }
        // With no sweep either way the step does not apply, and the empty result makes BreakTie go
        // on.
        return separates ? figures : std::vector<Figure>{};
    }

    // The combined percentage of the clubs beaten (once per win) or of all
    // opponents (once per game).
    std::vector<Figure> Opponents(bool victoriesOnly) const
    {
        std::vector<Figure> figures;
        for (int team : tied_) {
            long long w = 0, l = 0, t = 0;
            for (const ClubStandings::Game& g : games_[team]) {
                // Leaves out ties as well as losses. A club with no wins then adds up nothing and
                // gets 0/1.
                if (victoriesOnly && g.Own <= g.Against)
                    continue;
                const TeamRecord& r = st_.Record(g.Opponent);
                w += r.W;
                l += r.L;
                t += r.T;
            }
            figures.push_back(PercentageOf(w, l, t));
        }
        return figures;
    }

    // Rank in points scored plus rank in points allowed, among the clubs of
    // the conference or of the league; the lower sum is better.
    std::vector<Figure> Ranks(bool conferenceOnly) const
    {
        std::vector<int> field;
        const LeagueSize& league = st_.season().League;
        for (int team = NoTeam + 1; team <= league.LastTeam; ++team)
            if (st_.DivisionOf(team) >= 0 && IsTeamInUse(st_.season().TeamLocation[team])
                && (!conferenceOnly || st_.InAfc(team) == st_.InAfc(tied_.front())))
                field.push_back(team);
        std::vector<Figure> figures;
        for (int team : tied_) {
            const TeamRecord& me = st_.Record(team);
            // A rank is one more than the number of clubs that are better, so clubs with equal
            // points share it. Third in scoring and fifth in points allowed gives -8, which beats
            // -10; the minus sign makes the lower sum the higher figure.
            int scored = 1, allowed = 1;
            for (int other : field) {
                scored += st_.Record(other).F > me.F ? 1 : 0;
                allowed += st_.Record(other).A < me.A ? 1 : 0;
            }
            figures.push_back({-(scored + allowed), 1});
        }
        return figures;
    }

    const ClubStandings& st_;
    const std::array<std::vector<ClubStandings::Game>, MostTeams + 1>& games_;
    const std::vector<int>& tied_;
};

} // namespace

ClubStandings::ClubStandings(const Season& s, int week) : season_(s), week_(week)
{
    // -1 marks a team that stands in no division slot; InAfc answers false for it and Ranks leaves
    // it out of the field.
    division_.fill(-1);
    for (int d = FirstDivision; d <= s.League.LastDivision; ++d)
        for (int p = FirstPosition; p <= s.League.LastPosition; ++p) {
            const int team = s.DivisionSlots[d][p];
            // The first slot a team is found in decides its division; DivisionClubs checks against
            // this, so a team entered in two divisions is ranked in one only.
            if (team > NoTeam && team <= s.League.LastTeam && division_[team] < 0)
                division_[team] = d;
        }
    // Stores each game twice, once from each side: a 24-17 visitor win is 24 to 17 for the visitor
    // and 17 to 24 for the home club. The records below are summed from these lists, so this has
    // to come first.
    ForEachCountedGame(s, week, [&](const LeagueGame& g) {
        games_[g.Visitor].push_back({g.Home, g.VisitorScore, g.HomeScore});
        games_[g.Home].push_back({g.Visitor, g.HomeScore, g.VisitorScore});
    });
    for (int team = NoTeam; team <= s.League.LastTeam; ++team) {
        for (const Game& g : games_[team])
            Add(overall_[team], g);
        ComputePercentage(overall_[team]);
    }
}

bool ClubStandings::InAfc(int team) const
{
    return division_[team] >= FirstDivision && division_[team] <= season_.League.LastAfcDivision;
}

std::vector<int> ClubStandings::DivisionClubs(int division) const
{
    std::vector<int> clubs;
    for (int p = FirstPosition; p <= season_.League.LastPosition; ++p) {
        const int team = season_.DivisionSlots[division][p];
        if (team > NoTeam && team <= season_.League.LastTeam && division_[team] == division
            && IsTeamInUse(season_.TeamLocation[team]) && !Contains(clubs, team))
            clubs.push_back(team);
    }
    return clubs;
}

// Takes the best club, removes it and starts afresh with the rest, so the clubs left from a tie
// are compared again from the first step and only among themselves. Best returns a member of the
// list it is given, which the erase relies on.
std::vector<RankedClub> ClubStandings::RankDivision(int division) const
{
    std::vector<int> rest = DivisionClubs(division);
    std::vector<RankedClub> ranked;
    while (!rest.empty()) {
        const RankedClub top = Best(rest, TieProcedure::Division);
        ranked.push_back(top);
        rest.erase(std::find(rest.begin(), rest.end(), top.Team));
    }
    return ranked;
}

// Counts from 0 for the division's first club; a team that is not ranked in a division also reads
// 0. The table is filled for all divisions at the first call. RankDivision uses the division
// procedure, which never asks for a place, so filling it cannot lead back here.
int ClubStandings::DivisionPlace(int team) const
{
    if (!placesKnown_) {
        place_.fill(0);
        for (int d = FirstDivision; d <= season_.League.LastDivision; ++d) {
            const std::vector<RankedClub> ranked = RankDivision(d);
            for (std::size_t i = 0; i < ranked.size(); ++i)
                place_[ranked[i].Team] = static_cast<int>(i);
        }
        placesKnown_ = true;
    }
    return place_[team];
}

// An empty list gives a default RankedClub. Otherwise at least one club equals the best
// percentage, so BreakTie always gets a club to return.
RankedClub ClubStandings::Best(const std::vector<int>& clubs, TieProcedure procedure) const
{
    if (clubs.empty())
        return {};
    Figure best = PercentageOf(overall_[clubs.front()]);
    for (int team : clubs)
        if (Compare(PercentageOf(overall_[team]), best) > 0)
            best = PercentageOf(overall_[team]);
    std::vector<int> tied;
    for (int team : clubs)
        if (Compare(PercentageOf(overall_[team]), best) == 0)
            tied.push_back(team);
    return BreakTie(tied, procedure);
}

// Narrows the tied clubs until one is left, calling itself again whenever the rules have to start
// over with fewer clubs. The flag returned is true only when no step could decide.
RankedClub ClubStandings::BreakTie(std::vector<int> tied, TieProcedure procedure) const
{
    if (tied.size() == 1)
        return {tied.front(), false};
    // Makes the result independent of the order the clubs came in, and puts the lowest team number
    // in front for the last line.
    std::sort(tied.begin(), tied.end());
    if (procedure == TieProcedure::WildCard) {
        const int division = division_[tied.front()];
        if (std::all_of(tied.begin(), tied.end(), [&](int t) { return division_[t] == division; }))
            return BreakTie(tied, TieProcedure::Division);
        if (tied.size() > 2) {
            // Only the best-ranked club of each division goes on.
            std::vector<int> leaders;
            for (int team : tied) {
                const bool beaten = std::any_of(tied.begin(), tied.end(), [&](int other) {
                    // Places within a division differ, so one club of each division remains. With
                    // two clubs of one division and one of another, the lower-placed of the two
                    // goes out and the other pair starts again with the two-club steps.
                    return other != team && division_[other] == division_[team] && DivisionPlace(other) < DivisionPlace(team);
                });
                if (!beaten)
                    leaders.push_back(team);
            }
            if (leaders.size() < tied.size())
                return BreakTie(leaders, procedure);
        }
    }

    const Step* first = DivisionSteps;
    const Step* last = std::end(DivisionSteps);
    if (procedure == TieProcedure::WildCard) {
        first = tied.size() == 2 ? WildCardPairSteps : WildCardGroupSteps;
        last = tied.size() == 2 ? std::end(WildCardPairSteps) : std::end(WildCardGroupSteps);
    }
    for (const Step* step = first; step != last; ++step) {
        const std::vector<Figure> figures = StepFigures(*this, games_, tied).Of(*step);
        if (figures.empty())
            continue;
        Figure best = figures.front();
        for (const Figure& f : figures)
            if (Compare(f, best) > 0)
                best = f;
        std::vector<int> kept;
        // figures runs parallel to tied, so the index links a figure to its club.
        for (std::size_t i = 0; i < tied.size(); ++i)
            if (Compare(figures[i], best) == 0)
                kept.push_back(tied[i]);
        if (kept.size() == tied.size())
            continue;
        // Down to two, or to one division's clubs: the two-club steps (or the
        // division's) from the first; three or more go on to the next step.
        if (kept.size() <= 2)
            return BreakTie(kept, procedure);
        // At least three clubs remain here, so the list of steps chosen above still fits and the
        // loop goes on with the next one.
        tied = kept;
    }
    // Level on every step the games decide: the coin toss, which the season
    // cannot know, is stood in for by the team number.
    return {tied.front(), true};
}

} // namespace kestrel
