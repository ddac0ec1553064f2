#include "season_import.h"

#include "season_keys.h"
#include "settings_access.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <string_view>

namespace kestrel {

namespace {

constexpr int BuiltInTeams = 30;
constexpr int ModernTeams = 32;
// The widest score and spread a record field holds.
constexpr int MaxScore = 99;
constexpr int MaxSpreadTenths = 999;
constexpr int ScoreWidth = 2;
constexpr int SpreadWidth = 3;
constexpr int FlagWidth = 1;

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
    bool modern;
    int team, first, last;
    const char* location;
    const char* shortName;
    const char* leagueLocation; // what the league shows without a [TEAM] key
};

constexpr Relocation Relocations[] = {
    {true, 14, FirstModernYear, 2019, "Oakland", "Oak", "Las Vegas"},
    {true, 24, FirstModernYear, 2016, "San Diego", "SD", "LA Chargers"},
    {true, 15, FirstModernYear, 2015, "St.Louis", "StL", "LA Rams"},
    {false, 14, 1995, FirstModernYear - 1, "Oakland", "Oak", "LA Raiders"},
    {false, 14, 0, 1981, "Oakland", "Oak", "LA Raiders"},
    {false, 15, 0, 1994, "LA Rams", "LAR", "St.Louis"},
    {false, 11, 1997, FirstModernYear - 1, "Tennessee", "Ten", "Houston"},
};

int teamOf(const Code* begin, const Code* end, std::string_view name)
{
    for (const Code* c = begin; c != end; ++c)
        if (c->name == name)
            return c->team;
    return 0;
}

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
    explicit CsvReader(const QByteArray& bytes) : data_(bytes.constData(), static_cast<std::size_t>(bytes.size()))
    {
        if (data_.substr(0, 3) == "\xEF\xBB\xBF")
            pos_ = 3;
    }
    // False at the end; line is where the record starts.
    bool next(std::vector<std::string_view>& fields, int& line)
    {
        fields.clear();
        scratch_.clear();
        if (pos_ >= data_.size())
            return false;
        line = line_;
        spans_.clear();
        while (true) {
            std::size_t start = pos_;
            if (pos_ < data_.size() && data_[pos_] == '"') {
                // Quoted: unescape into scratch, remember the span.
                std::string field;
                ++pos_;
                while (pos_ < data_.size()) {
                    const char c = data_[pos_++];
                    if (c == '"') {
                        if (pos_ < data_.size() && data_[pos_] == '"') {
                            field += '"';
                            ++pos_;
                            continue;
                        }
                        break;
                    }
                    if (c == '\n')
                        ++line_;
                    field += c;
                }
                while (pos_ < data_.size() && data_[pos_] != ',' && data_[pos_] != '\n' && data_[pos_] != '\r')
                    ++pos_;
                spans_.push_back({scratch_.size(), field.size(), true});
                scratch_ += field;
            } else {
                while (pos_ < data_.size() && data_[pos_] != ',' && data_[pos_] != '\n' && data_[pos_] != '\r')
                    ++pos_;
                spans_.push_back({start, pos_ - start, false});
            }
            if (pos_ < data_.size() && data_[pos_] == ',') {
                ++pos_;
                continue;
            }
            if (pos_ < data_.size() && data_[pos_] == '\r')
                ++pos_;
            if (pos_ < data_.size() && data_[pos_] == '\n')
                ++pos_;
            ++line_;
            break;
        }
        for (const Span& s : spans_)
            fields.push_back(s.quoted ? std::string_view(scratch_).substr(s.at, s.length) : data_.substr(s.at, s.length));
        return true;
    }

private:
    struct Span {
        std::size_t at, length;
        bool quoted;
    };
    std::string_view data_;
    std::size_t pos_ = 0;
    int line_ = 1;
    std::string scratch_;
    std::vector<Span> spans_;
};

struct Columns {
    std::map<std::string, int> index;
    int of(const char* name) const
    {
        const auto it = index.find(name);
        return it == index.end() ? -1 : it->second;
    }
};

std::string_view field(const std::vector<std::string_view>& fields, int column)
{
    return column >= 0 && column < static_cast<int>(fields.size()) ? trimmed(fields[static_cast<std::size_t>(column)]) : std::string_view();
}

QString pointsText(double points)
{
    return QString::number(points, 'f', points == std::floor(points) ? 0 : (points * 2 == std::floor(points * 2) ? 1 : 2));
}

// spread_line > 0: the home team is favoured, so the visitor's slot holds the points.
void readSpread(std::string_view value, int line, ImportedGame& g, QStringList& notes)
{
    if (isMissing(value))
        return;
    bool ok = false;
    const double points = text(value).toDouble(&ok);
    if (!ok || !std::isfinite(points)) {
        notes << QStringLiteral("line %1: spread_line %2 is no number; no spread").arg(line).arg(text(value));
        return;
    }
    const double halves = std::round(std::fabs(points) * 2);
    if (halves != std::fabs(points) * 2)
        notes << QStringLiteral("line %1: spread %2 rounded to %3").arg(line).arg(text(value), pointsText(halves / 2));
    const int tenths = static_cast<int>(halves) * 5;
    if (tenths > MaxSpreadTenths) {
        notes << QStringLiteral("line %1: spread %2 is too large to store; no spread").arg(line).arg(text(value));
        return;
    }
    g.visitorSpread = points > 0 ? tenths : 0;
    g.homeSpread = points < 0 ? tenths : 0;
}

std::optional<int> readScore(std::string_view value, int line, const char* column, QString& error)
{
    if (isMissing(value))
        return std::nullopt;
    const auto n = wholeNumber(value);
    if (!n)
        error = QStringLiteral("line %1: %2 %3 is no score").arg(line).arg(QLatin1String(column), text(value));
    return n;
}

QString missingColumns(const Columns& c, std::initializer_list<const char*> names)
{
    QStringList missing;
    for (const char* n : names)
        if (c.of(n) < 0)
            missing << QLatin1String(n);
    return missing.join(QStringLiteral(", "));
}

} // namespace

ImportLeague ModernImportLeague()
{
    return {ModernTeams, 16, 22, 18};
}

ImportLeague BuiltInImportLeague()
{
    return {BuiltInTeams, 15, 21, 17};
}

GamesTable ReadGamesTable(const QByteArray& csv, int year)
{
    GamesTable t;
    CsvReader reader(csv);
    std::vector<std::string_view> fields;
    int line = 0;
    if (!reader.next(fields, line)) {
        t.error = QStringLiteral("the table is empty");
        return t;
    }
    Columns c;
    for (std::size_t i = 0; i < fields.size(); ++i)
        c.index.emplace(std::string(trimmed(fields[i])), static_cast<int>(i));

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
    t.hasScores = homeScore >= 0 && visitorScore >= 0;
    t.hasOvertime = t.modern && overtime >= 0;
    t.hasSpreads = t.modern && spread >= 0;
    const std::string yearText = std::to_string(year);

    const Code* codes = t.modern ? std::begin(TeamCodes) : std::begin(Nicknames);
    const Code* codesEnd = t.modern ? std::end(TeamCodes) : std::end(Nicknames);
    while (reader.next(fields, line)) {
        if (fields.size() == 1 && trimmed(fields[0]).empty())
            continue; // a blank line
        if (field(fields, season) != yearText)
            continue;
        ImportedGame g;
        g.line = line;
        const std::string_view weekText = field(fields, week);
        const auto weekNumber = wholeNumber(weekText);
        if (t.modern) {
            const std::string_view type = field(fields, gameType);
            if (type == "REG") {
                if (!weekNumber || *weekNumber < 1 || *weekNumber > ModernImportLeague().lastRegularWeek) {
                    t.error = QStringLiteral("line %1: week %2 is no regular week").arg(line).arg(text(weekText));
                    return t;
                }
                g.week = *weekNumber;
            } else {
                static const std::map<std::string_view, int> rounds = {{"WC", 19}, {"DIV", 20}, {"CON", 21}, {"SB", 22}};
                const auto r = rounds.find(type);
                if (r == rounds.end()) {
                    t.error = QStringLiteral("line %1: unknown game_type %2").arg(line).arg(text(type));
                    return t;
                }
                g.week = r->second;
            }
            g.kickoff = text(field(fields, gameday)) + QLatin1Char(' ') + text(field(fields, gametime));
        } else {
            if (!weekNumber || *weekNumber < 1) {
                t.error = QStringLiteral("line %1: week %2 is no week").arg(line).arg(text(weekText));
                return t;
            }
            g.week = *weekNumber;
            g.kickoff = text(field(fields, kickoff));
        }
        for (auto [column, team] : {std::pair{visitor, &g.visitor}, std::pair{home, &g.home}}) {
            const std::string_view name = field(fields, column);
            *team = teamOf(codes, codesEnd, name);
            if (*team == 0) {
                t.error = QStringLiteral("line %1: unknown team %2").arg(line).arg(text(name));
                return t;
            }
        }
        if (t.hasScores) {
            g.visitorScore = readScore(field(fields, visitorScore), line, t.modern ? "away_score" : "visitors_score", t.error);
            g.homeScore = readScore(field(fields, homeScore), line, "home_score", t.error);
            if (!t.error.isEmpty())
                return t;
            if (!g.visitorScore || !g.homeScore)
                g.visitorScore = g.homeScore = std::nullopt;
        }
        if (t.hasOvertime)
            g.overtime = field(fields, overtime) == "1";
        if (t.hasSpreads)
            readSpread(field(fields, spread), line, g, t.notes);
        t.games.push_back(std::move(g));
    }
    if (t.games.empty()) {
        t.error = QStringLiteral("the table has no games of %1").arg(year);
        return t;
    }
    if (!t.modern) {
        // The playoff rounds follow the regular season in the table's order; a
        // table week without games (the off week before the final) is no round.
        const int lastRegular = BuiltInImportLeague().lastRegularWeek;
        std::map<int, int> rounds;
        for (const ImportedGame& g : t.games)
            if (g.week > lastRegular)
                rounds.emplace(g.week, 0);
        int next = lastRegular;
        for (auto& [tableWeek, fileWeek] : rounds)
            fileWeek = ++next;
        for (ImportedGame& g : t.games)
            if (g.week > lastRegular)
                g.week = rounds[g.week];
    }
    return t;
}

namespace {

// A week record of fixed-width fields.
struct Record {
    std::vector<int> fields;
    bool allZero() const
    {
        return std::all_of(fields.begin(), fields.end(), [](int v) { return v == 0; });
    }
    QString text(int width) const
    {
        QString s;
        s.reserve(static_cast<qsizetype>(fields.size()) * width);
        for (int v : fields)
            s += QString::number(v).rightJustified(width, QLatin1Char('0'));
        return s;
    }
};

Record readRecord(const IniFile& doc, const char* section, int week, int count, int width)
{
    Record r{std::vector<int>(static_cast<std::size_t>(count), 0)};
    const auto value = doc.value(QString::fromLatin1(section), WeekKey(week));
    if (!value)
        return r;
    const QByteArray latin = value->toLatin1();
    const std::string_view v(latin.constData(), static_cast<std::size_t>(latin.size()));
    for (int i = 0; i < count; ++i) {
        const std::size_t at = static_cast<std::size_t>(i * width);
        if (at < v.size())
            r.fields[static_cast<std::size_t>(i)] = ValField(v.substr(at, static_cast<std::size_t>(width)));
    }
    return r;
}

struct WeekRecords {
    Record schedule, results, spread, overtime;
};

} // namespace

QString ImportPlan::Summary() const
{
    QStringList names;
    for (const ImportRename& r : renames)
        names << QStringLiteral("%1 %2").arg(r.team).arg(r.location);
    return QStringLiteral("%1 weeks, %2 games, %3 spreads, %4 results; renamed teams: %5; %6 week records changed")
        .arg(weeks)
        .arg(games)
        .arg(spreads)
        .arg(results)
        .arg(names.isEmpty() ? QStringLiteral("none") : names.join(QStringLiteral(", ")))
        .arg(std::count_if(edits.begin(), edits.end(), [](const IniFile::Edit& e) { return e.section != QLatin1String(TeamSection) && e.section != QLatin1String(GeneralSection); }));
}

ImportPlan PlanImport(const GamesTable& table, const IniFile& doc, const ImportOptions& options)
{
    ImportPlan plan;
    if (!table.error.isEmpty()) {
        plan.error = table.error;
        return plan;
    }
    if (doc.loadState() == IniFile::LoadState::Unreadable) {
        plan.error = doc.loadError();
        return plan;
    }
    plan.newFile = doc.loadState() == IniFile::LoadState::Missing;
    plan.league = table.modern ? ModernImportLeague() : BuiltInImportLeague();
    const int year = options.year;
    if (table.modern && year < FirstModernYear) {
        plan.error = QStringLiteral("%1 was not played by the 32-team league (it began in %2); "
                                    "that year cannot go into a 32-team season").arg(year).arg(FirstModernYear);
        return plan;
    }
    if (!table.modern && year >= FirstModernYear) {
        plan.error = QStringLiteral("%1 was played by 32 teams; a table of the 30-team league cannot hold it").arg(year);
        return plan;
    }
    if (!plan.newFile) {
        const int teams = ReadIniInt(doc, QLatin1String(GeneralSection), QStringLiteral("Teams"), BuiltInTeams);
        const bool fileModern = teams == ModernTeams;
        if (table.modern && !fileModern) {
            plan.error = QStringLiteral("the season file is a 30-team season; %1 needs a 32-team season (Teams=32)").arg(year);
            return plan;
        }
        if (!table.modern && fileModern) {
            plan.error = QStringLiteral("the season file is a 32-team season; a table of the 30-team league cannot go into it");
            return plan;
        }
    }

    const int games = plan.league.gamesPerWeek;
    const int slotCount = 2 * games;
    std::map<int, std::vector<const ImportedGame*>> weeks;
    for (const ImportedGame& g : table.games)
        weeks[g.week].push_back(&g);
    plan.notes = table.notes;

    auto& edits = plan.edits;
    if (plan.newFile && table.modern) {
        const QString general = QString::fromLatin1(GeneralSection);
        edits.push_back({general, QStringLiteral("Teams"), QString::number(plan.league.teams)});
        edits.push_back({general, QStringLiteral("MaxWeeks"), QString::number(plan.league.maxWeeks)});
        edits.push_back({general, QStringLiteral("LastRegularWeek"), QString::number(plan.league.lastRegularWeek)});
        // The league took six clubs per conference into its playoffs before 2020, seven since.
        edits.push_back({general, QLatin1String(PlayoffTeamsKey),
                         QString::number(year < FirstSevenSeedYear ? SixPlayoffTeams : SevenPlayoffTeams)});
        plan.preview << QStringLiteral("New season file: Teams=%1, MaxWeeks=%2, LastRegularWeek=%3")
                            .arg(plan.league.teams).arg(plan.league.maxWeeks).arg(plan.league.lastRegularWeek);
    }

    for (const Relocation& r : Relocations) {
        if (r.modern != table.modern || year < r.first || year > r.last)
            continue;
        const QString team = QString::fromLatin1(TeamSection);
        const QString n = QString::number(r.team);
        const QString location = doc.value(team, QStringLiteral("Location") + n).value_or(QLatin1String(r.leagueLocation));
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
    const int maxWeeks = plan.newFile ? plan.league.maxWeeks
                                      : ReadIniInt(doc, QLatin1String(GeneralSection), QStringLiteral("MaxWeeks"), static_cast<std::int16_t>(plan.league.maxWeeks));
    for (const auto& [week, list] : weeks) {
        if (static_cast<int>(list.size()) > games) {
            plan.error = QStringLiteral("week %1 has %2 games; a week holds at most %3").arg(week).arg(list.size()).arg(games);
            return plan;
        }
        if (week > maxWeeks)
            plan.notes << QStringLiteral("week %1 is after the season's last week (MaxWeeks=%2) and is not shown").arg(week).arg(maxWeeks);
        WeekRecords old{readRecord(doc, SchedulesSection, week, slotCount, ScoreWidth), readRecord(doc, ResultsSection, week, slotCount, ScoreWidth),
                        readRecord(doc, SpreadSection, week, slotCount, SpreadWidth), readRecord(doc, OvertimeSection, week, games, FlagWidth)};

        // Kickoff order; the week's last game is the tie-break game.
        std::vector<const ImportedGame*> order = list;
        std::stable_sort(order.begin(), order.end(), [](const ImportedGame* a, const ImportedGame* b) { return a->kickoff < b->kickoff; });
        std::vector<int> slotOf(order.size()); // game number, 1-based
        for (std::size_t i = 0; i + 1 < order.size(); ++i)
            slotOf[i] = static_cast<int>(i) + 1;
        slotOf.back() = games;

        // Where the file has each game already.
        std::vector<int> oldGame(order.size(), 0);
        bool sameGames = true;
        std::vector<bool> taken(static_cast<std::size_t>(games) + 1, false);
        for (std::size_t i = 0; i < order.size(); ++i) {
            for (int g = 1; g <= games; ++g) {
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
        const bool keepOrder = sameGames && !old.schedule.allZero();
        if (keepOrder)
            slotOf = oldGame;
        else if (!old.schedule.allZero())
            plan.notes << QStringLiteral("week %1: the file's schedule holds other games; the week is written anew in kickoff order").arg(week);

        WeekRecords now = keepOrder ? old
                                    : WeekRecords{{std::vector<int>(static_cast<std::size_t>(slotCount), 0)}, {std::vector<int>(static_cast<std::size_t>(slotCount), 0)},
                                                  {std::vector<int>(static_cast<std::size_t>(slotCount), 0)}, {std::vector<int>(static_cast<std::size_t>(games), 0)}};
        for (std::size_t i = 0; i < order.size(); ++i) {
            const ImportedGame& g = *order[i];
            const auto vs = static_cast<std::size_t>(2 * slotOf[i] - 2), hs = vs + 1;
            const auto gi = static_cast<std::size_t>(slotOf[i] - 1);
            const int o = oldGame[i];
            const auto ovs = static_cast<std::size_t>(2 * o - 2), ohs = ovs + 1;
            now.schedule.fields[vs] = g.visitor;
            now.schedule.fields[hs] = g.home;
            ++plan.games;

            // A value the table has not got (yet) is the file's, for the same game.
            if (o != 0) {
                now.results.fields[vs] = old.results.fields[ovs];
                now.results.fields[hs] = old.results.fields[ohs];
                now.spread.fields[vs] = old.spread.fields[ovs];
                now.spread.fields[hs] = old.spread.fields[ohs];
                now.overtime.fields[gi] = old.overtime.fields[static_cast<std::size_t>(o - 1)];
            }
            if (options.results && g.visitorScore && g.homeScore) {
                if (*g.visitorScore == 0 && *g.homeScore == 0) {
                    plan.notes << QStringLiteral("line %1: a 0-0 result cannot be stored; the game stays unplayed").arg(g.line);
                    now.results.fields[vs] = now.results.fields[hs] = 0;
                    now.overtime.fields[gi] = 0;
                } else if (*g.visitorScore > MaxScore || *g.homeScore > MaxScore) {
                    plan.notes << QStringLiteral("line %1: a score above %2 cannot be stored; the result is left out").arg(g.line).arg(MaxScore);
                } else {
                    now.results.fields[vs] = *g.visitorScore;
                    now.results.fields[hs] = *g.homeScore;
                    if (table.hasOvertime)
                        now.overtime.fields[gi] = g.overtime ? 1 : 0;
                    ++plan.results;
                }
            }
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
            const auto onDisk = doc.value(section, WeekKey(week));
            if (r.allZero()) {
                if (!onDisk)
                    continue;
                edits.push_back({section, WeekKey(week), std::nullopt});
            } else {
                const QString value = r.text(k.width);
                if (onDisk == value)
                    continue;
                edits.push_back({section, WeekKey(week), value});
            }
            changed[week] << QLatin1String(k.name);
        }
    }
    for (const auto& [week, what] : changed)
        plan.preview << QStringLiteral("Week %1: %2").arg(week).arg(what.join(QStringLiteral(", ")));
    if (edits.empty())
        plan.preview << QStringLiteral("Nothing to change: the season file holds %1 as the table has it.").arg(year);
    return plan;
}

ImportPlan PlanImportFromFile(const QString& csvPath, const IniFile& doc, const ImportOptions& options)
{
    QFile f(csvPath);
    if (!f.open(QIODevice::ReadOnly)) {
        ImportPlan plan;
        plan.error = QStringLiteral("cannot read %1: %2").arg(csvPath, f.errorString());
        return plan;
    }
    const QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError) {
        ImportPlan plan;
        plan.error = QStringLiteral("cannot read %1: %2").arg(csvPath, f.errorString());
        return plan;
    }
    return PlanImport(ReadGamesTable(bytes, options.year), doc, options);
}

IniResult CommitImport(const ImportPlan& plan, const QString& seasonFile)
{
    if (!plan.error.isEmpty())
        return IniResult::failure(plan.error);
    if (plan.edits.empty())
        return {};
    IniBatch batch(seasonFile);
    for (const IniFile::Edit& e : plan.edits) {
        if (e.value)
            batch.write(e.section, e.key, *e.value);
        else
            batch.remove(e.section, e.key);
    }
    return batch.commit();
}

} // namespace kestrel
