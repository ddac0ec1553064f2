/*
 * Computes the league's statistics lists, from the games to the numbered lines of text.
 * ComputeStats fills one TeamRecord per team for a category, OrderStats sorts all team numbers by
 * it, and ShowStats drops the teams not wanted and numbers the rest. The same category has to be
 * passed to each step, because it decides what the record means: for streaks and overtime counts W
 * holds the count, not wins. OrderingOf ties sorting and layout together, since ShowsCount asks it
 * as well.
 */
#include "league/league_stats.h"

#include "season/teams.h"

namespace kestrel {

namespace {

constexpr int LocationWidth = 13;

QString Figure(int value, int width)
{
    return QString::number(value).rightJustified(width);
}

enum class Ordering { ByRecord, ByCount, ByPointsScored, ByPointsAllowed };

// A category not named here is ordered by its record, so a new one that counts something needs its
// own case; otherwise it is also printed with the full record columns.
Ordering OrderingOf(StatsCategory c)
{
    switch (c) {
    case StatsCategory::WinningStreak:
    case StatsCategory::LosingStreak:
    case StatsCategory::OvertimeCount: return Ordering::ByCount;
    case StatsCategory::PointsScored: return Ordering::ByPointsScored;
    case StatsCategory::PointsAllowed: return Ordering::ByPointsAllowed;
    default: return Ordering::ByRecord;
    }
}

// The last step of every ordering. The comparison is strict, so two teams with the same name give
// false both ways.
bool NameFirst(const Season& s, int a, int b)
{
    return TeamName(s, a) < TeamName(s, b);
}

void AddBoth(StatsRecords& r, const LeagueGame& g, Outcome outcome)
{
    AddOutcome(r[g.Visitor], g.VisitorScore, g.HomeScore, ResultFor(outcome, Side::Visitor));
    AddOutcome(r[g.Home], g.HomeScore, g.VisitorScore, ResultFor(outcome, Side::Home));
}

// Adds the game to one team only. With Side::None neither branch applies and the game counts for
// nobody.
void AddSide(StatsRecords& r, const LeagueGame& g, Outcome outcome, Side side)
{
    if (side == Side::Visitor)
        AddOutcome(r[g.Visitor], g.VisitorScore, g.HomeScore, ResultFor(outcome, Side::Visitor));
    else if (side == Side::Home)
        AddOutcome(r[g.Home], g.HomeScore, g.VisitorScore, ResultFor(outcome, Side::Home));
}

// A streak grows for the team with that result and ends for the other; a tie ends both.
void Streak(StatsRecords& r, const LeagueGame& g, Outcome outcome, Result extends)
{
    // The games have to arrive in playing order, as the value is the streak still running after
    // the last one. For a winning streak, won, won, lost, won gives 1, 2, 0, 1; a longest streak
    // is not kept.
    for (Side side : {Side::Visitor, Side::Home}) {
        int& streak = r[side == Side::Visitor ? g.Visitor : g.Home].W;
        streak = ResultFor(outcome, side) == extends ? streak + 1 : 0;
    }
}

// Side::None stays None, so a game without a favorite has no underdog either.
Side Opposite(Side side)
{
    return side == Side::Visitor ? Side::Home : side == Side::Home ? Side::Visitor : Side::None;
}

} // namespace

QString CategoryText(StatsCategory c)
{
    switch (c) {
    case StatsCategory::Overall: return QStringLiteral("Overall");
    case StatsCategory::AtHome: return QStringLiteral("At Home");
    case StatsCategory::OnTheRoad: return QStringLiteral("On the Road");
    case StatsCategory::WinningStreak: return QStringLiteral("Winning Streak");
    case StatsCategory::LosingStreak: return QStringLiteral("Losing Streak");
    case StatsCategory::Favorites: return QStringLiteral("Favorites");
    case StatsCategory::Underdogs: return QStringLiteral("Underdogs");
    case StatsCategory::PointsScored: return QStringLiteral("Points Scored");
    case StatsCategory::PointsAllowed: return QStringLiteral("Points Allowed");
    case StatsCategory::OvertimeWLT: return QStringLiteral("Overtime WLT");
    case StatsCategory::OvertimeCount: return QStringLiteral("Overtime Count");
    }
    return {};
}

bool ShowsCount(StatsCategory c)
{
    return OrderingOf(c) == Ordering::ByCount;
}

// The headings line up with FormatStatsLine behind a rank of four characters: W is in column 19,
// over the units digit of the wins, and the last letter of Count in column 23, over that of the
// count.
QString StatsHeader(StatsCategory c)
{
    return ShowsCount(c) ? QStringLiteral("No. Team           Count                ")
                         : QStringLiteral("No. Team           W  L  T   F   A  Pct%");
}

QString StatsSubtitle(StatsCategory c, LeagueFilter filter, bool vsSpread)
{
    QString text = filter == LeagueFilter::AFC ? QStringLiteral("AFC ")
                   : filter == LeagueFilter::NFC ? QStringLiteral("NFC ")
                                                 : QString();
    text += CategoryText(c);
    if (vsSpread)
        text += QStringLiteral(" vs.Spread");
    return text;
}

StatsRecords ComputeStats(const Season& s, int week, StatsCategory c, bool vsSpread)
{
    StatsRecords r{};
    // Favorites and underdogs are judged against the spread even when vsSpread is false; for the
    // other categories the flag decides.
    const bool spread = vsSpread || c == StatsCategory::Favorites || c == StatsCategory::Underdogs;
    ForEachCountedGame(s, week, [&](const LeagueGame& g) {
        const Outcome outcome = spread ? g.AgainstSpread() : g.StraightUp();
        switch (c) {
        case StatsCategory::OvertimeWLT:
            // This break leaves the switch, not the loop over the games: a game without overtime
            // is passed over, and one with overtime falls through to be added for both teams.
            if (!g.Overtime)
                break;
            [[fallthrough]];
        case StatsCategory::Overall:
        case StatsCategory::PointsScored:
        case StatsCategory::PointsAllowed: AddBoth(r, g, outcome); break;
        case StatsCategory::AtHome: AddSide(r, g, outcome, Side::Home); break;
        case StatsCategory::OnTheRoad: AddSide(r, g, outcome, Side::Visitor); break;
        case StatsCategory::WinningStreak: Streak(r, g, outcome, Result::Won); break;
        case StatsCategory::LosingStreak: Streak(r, g, outcome, Result::Lost); break;
        case StatsCategory::Favorites: AddSide(r, g, outcome, FavoriteSide(g.VisitorSpread, g.HomeSpread)); break;
        case StatsCategory::Underdogs:
            AddSide(r, g, outcome, Opposite(FavoriteSide(g.VisitorSpread, g.HomeSpread)));
            break;
        case StatsCategory::OvertimeCount:
            // The result plays no part here: an overtime game adds one to both teams, whoever won.
            if (g.Overtime) {
                ++r[g.Visitor].W;
                ++r[g.Home].W;
            }
            break;
        }
    });
    for (TeamRecord& rec : r)
        ComputePercentage(rec);
    return r;
}

// The categories with one deciding figure compare that figure and then the name; points allowed
// puts the lower figure first. The others go through percentage, wins, having played at all,
// losses, point difference and name.
bool RanksAboveInStats(const Season& s, const StatsRecords& r, StatsCategory c, int a, int b)
{
    const TeamRecord& ra = r[a];
    const TeamRecord& rb = r[b];
    switch (OrderingOf(c)) {
    case Ordering::ByCount:
        if (ra.W != rb.W)
            return ra.W > rb.W;
        return NameFirst(s, a, b);
    case Ordering::ByPointsScored:
        if (ra.F != rb.F)
            return ra.F > rb.F;
        return NameFirst(s, a, b);
    case Ordering::ByPointsAllowed:
        if (ra.A != rb.A)
            return ra.A < rb.A;
        return NameFirst(s, a, b);
    case Ordering::ByRecord: break;
    }
    if (ra.Pct != rb.Pct)
        return ra.Pct > rb.Pct;
    if (ra.W != rb.W)
        return ra.W > rb.W;
    // A team that has played goes above one that has not when percentage and wins are level.
    // Without this step 0-0 would pass 0-3 on fewer losses.
    const bool aPlayed = ra.Games() > 0;
    const bool bPlayed = rb.Games() > 0;
    if (!aPlayed)
        return !bPlayed && NameFirst(s, a, b);
    if (!bPlayed)
        return true;
    // With equal percentages and wins this mainly separates teams without a win: 0-2 goes above
    // 0-5.
    if (ra.L != rb.L)
        return ra.L < rb.L;
    if (ra.Net() != rb.Net())
        return ra.Net() > rb.Net();
    return NameFirst(s, a, b);
}

std::vector<int> OrderStats(const Season& s, const StatsRecords& r, StatsCategory c)
{
    std::vector<int> order;
    order.reserve(s.League.LastTeam);
    // Numbers of teams not in use are sorted along with the rest; ShowStats leaves them out before
    // it numbers the lines.
    for (int team = NoTeam + 1; team <= s.League.LastTeam; ++team)
        order.push_back(team);
    ExchangeOrder(order, [&](int a, int b) { return RanksAboveInStats(s, r, c, a, b); });
    return order;
}

std::vector<TeamLine> ShowStats(const Season& s, const StatsRecords& r, StatsCategory c, LeagueFilter filter,
                                MessageSink& sink)
{
    std::vector<TeamLine> lines;
    int rank = 0;
    for (int team : OrderStats(s, r, c)) {
        if (!IsTeamInUse(s.TeamLocation[team]))
            continue;
        const int d = InDivision(s, team, sink);
        const bool listed = filter == LeagueFilter::League || (filter == LeagueFilter::AFC && d <= s.League.LastAfcDivision)
                            || (filter == LeagueFilter::NFC && d > s.League.LastAfcDivision);
        if (!listed)
            continue;
        // Counted after the filters, so an AFC or NFC list is numbered 1, 2, 3 without gaps,
        // although the order was made over the whole league.
        ++rank;
        lines.push_back({Figure(rank, 2) + QStringLiteral(") ") + FormatStatsLine(s, r, c, team), team});
    }
    return lines;
}

QString FormatStatsLine(const Season& s, const StatsRecords& r, StatsCategory c, int team)
{
    // A number outside the league reads the record of row NoTeam, which keeps the index inside the
    // array.
    const TeamRecord& rec = r[team > NoTeam && team <= s.League.LastTeam ? team : NoTeam];
    const QString name = TeamName(s, team).leftJustified(LocationWidth);
    if (ShowsCount(c))
        return name + u' ' + Figure(rec.W, 6);
    return name + u' ' + Figure(rec.W, 2) + u' ' + Figure(rec.L, 2) + u' ' + Figure(rec.T, 2) + u' '
           + Figure(rec.F, 3) + u' ' + Figure(rec.A, 3) + u' ' + FormatPct(rec.Pct);
}

} // namespace kestrel
