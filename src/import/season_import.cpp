/*
 * Turns a CSV games table into edits of a season file. ReadGamesTable parses the rows of one year
 * into games, collecting rows with bad values in badRows and damage to the whole table in error.
 * PlanImport compares those games with the loaded season file and fills a plan with edits, preview
 * lines and notes, but writes nothing. CommitImport hands the edits to SaveMerged. An error set in
 * one step is carried on by the next, so a table that cannot be read ends as a plan and a commit
 * that fail with the same text.
 */
#include "import/season_import.h"

#include "season/loaders.h"
#include "season/season_keys.h"
#include "season/merged_save.h"
#include "season/settings_access.h"

#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <map>
#include <numeric>
#include <string>
#include <string_view>
#include <tuple>

namespace kestrel {

namespace {

// The widest score and spread a record field holds.
constexpr int MaxScore = 99;
// Spreads are counted in tenths of a point, so 999 means 99.9 points and just fits the three
// digits of SpreadWidth.
constexpr int MaxSpreadTenths = 999;
constexpr int ScoreWidth = 2;
constexpr int SpreadWidth = 3;
constexpr int FlagWidth = 1;
// Every season of the public table since 1999 takes about 2 MB.
constexpr qint64 MaxTableBytes = qint64(64) << 20;

// Pairs a table's spelling of a team with its number. The number 0 must stay free, since teamOf
// returns it for a name it does not find.
struct Code {
    std::string_view name;
    int team;
};

// The public games table's codes; a franchise that moved has all its codes.
constexpr Code TeamCodes[] = {
    {"ARI", 1},  {"ATL", 2},  {"BUF", 3},  {"CHI", 4},  {"CIN", 5},  {"CLE", 6},  {"DAL", 7},  {"DEN", 8},
    {"DET", 9},  {"GB", 10},  {"TEN", 11}, {"IND", 12}, {"KC", 13},  {"OAK", 14}, {"LV", 14},  {"STL", 15},
    {"LA", 15},  {"LAR", 15}, {"MIA", 16}, {"MIN", 17}, {"NE", 18},  {"NO", 19},  {"NYG", 20}, {"NYJ", 21},
    {"PHI", 22}, {"PIT", 23}, {"SD", 24},  {"LAC", 24}, {"SF", 25},  {"SEA", 26}, {"TB", 27},  {"WAS", 28},
    {"JAX", 29}, {"CAR", 30}, {"BAL", 31}, {"HOU", 32},
};

// The 30-team league's teams by nickname.
constexpr Code Nicknames[] = {
    {"Cardinals", 1},  {"Falcons", 2},   {"Bills", 3},     {"Bears", 4},     {"Bengals", 5},    {"Browns", 6},
    {"Cowboys", 7},    {"Broncos", 8},   {"Lions", 9},     {"Packers", 10},  {"Oilers", 11},    {"Colts", 12},
    {"Chiefs", 13},    {"Raiders", 14},  {"Rams", 15},     {"Dolphins", 16}, {"Vikings", 17},   {"Patriots", 18},
    {"Saints", 19},    {"Giants", 20},   {"Jets", 21},     {"Eagles", 22},   {"Steelers", 23},  {"Chargers", 24},
    {"49ers", 25},     {"Seahawks", 26}, {"Buccaneers", 27}, {"Redskins", 28}, {"Jaguars", 29}, {"Panthers", 30},
};

// Where a team played in the years first .. last when the league's own
// table names another place.
struct Relocation {
    // Compared with the table's shape, so that an entry for one league is never applied to the
    // other.
    bool modern;
    int team, first, last;
    const char* location;
    const char* shortName;
    const char* leagueLocation; // what the league shows without a [TEAM] key
};

// Both years are inclusive: for team 14 a 2019 table still gives Oakland, a 2020 table no longer
// does.
constexpr Relocation Relocations[] = {
    {true, 14, FirstModernYear, 2019, "Oakland", "Oak", "Las Vegas"},
    {true, 24, FirstModernYear, 2016, "San Diego", "SD", "LA Chargers"},
    {true, 15, FirstModernYear, 2015, "St.Louis", "StL", "LA Rams"},
    // The 30-team league's one year.
    {false, 14, BuiltInLeagueYear, BuiltInLeagueYear, "Oakland", "Oak", "LA Raiders"},
};

// Exact, case-sensitive search from the front; an empty name matches no entry and gives 0, which
// the caller reports as an unknown team.
int teamOf(const Code* begin, const Code* end, std::string_view name)
{
    for (const Code* c = begin; c != end; ++c)
        if (c->name == name)
            return c->team;
    return 0;
}

// Shortens the view without copying, so the result lives only as long as the text it points into.
// Only blanks and tabs are removed.
std::string_view trimmed(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

QString text(std::string_view s)
{
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// A missing value: empty or the table's NA.
bool isMissing(std::string_view s)
{
    return s.empty() || s == "NA";
}

// Takes digits only, so a sign, a blank or a decimal point gives nullopt. The limit of nine digits
// keeps n within int: 999999999 fits, while ten digits could overflow.
std::optional<int> wholeNumber(std::string_view s)
{
    if (s.empty() || s.size() > 9)
        return std::nullopt;
    int n = 0;
    for (char c : s) {
        if (c < '0' || c > '9')
            return std::nullopt;
        n = n * 10 + (c - '0');
    }
    return n;
}

// Splits the table into records of fields; a quoted field may hold commas,
// doubled quotes and line breaks.
class CsvReader {
public:
    // Holds a view of the bytes and no copy, so the QByteArray must outlive the reader.
    explicit CsvReader(const QByteArray& bytes) : data_(bytes.constData(), static_cast<std::size_t>(bytes.size()))
    {
        // Skips a UTF-8 byte order mark, which would otherwise become part of the first column's
        // name and make that column look absent.
        if (data_.substr(0, 3) == "\xEF\xBB\xBF")
            pos_ = 3;
    }
    // False at the end; line is where the record starts. A quote that is
    // never closed ends the table with unclosedQuote() set.
    bool next(std::vector<std::string_view>& fields, int& line)
    {
        // Quoted fields of the previous record point into scratch_, so clearing it ends their
        // life. A caller must copy what it needs before it calls next() again.
        fields.clear();
        scratch_.clear();
        if (pos_ >= data_.size() || unclosed_)
            return false;
        // Taken before the fields are scanned, because breaks inside quotes advance line_ and
        // messages should name the row's first line.
        line = line_;
        spans_.clear();
        lineEnded_ = false;
        while (true) {
            std::size_t start = pos_;
            if (pos_ < data_.size() && data_[pos_] == '"') {
                // Quoted: unescape into scratch, remember the span.
                std::string field;
                ++pos_;
                bool closed = false;
                while (pos_ < data_.size()) {
                    const char c = data_[pos_++];
                    if (c == '"') {
                        // A doubled quote stands for one quote character and does not close the
                        // field: "a""b" is read as a"b.
                        if (pos_ < data_.size() && data_[pos_] == '"') {
                            field += '"';
                            ++pos_;
                            continue;
                        }
                        closed = true;
                        break;
                    }
                    if (c == '\n')
                        ++line_;
                    field += c;
                }
                if (!closed) {
                    unclosed_ = true;
                    return false;
                }
                // Text between the closing quote and the next separator is skipped and does not
                // become part of the field.
                while (pos_ < data_.size() && data_[pos_] != ',' && data_[pos_] != '\n' && data_[pos_] != '\r')
                    ++pos_;
                // Kept as an offset and not as a view, since scratch_ may reallocate when a later
                // quoted field of the same record is appended.
                spans_.push_back({scratch_.size(), field.size(), true});
                scratch_ += field;
            } else {
                while (pos_ < data_.size() && data_[pos_] != ',' && data_[pos_] != '\n' && data_[pos_] != '\r')
                    ++pos_;
                spans_.push_back({start, pos_ - start, false});
            }
            // After a comma another field is always read, even an empty one at the very end of the
            // data, so "a,b," has three fields.
            if (pos_ < data_.size() && data_[pos_] == ',') {
                ++pos_;
                continue;
            }
            // Steps over the carriage return of a CRLF pair, so that the line feed behind it ends
            // the same record and does not start an empty one.
            if (pos_ < data_.size() && data_[pos_] == '\r')
                ++pos_;
            if (pos_ < data_.size() && data_[pos_] == '\n') {
                ++pos_;
                lineEnded_ = true;
            }
            ++line_;
            break;
        }
        // The views are made only now that scratch_ has stopped growing for this record.
        for (const Span& s : spans_)
            fields.push_back(s.quoted ? std::string_view(scratch_).substr(s.at, s.length) : data_.substr(s.at, s.length));
        return true;
    }
    // Tells an open quote from the real end of the table, as next() returns false for both.
    bool unclosedQuote() const { return unclosed_; }
    // The record just read ended with a line end (the table's last one may not).
    bool lineEnded() const { return lineEnded_; }

private:
    // For a quoted field, at counts from the start of scratch_; for a plain one, from the start of
    // data_.
    struct Span {
        std::size_t at, length;
        bool quoted;
    };
    std::string_view data_;
    std::size_t pos_ = 0;
    int line_ = 1;
    bool unclosed_ = false, lineEnded_ = false;
    std::string scratch_;
    std::vector<Span> spans_;
};

// Positions of the header's names. An absent name gives -1, so a column can be looked up first and
// judged later.
struct Columns {
    std::map<std::string, int> index;
    int of(const char* name) const
    {
        const auto it = index.find(name);
        return it == index.end() ? -1 : it->second;
    }
};

// A column of -1 or one past the row's end reads as empty, which isMissing treats like NA;
// optional columns therefore need no test of their own before reading.
std::string_view field(const std::vector<std::string_view>& fields, int column)
{
    return column >= 0 && column < static_cast<int>(fields.size()) ? trimmed(fields[static_cast<std::size_t>(column)]) : std::string_view();
}

// Uses as few decimals as the value needs, up to two: 3 is shown as 3, 3.5 with one decimal and
// 3.25 with two.
QString pointsText(double points)
{
    return QString::number(points, 'f', points == std::floor(points) ? 0 : (points * 2 == std::floor(points * 2) ? 1 : 2));
}

// A row's values as far as they can be read; the first that cannot is the row's reason.
struct RowCheck {
    // Empty means that the row can be imported. ReadGamesTable looks at it once, after all columns
    // of the row have been read.
    QString reason;
    void fail(QString why)
    {
        if (reason.isEmpty())
            reason = std::move(why);
    }
};

// spread_line > 0: the home team is favoured, so the visitor's slot holds
// the points. Checked before it is scaled: no line of a real game comes
// near the widest value the record holds.
void readSpread(std::string_view value, int line, ImportedGame& g, QStringList& notes, RowCheck& check)
{
    // Leaves the spreads of g untouched and does not set them to 0, because PlanImport stores a 0
    // that is set but skips a spread that is not.
    if (isMissing(value))
        return;
    bool ok = false;
    const double points = text(value).toDouble(&ok);
    // Words such as "nan" and "inf" convert with ok set, so isfinite has to turn them away before
    // the value is cast to int.
    if (!ok || !std::isfinite(points)) {
        check.fail(QStringLiteral("spread_line %1 is no number").arg(text(value)));
        return;
    }
    if (std::fabs(points) * 10 > MaxSpreadTenths) {
        check.fail(QStringLiteral("spread_line %1 is out of range (at most %2 points)").arg(text(value)).arg(MaxSpreadTenths / 10.0, 0, 'f', 1));
        return;
    }
    // The record gets half-point steps. 3.25 doubles to 6.5 and rounds to 7 halves, so it is noted
    // as 3.5 and stored as 35 tenths. 99.9 gives 200 halves or 1000 tenths, which the min below
    // cuts to 995.
    const double halves = std::round(std::fabs(points) * 2);
    if (halves != std::fabs(points) * 2)
        notes << QStringLiteral("line %1: spread %2 rounded to %3").arg(line).arg(text(value), pointsText(halves / 2));
    // 99.9 rounds to 100 points: one more half than the record holds.
    const int tenths = std::min(static_cast<int>(halves) * 5, MaxSpreadTenths - MaxSpreadTenths % 5);
    // At most one side gets points. A spread of 0 sets both sides to 0, which still counts as a
    // known value and replaces the file's.
    g.visitorSpread = points > 0 ? tenths : 0;
    g.homeSpread = points < 0 ? tenths : 0;
}

// Returns nullopt for a missing score as well as for a bad one, but only the bad one marks check.
// A game not yet played thus passes, while a misspelt score rejects the row.
std::optional<int> readScore(std::string_view value, const char* column, RowCheck& check)
{
    if (isMissing(value))
        return std::nullopt;
    const auto n = wholeNumber(value);
    if (!n) {
        check.fail(QStringLiteral("%1 %2 is no score").arg(QLatin1String(column), text(value)));
        return std::nullopt;
    }
    if (*n > MaxScore) {
        check.fail(QStringLiteral("%1 %2 is above %3, the highest score a season file holds").arg(QLatin1String(column), text(value)).arg(MaxScore));
        return std::nullopt;
    }
    return n;
}

// Gives an empty text when all names are present, which the caller uses as its test; otherwise the
// absent ones in the order asked for.
QString missingColumns(const Columns& c, std::initializer_list<const char*> names)
{
    QStringList missing;
    for (const char* n : names)
        if (c.of(n) < 0)
            missing << QLatin1String(n);
    return missing.join(QStringLiteral(", "));
}

// The public table's gameday and gametime; invalid when either is missing.
QDateTime kickoffOf(std::string_view day, std::string_view time)
{
    const QDate d = QDate::fromString(text(day), Qt::ISODate);
    // Tries hours and minutes first, then the form with seconds. The result is built from hour and
    // minute alone, so 20:15:30 becomes 20:15.
    QTime t = QTime::fromString(text(time), QStringLiteral("HH:mm"));
    if (!t.isValid())
        t = QTime::fromString(text(time), QStringLiteral("HH:mm:ss"));
    if (!d.isValid() || !t.isValid())
        return {};
    return QDateTime(d, QTime(t.hour(), t.minute()), KickoffTimeZone());
}

// A week no real schedule can have: a team playing itself, twice, or a game listed twice.
QString impossibleWeeks(const std::vector<ImportedGame>& games)
{
    // Both maps keep the first game under a key, so a failed emplace yields the earlier row for
    // the message. The pairing is tested before the single teams, because a repeated pairing would
    // fail the second test too and get the less exact reason. A at B and B at A in one week are
    // different pairings and are caught as a team playing twice.
    std::map<std::pair<int, int>, const ImportedGame*> playing; // (week, team)
    std::map<std::tuple<int, int, int>, const ImportedGame*> listed; // (week, visitor, home)
    for (const ImportedGame& g : games) {
        if (g.visitor == g.home)
            return QStringLiteral("line %1: %2 plays itself").arg(g.line).arg(g.homeName);
        if (const auto [it, added] = listed.emplace(std::tuple{g.week, g.visitor, g.home}, &g); !added)
            return QStringLiteral("line %1: %2 at %3 in week %4 is listed twice (line %5 too)")
                .arg(g.line).arg(g.visitorName, g.homeName).arg(g.week).arg(it->second->line);
        for (const auto& [team, name] : {std::pair{g.visitor, &g.visitorName}, std::pair{g.home, &g.homeName}}) {
            const auto [it, added] = playing.emplace(std::pair{g.week, team}, &g);
            if (!added)
                return QStringLiteral("line %1: %2 plays twice in week %3 (line %4 too)").arg(g.line).arg(*name).arg(g.week).arg(it->second->line);
        }
    }
    return {};
}

// The fewest regular weeks the 32-team league has played; a table with
// fewer does not reach the end of its regular season.
constexpr int ShortestModernRegularSeason = 17;
// Must match the highest round number in the rounds map of ReadGamesTable, as it decides how many
// weeks a new 32-team season gets after its regular ones.
constexpr int PlayoffRounds = 4;

} // namespace

QString BadRow::Text() const
{
    return QStringLiteral("line %1: %2").arg(line).arg(reason);
}

// Reads the header, then the rows of the wanted year, then gives playoff games their final weeks.
// A row with a bad value goes to badRows and reading continues; a damaged table sets error and
// stops. Callers must test error first, since games may already hold rows read before the damage.
GamesTable ReadGamesTable(const QByteArray& csv, int year)
{
    GamesTable t;
    CsvReader reader(csv);
    std::vector<std::string_view> fields;
    int line = 0;
    if (!reader.next(fields, line)) {
        t.error = reader.unclosedQuote() ? QStringLiteral("line 1: a quoted field is never closed") : QStringLiteral("the table is empty");
        return t;
    }
    Columns c;
    // Of two columns with the same name the first wins, as emplace leaves an existing entry alone.
    for (std::size_t i = 0; i < fields.size(); ++i)
        c.index.emplace(std::string(trimmed(fields[i])), static_cast<int>(i));
    // Kept apart because every call of next() refills fields.
    const std::size_t columnCount = fields.size();

    // Either column is enough to choose the 32-team shape. A header with only one of them is then
    // told which name it lacks and is not mistaken for the 30-team shape.
    t.modern = c.of("game_type") >= 0 || c.of("away_team") >= 0;
    const QString missing = t.modern
        ? missingColumns(c, {"season", "game_type", "week", "gameday", "away_team", "home_team"})
        : missingColumns(c, {"season", "week", "kickoff", "home_team", "visiting_team"});
    if (!missing.isEmpty()) {
        t.error = QStringLiteral("the table's header lacks the columns %1").arg(missing);
        return t;
    }
    const int season = c.of("season"), week = c.of("week");
    const int home = c.of("home_team"), visitor = c.of(t.modern ? "away_team" : "visiting_team");
    const int homeScore = c.of("home_score"), visitorScore = c.of(t.modern ? "away_score" : "visitors_score");
    const int gameType = c.of("game_type"), gameday = c.of("gameday"), gametime = c.of("gametime");
    const int kickoff = c.of("kickoff"), overtime = c.of("overtime"), spread = c.of("spread_line");
    // One score column alone counts as none, since a result needs both sides. In the 30-team shape
    // overtime and spread columns are ignored even if present.
    t.hasScores = homeScore >= 0 && visitorScore >= 0;
    t.hasOvertime = t.modern && overtime >= 0;
    t.hasSpreads = t.modern && spread >= 0;
    const std::string yearText = std::to_string(year);

    const Code* codes = t.modern ? std::begin(TeamCodes) : std::begin(Nicknames);
    const Code* codesEnd = t.modern ? std::end(TeamCodes) : std::end(Nicknames);
    // Playoff games by their round, placed after the regular weeks once the table is read.
    static const std::map<std::string_view, int> rounds = {{"WC", 1}, {"DIV", 2}, {"CON", 3}, {"SB", 4}};
    // Holds indexes into t.games and not pointers, since the vector may reallocate while rows are
    // being added.
    std::vector<std::size_t> playoffGames;
    int lastRegular = 0;
    while (reader.next(fields, line)) {
        if (fields.size() == 1 && trimmed(fields[0]).empty())
            continue; // a blank line
        // A row cut short is a damaged table, whichever year it holds.
        if (fields.size() < columnCount) {
            t.error = reader.lineEnded()
                ? QStringLiteral("line %1: the row has %2 of the header's %3 columns").arg(line).arg(fields.size()).arg(columnCount)
                : QStringLiteral("line %1: the table ends inside its last row (%2 of %3 columns)").arg(line).arg(fields.size()).arg(columnCount);
            return t;
        }
        // Compared as text, and before any other value is looked at, so a bad value in another
        // year's row does not matter here. Fields beyond the header's columns are never read.
        if (field(fields, season) != yearText)
            continue;
        ImportedGame g;
        g.line = line;
        RowCheck check;
        const std::string_view weekText = field(fields, week);
        const auto weekNumber = wholeNumber(weekText);
        bool playoff = false;
        if (t.modern) {
            const std::string_view type = field(fields, gameType);
            if (type == "REG") {
                // Checked against a limit of the league and not of the year, because the year's
                // last regular week is known only after the whole table is read.
                if (!weekNumber || *weekNumber < 1 || *weekNumber > ModernLeague().FixedRegularSeasonEnd)
                    check.fail(QStringLiteral("week %1 is no regular week").arg(text(weekText)));
                else
                    g.week = *weekNumber;
            } else if (const auto r = rounds.find(type); r != rounds.end()) {
                // For now just the round's number, 1 to 4; the table's own week is not used. The
                // last regular week is added after the loop, so CON in a year of 18 regular weeks
                // ends up in week 18 + 3 = 21.
                g.week = r->second;
                playoff = true;
            } else {
                check.fail(QStringLiteral("unknown game_type %1").arg(text(type)));
            }
            // PlanImport sorts by this text. With an ISO date in front and a two-digit hour behind
            // it, the order of the texts is the order in time.
            g.kickoff = text(field(fields, gameday)) + QLatin1Char(' ') + text(field(fields, gametime));
            g.kickoffTime = kickoffOf(field(fields, gameday), field(fields, gametime));
        } else {
            // There is no upper limit here: weeks beyond the regular season are playoff rounds,
            // renumbered after the loop, and PlanImport rejects what lies after the season's last
            // week.
            if (!weekNumber || *weekNumber < 1)
                check.fail(QStringLiteral("week %1 is no week").arg(text(weekText)));
            else
                g.week = *weekNumber;
            g.kickoff = text(field(fields, kickoff));
        }
        // The pointers in the tuples let the same steps fill the visitor's and the home team's
        // members of g. The name keeps the table's own spelling for messages.
        for (auto [column, team, name] : {std::tuple{visitor, &g.visitor, &g.visitorName}, std::tuple{home, &g.home, &g.homeName}}) {
            const std::string_view value = field(fields, column);
            *name = text(value);
            *team = teamOf(codes, codesEnd, value);
            if (*team == 0)
                check.fail(QStringLiteral("unknown team %1").arg(text(value)));
        }
        if (t.hasScores) {
            g.visitorScore = readScore(field(fields, visitorScore), t.modern ? "away_score" : "visitors_score", check);
            g.homeScore = readScore(field(fields, homeScore), "home_score", check);
            // Half a result counts as none: if one score is missing, both are cleared, so later
            // code finds either both or neither.
            if (!g.visitorScore || !g.homeScore)
                g.visitorScore = g.homeScore = std::nullopt;
        }
        if (t.hasOvertime) {
            // A missing flag is accepted and leaves g.overtime as it is; any text other than 0, 1,
            // empty or NA rejects the row.
            const std::string_view flag = field(fields, overtime);
            if (flag == "1")
                g.overtime = true;
            else if (flag != "0" && !isMissing(flag))
                check.fail(QStringLiteral("overtime %1 is neither 0 nor 1").arg(text(flag)));
        }
        // Collected apart from t.notes, so that a row rejected below leaves no note about rounding
        // behind.
        QStringList notes;
        if (t.hasSpreads)
            readSpread(field(fields, spread), line, g, notes, check);
        // A rejected row never reaches t.games, so it counts neither towards the last regular week
        // nor in the search for impossible weeks.
        if (!check.reason.isEmpty()) {
            t.badRows.push_back({line, check.reason});
            continue;
        }
        t.notes << notes;
        // The index is taken before push_back, so it is that of the game about to be added.
        if (playoff)
            playoffGames.push_back(t.games.size());
        else if (t.modern)
            lastRegular = std::max(lastRegular, g.week);
        t.games.push_back(std::move(g));
    }
    // An open quote ends the loop just as the real end does, so this must be tested before the
    // games are used. The variable line still names the start of the record with the open quote,
    // because next() sets it before scanning.
    if (reader.unclosedQuote()) {
        t.error = QStringLiteral("line %1: a quoted field is never closed").arg(line);
        return t;
    }
    // When all rows of the year are bad, the table is not called empty: badRows then carries the
    // reasons.
    if (t.games.empty() && t.badRows.empty()) {
        t.error = QStringLiteral("the table has no games of %1").arg(year);
        return t;
    }
    if (t.modern) {
        // Before 2021 the table numbers the rounds from 18; the game type
        // places them after the year's last regular week.
        t.wholeRegularSeason = lastRegular >= ShortestModernRegularSeason;
        // A table that stops in week 9 would put the first playoff round into week 10. Until a
        // game of week 17 or later has been read, the league's default is used instead.
        t.lastRegularWeek = t.wholeRegularSeason ? lastRegular : ModernLeague().DefaultLastRegularWeek;
        for (std::size_t i : playoffGames)
            t.games[i].week += t.lastRegularWeek;
    } else {
        // The playoff rounds follow the regular season in the table's order; a
        // table week without games (the off week before the final) is no round.
        const int builtInLastRegular = BuiltInLeague().DefaultLastRegularWeek;
        t.lastRegularWeek = builtInLastRegular;
        // Ordered by the table's week, so numbering the entries in turn closes the gaps. If the
        // regular season ended with week 17, table weeks 18, 19, 20 and 22 would become 18, 19, 20
        // and 21.
        std::map<int, int> tableRounds;
        for (const ImportedGame& g : t.games)
            if (g.week > builtInLastRegular)
                tableRounds.emplace(g.week, 0);
        int next = builtInLastRegular;
        for (auto& [tableWeek, fileWeek] : tableRounds)
            fileWeek = ++next;
        for (ImportedGame& g : t.games)
            if (g.week > builtInLastRegular)
                g.week = tableRounds[g.week];
    }
    // Has to come after the renumbering: until then a game of playoff round 1 carries week 1 and
    // would clash with the same team's first regular game.
    t.error = impossibleWeeks(t.games);
    return t;
}
namespace {

// A week record of fixed-width fields.
struct Record {
    std::vector<int> fields;
    // An all-zero record stands for an empty week, for which PlanImport keeps no key in the file.
    bool allZero() const
    {
        return std::all_of(fields.begin(), fields.end(), [](int v) { return v == 0; });
    }
    // Joins the fields without separators: 7 and 21 at width 2 give 0721. rightJustified pads but
    // does not cut, so a value wider than its field would shift all fields behind it; the limits
    // in readScore and readSpread prevent that for table values.
    QString text(int width) const
    {
        QString s;
        s.reserve(static_cast<qsizetype>(fields.size()) * width);
        for (int v : fields)
            s += QString::number(v).rightJustified(width, QLatin1Char('0'));
        return s;
    }
};

// A missing key gives a record of zeros, and a record shorter than expected gives zeros for the
// fields it does not reach. Text beyond count fields is ignored.
Record readRecord(const IniFile& doc, const char* section, int week, int count, int width)
{
    Record r{std::vector<int>(static_cast<std::size_t>(count), 0)};
    const auto value = doc.value(QString::fromLatin1(section), WeekKey(week));
    if (!value)
        return r;
    const QByteArray latin = value->toLatin1();
    const std::string_view v(latin.constData(), static_cast<std::size_t>(latin.size()));
    for (int i = 0; i < count; ++i) {
        // Field i starts at i * width, so field 2 of a spread record starts at character 6. The
        // test that follows keeps substr from throwing when the record ends earlier.
        const std::size_t at = static_cast<std::size_t>(i * width);
        if (at < v.size())
            r.fields[static_cast<std::size_t>(i)] = ValField(v.substr(at, static_cast<std::size_t>(width)));
    }
    return r;
}

// A week's kickoff record: one field a game, zeros for a game without one.
std::vector<QString> readKickoffs(const IniFile& doc, int week, int games)
{
    std::vector<QString> fields(static_cast<std::size_t>(games), QString(KickoffWidth, u'0'));
    const QString value = doc.value(QString::fromLatin1(KickoffSection), WeekKey(week)).value_or(QString());
    // Past the end of the record mid() gives a shortened or empty text. Whatever KickoffFromField
    // does not accept stays zeros, so unreadable times are not carried into a new record.
    for (int i = 0; i < games; ++i) {
        const QString f = value.mid(i * KickoffWidth, KickoffWidth);
        if (KickoffFromField(f).isValid())
            fields[static_cast<std::size_t>(i)] = f;
    }
    return fields;
}

// The records of one week. Schedule, results and spread have two fields a game, visitor then home;
// overtime and kickoff have one a game. Code that moves a game must move it in all five.
struct WeekRecords {
    Record schedule, results, spread, overtime;
    std::vector<QString> kickoff;
};

} // namespace

QString ImportPlan::Summary() const
{
    QStringList names;
    for (const ImportRename& r : renames)
        names << QStringLiteral("%1 %2").arg(r.team).arg(r.location);
    // The last number leaves out edits of team names and general settings; it counts changed and
    // removed week records, one for each section and week.
    return QStringLiteral("%1 weeks, %2 games, %3 spreads, %4 results; renamed teams: %5; %6 week records changed")
        .arg(weeks)
        .arg(games)
        .arg(spreads)
        .arg(results)
        .arg(names.isEmpty() ? QStringLiteral("none") : names.join(QStringLiteral(", ")))
        .arg(std::count_if(edits.begin(), edits.end(), [](const IniFile::Edit& e) { return e.section != QLatin1String(TeamSection) && e.section != QLatin1String(GeneralSection); }));
}

// Checks that year, table and file belong to the same league, then builds each week's wanted
// records from the table and the file, and turns the differences from the file's text into edits.
// A return with error set may leave other members partly filled, so callers must look at error
// first.
ImportPlan PlanImport(const GamesTable& table, const IniFile& doc, const ImportOptions& options)
{
    ImportPlan plan;
    const int year = options.year;
    if (year < FirstModernYear && year != BuiltInLeagueYear) {
        plan.error = QStringLiteral("%1 fits neither league of this program: the 32-team league began in %2, "
                                    "and of the years before it only %3 is that of the 30-team league")
                         .arg(year).arg(FirstModernYear).arg(BuiltInLeagueYear);
        return plan;
    }
    if (!table.error.isEmpty()) {
        plan.error = table.error;
        return plan;
    }
    // An unreadable file stops the import, whereas a missing one only means that the plan is for a
    // new file.
    if (doc.loadState() == IniFile::LoadState::Unreadable) {
        plan.error = doc.loadError();
        return plan;
    }
    plan.newFile = doc.loadState() == IniFile::LoadState::Missing;
    if (table.modern && year < FirstModernYear) {
        plan.error = QStringLiteral("%1 was played by the 30-team league; it is imported from a table of the 30-team shape "
                                    "(season,week,kickoff,home_team,home_score,visitors_score,visiting_team)").arg(year);
        return plan;
    }
    if (!table.modern && year >= FirstModernYear) {
        plan.error = QStringLiteral("%1 was played by 32 teams; a table of the 30-team league cannot hold it").arg(year);
        return plan;
    }
    // The league and week counts as the program will load them.
    Season settings;
    LoadSettings(settings, doc, false);
    if (!plan.newFile) {
        const bool fileModern = settings.League.Modern();
        if (table.modern && !fileModern) {
            plan.error = QStringLiteral("the season file is a 30-team season and %1 was played by 32 teams; make a new "
                                        "season of the 32-team league (File > New Season..., or a new file for --season) and import into that")
                             .arg(year);
            // Marks this error as one that a new season solves, so that a caller need not search
            // the text of error for it.
            plan.needsModernSeason = true;
            return plan;
        }
        if (!table.modern && fileModern) {
            plan.error = QStringLiteral("the season file is a 32-team season; a table of the 30-team league cannot go into it");
            return plan;
        }
        // An existing file's own counts are used, not the table's. A game after its MaxWeeks
        // becomes a bad row below and does not lengthen the season.
        plan.league = settings.League;
        plan.maxWeeks = settings.MaxWeeks;
        plan.lastRegularWeek = settings.LastRegularWeek;
    } else {
        plan.league = table.modern ? ModernLeague() : BuiltInLeague();
        // A new 32-team file takes its length from the table: 17 regular weeks and four rounds
        // make MaxWeeks 21. The 30-team league has a fixed length.
        plan.lastRegularWeek = table.lastRegularWeek;
        plan.maxWeeks = table.modern ? table.lastRegularWeek + PlayoffRounds : plan.league.DefaultMaxWeeks;
    }

    // Every row is imported, or none unless the caller asked to leave bad ones out.
    std::vector<BadRow> bad = table.badRows;
    // These rows can be judged only now, since the reader does not know the season's MaxWeeks.
    for (const ImportedGame& g : table.games)
        if (g.week > plan.maxWeeks)
            bad.push_back({g.line, QStringLiteral("week %1 is after the season's last week (MaxWeeks=%2)").arg(g.week).arg(plan.maxWeeks)});
    // Restores the table's order, as the rows with late weeks were appended behind those the
    // reader rejected.
    std::sort(bad.begin(), bad.end(), [](const BadRow& x, const BadRow& y) { return x.line < y.line; });
    if (!bad.empty() && !options.skipBadRows) {
        QStringList reasons;
        for (const BadRow& r : bad)
            reasons << r.Text();
        plan.error = reasons.join(QStringLiteral("; "));
        return plan;
    }
    plan.skipped = bad;

    const int games = plan.league.MaxGames;
    const int slotCount = 2 * games;
    // Ordered, so edits and preview lines run through the weeks in ascending order. A week without
    // games in the table gets no entry, and its records in the file are left alone. The pointers
    // refer to table.games, which must stay unchanged while they are in use.
    std::map<int, std::vector<const ImportedGame*>> weeks;
    for (const ImportedGame& g : table.games)
        if (g.week <= plan.maxWeeks)
            weeks[g.week].push_back(&g);
    plan.notes = table.notes;

    auto& edits = plan.edits;
    if (plan.newFile && table.modern) {
        // A new 30-team file gets none of these keys; its counts come from BuiltInLeague() above.
        const QString general = QString::fromLatin1(GeneralSection);
        edits.push_back({general, QStringLiteral("Teams"), QString::number(plan.league.Teams)});
        edits.push_back({general, QStringLiteral("MaxWeeks"), QString::number(plan.maxWeeks)});
        edits.push_back({general, QStringLiteral("LastRegularWeek"), QString::number(plan.lastRegularWeek)});
        // The league took six clubs per conference into its playoffs before 2020, seven since.
        edits.push_back({general, QLatin1String(PlayoffTeamsKey),
                         QString::number(year < FirstSevenSeedYear ? SixPlayoffTeams : SevenPlayoffTeams)});
        plan.preview << QStringLiteral("New season file: Teams=%1, MaxWeeks=%2, LastRegularWeek=%3")
                            .arg(plan.league.Teams).arg(plan.maxWeeks).arg(plan.lastRegularWeek);
    }
    // A season imported before the table said how many regular weeks its
    // year had gets the number the table shows.
    if (!plan.newFile && table.modern && table.wholeRegularSeason && plan.lastRegularWeek != table.lastRegularWeek) {
        // Reached only when the table shows a whole regular season. Otherwise its lastRegularWeek
        // is just the league's default and would overwrite the file's number without any evidence.
        edits.push_back({QString::fromLatin1(GeneralSection), QStringLiteral("LastRegularWeek"), QString::number(table.lastRegularWeek)});
        plan.preview << QStringLiteral("LastRegularWeek: %1 becomes %2, the table's last regular week")
                            .arg(plan.lastRegularWeek).arg(table.lastRegularWeek);
        plan.lastRegularWeek = table.lastRegularWeek;
    }

    for (const Relocation& r : Relocations) {
        if (r.modern != table.modern || year < r.first || year > r.last)
            continue;
        const QString team = QString::fromLatin1(TeamSection);
        const QString n = QString::number(r.team);
        // Without a key in the file, the name the league shows by default is used, both for the
        // comparison and for the old name in the preview.
        const QString location = doc.value(team, QStringLiteral("Location") + n).value_or(QLatin1String(r.leagueLocation));
        // The place is already right, so importing the same year again adds no edit. Any other
        // name in the file, even one the user typed, is replaced together with its short name.
        if (location == QLatin1String(r.location))
            continue;
        edits.push_back({team, QStringLiteral("Location") + n, QString::fromLatin1(r.location)});
        edits.push_back({team, QStringLiteral("ShortName") + n, QString::fromLatin1(r.shortName)});
        plan.renames.push_back({r.team, QString::fromLatin1(r.location), QString::fromLatin1(r.shortName)});
        plan.preview << QStringLiteral("Team %1: %2 becomes %3 (%4)").arg(r.team).arg(location, QLatin1String(r.location), QLatin1String(r.shortName));
    }

    // The records of every week, then one section after the other, so a new
    // file gets its sections in the usual order.
    std::map<int, WeekRecords> before, after;
    for (const auto& [week, list] : weeks) {
        // Has to be ruled out before slots are given out, since a game number above games would
        // index past the end of the week's fields.
        if (static_cast<int>(list.size()) > games) {
            plan.error = QStringLiteral("week %1 has %2 games; a week holds at most %3").arg(week).arg(list.size()).arg(games);
            return plan;
        }
        WeekRecords old{readRecord(doc, SchedulesSection, week, slotCount, ScoreWidth), readRecord(doc, ResultsSection, week, slotCount, ScoreWidth),
                        readRecord(doc, SpreadSection, week, slotCount, SpreadWidth), readRecord(doc, OvertimeSection, week, games, FlagWidth),
                        readKickoffs(doc, week, games)};

        // Kickoff order; the week's last game is the tie-break game.
        std::vector<const ImportedGame*> order = list;
        // Compares the kickoff texts; being stable, the sort keeps the table's order for games
        // that start together.
        std::stable_sort(order.begin(), order.end(), [](const ImportedGame* a, const ImportedGame* b) { return a->kickoff < b->kickoff; });
        std::vector<int> slotOf(order.size()); // game number, 1-based
        // All games but the last are numbered from 1 and the last gets the number games, which
        // leaves a gap in a short week: 14 games in a league of 16 get 1 to 13 and 16.
        for (std::size_t i = 0; i + 1 < order.size(); ++i)
            slotOf[i] = static_cast<int>(i) + 1;
        // A week enters the map only with its first game, so slotOf has at least one element here.
        slotOf.back() = games;

        // Where the file has each game already.
        std::vector<int> oldGame(order.size(), 0);
        bool sameGames = true;
        std::vector<bool> taken(static_cast<std::size_t>(games) + 1, false);
        // Finds each game of the table by its visitor and home pair; 0 in oldGame means that the
        // file does not have it. The same teams with home and visitor exchanged count as another
        // game. Once matched, a place in the file is not matched again.
        for (std::size_t i = 0; i < order.size(); ++i) {
            for (int g = 1; g <= games; ++g) {
                // Game g has its visitor at index 2g - 2 and its home team at 2g - 1, so game 3
                // uses 4 and 5.
                const auto v = old.schedule.fields[static_cast<std::size_t>(2 * g - 2)];
                const auto h = old.schedule.fields[static_cast<std::size_t>(2 * g - 1)];
                if (!taken[static_cast<std::size_t>(g)] && v == order[i]->visitor && h == order[i]->home) {
                    oldGame[i] = g;
                    taken[static_cast<std::size_t>(g)] = true;
                    break;
                }
            }
            sameGames = sameGames && oldGame[i] != 0;
        }
        // The file's order of games stays when every game of the table is found in it, even if
        // that order is not by kickoff.
        const bool keepOrder = sameGames && !old.schedule.allZero();
        if (keepOrder)
            slotOf = oldGame;
        else if (!old.schedule.allZero())
            plan.notes << QStringLiteral("week %1: the file's schedule holds other games; the week is written anew in kickoff order").arg(week);

        // Starting from the old records keeps games that only the file has. Otherwise the week
        // starts from zeros and holds nothing but the table's games.
        WeekRecords now = keepOrder ? old
                                    : WeekRecords{{std::vector<int>(static_cast<std::size_t>(slotCount), 0)}, {std::vector<int>(static_cast<std::size_t>(slotCount), 0)},
                                                  {std::vector<int>(static_cast<std::size_t>(slotCount), 0)}, {std::vector<int>(static_cast<std::size_t>(games), 0)},
                                                  std::vector<QString>(static_cast<std::size_t>(games), QString(KickoffWidth, u'0'))};
        for (std::size_t i = 0; i < order.size(); ++i) {
            const ImportedGame& g = *order[i];
            const auto vs = static_cast<std::size_t>(2 * slotOf[i] - 2), hs = vs + 1;
            const auto gi = static_cast<std::size_t>(slotOf[i] - 1);
            const int o = oldGame[i];
            // For a game the file does not have, o is 0 and both indexes wrap round to huge
            // values. They may be used only under the test o != 0 below.
            const auto ovs = static_cast<std::size_t>(2 * o - 2), ohs = ovs + 1;
            now.schedule.fields[vs] = g.visitor;
            now.schedule.fields[hs] = g.home;
            ++plan.games;

            // A value the table has not got (yet) is the file's, for the same game.
            if (o != 0) {
                // In a week that is written anew, this carries a game's stored values from its old
                // place to its new one. When the order is kept, both places are the same and
                // nothing changes.
                now.results.fields[vs] = old.results.fields[ovs];
                now.results.fields[hs] = old.results.fields[ohs];
                now.spread.fields[vs] = old.spread.fields[ovs];
                now.spread.fields[hs] = old.spread.fields[ohs];
                now.overtime.fields[gi] = old.overtime.fields[static_cast<std::size_t>(o - 1)];
                now.kickoff[gi] = old.kickoff[static_cast<std::size_t>(o - 1)];
            }
            // A valid time in the table replaces the file's. Without one, the time copied above
            // stays, or zeros for a game the file did not have.
            if (g.kickoffTime.isValid())
                now.kickoff[gi] = KickoffField(g.kickoffTime);
            if (options.results && g.visitorScore && g.homeScore) {
                // Two zeros are also what a game without a result holds, so the two cases could
                // not be told apart. An older score and overtime flag of the file are cleared as
                // well.
                if (*g.visitorScore == 0 && *g.homeScore == 0) {
                    plan.notes << QStringLiteral("line %1: a 0-0 result cannot be stored; the game stays unplayed").arg(g.line);
                    now.results.fields[vs] = now.results.fields[hs] = 0;
                    now.overtime.fields[gi] = 0;
                } else {
                    now.results.fields[vs] = *g.visitorScore;
                    now.results.fields[hs] = *g.homeScore;
                    // Without an overtime column the flag carried over from the file stays as it
                    // is.
                    if (table.hasOvertime)
                        now.overtime.fields[gi] = g.overtime ? 1 : 0;
                    ++plan.results;
                }
            }
            // Needs both sides to be set. A spread of 0 to 0 is stored, replacing the file's, but
            // not counted in the summary.
            if (options.spreads && g.visitorSpread && g.homeSpread) {
                now.spread.fields[vs] = *g.visitorSpread;
                now.spread.fields[hs] = *g.homeSpread;
                if (*g.visitorSpread != 0 || *g.homeSpread != 0)
                    ++plan.spreads;
            }
        }
        before[week] = std::move(old);
        after[week] = std::move(now);
    }
    plan.weeks = static_cast<int>(weeks.size());

    // The member pointer lets one loop handle all four digit records. Each width must be the one
    // the record was read with above.
    struct Kind {
        const char* section;
        Record WeekRecords::*record;
        int width;
        const char* name;
    };
    const Kind kinds[] = {{SchedulesSection, &WeekRecords::schedule, ScoreWidth, "schedule"},
                          {ResultsSection, &WeekRecords::results, ScoreWidth, "results"},
                          {SpreadSection, &WeekRecords::spread, SpreadWidth, "spreads"},
                          {OvertimeSection, &WeekRecords::overtime, FlagWidth, "overtime"}};
    std::map<int, QStringList> changed;
    for (const Kind& k : kinds) {
        for (const auto& [week, records] : after) {
            const Record& r = records.*k.record;
            const QString section = QString::fromLatin1(k.section);
            // The comparison is with the text in the file and not with the numbers read from it,
            // so a record that lacks its trailing fields is written again in full length.
            const auto onDisk = doc.value(section, WeekKey(week));
            if (r.allZero()) {
                if (!onDisk)
                    continue;
                // An empty week is kept as no key, so the edit carries no value, and it is made
                // only if the key exists now.
                edits.push_back({section, WeekKey(week), std::nullopt});
            } else {
                const QString value = r.text(k.width);
                if (onDisk == value)
                    continue;
                edits.push_back({section, WeekKey(week), value});
            }
            // Reached only if an edit was added, since the unchanged cases have left through
            // continue; the preview therefore names just the records that change.
            changed[week] << QLatin1String(k.name);
        }
    }
    // Only the public table has kickoff times; a season without them gets no section.
    if (table.modern) {
        const QString section = QString::fromLatin1(KickoffSection);
        for (const auto& [week, records] : after) {
            // Joins the week's fields in game order. The test for none also holds for an empty
            // text, so that case ends as no key too.
            const QString value = records.kickoff.empty() ? QString() : std::accumulate(records.kickoff.begin(), records.kickoff.end(), QString());
            const bool none = std::all_of(value.begin(), value.end(), [](QChar c) { return c == u'0'; });
            const auto onDisk = doc.value(section, WeekKey(week));
            if (none) {
                if (!onDisk)
                    continue;
                edits.push_back({section, WeekKey(week), std::nullopt});
            } else {
                if (onDisk == value)
                    continue;
                edits.push_back({section, WeekKey(week), value});
            }
            changed[week] << QStringLiteral("kickoffs");
        }
    }
    for (const auto& [week, what] : changed)
        plan.preview << QStringLiteral("Week %1: %2").arg(week).arg(what.join(QStringLiteral(", ")));
    if (edits.empty())
        plan.preview << QStringLiteral("Nothing to change: the season file holds %1 as the table has it.").arg(year);
    return plan;
}

// Opens the file first and examines the open descriptor, so the checks and the read concern the
// same file even if the path changes meanwhile. Failures up to the end of reading set unreadable
// beside error; a table that was read but cannot be imported sets only error.
ImportPlan PlanImportFromFile(const QString& csvPath, const IniFile& doc, const ImportOptions& options)
{
    ImportPlan plan;
    auto unreadable = [&](const QString& why) {
        plan.error = why;
        plan.unreadable = true;
        return plan;
    };
    // Not blocking, so that a FIFO cannot hang the program; only a regular file is read.
    const int fd = ::open(QFile::encodeName(csvPath).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return unreadable(QStringLiteral("cannot read %1: %2").arg(csvPath, QString::fromLocal8Bit(std::strerror(errno))));
    QFile f;
    // On success f owns fd and closes it, so the returns below need no close of their own. If open
    // fails, fd is closed by hand.
    if (!f.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return unreadable(QStringLiteral("cannot read %1: %2").arg(csvPath, f.errorString()));
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return unreadable(QStringLiteral("cannot read %1: %2").arg(csvPath, QString::fromLocal8Bit(std::strerror(errno))));
    // A FIFO opens at once because of O_NONBLOCK and is turned away here before any read.
    if (!S_ISREG(st.st_mode))
        return unreadable(QStringLiteral("%1 is not a regular file").arg(csvPath));
    // Judging by the reported size avoids reading a huge file at all; exactly 64 MB still passes.
    if (st.st_size > MaxTableBytes)
        return unreadable(QStringLiteral("%1 is larger than %2 MB, far more than any games table").arg(csvPath).arg(MaxTableBytes >> 20));
    // Read at most one byte past the limit, in case the file grew since fstat.
    const QByteArray bytes = f.read(MaxTableBytes + 1);
    // read() may return part of the data when it fails, so the error is tested before the bytes
    // are used.
    if (f.error() != QFileDevice::NoError)
        return unreadable(QStringLiteral("cannot read %1: %2").arg(csvPath, f.errorString()));
    // The one extra byte asked for makes growth visible: without it, a file that had grown would
    // be cut at the limit and parsed as if complete.
    if (bytes.size() > MaxTableBytes)
        return unreadable(QStringLiteral("%1 is larger than %2 MB, far more than any games table").arg(csvPath).arg(MaxTableBytes >> 20));
    return PlanImport(ReadGamesTable(bytes, options.year), doc, options);
}

// A plan with an error writes nothing and gives that error back; a plan without edits returns
// before any save.
IniResult CommitImport(const ImportPlan& plan, const QString& seasonFile)
{
    if (!plan.error.isEmpty())
        return IniResult::failure(plan.error);
    if (plan.edits.empty())
        return {};
    // The changes are worked out from the IniFile that SaveMerged passes in; the document used for
    // planning plays no part here.
    const MergedSave saved = SaveMerged(
        seasonFile, [&plan](const IniFile& now) { return ForcedChanges(now, plan.edits); }, {}, false);
    return saved.result;
}

} // namespace kestrel
