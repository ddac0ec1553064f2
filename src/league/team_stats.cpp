/*
 * Writes one team's season as fixed-width text, one line for each week, with the record as it
 * stood after each game played. It walks the weeks in order and carries a single running record
 * through them, so the order of the weeks decides what each line shows. Each line also carries the
 * opponent's number, which lets a caller go from a line to that team.
 */
#include "league/team_stats.h"

namespace kestrel {

namespace {

constexpr int OpponentWidth = 14;
// The parts of a full line add up to this: 6 for the week, 4 for gap and road mark, 14 for the
// opponent, 7 for gap and score, 5 for overtime and its gaps, 8 for the record, 7 for gap and
// percentage. A change to one part must be matched here and in TeamStatsHeader.
constexpr int LineWidth = 51;

QString Figure(int value, int width)
{
    return QString::number(value).rightJustified(width);
}

} // namespace

std::vector<TeamLine> ShowTeam(const Season& s, int team)
{
    std::vector<TeamLine> lines;
    if (team <= NoTeam || team > s.League.LastTeam)
        return lines;
    TeamRecord running;
    for (int week = FirstWeek; week <= s.MaxWeeks; ++week) {
        const QString weekText = QStringLiteral("Week") + QString::number(week).leftJustified(2);
        // A week in which the team has no game keeps this line, the week alone with no opponent.
        TeamLine line{weekText, NoTeam};
        for (int game = FirstGame; game <= s.League.MaxGames; ++game) {
            const LeagueGame g = ReadGame(s, week, game);
            if (!GameScheduled(g.Visitor, g.Home) || (g.Visitor != team && g.Home != team))
                continue;
            const bool away = g.Visitor == team;
            const int opponent = away ? g.Home : g.Visitor;
            const int own = away ? g.VisitorScore : g.HomeScore;
            const int theirs = away ? g.HomeScore : g.VisitorScore;
            line.Team = opponent;
            line.Text = weekText + QStringLiteral("  ") + (away ? u'@' : u' ') + u' '
                        + TeamName(s, opponent).leftJustified(OpponentWidth);
            // A game not yet played shows its opponent only and leaves the running record as it
            // was.
            if (g.Counted()) {
                const Result result = ResultFor(g.StraightUp(), away ? Side::Visitor : Side::Home);
                AddOutcome(running, own, theirs, result);
                ComputePercentage(running);
                line.Text += QStringLiteral("  ") + Figure(own, 2) + u'-' + Figure(theirs, 2) + u' '
                             + (g.Overtime ? QStringLiteral("OT") : QStringLiteral("  ")) + QStringLiteral("  ")
                             + Figure(running.W, 2) + u'-' + Figure(running.L, 2) + u'-' + Figure(running.T, 2)
                             + QStringLiteral("  ") + FormatPct(running.Pct);
            }
            // A week has one line, so the search ends at the team's first game in it.
            break;
        }
        lines.push_back(line);
        // The record is not reset at the dashes; later games go on adding to it.
        if (week == s.LastRegularWeek)
            lines.push_back({QString(LineWidth, u'-'), NoTeam});
    }
    return lines;
}

} // namespace kestrel
