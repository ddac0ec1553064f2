/*
 * Builds the history in three steps: each season file found in the folder is loaded and ranked,
 * the seasons are sorted by year, and the ranked places are gathered into one record per player
 * name. A file that cannot be used still yields a season, with a Problem text and no ranked
 * players. The sort has to come before the players are gathered, because a player's spelling is
 * taken from the last season in the vector.
 */
#include "pool/pool_history.h"

#include "season/loaders.h"
#include "season/message_sink.h"
#include "storage/season_health.h"
#include "season/season_keys.h"
#include "season/season_list.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <limits>
#include <map>

namespace kestrel {

namespace {

// The week the regular season ends with, within the season's weeks.
int RegularSeasonEnd(const Season& s)
{
    // A stored week outside the season is pulled to the nearer end: with MaxWeeks 18, a value of
    // 25 gives 18. std::clamp requires that MaxWeeks is not below FirstWeek.
    return std::clamp(s.LastRegularWeek, FirstWeek, s.MaxWeeks);
}

// One scheduled game still unplayed makes this false. So does a week with no scheduled game at
// all, so that a season without a schedule does not count as finished.
bool LastRegularWeekPlayed(const Season& s, int week)
{
    bool any = false;
    for (int g = FirstGame; g <= s.League.MaxGames; ++g) {
        if (!IsScheduled(s, week, g))
            continue;
        if (!IsPlayed(s, week, g))
            return false;
        any = true;
    }
    return any;
}

// A reason as the file's own messages give it, with the file named without
// its folder: the history lists every season of one folder.
QString ProblemOf(const QString& reason, const QString& path)
{
    // The search is for the path with native separators; a reason that does not contain it comes
    // back unchanged. replace works in place, hence the copy.
    return QString(reason).replace(QDir::toNativeSeparators(path), QFileInfo(path).fileName());
}

// The name that tells one player from another across seasons.
QString NameKey(const QString& name)
{
    // " Ann   LEE" and "Ann Lee" both become "ann lee". The key is only for matching; the name
    // shown keeps its own spelling.
    return name.simplified().toCaseFolded();
}

// A year that is not a number, such as "Current", gets the largest int and so sorts after all
// numbered years.
int YearNumber(const SeasonHistory& s)
{
    bool ok = false;
    const int year = s.Year.toInt(&ok);
    return ok ? year : std::numeric_limits<int>::max();
}

} // namespace

int PoolHistory::ReadableSeasons() const
{
    return static_cast<int>(std::count_if(Seasons.begin(), Seasons.end(), [](const SeasonHistory& s) { return s.Readable(); }));
}

// Looks through every kickoff rather than trusting the first row, skipping invalid ones. A season
// running from September 2023 to January 2024 gives "2023".
QString ScheduleYear(const Season& s)
{
    QDateTime first;
    for (const KickoffRow& row : s.Kickoff)
        for (const QDateTime& kickoff : row)
            if (kickoff.isValid() && (!first.isValid() || kickoff < first))
                first = kickoff;
    return first.isValid() ? QString::number(first.date().year()) : QString();
}

// Uses the standings settings stored in the season's own file, so each season is ranked by its own
// rules.
SeasonHistory SeasonHistoryOf(const Season& s, const IniFile& doc)
{
    SeasonHistory h;
    h.LastRegularWeek = RegularSeasonEnd(s);
    h.Finished = LastRegularWeekPlayed(s, h.LastRegularWeek);

    StandingsOptions options;
    options.Period = StandingsPeriod::ToDate;
    ApplyFileSettings(options, ReadFileSettings(doc));
    const Standings standings = ComputeStandings(s, ReadPlayerNames(doc, s.MaxPlayers), h.LastRegularWeek, options);

    // The standings list only players with a graded pick; so does the history.
    const PlayerStanding* first = nullptr;
    bool firstQualified = false;
    int position = 0;
    // Relies on the indexes coming best first: the first player with a graded pick becomes the one
    // all later players are compared with.
    for (int p : RankPlayers(s, standings, options)) {
        const PlayerStanding& ps = standings.Players[static_cast<std::size_t>(p)];
        if (ps.Games() <= 0)
            continue;
        ++position;
        const bool qualified = MeetsMinimum(ps, options);
        // The pointer refers into standings.Players, which must not change while the loop runs.
        if (!first) {
            first = &ps;
            firstQualified = qualified;
        }
        // Level means on the same side of the minimum as the first, and not ranked below the
        // first. Position goes on counting, so if A and B are level and C follows, the places are
        // 1, 1 and 3. Only first place is shared: C and D level with each other still get 3 and 4.
        const bool level = qualified == firstQualified && !RanksAbove(s, *first, ps);
        if (level)
            h.Winners.push_back(ps);
        h.Ranked.push_back({ps.Name, level ? 1 : position});
    }
    return h;
}

SeasonHistory ReadSeasonHistory(const QString& path, const QString& year, bool current)
{
    const IniFile doc = IniFile::load(path);
    SeasonHistory h;
    switch (doc.loadState()) {
    case IniFile::LoadState::Read:
        // A file can be read and still be no season, so its content is checked before the loaders
        // run.
        if (LooksLikeSeasonFile(doc.bytes())) {
            Season s;
            SilentSink sink; // the history lists the season whatever its loaders would warn about
            LoadWholeSeason(s, doc, true, sink);
            // Replaces the whole of h, which is why Year, File and Current are filled in after the
            // switch.
            h = SeasonHistoryOf(s, doc);
            if (current)
                h.Year = ScheduleYear(s);
        } else {
            h.Problem = QFileInfo(path).fileName() + QStringLiteral(" holds text but no [SECTION] line: no season");
        }
        break;
    case IniFile::LoadState::Missing:
        h.Problem = QFileInfo(path).fileName()
            + (QFileInfo(path).isSymLink() ? QStringLiteral(" is a link to a file that is not there")
                                           : QStringLiteral(" is no longer there"));
        break;
    case IniFile::LoadState::Unreadable:
        h.Problem = ProblemOf(doc.loadError(), path);
        break;
    }
    // An archived season keeps the caller's year even when its file could not be read. The current
    // one falls back to "Current" when it has no kickoff or could not be loaded.
    if (!current)
        h.Year = year;
    else if (h.Year.isEmpty())
        h.Year = QStringLiteral("Current");
    h.File = path;
    h.Current = current;
    return h;
}

// Unreadable seasons have nothing in Ranked and so add nothing here.
std::vector<PlayerRecord> ComputePlayerRecords(const std::vector<SeasonHistory>& seasons)
{
    struct Entry {
        PlayerRecord record;
        // The added 1 keeps 0 free for "none yet"; otherwise the season at index 0 would look
        // already counted for a new entry.
        std::size_t lastSeason = 0; // 1 + the index of the last season counted
        bool wonLastSeason = false;
    };
    std::map<QString, Entry> byName;
    for (std::size_t i = 0; i < seasons.size(); ++i) {
        const SeasonHistory& season = seasons[i];
        for (const SeasonPlace& place : season.Ranked) {
            Entry& e = byName[NameKey(place.Name)];
            PlayerRecord& r = e.record;
            // Two entries of one name in a season are one player's season, at the better place.
            const bool counted = e.lastSeason == i + 1;
            if (!counted) {
                e.lastSeason = i + 1;
                e.wonLastSeason = false;
                r.Name = place.Name; // the latest season's spelling
                ++r.Seasons;
            }
            // An unfinished season counts towards Seasons, but its places may still change, so it
            // gives neither a win nor a best place.
            if (!season.Finished)
                continue;
            // Two entries of one name that share first place in a season give one win, not two.
            if (place.Place == 1 && !e.wonLastSeason) {
                ++r.Wins;
                e.wonLastSeason = true;
            }
            // 0 stands for no place yet and needs its own test, since no real place is below it.
            if (r.BestPlace == 0 || place.Place < r.BestPlace)
                r.BestPlace = place.Place;
        }
    }
    std::vector<PlayerRecord> out;
    out.reserve(byName.size());
    for (auto& [key, e] : byName)
        out.push_back(std::move(e.record));
    std::sort(out.begin(), out.end(), [](const PlayerRecord& a, const PlayerRecord& b) {
        if (a.Wins != b.Wins)
            return a.Wins > b.Wins;
        // Without this, a player with no finished season, whose best place is 0, would sort ahead
        // of a player with place 1.
        const int bestA = a.BestPlace > 0 ? a.BestPlace : std::numeric_limits<int>::max();
        const int bestB = b.BestPlace > 0 ? b.BestPlace : std::numeric_limits<int>::max();
        if (bestA != bestB)
            return bestA < bestB;
        if (a.Seasons != b.Seasons)
            return a.Seasons > b.Seasons;
        if (const int c = a.Name.compare(b.Name, Qt::CaseInsensitive); c != 0)
            return c < 0;
        return a.Name < b.Name;
    });
    return out;
}

PoolHistory ComputePoolHistory(const QString& defaultIniFile)
{
    PoolHistory history;
    const QDir folder = QFileInfo(defaultIniFile).absoluteDir();
    history.Folder = folder.absolutePath();
    // Folders and other things that are not files are listed too: a season
    // that cannot be read is shown with the reason, not left out.
    const QStringList names = folder.entryList(QDir::Files | QDir::Dirs | QDir::System | QDir::Hidden
                                                   | QDir::NoDotAndDotDot,
                                               QDir::Name);
    // A line with year 0 is the current season; its year is worked out from its schedule when the
    // file is read.
    for (const SeasonLine& line : SeasonLines(defaultIniFile, names))
        history.Seasons.push_back(ReadSeasonHistory(line.file, line.text, line.year == 0));
    // Within one year the current season goes behind the archived ones: archives of 2022 and 2023
    // and a current 2023 keep that order. Archives of equal year stay in the order they were
    // listed.
    std::stable_sort(history.Seasons.begin(), history.Seasons.end(), [](const SeasonHistory& a, const SeasonHistory& b) {
        const int ya = YearNumber(a), yb = YearNumber(b);
        if (ya != yb)
            return ya < yb;
        return !a.Current && b.Current;
    });
    history.Players = ComputePlayerRecords(history.Seasons);
    return history;
}

} // namespace kestrel
