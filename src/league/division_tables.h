#pragma once

#include "league/division_ranking.h"
#include "season/message_sink.h"
#include "league/team_records.h"

#include <QString>

#include <array>
#include <vector>

namespace kestrel {

inline constexpr const char* TablesCaption = "NFL Tables";
inline constexpr const char* HeadToHeadTitle = "[W L T] Head To Head";

// The frame caption of a division of the season's league: its name in 15
// characters and the column header.
QString DivisionCaption(const Season& s, int division);

// The records the division tables are ordered and shown by, through one week.
struct DivisionRecords {
    int Week = 0;
    // [team][RecordKind]
    std::array<std::array<TeamRecord, RecordKindCount>, MostTeams + 1> Rec{};
    // [a][b]: a's record in the games between a and b.
    std::array<std::array<TeamRecord, MostTeams + 1>, MostTeams + 1> H2H{};

    const TeamRecord& rec(int team, RecordKind kind) const { return Rec[team][static_cast<int>(kind)]; }
};

// Every counted game of weeks 1 .. week, straight up, in each team's records
// from Overall up to the closest relation of the two teams (TeamGroups
// reports a team that plays in no division through sink), and in the
// head-to-head records of the pair; then every percentage.
DivisionRecords BuildTables(const Season& season, int week, MessageSink& sink);

// Whether team a ranks above team b in their division. Up to the week before
// the last regular week wins and losses break a tie in percentage before the
// games between the two; from the last regular week on they no longer count.
bool RanksAboveInDivision(const Season& season, const DivisionRecords& records, int a, int b);

// The division's places in table order: the team numbers of its places (0 for
// an empty one) reordered by the exchange procedure; in a 32-team season the
// division's clubs in use as the league ranks them, then the empty places.
std::vector<int> OrderDivision(const Season& season, const DivisionRecords& records, int division);

// The division's lines in table order: one per team in use. In a 32-team
// season the line of a team a coin toss would have placed carries
// CoinTossMark in place of the space after its overall percentage.
std::vector<TeamLine> ShowDivision(const Season& season, const DivisionRecords& records, int division);

// The column of that mark, and whether a 32-team division has such a place.
inline constexpr int CoinTossMarkColumn = 36;
bool DivisionHasCoinToss(const Season& season, const DivisionRecords& records, int division);

// The 75-character line of a team: name, overall record with points, and the
// records against the conference and the division.
QString FormatTableLine(const Season& season, const DivisionRecords& records, int team);

// The head-to-head message of listed teams, one line per pair in list order:
// "[1 0 0] Dallas - NY Giants [0 1 0]" and CR LF.
QString HeadToHeadMessage(const Season& season, const DivisionRecords& records, const std::vector<int>& listed);

} // namespace kestrel
