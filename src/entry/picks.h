#pragma once

// What the picks dialog decides, kept apart from its widgets: the week's
// option captions and shown games, the confidence verdicts, the fills of
// the confidence buttons, and which pick records a save has to write.

#include "season/merged_save.h"
#include "season/season.h"
#include "season/season_keys.h"

#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace kestrel {

using PicksArray = std::vector<std::vector<PickRow>>;            // [player][week]
using ConfidenceArray = std::vector<std::vector<ConfidenceRow>>; // [player][week]

// Pick codes.
inline constexpr int PickNone = 0;
inline constexpr int PickHome = 1;
inline constexpr int PickVisitor = 2;

// Option i belongs to game i / 3 + 1: visitor, home, "None" in that order.
constexpr int GameOfOption(int option) { return option / 3 + 1; }
constexpr int PickOfOption(int option) { return 2 - option % 3; }
// The option that shows pick code of game; -1 for a code no option shows.
constexpr int OptionOfPick(int game, int code)
{
    return code >= PickNone && code <= PickVisitor ? 3 * (game - 1) + (2 - code) : -1;
}

struct WeekSetup {
    std::array<QString, MostOptions + 1> captions; // [option]
    GameFlags shown{};                             // [game]: both teams named
    int numGames = 0;
};
// Captions: "None" for every third option, else the slot's team name followed
// by its spread text. A game is shown only when both of its slots name a team;
// a spread on an empty slot does not make it one.
WeekSetup SetUpWeek(const Season& s, int week);

// "&Confidence Entry (1 to N):", empty for a week without games.
QString ConfidencePrompt(int numGames);

inline constexpr const char* VerdictOk = "OK";
inline constexpr const char* VerdictDuplicate = "Duplicate";
// "Invalid (use 1 to N)".
QString InvalidVerdict(int numGames);

struct ConfidenceVerdicts {
    std::array<QString, MostGames + 1> verdict; // [game]; empty for games not shown
    std::array<bool, MostGames + 1> unused{};   // [value 1 .. numGames]: no shown game holds it
    bool allValid = true;
};
// values[g] is the number in game g's box (index 0 unused, one entry a game
// of the league); only shown games take part.
ConfidenceVerdicts ValidateConfidence(std::span<const int> values, const GameFlags& shown,
                                      int numGames);

// A week with no pick, no guess and the 1 that a missing record gives on
// every shown game: nothing was entered yet, so its boxes open blank rather
// than as a row of duplicates.
bool ConfidenceNotEntered(const PickRow& picks, const ConfidenceRow& confidence, const GameFlags& shown,
                          int maxGames);

// Picks entered while the pool kept no confidence points leave no record of
// them: with no record stored, the 1 it gives on every shown game is
// nothing entered either, whatever was picked.
bool ConfidenceNeverStored(bool recordStored, const ConfidenceRow& confidence, const GameFlags& shown,
                           int maxGames);

// The pick a key makes in a game of a week: V the visitor, H the home team,
// any other letter the one team whose location begins with it (a letter
// both or neither begin with makes none). -1: no pick.
int PickOfKey(const Season& s, int week, int game, QChar key);

enum class ConfidenceFill { Ascend = 0, Random = 1, Descend = 2 };
// The values written into the shown games' boxes, top to bottom. random(n)
// gives 0 .. n-1; Random draws until each value is new, a permutation of 1 .. n.
std::vector<int> FillConfidence(ConfidenceFill kind, int numGames,
                                const std::function<std::uint32_t(std::uint32_t)>& random);

// Records as the season file keeps them: one pick digit a game of the league
// (games 1 .. maxGames) and the two-digit guess; one confidence character a game.
QString EncodePickRecord(const PickRow& picks, int maxGames);
QString EncodeConfidenceRecord(const ConfidenceRow& confidence, int maxGames);
// What a missing record stands for.
QString DefaultPickRecord(int maxGames);
QString DefaultConfidenceRecord(int maxGames);


// The records of players for weeks 1 .. maxWeeks that the user changed: the
// working copies differ from the copies taken when the dialog opened. Each
// pick, confidence value and guess is a field of its own, so a save merges
// only those into the file and keeps what another program saved meanwhile.
// In player, week, picks-then-confidence order.
std::vector<FieldChange> ChangedRecords(const std::vector<int>& players, int maxWeeks, const PicksArray& openingPicks,
                                        const ConfidenceArray& openingConfidence, const PicksArray& picks,
                                        const ConfidenceArray& confidence, int maxGames);

} // namespace kestrel
