#pragma once

// What the player list decides, kept apart from its widgets: the numbers
// handed to new players, the order of the list, and what a save writes.

#include "season/merged_save.h"
#include "season/season.h"

#include <QString>

#include <utility>
#include <vector>

namespace kestrel {

struct PlayerEntry {
    QString name; // trimmed
    int number = 0;
};

// The working list of the player list dialog. A player's number never
// changes while it exists; numbers freed by removed players are handed out again.
class PlayerList {
public:
    // storedNames[p] for p = 1 .. maxPlayers as the file held them when the dialog opened.
    PlayerList(const std::vector<QString>& storedNames, int maxPlayers);

    // Sorted by name without regard to case.
    const std::vector<PlayerEntry>& Entries() const { return entries_; }
    int MaxPlayers() const { return maxPlayers_; }
    int WorkingMaxIndex() const { return WorkingMaxIndex_; }
    bool NumberReused(int number) const;
    // The name the file held for number when the dialog opened (trimmed).
    QString StoredName(int number) const;
    // The entry of number; nullptr when no player has it.
    const PlayerEntry* Find(int number) const;
    // Another entry whose name equals name without regard to case; nullptr when none.
    const PlayerEntry* SameName(const QString& name, int exceptNumber = 0) const;

    // Adds a player under the next free number and returns that number.
    int Add(const QString& name);
    void Rename(int number, const QString& name);
    void Remove(int number);

    // The smallest number 1 .. WorkingMaxIndex no entry holds; when every one
    // is taken, WorkingMaxIndex grows by one and gives the new number.
    int NextFreeNumber();

    // Whether number went to a player added in this dialog.
    bool IsAdded(int number) const;
    // Gives the player added under from the number to instead.
    void MoveAdded(int from, int to);

private:
    void Insert(PlayerEntry entry);

    std::vector<PlayerEntry> entries_;
    std::vector<QString> stored_;       // [1 .. maxPlayers_]
    std::vector<bool> NumberReused_;    // [1 .. maxPlayers_]
    std::vector<bool> added_;           // numbers handed to a new player in this dialog
    int maxPlayers_ = 0;
    int WorkingMaxIndex_ = 0;
};

// The names a list the organiser chooses a player from shows, in the order
// of players: a name that more than one player has (without regard to case)
// gets the player's number beside it, "Pat (3)", so the two can be told
// apart; other names stay as they are. Printed reports show plain names.
std::vector<QString> ChooserNames(const std::vector<PlayerEntry>& players);

struct PlayerSave {
    std::vector<Edit> edits;
    int newMaxPlayers = 0;
    bool maxPlayersChanged = false;
    // Numbers whose picks start clean: cleared players and numbers handed to new players.
    std::vector<int> cleanNumbers;
};

// The save of the player list as one batch: the clearing pass (a removed
// player's name emptied and its pick and confidence records deleted; also
// for a number handed to a new player), the writing pass (the names that
// differ from what the file held at opening), and MaxPlayers following the
// highest number in use.
PlayerSave PlanPlayerSave(const PlayerList& list, int maxWeeks);

// The player list's save merged into the file as it is now: a player added
// here whose number the file gave to someone else meanwhile gets the next
// number free in the file (moved says from which to which); names are
// merged one by one; MaxPlayers covers the players of both.
struct PlayerMerge {
    PlayerList list;
    std::vector<std::pair<int, int>> moved;
    PlayerSave save;
    std::vector<FieldChange> changes;
};
PlayerMerge MergePlayerSave(const PlayerList& list, int maxWeeks, const IniFile& now);

// A number's picks as a fresh load gives them: no picks, no tie-break guess,
// confidence 1 for a named player and 0 for a number nobody holds.
void ResetPlayerPicks(Season& s, int number, bool named);

} // namespace kestrel
