#pragma once

// The playoff picture of a 32-team season: each conference's seeds at a
// week, by the league's seeding and wild-card steps.

#include "league/division_ranking.h"
#include "season/season.h"
#include "league/team_records.h"

#include <QString>

#include <array>
#include <vector>

namespace kestrel {

enum class Berth { Division, WildCard, Out };

struct PlayoffClub {
    int Seed = 0; // 1 .. the conference's playoff clubs; 0 for a club out
    int Team = 0;
    Berth How = Berth::Out;
    // A coin toss would have placed it: in its division or among the seeds.
    bool CoinToss = false;
    TeamRecord Record;
};

struct ConferencePicture {
    QString Name; // "AFC" or "NFC"
    std::vector<PlayoffClub> Seeds;
    std::vector<PlayoffClub> FirstOut; // the next two clubs
};

struct PlayoffPicture {
    int Week = 0; // the week the records run to
    std::array<ConferencePicture, 2> Conferences;
    bool AnyCoinToss() const;
};

// The clubs out shown after the seeds.
inline constexpr int ClubsOutShown = 2;
// Division winners among each conference's seeds.
inline constexpr int DivisionSeeds = 4;

// The week the seeds are those of: a postseason week shows the picture of
// the last regular week.
int PlayoffWeek(const Season& season, int week);

// The picture at week (a 32-team season; empty conferences otherwise).
PlayoffPicture ComputePlayoffPicture(const Season& season, int week);

} // namespace kestrel
