#include "standings.h"

#include "settings_access.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace kestrel {

namespace {

// A scheduled game of one week as every player sees it. Adjusted scores are
// kept in tenths of a point, so grading compares integers and a tied game
// against the spread is a tie however the spreads are split.
struct GameView {
    int game = 0;
    bool played = false;
    bool simulated = false;  // the unplayed tie-break game under a what-if outcome
    bool tieBreak = false;
    int adjustedVisitor = 0; // tenths, after any what-if replacement
    int adjustedHome = 0;
    int totalPoints = 0;     // real scores, for the Total Points method
};

int SafeWeekCount(const Season& s)
{
    std::size_t n = std::min({s.Schedule.size(), s.Scores.size(), s.Spread.size()});
    return n == 0 ? 0 : std::min(s.MaxWeeks, static_cast<int>(n) - 1);
}

std::vector<GameView> ViewWeek(const Season& s, int w, int week, int tieBreakGame, Possibility possibility)
{
    std::vector<GameView> games;
    games.reserve(MaxGames);
    const bool useActual = possibility == Possibility::Actual;
    for (int g = FirstGame; g <= MaxGames; ++g) {
        const auto [vs, hs] = GameSlots(g);
        if (s.Schedule[w][vs] == NoTeam || s.Schedule[w][hs] == NoTeam)
            continue;
        GameView v;
        v.game = g;
        const int sv = s.Scores[w][vs];
        const int sh = s.Scores[w][hs];
        v.played = sv != 0 || sh != 0;
        v.tieBreak = g == tieBreakGame;
        v.totalPoints = sv + sh;
        const bool whatIf = !useActual && v.tieBreak && w == week;
        if (v.played) {
            v.adjustedVisitor = 10 * sv + (s.IgnoreSpread ? 0 : s.Spread[w][vs]);
            v.adjustedHome = 10 * sh + (s.IgnoreSpread ? 0 : s.Spread[w][hs]);
        } else if (whatIf) {
            v.simulated = true;
        } else {
            continue; // grades nothing
        }
        if (whatIf) {
            v.adjustedVisitor = possibility == Possibility::Home ? 0 : 10;
            v.adjustedHome = possibility == Possibility::Visitor ? 0 : 10;
        }
        games.push_back(v);
    }
    return games;
}

struct Tally {
    int wins = 0, losses = 0, ties = 0;
    int pointHalves = 0;
    int errorTenths = 0;
    int tieBreakWeeks = 0, busts = 0, weeks = 0;
};

} // namespace

MinimumRule MakeMinimumRule(int minPoolWeeks, int minPoolGames)
{
    if (minPoolWeeks > 0)
        return {minPoolWeeks, true};
    return {minPoolGames > 0 ? minPoolGames : 0, false};
}

std::vector<QString> ReadPlayerNames(const IniFile& doc, int maxPlayers)
{
    std::vector<QString> names(static_cast<std::size_t>(std::max(maxPlayers, 0)) + 1);
    for (int p = FirstPlayer; p <= maxPlayers; ++p)
        names[p] = ReadIniString(doc, QStringLiteral("PLAYER%1").arg(p), QStringLiteral("Name"), QString());
    return names;
}

std::vector<QString> ReadPlayerNames(const QString& iniFile, int maxPlayers)
{
    return ReadPlayerNames(*CachedIniFile(iniFile), maxPlayers);
}

int FirstWeekOfPeriod(StandingsPeriod period, int week)
{
    switch (period) {
    case StandingsPeriod::ToDate: return FirstWeek;
    case StandingsPeriod::Postseason: return DefaultLastRegularWeek + 1;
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
    if (!anyNamed || week < FirstWeek || week > weekCount)
        return result;

    const int first = FirstWeekOfPeriod(options.Period, week);
    const int tieBreakGame = MaxGames - s.MissingGameSlots;
    std::vector<std::vector<GameView>> weeks;
    for (int w = first; w <= week; ++w)
        weeks.push_back(ViewWeek(s, w, week, tieBreakGame, options.possibility));

    const bool byConfidence = s.PoolSort == PoolSortConfidence || options.ConfidenceAlways;
    const bool winningMargin = s.TieBreak == TieBreakWinningMargin;

    for (int p = FirstPlayer; p <= maxPlayers; ++p) {
        PlayerStanding& out = result.Players[p];
        if (out.Name.isEmpty())
            continue;
        if (p >= static_cast<int>(s.Picks.size()) || p >= static_cast<int>(s.Confidence.size()))
            continue;
        const auto& picks = s.Picks[p];
        const auto& confidence = s.Confidence[p];
        Tally t;
        for (int w = first; w <= week; ++w) {
            if (w >= static_cast<int>(picks.size()) || w >= static_cast<int>(confidence.size()))
                break;
            const PickRow& row = picks[w];
            const int guess = row[TieBreakIndex];
            bool hadPick = false;
            for (const GameView& g : weeks[w - first]) {
                const int pick = row[g.game];
                if (pick == 0)
                    continue;
                const int value = byConfidence ? confidence[w][g.game] : 1;
                const int lead = g.adjustedVisitor - g.adjustedHome; // > 0: the visitor covers
                const bool pickedVisitor = pick == 2;
                const bool pickedHome = pick == 1;
                if (lead == 0) {
                    ++t.ties;
                    t.pointHalves += value;
                } else if ((lead > 0 && pickedVisitor) || (lead < 0 && pickedHome)) {
                    ++t.wins;
                    t.pointHalves += 2 * value;
                } else if (pickedVisitor || pickedHome) {
                    ++t.losses;
                }
                if (g.simulated) {
                    if (g.tieBreak) {
                        t.errorTenths += 10 * std::abs(guess);
                        ++t.tieBreakWeeks;
                    }
                    continue;
                }
                hadPick = true;
                if (!g.tieBreak)
                    continue;
                if (winningMargin) {
                    const int margin = pickedVisitor ? lead : -lead;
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
        // Each figure is the exact quotient rounded once to single precision,
        // the same value a running single-precision sum gives for whole and
        // half points.
        out.Points = static_cast<float>(t.pointHalves / 2.0);
        const int games = out.Games();
        out.Percentage = games > 0 ? static_cast<float>((2.0 * t.wins + t.ties) / (2.0 * games)) : 0.0f;
        out.TieBreakAverage =
            t.tieBreakWeeks > 0 ? static_cast<float>(t.errorTenths / (10.0 * t.tieBreakWeeks)) : 0.0f;
    }

    if (first > week)
        return result; // an empty range never reaches the last game
    LastGameInfo& last = result.LastGame;
    const auto [vs, hs] = GameSlots(MaxGames);
    last.Visitor = s.Schedule[week][vs];
    last.Home = s.Schedule[week][hs];
    last.VisitorScore = s.Scores[week][vs];
    last.HomeScore = s.Scores[week][hs];
    if (last.Scheduled() && last.Played()) {
        const int pv = s.IgnoreSpread ? 0 : s.Spread[week][vs];
        const int ph = s.IgnoreSpread ? 0 : s.Spread[week][hs];
        last.AdjustedVisitor = static_cast<float>((10 * last.VisitorScore + pv) / 10.0);
        last.AdjustedHome = static_cast<float>((10 * last.HomeScore + ph) / 10.0);
    }
    return result;
}

std::vector<int> RankPlayers(const Season& s, const Standings& st, const StandingsOptions& options)
{
    const int count = static_cast<int>(st.Players.size());
    std::vector<int> order;
    order.reserve(static_cast<std::size_t>(count));
    std::vector<char> qualified(static_cast<std::size_t>(std::max(count, 1)), 1);
    const bool toDate = options.Period == StandingsPeriod::ToDate;
    for (int p = FirstPlayer; p < count; ++p) {
        const PlayerStanding& ps = st.Players[p];
        if (ps.Name.isEmpty())
            continue;
        order.push_back(p);
        if (toDate) {
            const int n = options.CountByWeeks ? ps.Weeks : ps.Games();
            qualified[p] = n >= options.MinimumCount;
        }
    }

    auto precedes = [&](int a, int b) {
        if (qualified[a] != qualified[b])
            return qualified[a] > qualified[b];
        const PlayerStanding& x = st.Players[a];
        const PlayerStanding& y = st.Players[b];
        switch (s.PoolSort) {
        case PoolSortConfidence:
            if (x.Points != y.Points) return x.Points > y.Points;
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
    };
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
        if (ps.Games() <= 0)
            continue;
        const int n = options.CountByWeeks ? ps.Weeks : ps.Games();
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
        lines.push_back({QString::number(position).rightJustified(3, u' ') + QStringLiteral(") ")
                             + FormatStandingLine(ps, s.TieBust),
                         p});
    }
    return lines;
}

QString FormatSingle(float value, int decimals, bool leadingZero)
{
    // Seven significant digits as "d.dddddde±x", the way the value has always
    // been written before the pattern rounds it.
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.6e", static_cast<double>(value));
    const char* c = buf;
    bool negative = false;
    if (*c == '-') {
        negative = true;
        ++c;
    }
    if (*c < '0' || *c > '9') // inf or nan: nothing sensible to round
        return QString::fromLatin1(buf);
    char digits[7];
    int n = 0;
    for (; *c && *c != 'e'; ++c)
        if (*c >= '0' && *c <= '9' && n < 7)
            digits[n++] = *c;
    const int exponent = *c == 'e' ? std::atoi(c + 1) : 0;

    // The value is 0.d1d2...d7 × 10^(exponent + 1); keep the digits in front
    // of the last shown decimal and round half away from zero on the next.
    const int intDigits = exponent + 1;
    const int kept = intDigits + decimals;
    std::string number; // the shown digits without the point, most significant first
    if (kept >= 0) {
        for (int i = 0; i < kept; ++i)
            number.push_back(i < n ? digits[i] : '0');
        if (kept < n && digits[kept] >= '5') {
            int i = static_cast<int>(number.size()) - 1;
            for (; i >= 0 && number[i] == '9'; --i)
                number[i] = '0';
            if (i >= 0)
                ++number[i];
            else
                number.insert(number.begin(), '1');
        }
    }
    if (static_cast<int>(number.size()) < decimals)
        number.insert(number.begin(), decimals - number.size(), '0');
    std::string whole = number.substr(0, number.size() - decimals);
    const std::string fraction = number.substr(number.size() - decimals);
    whole.erase(0, std::min(whole.find_first_not_of('0'), whole.size()));
    if (whole.empty() && leadingZero)
        whole = "0";
    const bool zero = number.find_first_not_of('0') == std::string::npos;
    std::string text = (negative && !zero ? "-" : "") + whole;
    if (decimals > 0)
        text += "." + fraction;
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

QString FormatStandingLine(const PlayerStanding& p, bool tieBust)
{
    QString name = p.Name.left(NameWidth);
    if (name.size() == NameWidth && name.back().isHighSurrogate())
        name.chop(1); // never leave half a character
    QString line = name.leftJustified(NameWidth, u' ');
    line.reserve(NameWidth + 47);
    line += QString::number(p.Weeks).rightJustified(4, u' ');
    line += QString::number(p.Wins).rightJustified(4, u' ');
    line += QString::number(p.Losses).rightJustified(4, u' ');
    line += QString::number(p.Ties).rightJustified(4, u' ');
    line += FormatSingle(p.Points, 1, false).rightJustified(8, u' ');
    line += FormatSingle(p.Percentage, 3, false).rightJustified(7, u' ');
    line += FormatSingle(p.TieBreakAverage, 1, true).rightJustified(6, u' ');
    if (tieBust && p.Busts > 0)
        line += (p.Busts == 1 ? QString() : QString::number(p.Busts)).rightJustified(4, u' ') + u'*';
    return line;
}

} // namespace kestrel
