/*
 * Turns the season's counted games into division tables: it adds up each team's records, puts a
 * division in order and lays it out as fixed-width text. BuildTables has to run first, since the
 * ordering and formatting functions read the DivisionRecords it returns, percentages included. The
 * order takes one of two routes: a Modern league is ranked by ClubStandings for the week held in
 * the records, any other by sorting the numbers in DivisionSlots with RanksAboveInDivision. For a
 * division outside the league's range the functions that take one return an empty result or false.
 */
#include "league/division_tables.h"

#include "league/division_ranking.h"
#include "season/teams.h"

#include <algorithm>

namespace kestrel {

namespace {

// The caption puts this after a name of 15 characters, so W stands in column 15, over the units
// digit of the wins that FormatTableLine prints in columns 14 and 15. A change to one of these
// widths has to be matched in the other.
constexpr const char* ColumnHeader = "W  L  T   F   A  Pct%     vs.Conference       vs.Division";
constexpr int DivisionNameWidth = 15;
constexpr int LocationWidth = 13;

QString Figure(int value, int width)
{
    // rightJustified pads but does not cut: 7 in width 2 gives " 7", while 100 in width 2 stays
    // three characters long and pushes the rest of the line to the right.
    return QString::number(value).rightJustified(width);
}

// First difference of two figures: +1 when a's is better, -1 when b's is.
int Higher(int a, int b)
{
    return a > b ? 1 : a < b ? -1 : 0;
}

} // namespace

QString DivisionCaption(const Season& s, int division)
{
    if (division < FirstDivision || division > s.League.LastDivision)
        return {};
    return DivisionName(s, division).leftJustified(DivisionNameWidth) + QLatin1String(ColumnHeader);
}

DivisionRecords BuildTables(const Season& s, int week, MessageSink& sink)
{
    DivisionRecords r;
    r.Week = week;
    ForEachCountedGame(s, week, [&](const LeagueGame& g) {
        const Outcome outcome = g.StraightUp();
        const Result visitor = ResultFor(outcome, Side::Visitor);
        const Result home = ResultFor(outcome, Side::Home);
        // The closest kind is the loop's upper bound, so the kinds have to stay numbered from the
        // widest to the closest. A game between division rivals then counts overall, in the
        // conference and in the division.
        const int closest = TeamGroups(s, g.Visitor, g.Home, sink);
        for (int kind = static_cast<int>(RecordKind::Overall); kind <= closest; ++kind) {
            AddOutcome(r.Rec[g.Visitor][kind], g.VisitorScore, g.HomeScore, visitor);
            AddOutcome(r.Rec[g.Home][kind], g.HomeScore, g.VisitorScore, home);
        }
        // The pair is stored from both sides: after a 20-17 win of a over b, [a][b] holds the win
        // and [b][a] the loss.
        AddOutcome(r.H2H[g.Visitor][g.Home], g.VisitorScore, g.HomeScore, visitor);
        AddOutcome(r.H2H[g.Home][g.Visitor], g.HomeScore, g.VisitorScore, home);
    });
    for (auto& kinds : r.Rec)
        for (TeamRecord& rec : kinds)
            ComputePercentage(rec);
    for (auto& row : r.H2H)
        for (TeamRecord& rec : row)
            ComputePercentage(rec);
    return r;
}

bool RanksAboveInDivision(const Season& s, const DivisionRecords& r, int a, int b)
{
    const TeamRecord& oa = r.rec(a, RecordKind::Overall);
    const TeamRecord& ob = r.rec(b, RecordKind::Overall);
    const TeamRecord& ca = r.rec(a, RecordKind::Conference);
    const TeamRecord& cb = r.rec(b, RecordKind::Conference);
    const TeamRecord& da = r.rec(a, RecordKind::Division);
    const TeamRecord& db = r.rec(b, RecordKind::Division);
    // Teams that have not met yet both have an empty record here, so the step is level and the
    // next one decides.
    const int headToHead = Higher(r.H2H[a][b].Pct, r.H2H[b][a].Pct);

    int verdict = Higher(oa.Pct, ob.Pct);
    // Before the last regular week teams may have played different numbers of games, so equal
    // percentages can hide different records: 6-2 and 3-1 are both .750, and Higher(6, 3) puts the
    // first team ahead. Losses are passed the other way round, b's first, because fewer are
    // better. The list is worked out in full; the loop takes its first step that is not level.
    if (r.Week < s.LastRegularWeek) {
        for (int next : {Higher(oa.W, ob.W), Higher(ob.L, oa.L), headToHead,
                         Higher(da.Pct, db.Pct), Higher(da.W, db.W), Higher(db.L, da.L),
                         Higher(ca.Pct, cb.Pct), Higher(ca.W, cb.W), Higher(cb.L, ca.L)}) {
            if (verdict != 0)
                break;
            verdict = next;
        }
    } else {
        for (int next : {headToHead, Higher(da.Pct, db.Pct), Higher(ca.Pct, cb.Pct),
                         Higher(da.Net(), db.Net()), Higher(oa.Net(), ob.Net())}) {
            if (verdict != 0)
                break;
            verdict = next;
        }
    }
    // Teams level on every step give false whichever is asked about first, so neither counts as
    // above the other.
    return verdict > 0;
}

std::vector<int> OrderDivision(const Season& s, const DivisionRecords& r, int division)
{
    std::vector<int> order;
    if (division < FirstDivision || division > s.League.LastDivision)
        return order;
    if (s.League.Modern()) {
        // The 32-team league ranks as the league does; the places left over stay empty.
        for (const RankedClub& club : ClubStandings(s, r.Week).RankDivision(division))
            order.push_back(club.Team);
        order.resize(static_cast<std::size_t>(s.League.PositionCount), NoTeam);
        return order;
    }
    for (int place = FirstPosition; place <= s.League.LastPosition; ++place) {
        const int team = s.DivisionSlots[division][place];
        // A place holding a number that is no team of the league stays empty.
        order.push_back(team > NoTeam && team <= s.League.LastTeam ? team : NoTeam);
    }
    // Empty places are compared as well, through the records in row NoTeam, which is why the
    // arrays have one row more than there are teams.
    ExchangeOrder(order, [&](int a, int b) { return RanksAboveInDivision(s, r, a, b); });
    return order;
}

std::vector<TeamLine> ShowDivision(const Season& s, const DivisionRecords& r, int division)
{
    std::vector<TeamLine> lines;
    if (s.League.Modern() && division >= FirstDivision && division <= s.League.LastDivision) {
        // RankDivision returns its vector by value, and the loop keeps that vector alive. The
        // ClubStandings object is a temporary that may be gone before the body runs, so a
        // reference into it would dangle.
        for (const RankedClub& club : ClubStandings(s, r.Week).RankDivision(division)) {
            QString text = FormatTableLine(s, r, club.Team);
            if (club.CoinToss)
                text[CoinTossMarkColumn] = QChar::fromLatin1(CoinTossMark);
            lines.push_back({text, club.Team});
        }
        return lines;
    }
    for (int team : OrderDivision(s, r, division))
        if (team != NoTeam && IsTeamInUse(s.TeamLocation[team]))
            lines.push_back({FormatTableLine(s, r, team), team});
    return lines;
}

bool DivisionHasCoinToss(const Season& s, const DivisionRecords& r, int division)
{
    if (!s.League.Modern() || division < FirstDivision || division > s.League.LastDivision)
        return false;
    const std::vector<RankedClub> ranked = ClubStandings(s, r.Week).RankDivision(division);
    return std::any_of(ranked.begin(), ranked.end(), [](const RankedClub& club) { return club.CoinToss; });
}

QString FormatTableLine(const Season& s, const DivisionRecords& r, int team)
{
    // The name is looked up with the number as given; only afterwards is a number out of range
    // turned into NoTeam, so that the records are read inside the array.
    QString line = TeamName(s, team).leftJustified(LocationWidth);
    if (team < NoTeam || team > s.League.LastTeam)
        team = NoTeam;
    for (RecordKind kind : {RecordKind::Overall, RecordKind::Conference, RecordKind::Division}) {
        const TeamRecord& rec = r.rec(team, kind);
        line += u' ' + Figure(rec.W, 2) + u' ' + Figure(rec.L, 2) + u' ' + Figure(rec.T, 2);
        if (kind == RecordKind::Overall)
            line += u' ' + Figure(rec.F, 3) + u' ' + Figure(rec.A, 3);
        line += u' ' + FormatPct(rec.Pct) + QStringLiteral("   ");
    }
    return line;
}

QString HeadToHeadMessage(const Season& s, const DivisionRecords& r, const std::vector<int>& listed)
{
    auto wlt = [](const TeamRecord& rec) {
        return u'[' + QString::number(rec.W) + u' ' + QString::number(rec.L) + u' ' + QString::number(rec.T) + u']';
    };
    auto valid = [&s](int team) { return team > NoTeam && team <= s.League.LastTeam; };
    QString text;
    for (std::size_t i = 0; i < listed.size(); ++i)
        for (std::size_t j = i + 1; j < listed.size(); ++j) {
            const int a = listed[i];
            const int b = listed[j];
            if (!valid(a) || !valid(b))
                continue;
            text += wlt(r.H2H[a][b]) + u' ' + TeamName(s, a) + QStringLiteral(" - ") + TeamName(s, b) + u' '
                    + wlt(r.H2H[b][a]) + QLatin1String(CRLF);
        }
    return text;
}

} // namespace kestrel
