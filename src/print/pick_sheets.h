#pragma once

#include "storage/ini_file.h"
#include "season/season.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace kestrel {

class ReportOutput;

// What one pick-sheet job prints: the week, the sheets, and the texts read
// from the season file when the job runs.
struct PickSheetJob {
    int Week = FirstWeek;
    // Headings of the sheets: a player's name on a personalised sheet, empty
    // on a sheet for anyone.
    std::vector<QString> SheetNames;
    // [sheet]: the player a personalised sheet is for; 0 on one for anyone.
    std::vector<int> SheetPlayers;
    // [sheet]: the player's link to the pick page, printed as a QR code and
    // in words; empty (or missing) for none.
    std::vector<QString> SheetLinks;
    QString Comment;
    bool Tearoff = false;
};

// The comment printed when the season file names none.
QString DefaultPickSheetComment();
// The refusal when one sheet for each player was asked for and there is no player.
QString NoPlayersForSheetsMessage();

// The job for week: copies sheets for anyone, or with copies 0 one sheet for
// each named player in player-number order (none when nobody has a name).
PickSheetJob ReadPickSheetJob(const Season& s, const IniFile& doc, int week, int copies);
PickSheetJob ReadPickSheetJob(const Season& s, const QString& iniFile, int week, int copies);

// Every sheet of the job, each ending with a new page, then the end of the document.
void PrintPickSheets(ReportOutput& out, const Season& s, const PickSheetJob& job);

// The note under the games, cut into pieces of at most 65 characters at blanks.
QStringList WrapPickSheetNote(const QString& text);
// A game's 19 characters of the tear-off strip: the visitor with its spread,
// "@", the home team with its spread.
QString TearOffPiece(const Season& s, int week, int game);

} // namespace kestrel
