#pragma once

// Importing one year of a games table into a season file: the table's
// rules (columns, weeks, order, spreads, results, team codes) and what the
// import changes in the file. No widgets: the command line and the desktop
// dialog both call it.

#include "storage/ini_file.h"
#include "season/season.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace kestrel {

// The first year the 32-team league played; of the years before it only
// this one fits the built-in 30-team league.
inline constexpr int FirstModernYear = 2002;
inline constexpr int BuiltInLeagueYear = 1995;

// A row of the year asked for that cannot be imported as it is.
struct BadRow {
    int line = 0;
    QString reason;
    QString Text() const; // "line N: reason"
};

// The first year with seven playoff clubs per conference.
inline constexpr int FirstSevenSeedYear = 2020;

// One game of the table for the year asked for.
struct ImportedGame {
    int line = 0;  // where the game's row starts in the table, 1 = the header
    int week = 0;  // the season file's week
    QString kickoff; // sorts as the kickoff does
    // The table's date and time (the public table's gameday and gametime,
    // US Eastern); invalid when the table has none for the game.
    QDateTime kickoffTime;
    QString visitorName, homeName; // as the table writes them
    int visitor = 0, home = 0;
    std::optional<int> visitorScore, homeScore;
    bool overtime = false;
    // Tenths on the underdog's slot; both 0 = no spread; nullopt = the table has none for the game.
    std::optional<int> visitorSpread, homeSpread;
};

struct GamesTable {
    bool modern = false;      // the public games table with team codes; otherwise the 30-team shape with nicknames
    bool hasScores = false;   // the columns are there (values may be missing)
    bool hasOvertime = false;
    bool hasSpreads = false;
    // The highest regular week of the year (0 without one); when the table
    // does not reach the end of a regular season, the league's usual.
    int lastRegularWeek = 0;
    bool wholeRegularSeason = false; // lastRegularWeek is the table's own
    std::vector<ImportedGame> games; // in table order, bad rows left out
    QStringList notes;        // what was rounded or cannot be stored, with line numbers
    std::vector<BadRow> badRows; // rows of the year with a value that cannot be imported
    QString error;            // set when the table cannot be imported; nothing is then written
};

// Reads the rows of year from a table: the public games table
// (season,game_type,week,gameday,gametime,away_team,home_team,...) or the
// 30-team shape (season,week,kickoff,home_team,home_score,visitors_score,visiting_team).
// Columns are found by name in any order; other columns are ignored.
GamesTable ReadGamesTable(const QByteArray& csv, int year);

struct ImportOptions {
    int year = 0;
    bool spreads = true;
    bool results = true;
    // Rows with values that cannot be imported are left out instead of
    // refusing the whole table.
    bool skipBadRows = false;
};

// A team's location for the year it played there.
struct ImportRename {
    int team = 0;
    QString location, shortName;
};

struct ImportPlan {
    QString error;                   // refused: nothing is to be written
    bool newFile = false;
    // Refused because the table is of the 32-team league and the file a 30-team season.
    bool needsModernSeason = false;
    LeagueSize league = BuiltInLeague(); // the file's or the table's, once planned
    int maxWeeks = 0, lastRegularWeek = 0; // as the season will have them
    std::vector<IniFile::Edit> edits; // the records that change, in one batch
    QStringList preview;             // what will change, a line each
    QStringList notes;               // rounded spreads, unstorable results, reordered weeks
    std::vector<BadRow> skipped;     // with skipBadRows: the rows left out
    bool unreadable = false;         // error: the table file could not be read at all
    std::vector<ImportRename> renames;
    // The table's weeks and games, and the spreads and results taken from it.
    int weeks = 0, games = 0, spreads = 0, results = 0;
    // The one-line summary: weeks, games, spreads, results, renamed teams.
    QString Summary() const;
};

// What importing the table's year does to the season file doc (an empty,
// missing document makes a new file). A week already in the file keeps the
// order of its games when the table has the same games, so a later run only
// updates results and spreads; a game the table has no score or spread for
// yet keeps what the file holds for it.
ImportPlan PlanImport(const GamesTable& table, const IniFile& doc, const ImportOptions& options);

// Reads the table file and plans the import into doc: the one path of the
// command line and the dialog. A file that cannot be read (no regular file,
// too large, a read error) is an error with unreadable set.
ImportPlan PlanImportFromFile(const QString& csvPath, const IniFile& doc, const ImportOptions& options);

// Writes the plan's edits in one batch with one rename.
IniResult CommitImport(const ImportPlan& plan, const QString& seasonFile);

} // namespace kestrel
