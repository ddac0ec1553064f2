/*
 * Turns a season's scores, spreads and picks into ranked standings and their fixed-width text.
 * ComputeStandings grades the games of each week once into small tables of what a pick code earns,
 * then sums the players' picks through those tables. RankPlayers orders the result, and
 * RankAndListStandings formats it with a separator before the first player below the minimum. Sums
 * stay whole numbers, in tenths of a point or half points, and become floats only at the end.
 * Ranking reads the period and minimum from its own options, so pass it those the standings were
 * computed with.
 */
#include "pool/standings.h"

#include "season/settings_access.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdlib>
#include <cstring>

namespace kestrel {

namespace {

// The highest week index valid in all three tables, capped by MaxWeeks: 18 rows reach week 17 at
// most. An empty table gives 0.
int SafeWeekCount(const Season& s)
{
    std::size_t n = std::min({s.Schedule.size(), s.Scores.size(), s.Spread.size()});
    return n == 0 ? 0 : std::min(s.MaxWeeks, static_cast<int>(n) - 1);
}

// Grades one week for all players at once. Unscheduled games are left out, and so are unplayed
// ones unless a what-if outcome stands in for the result.
std::vector<GameView> ViewWeek(const Season& s, int w, int week, int tieBreakGame, Possibility possibility)
{
    std::vector<GameView> games;
    games.reserve(s.League.MaxGames);
    const bool useActual = possibility == Possibility::Actual;
    for (int g = FirstGame; g <= s.League.MaxGames; ++g) {
        const auto [vs, hs] = GameSlots(g);
        if (!GameScheduled(s.Schedule[w][vs], s.Schedule[w][hs]))
            continue;
        GameView v;
        v.game = g;
        const int sv = s.Scores[w][vs];
        const int sh = s.Scores[w][hs];
        v.played = GamePlayed(sv, sh);
        v.tieBreak = g == tieBreakGame;
        v.totalPoints = sv + sh;
        // A what-if touches only the tie-break game of the chosen week; an unplayed one in an
        // earlier week is skipped like other games. A played game is replaced too, but is not
        // marked simulated and keeps its real totalPoints.
        const bool whatIf = !useActual && v.tieBreak && w == week;
        if (v.played) {
            // Spreads are already in tenths: 21 points with a spread of -35 give 210 - 35 = 175.
            v.adjustedVisitor = 10 * sv + (s.IgnoreSpread ? 0 : s.Spread[w][vs]);
            v.adjustedHome = 10 * sh + (s.IgnoreSpread ? 0 : s.Spread[w][hs]);
        } else if (whatIf) {
            v.simulated = true;
        } else {
            continue; // grades nothing
        }
        if (whatIf)
            v.SetOutcome(possibility);
        else
            v.Grade();
        games.push_back(v);
    }
    return games;
}

// One player's running sums, kept as integers so that no rounding builds up over the weeks.
struct Tally {
    int wins = 0, losses = 0, ties = 0;
    int pointHalves = 0;
    int errorTenths = 0;
    int tieBreakWeeks = 0, busts = 0, weeks = 0;
};

} // namespace

// For example, (3, 20) gives 3 weeks, (0, 20) gives 20 games, and (0, -5) gives 0 games, which
// everyone reaches.
MinimumRule MakeMinimumRule(int minPoolWeeks, int minPoolGames)
{
    if (minPoolWeeks > 0)
        return {minPoolWeeks, true};
    return {minPoolGames > 0 ? minPoolGames : 0, false};
}

void ApplyFileSettings(StandingsOptions& options, const FileSettings& settings)
{
    const MinimumRule rule = MakeMinimumRule(settings.MinPoolWeeks, settings.MinPoolGames);
    options.MinimumCount = rule.MinimumCount;
    options.CountByWeeks = rule.CountByWeeks;
    options.ConfidenceAlways = settings.ConfidenceAlways;
}

// Clears the tables first, because each branch sets only some entries. Index 0 stays zero in both
// branches, so a missing pick earns nothing even in a tied game.
void GameView::Grade()
{
    win = loss = tie = halves = {};
    const int lead = adjustedVisitor - adjustedHome;
    if (lead == 0) {
        tie = {0, 1, 1, 1};
        halves = {0, 1, 1, 1};
    } else {
        // winner is itself a pick code, and 3 - winner is the other side. Scores of 175 and 140
        // give a lead of 35, so winner is 2: code 2 gets a win and two halves, code 1 a loss, and
        // code 3 nothing.
        const int winner = lead > 0 ? 2 : 1;
        win[winner] = 1;
        halves[winner] = 2;
        loss[3 - winner] = 1;
    }
}

// Visitor becomes 10 to 0, Home 0 to 10 and Tie 10 to 10. For a game already played, this
// one-point lead also feeds the winning-margin error in ComputeStandings.
void GameView::SetOutcome(Possibility outcome)
{
    adjustedVisitor = outcome == Possibility::Home ? 0 : 10;
    adjustedHome = outcome == Possibility::Visitor ? 0 : 10;
    Grade();
}

bool PicksCountConfidence(const Season& s, const StandingsOptions& options)
{
    return UsesConfidence(s, options.ConfidenceAlways);
}

// Each figure is the exact quotient rounded once to single precision, the
// same value a running single-precision sum gives for whole and half points.
float PointsOfHalves(int halves)
{
    return static_cast<float>(halves / 2.0);
}

// A tie counts as half a win: 9 wins and 2 ties in 16 games give 20 / 32 = 0.625. No games give 0
// rather than a division by zero.
float PercentageOf(int wins, int ties, int games)
{
    return games > 0 ? static_cast<float>((2.0 * wins + ties) / (2.0 * games)) : 0.0f;
}

// Postseason can start after the chosen week: with a regular season ending in week 17, week 12
// gives 18. ComputeStandings treats that as an empty range.
int FirstWeekOfPeriod(StandingsPeriod period, int week, int regularSeasonEnd)
{
    switch (period) {
    case StandingsPeriod::ToDate: return FirstWeek;
    case StandingsPeriod::Postseason: return regularSeasonEnd + 1;
    case StandingsPeriod::OneWeek: break;
    }
    return week;
}

Standings ComputeStandings(const Season& s, const std::vector<QString>& names, int week,
                           const StandingsOptions& options)
{
    Standings result;
    const int maxPlayers = std::max(s.MaxPlayers, 0);
    result.Players.resize(static_cast<std::size_t>(maxPlayers) + 1);

    bool anyNamed = false;
    for (int p = FirstPlayer; p <= maxPlayers && p < static_cast<int>(names.size()); ++p) {
        if (!names[p].isEmpty()) {
            result.Players[p].Name = names[p];
            anyNamed = true;
        }
    }
    const int weekCount = SafeWeekCount(s);
    // Must come before the week tables are indexed. The names are kept, with all figures and
    // LastGame at zero.
    if (!anyNamed || week < FirstWeek || week > weekCount)
        return result;

    const int first = FirstWeekOfPeriod(options.Period, week, s.League.FixedRegularSeasonEnd);
    // Missing slots are taken off the end: 16 slots with 2 missing make game 14 the tie-break
    // game.
    const int tieBreakGame = s.League.MaxGames - s.MissingGameSlots;
    // weeks[0] is week first, hence the index w - first below. With first after week it stays
    // empty, and the players' loops over the weeks do not run either.
    std::vector<std::vector<GameView>> weeks;
    for (int w = first; w <= week; ++w)
        weeks.push_back(ViewWeek(s, w, week, tieBreakGame, options.possibility));

    const bool byConfidence = PicksCountConfidence(s, options);
    const bool winningMargin = s.TieBreak == TieBreakWinningMargin;

    for (int p = FirstPlayer; p <= maxPlayers; ++p) {
        PlayerStanding& out = result.Players[p];
        if (out.Name.isEmpty())
            continue;
        // A player without rows of picks and confidence keeps zero figures.
        if (p >= static_cast<int>(s.Picks.size()) || p >= static_cast<int>(s.Confidence.size()))
            continue;
        const auto& picks = s.Picks[p];
        const auto& confidence = s.Confidence[p];
        Tally t;
        for (int w = first; w <= week; ++w) {
            // The player's rows may end before the season's; no later week can have one either.
            if (w >= static_cast<int>(picks.size()) || w >= static_cast<int>(confidence.size()))
                break;
            const PickRow& row = picks[w];
            // The tie-break guess lies in the same row as the picks, in whole points.
            const int guess = row[s.League.TieBreakIndex];
            bool hadPick = false;
            for (const GameView& g : weeks[w - first]) {
                const int pick = row[g.game];
                const int code = PickCodeIndex(pick);
                // Confidence weighs the points only, not the win, loss and tie counts. A win worth
                // 12 adds 2 * 12 = 24 halves, a tie 12.
                const int value = byConfidence ? confidence[w][g.game] : 1;
                t.wins += g.win[code];
                t.losses += g.loss[code];
                t.ties += g.tie[code];
                t.pointHalves += g.halves[code] * value;
                // The tables gave zero for this code; leaving here also keeps the game from
                // counting as a picked week or a tie-break week.
                if (pick == 0)
                    continue;
                // There is no real score, so the guess is measured against zero: a guess of 41
                // adds 410 tenths. No bust is possible, and a week whose only pick is this one
                // does not count in Weeks.
                if (g.simulated) {
                    t.errorTenths += 10 * std::abs(guess);
                    ++t.tieBreakWeeks;
                    continue;
                }
                hadPick = true;
                if (!g.tieBreak)
                    continue;
                if (winningMargin) {
                    // The margin is seen from the picked side. With a lead of 35 tenths, a home
                    // pick has margin -35; a guess of 3 then adds |30 + 35| = 65 tenths and, under
                    // TieBust, is a bust because 30 is above -35.
                    const int lead = g.adjustedVisitor - g.adjustedHome;
                    const int margin = pick == 2 ? lead : -lead;
                    t.errorTenths += std::abs(10 * guess - margin);
                    if (s.TieBust && 10 * guess > margin)
                        ++t.busts;
                } else {
                    t.errorTenths += 10 * std::abs(guess - g.totalPoints);
                    if (s.TieBust && guess > g.totalPoints)
                        ++t.busts;
                }
                ++t.tieBreakWeeks;
            }
            if (hadPick)
                ++t.weeks;
        }
        out.Wins = t.wins;
        out.Losses = t.losses;
        out.Ties = t.ties;
        out.Busts = t.busts;
        out.Weeks = t.weeks;
        out.TieBreakWeeks = t.tieBreakWeeks;
        // Averages are single-precision quotients of the exact sums.
        out.PointHalves = t.pointHalves;
        out.Points = PointsOfHalves(t.pointHalves);
        out.Percentage = PercentageOf(t.wins, t.ties, out.Games());
        // errorTenths of 125 over 2 weeks gives 125 / 20 = 6.25 points.
        out.TieBreakAverage =
            t.tieBreakWeeks > 0 ? static_cast<float>(t.errorTenths / (10.0 * t.tieBreakWeeks)) : 0.0f;
    }

    if (first > week)
        return result; // an empty range never reaches the last game
    LastGameInfo& last = result.LastGame;
    const auto [vs, hs] = GameSlots(s.League.MaxGames);
    last.Visitor = s.Schedule[week][vs];
    last.Home = s.Schedule[week][hs];
    last.VisitorScore = s.Scores[week][vs];
    last.HomeScore = s.Scores[week][hs];
    if (last.Scheduled() && last.Played()) {
        // Stays in tenths until the division: 21 points and a spread of -35 give 17.5.
        const int pv = s.IgnoreSpread ? 0 : s.Spread[week][vs];
        const int ph = s.IgnoreSpread ? 0 : s.Spread[week][hs];
        last.AdjustedVisitor = static_cast<float>((10 * last.VisitorScore + pv) / 10.0);
        last.AdjustedHome = static_cast<float>((10 * last.HomeScore + ph) / 10.0);
    }
    return result;
}

namespace {

// The widest float has 39 whole digits; with the carry digit and the
// decimals every digit of a value fits, and a sign and the point more still
// fit the callers' 64-character buffers.
constexpr int SingleNumberSize = 1 + 39 + MaxSingleDecimals;

// Writes value as the report patterns show it into out; returns the length.
// First seven significant digits, as "%.6e" writes them (rounded on the
// exact binary value), then that decimal rounded half away from zero.
int WriteSingle(char* out, float value, int decimals, bool leadingZero)
{
    decimals = std::clamp(decimals, 0, MaxSingleDecimals);
    char sci[32];
    const auto res = std::to_chars(sci, sci + sizeof sci, value, std::chars_format::scientific, 6);
    const char* c = sci;
    const char* const endSci = res.ptr;
    bool negative = false;
    if (c < endSci && *c == '-') {
        negative = true;
        ++c;
    }
    if (c == endSci || *c < '0' || *c > '9') { // inf or nan: nothing to round
        const int n = static_cast<int>(endSci - sci);
        std::memcpy(out, sci, static_cast<std::size_t>(n));
        return n;
    }
    char digits[7];
    int n = 0;
    for (; c < endSci && *c != 'e'; ++c)
        if (*c >= '0' && *c <= '9' && n < 7)
            digits[n++] = *c;
    int exponent = 0;
    // from_chars accepts a minus sign but no plus, so the plus of "e+01" is stepped over.
    if (c < endSci && *c == 'e')
        std::from_chars(c + 1 + (c[1] == '+'), endSci, exponent);

    // The value is 0.d1d2...d7 times 10^(exponent + 1). Keep the digits up to
    // the last shown decimal, most significant first, in a field wide enough
    // for a carry; then round on the first digit dropped.
    const int kept = exponent + 1 + decimals;
    // For 99.96 with one decimal, exponent is 1 and kept is 3: the field starts as 0999, the
    // dropped 6 carries it to 1000, and the result reads 100.0.
    char number[SingleNumberSize];
    int len = 0;
    number[len++] = '0'; // room for a carry
    for (int i = 0; i < kept && len < SingleNumberSize; ++i)
        number[len++] = i < n ? digits[i] : '0';
    // kept may be 0: 0.06 with one decimal keeps no digit, but its 6 rounds the leading 0 up to 1,
    // giving 0.1. Below 0 the value is too small to round up. The carry loop stops at the leading
    // 0 at the latest.
    if (kept >= 0 && kept < n && digits[kept] >= '5') {
        int i = len - 1;
        for (; number[i] == '9'; --i)
            number[i] = '0';
        ++number[i];
    }
    // At least the decimals and one whole digit.
    while (len < decimals + 1 + 1) {
        std::memmove(number + 1, number, static_cast<std::size_t>(len));
        number[0] = '0';
        ++len;
    }
    const int wholeEnd = len - decimals;
    int first = 0;
    // Leaves at least one whole digit, even when it is 0.
    while (first < wholeEnd - 1 && number[first] == '0')
        ++first;
    // Tested after rounding, so that -0.04 with one decimal shows no minus sign.
    bool zero = true;
    for (int i = 0; i < len; ++i)
        zero = zero && number[i] == '0';

    int o = 0;
    if (negative && !zero)
        out[o++] = '-';
    // Without leadingZero the whole part is dropped only when it is a lone 0: 0.5 becomes .5,
    // while 10.5 stays.
    if (leadingZero || number[first] != '0' || first < wholeEnd - 1)
        for (int i = first; i < wholeEnd; ++i)
            out[o++] = number[i];
    if (decimals > 0) {
        out[o++] = '.';
        for (int i = wholeEnd; i < len; ++i)
            out[o++] = number[i];
    }
    return o;
}

// Appends text right-aligned in width.
void AppendRight(QString& line, const char* text, int length, int width)
{
    for (int i = length; i < width; ++i)
        line += u' ';
    line += QLatin1StringView(text, length);
}

void AppendNumber(QString& line, int value, int width)
{
    char buf[16];
    const auto res = std::to_chars(buf, buf + sizeof buf, value);
    AppendRight(line, buf, static_cast<int>(res.ptr - buf), width);
}

void AppendSingle(QString& line, float value, int decimals, bool leadingZero, int width)
{
    char buf[64];
    static_assert(sizeof buf >= 1 + SingleNumberSize + 1);
    AppendRight(line, buf, WriteSingle(buf, value, decimals, leadingZero), width);
}

void AppendStandingLine(QString& line, const PlayerStanding& p, bool tieBust)
{
    qsizetype nameLength = std::min<qsizetype>(p.Name.size(), NameWidth);
    if (nameLength == NameWidth && p.Name[nameLength - 1].isHighSurrogate())
        --nameLength; // never leave half a character
    line += QStringView(p.Name).left(nameLength);
    // Pads from the length actually kept, so the columns stay aligned after a shortened name.
    for (qsizetype i = nameLength; i < NameWidth; ++i)
        line += u' ';
    AppendNumber(line, p.Weeks, 4);
    AppendNumber(line, p.Wins, 4);
    AppendNumber(line, p.Losses, 4);
    AppendNumber(line, p.Ties, 4);
    AppendSingle(line, p.Points, 1, false, 8);
    AppendSingle(line, p.Percentage, 3, false, 7);
    AppendSingle(line, p.TieBreakAverage, 1, true, 6);
    // A single bust shows as a bare star after four blanks, three busts as "   3*". Without busts
    // the line ends at the average.
    if (tieBust && p.Busts > 0) {
        if (p.Busts == 1)
            line += QLatin1StringView("    ");
        else
            AppendNumber(line, p.Busts, 4);
        line += u'*';
    }
}

} // namespace

QString FormatSingle(float value, int decimals, bool leadingZero)
{
    char buf[64];
    static_assert(sizeof buf >= 1 + SingleNumberSize + 1);
    // WriteSingle adds no terminating zero, so its length has to be passed on.
    return QString::fromLatin1(buf, WriteSingle(buf, value, decimals, leadingZero));
}

QString FormatStandingLine(const PlayerStanding& p, bool tieBust)
{
    QString line;
    // Four counts of 4, then 8, 7 and 6, and up to 5 for the busts make 42.
    line.reserve(NameWidth + 42);
    AppendStandingLine(line, p, tieBust);
    return line;
}

// Every comparison must stay strict: RankPlayers sorts with this, and answering true for level
// players would break std::stable_sort.
bool RanksAbove(const Season& s, const PlayerStanding& x, const PlayerStanding& y)
{
    switch (s.PoolSort) {
    case PoolSortConfidence:
        if (x.Points != y.Points) return x.Points > y.Points;
        // Fewer tie-break weeks rank higher here, while the tie-break order below puts more weeks
        // first.
        if (x.TieBreakWeeks != y.TieBreakWeeks) return x.TieBreakWeeks < y.TieBreakWeeks;
        if (x.Busts != y.Busts) return x.Busts < y.Busts;
        return x.TieBreakAverage < y.TieBreakAverage;
    case PoolSortTieBreak:
        if (x.TieBreakAverage != y.TieBreakAverage) return x.TieBreakAverage < y.TieBreakAverage;
        if (x.TieBreakWeeks != y.TieBreakWeeks) return x.TieBreakWeeks > y.TieBreakWeeks;
        if (x.Busts != y.Busts) return x.Busts < y.Busts;
        return x.Percentage > y.Percentage;
    case PoolSortTotalWins:
        if (x.Wins != y.Wins) return x.Wins > y.Wins;
        if (x.Percentage != y.Percentage) return x.Percentage > y.Percentage;
        if (x.Busts != y.Busts) return x.Busts < y.Busts;
        return x.TieBreakAverage < y.TieBreakAverage;
    default: // Percentage, also for a value the options never write
        if (x.Percentage != y.Percentage) return x.Percentage > y.Percentage;
        if (x.Busts != y.Busts) return x.Busts < y.Busts;
        return x.TieBreakAverage < y.TieBreakAverage;
    }
}

bool MeetsMinimum(const PlayerStanding& p, const StandingsOptions& options)
{
    return (options.CountByWeeks ? p.Weeks : p.Games()) >= options.MinimumCount;
}

std::vector<int> RankPlayers(const Season& s, const Standings& st, const StandingsOptions& options)
{
    const int count = static_cast<int>(st.Players.size());
    std::vector<int> order;
    order.reserve(static_cast<std::size_t>(count));
    // Everyone starts as qualified, and only To Date standings apply the minimum, so in other
    // periods the sort keys alone decide.
    std::vector<char> qualified(static_cast<std::size_t>(std::max(count, 1)), 1);
    const bool toDate = options.Period == StandingsPeriod::ToDate;
    for (int p = FirstPlayer; p < count; ++p) {
        const PlayerStanding& ps = st.Players[p];
        if (ps.Name.isEmpty())
            continue;
        order.push_back(p);
        if (toDate)
            qualified[p] = MeetsMinimum(ps, options);
    }

    auto precedes = [&](int a, int b) {
        // Players below the minimum follow all the others, however good their figures. This
        // grouping is why the list needs just one separator.
        if (qualified[a] != qualified[b])
            return qualified[a] > qualified[b];
        return RanksAbove(s, st.Players[a], st.Players[b]);
    };
    // Level players stay in order of their player numbers, as order was filled that way.
    std::stable_sort(order.begin(), order.end(), precedes);
    return order;
}

std::vector<StandingsLine> RankAndListStandings(const Season& s, const Standings& st,
                                                const StandingsOptions& options)
{
    std::vector<StandingsLine> lines;
    const std::vector<int> order = RankPlayers(s, st, options);
    lines.reserve(order.size() + 1);
    const bool toDate = options.Period == StandingsPeriod::ToDate;
    bool separatorShown = false;
    int position = 0;
    for (int p : order) {
        const PlayerStanding& ps = st.Players[p];
        // Players with no graded game are not listed and use up no position.
        if (ps.Games() <= 0)
            continue;
        const int n = options.CountByWeeks ? ps.Weeks : ps.Games();
        // With a minimum of 20 games and players at 48, 45 and 12, the separator stands before the
        // third, who is still numbered 3. If nobody listed reaches the minimum, it is the first
        // line.
        if (toDate && n < options.MinimumCount && !separatorShown) {
            const QString number = QString::number(options.MinimumCount);
            lines.push_back({options.CountByWeeks
                                 ? QStringLiteral("--------------------- Minimum Weeks set at ") + number
                                       + QStringLiteral(" ----------------------")
                                 : QStringLiteral("--------------------- Minimum Games set at ") + number
                                       + QStringLiteral(" ---------------------"),
                             0});
            separatorShown = true;
        }
        ++position;
        QString text;
        // The 42 characters after the name plus 3 for the position and 2 for the bracket and
        // blank.
        text.reserve(NameWidth + 47);
        AppendNumber(text, position, 3);
        text += QLatin1StringView(") ");
        AppendStandingLine(text, ps, s.TieBust);
        lines.push_back({std::move(text), p});
    }
    return lines;
}

} // namespace kestrel
