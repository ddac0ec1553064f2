#pragma once

// The pool's history: every season in the season folder, the current one and
// the archived KES<year>.INI files, ranked as the standings rank them to date
// at the end of the regular season, and the players across those seasons.

#include "storage/ini_file.h"
#include "season/season.h"
#include "pool/standings.h"

#include <QString>

#include <vector>

namespace kestrel {

// A player the season's standings rank, with the place the history gives:
// everyone level with the first shares place 1.
struct SeasonPlace {
    QString Name;
    int Place = 0;
};

struct SeasonHistory {
    // The archived file's year; for the current season the year of its
    // first kickoff, or "Current" when the file keeps none.
    QString Year;
    QString File;
    bool Current = false;
    // Why the season could not be read, naming the file but not its folder;
    // empty when it was read.
    QString Problem;
    // Every scheduled game of the last regular week is played. Only a
    // finished season has a winner; an unfinished one has a leader.
    bool Finished = false;
    int LastRegularWeek = 0;
    // The first of the standings and every player level with the first.
    std::vector<PlayerStanding> Winners;
    // Every ranked player in the standings' order.
    std::vector<SeasonPlace> Ranked;

    bool Readable() const { return Problem.isEmpty(); }
    int Players() const { return static_cast<int>(Ranked.size()); }
};

// One player across the seasons, known by name without regard to case or
// runs of blanks, spelt as the latest season has it.
struct PlayerRecord {
    QString Name;
    int Seasons = 0;   // seasons in which the standings rank the player
    int Wins = 0;      // finished seasons won, a shared first place included
    int BestPlace = 0; // best place of a finished season; 0 when none
};

struct PoolHistory {
    QString Folder;
    std::vector<SeasonHistory> Seasons; // by year; the current season last of its year
    std::vector<PlayerRecord> Players;  // most wins first, then best place, seasons played, name
    int ReadableSeasons() const;
};

// The year the current season is of: that of its earliest kickoff; empty
// when the file keeps no kickoff.
QString ScheduleYear(const Season& season);

// The history of a season loaded from doc.
SeasonHistory SeasonHistoryOf(const Season& season, const IniFile& doc);
// Reads and ranks the season file at path; a file that cannot be read, or
// holds no season, comes back with its Problem.
SeasonHistory ReadSeasonHistory(const QString& path, const QString& year, bool current);
// The players across the readable seasons.
std::vector<PlayerRecord> ComputePlayerRecords(const std::vector<SeasonHistory>& seasons);
// Every season in the folder of defaultIniFile.
PoolHistory ComputePoolHistory(const QString& defaultIniFile);

} // namespace kestrel
