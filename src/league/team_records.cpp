/*
 * Turns the season's stored schedule, scores and spreads into games, and games into won-lost-tied
 * records. ReadGame gathers one game, the outcome functions name its winner with or without the
 * spread, and ResultFor restates that from one team's side. AddOutcome then counts the result, and
 * ComputePercentage must follow before Pct is read, because AddOutcome leaves it as it was.
 */
#include "league/team_records.h"

#include <cmath>

namespace kestrel {

bool IsCountedGame(int visitor, int home, int visitorScore, int homeScore)
{
    return GameScheduled(visitor, home) && GamePlayed(visitorScore, homeScore);
}

Outcome StraightUpOutcome(int visitorScore, int homeScore)
{
    if (visitorScore > homeScore)
        return Outcome::VisitorWin;
    if (visitorScore < homeScore)
        return Outcome::HomeWin;
    return Outcome::Tie;
}

int AdjustedScore(int score, int spread)
{
    return 10 * score + spread;
}

// Working in whole tenths keeps half points exact. A visitor winning 24-21 with a spread of -35
// has 240 - 35 = 205 against 210 for a home side with spread 0, so the home team wins against the
// spread.
Outcome SpreadOutcome(int visitorScore, int homeScore, int visitorSpread, int homeSpread)
{
    return StraightUpOutcome(AdjustedScore(visitorScore, visitorSpread), AdjustedScore(homeScore, homeSpread));
}

Side FavoriteSide(int visitorSpread, int homeSpread)
{
    if (visitorSpread < homeSpread)
        return Side::Visitor;
    if (homeSpread < visitorSpread)
        return Side::Home;
    return Side::None;
}

// Side::None yields Tied whatever the outcome. Otherwise the team won when both tests agree: for a
// home win seen from the home side both are false, which gives Won.
Result ResultFor(Outcome outcome, Side side)
{
    if (outcome == Outcome::Tie || side == Side::None)
        return Result::Tied;
    const bool visitorWon = outcome == Outcome::VisitorWin;
    return visitorWon == (side == Side::Visitor) ? Result::Won : Result::Lost;
}

void AddOutcome(TeamRecord& r, int ownScore, int opponentScore, Result result)
{
    switch (result) {
    case Result::Won: ++r.W; break;
    case Result::Lost: ++r.L; break;
    case Result::Tied: ++r.T; break;
    }
    r.F += ownScore;
    r.A += opponentScore;
}

void ComputePercentage(TeamRecord& r)
{
    const int games = r.Games();
    // A record without games gets 0 here, as the division below needs at least one.
    if (games == 0) {
        r.Pct = 0;
        return;
    }
    // Adding half a thousandth before the floor rounds half up: 2-1-0 gives 0.66667 + 0.0005, or
    // 667.17 thousandths, cut to 667.
    r.Pct = static_cast<int>(std::floor(1000.0 * ((r.W + r.T / 2.0) / games + 0.0005)));
}

// The zero before the point is left out and the decimals are padded: 50 becomes ".050" and 1000
// becomes "1.000".
QString FormatPct(int pct)
{
    // Thousandths are exact, so the three decimals need no rounding of their own.
    const int whole = pct / 1000;
    QString text = whole == 0 ? QString() : QString::number(whole);
    text += u'.' + QString::number(pct % 1000).rightJustified(3, u'0');
    return text.rightJustified(5);
}

LeagueGame ReadGame(const Season& s, int week, int game)
{
    LeagueGame g;
    g.Game = game;
    // A week or game out of range gives a game with no teams, scores or spreads.
    if (week < FirstWeek || week >= static_cast<int>(s.Schedule.size()) || game < FirstGame || game > s.League.MaxGames)
        return g;
    const auto [vs, hs] = GameSlots(game);
    auto team = [&s](int id) { return id >= NoTeam && id <= s.League.LastTeam ? id : NoTeam; };
    g.Visitor = team(s.Schedule[week][vs]);
    g.Home = team(s.Schedule[week][hs]);
    // Scores, spreads and overtime marks may cover fewer weeks than the schedule, so each is
    // checked by itself and keeps its default when absent. A week without scores thus reads 0-0,
    // not yet played.
    if (week < static_cast<int>(s.Scores.size())) {
        g.VisitorScore = s.Scores[week][vs];
        g.HomeScore = s.Scores[week][hs];
    }
    if (week < static_cast<int>(s.Spread.size())) {
        g.VisitorSpread = s.Spread[week][vs];
        g.HomeSpread = s.Spread[week][hs];
    }
    if (week < static_cast<int>(s.Overtime.size()))
        g.Overtime = s.Overtime[week][game];
    return g;
}

} // namespace kestrel
