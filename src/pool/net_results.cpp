/*
 * Settles one week's games against the spread and returns them as ready-made texts and flags, with
 * no drawing of its own. For every game it adds each side's spread, in tenths, to ten times its
 * score and compares the two sums. The season is only read, so callers can rebuild the result
 * whenever they need it.
 */
#include "pool/net_results.h"

#include "season/spread_text.h"
#include "season/teams.h"

namespace kestrel {

NetResults BuildNetResults(const Season& s, int week)
{
    NetResults r;
    r.Week = week;
    r.MaxGames = s.League.MaxGames;
    r.TieBreakWeek = week > s.LastRegularWeek;
    r.TieBreakHeading = TieBreakGameHeading(s, week);
    // Outside the schedule the games stay at their defaults, not shown, while the week number and
    // heading are already filled in.
    if (week < FirstWeek || week >= static_cast<int>(s.Schedule.size()))
        return r;
    for (int g = FirstGame; g <= s.League.MaxGames; ++g) {
        NetGame& game = r.Games[g];
        const auto [v, h] = GameSlots(g);
        const int visitor = s.Schedule[week][v];
        const int home = s.Schedule[week][h];
        game.Shown = GameScheduled(visitor, home);
        game.Overtime = s.Overtime[week][g];
        game.Visitor.Location = TeamName(s, visitor);
        game.Home.Location = TeamName(s, home);
        game.Visitor.Spread = SpreadText(s, week, v);
        game.Home.Spread = SpreadText(s, week, h);
        const int sv = s.Scores[week][v];
        const int sh = s.Scores[week][h];
        game.Visitor.Score = QString::number(sv);
        game.Home.Score = QString::number(sh);
        // Adjusted scores in tenths of a point.
        const int av = 10 * sv + s.Spread[week][v];
        const int ah = 10 * sh + s.Spread[week][h];
        // Visitor 20 with spread 35 against home 23 with 0 gives 235 to 230: the visitor is the
        // net winner and the home side the game winner.
        if (av > ah) {
            game.Visitor.NetWinner = true;
            game.Home.GameWinner = sh > sv;
        } else if (ah > av) {
            game.Home.NetWinner = true;
            game.Visitor.GameWinner = sv > sh;
        } else {
            // Equal sums leave no net winner, as 20 with spread 30 against 23; the outright winner
            // is still marked, and a level score marks neither.
            game.Visitor.GameWinner = sv > sh;
            game.Home.GameWinner = sh > sv;
        }
    }
    return r;
}

} // namespace kestrel
