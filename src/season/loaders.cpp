/*
 * Fills a Season from the fixed-width text records of a settings document. The settings come
 * first, because the week count, player count and league size they give set the table sizes and
 * loop limits of the other loaders. Schedule, spreads, kickoffs, scores and overtime look up one
 * record per week, bring it to one byte per character and cut fields out by position. Picks take
 * another path: a reader walks each player's section once, collects the week records and then
 * decodes them. They can also be read into a separate object and moved into the season later.
 */
#include "season/loaders.h"

#include "season/season_keys.h"
#include "season/settings_access.h"
#include "season/season_keys.h"
#include "season/teams.h"

#include <algorithm>
#include <charconv>

namespace kestrel {

namespace {

// IniFile hands out values at full length, so the cut to this size is made here, in recordOf.
constexpr std::size_t MaxValueBytes = 255;
// Hand-edited week counts beyond this would only make every table enormous.
constexpr int MaxWeeksLimit = 99;

// "Week" + w without blanks or leading zeros.
struct RecordKey {
    // Room for the longest key built here: "player" takes 6 characters and the largest int 10
    // more. There is no closing NUL; length marks the end.
    char text[16];
    std::size_t length;
    // The prefix has to be lower-case, since the key goes unchanged to a lookup that expects
    // folded names.
    RecordKey(const char* prefix, int week)
    {
        const std::size_t p = std::char_traits<char>::length(prefix);
        std::copy(prefix, prefix + p, text);
        const auto r = std::to_chars(text + p, text + sizeof text, week);
        length = static_cast<std::size_t>(r.ptr - text);
    }
    // Points into this object, so a view of a temporary key is good only until the end of the full
    // expression that made it.
    std::string_view view() const { return {text, length}; }
};

bool asciiOnly(std::string_view v)
{
    // Where char is signed, a byte such as 0xE9 is negative and would pass the comparison without
    // the cast.
    return std::all_of(v.begin(), v.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// The record as the settings reader returns it (255 characters at most), one
// byte per character. Records are digits; in the rare record with other text,
// each non-ASCII character becomes one byte that reads as no number, or, for
// confidence records, the letter it upper-cases to.
std::string_view recordOf(std::optional<std::string_view> v, TextEncoding encoding, std::string& scratch,
                          bool confidence = false)
{
    // A missing key and an empty value both come out as an empty record; callers cannot tell them
    // apart.
    if (!v)
        return {};
    // For ASCII, bytes and characters are the same, so the record is cut in place and the view
    // points into the document without a copy.
    if (asciiOnly(*v))
        return v->size() > MaxValueBytes ? v->substr(0, MaxValueBytes) : *v;
    // Decoding comes before the cut so that the limit counts characters; cutting bytes first could
    // split a multi-byte character.
    const QString text = DecodeText(*v, encoding).left(static_cast<qsizetype>(MaxValueBytes));
    scratch.clear();
    for (QChar c : text) {
        if (c.unicode() < 0x80) {
            scratch += static_cast<char>(c.unicode());
            continue;
        }
        const int n = confidence ? CharToConfidence(QStringView(&c, 1)) : 0;
        // Exactly one byte goes out for each character, so every later field keeps its position.
        // For example, a dotless i in a confidence record upper-cases to I, which is 18, and is
        // written as "I".
        scratch += n > 0 ? ConfidenceToChar(n).at(0).toLatin1() : '\x7f';
    }
    // This view points into scratch: the next call with the same scratch overwrites it, so a
    // record must be used up before another is fetched.
    return scratch;
}

std::string_view record(const IniFile& doc, int section, std::string_view key, std::string& scratch,
                        bool confidence = false)
{
    const auto v = doc.rawValueFolded(section, key);
    // Only a record with more than ASCII needs the file's encoding, which may take a pass over the whole file.
    return recordOf(v, v && !asciiOnly(*v) ? doc.encoding() : TextEncoding::Utf8, scratch, confidence);
}

// The week w of a key "week" + w or "conf" + w as the record keys are
// written (no leading zero), folded; 0 for any other key.
int recordWeek(std::string_view key, const char* prefix)
{
    // One to three digits may follow the four letters, so the number is at most 999 and cannot
    // overflow. "week7" gives 7; "week07" and "week0" give 0.
    if (key.size() < 5 || key.size() > 7 || key[4] == '0')
        return 0;
    for (std::size_t i = 0; i < 4; ++i) {
        const char c = key[i];
        if ((c >= 'A' && c <= 'Z' ? char(c + 32) : c) != prefix[i])
            return 0;
    }
    int w = 0;
    for (std::size_t i = 4; i < key.size(); ++i) {
        if (key[i] < '0' || key[i] > '9')
            return 0;
        w = w * 10 + (key[i] - '0');
    }
    return w;
}

bool isNameKey(std::string_view key)
{
    if (key.size() != 4)
        return false;
    for (std::size_t i = 0; i < 4; ++i) {
        const char c = key[i];
        if ((c >= 'A' && c <= 'Z' ? char(c + 32) : c) != "name"[i])
            return false;
    }
    return true;
}

// The part of r from 0-based position start, at most length characters; empty past its end.
std::string_view mid(std::string_view r, std::size_t start, std::size_t length)
{
    // substr throws when the start lies beyond the end, so a record too short for a field must be
    // caught here.
    if (start >= r.size())
        return {};
    return r.substr(start, length);
}

// Expects rows to have maxWeeks + 1 elements already. A slot's field starts at width times the
// slot number: with width 3, slot 2 takes the characters at offsets 6 to 8.
void loadSlotRecords(const IniFile& doc, const char* section, std::size_t width, std::vector<SlotRow>& rows,
                     int maxWeeks, const LeagueSize& league, bool teamNumbers, const YieldFn& yield)
{
    const int sec = doc.sectionHandle(section);
    std::string scratch;
    for (int w = FirstWeek; w <= maxWeeks; ++w) {
        SlotRow& row = rows[static_cast<std::size_t>(w)];
        // Only non-zero values are stored below, so the row has to start out as zeros.
        row.fill(0);
        const std::string_view r = record(doc, sec, RecordKey("week", w).view(), scratch);
        for (int slot = FirstSlot; slot <= league.LastSlot; ++slot) {
            int v = ValField(mid(r, width * static_cast<std::size_t>(slot), width));
            // A team number outside the table loads as no team, so it can never index outside it.
            if (teamNumbers && (v < NoTeam || v > league.LastTeam))
                v = NoTeam;
            if (v != 0)
                row[static_cast<std::size_t>(slot)] = static_cast<std::int16_t>(v);
        }
        if (yield)
            yield();
    }
}

} // namespace

QString ConfidenceToChar(int n)
{
    if (n >= 0 && n <= 9)
        return QString(QChar(u'0' + n));
    if (n >= 10 && n <= 36)
        return QString(QChar(char16_t(n + 55)));
    // A number out of range still gives one character, which recordOf relies on when it takes the
    // first character of the result.
    return QStringLiteral("0");
}

// Reads one character as a confidence value without regard to case: "7" is 7, and "k" becomes "K",
// 75 - 55 = 20. Text of any other length, or any other character, gives 0, the same as "0" itself.
int CharToConfidence(QStringView text)
{
    if (text.size() != 1)
        return 0;
    const char16_t raw = text[0].unicode();
    const char16_t c = raw < 0x80 ? (raw >= 'a' && raw <= 'z' ? char16_t(raw - 32) : raw) : text[0].toUpper().unicode();
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'Z')
        return c - 55;
    return 0;
}

// The last two characters are the tie-break, wherever the record ends, and those before them are
// one pick per game. With 16 games and a record of 15 characters, 13 games are covered, 3 are
// returned as missing, and characters 14 and 15 are the tie-break. Zeros are not stored, so picks
// must be cleared by the caller.
int DecodePickRecord(std::string_view r, PickRow& picks, const LeagueSize& league)
{
    const int maxGames = league.MaxGames;
    const int length = static_cast<int>(r.size());
    const int covered = length - 2;
    // The clamp handles both extremes: an empty record covers -2 games and counts all as missing,
    // while one longer than needed counts none.
    const int missing = std::clamp(maxGames - covered, 0, maxGames);
    for (int g = FirstGame; g <= maxGames - missing; ++g) {
        const char c = r[static_cast<std::size_t>(g - 1)];
        const int v = (c >= '0' && c <= '9') ? c - '0' : ValField(std::string_view(&c, 1));
        if (v != 0)
            picks[static_cast<std::size_t>(g)] = static_cast<std::int16_t>(v);
    }
    // A record of fewer than two characters is taken whole, which keeps the start from wrapping
    // below zero.
    const int tie = ValField(r.substr(r.size() >= 2 ? r.size() - 2 : 0));
    if (tie != 0)
        picks[static_cast<std::size_t>(league.TieBreakIndex)] = static_cast<std::int16_t>(tie);
    return missing;
}

void LoadSettings(Season& s, const IniFile& doc, bool startUp)
{
    const QString g = QLatin1String(GeneralSection);
    s.MaxPlayers = ReadIniInt(doc, g, QStringLiteral("MaxPlayers"), DefaultMaxPlayers);
    if (s.MaxPlayers <= 0)
        s.MaxPlayers = DefaultMaxPlayers;
    s.TieBreak = ReadIniInt(doc, g, QStringLiteral("TieBreak"), 0);
    s.TieBust = ReadIniBool(doc, g, QStringLiteral("TieBust"), false);
    s.PoolSort = ReadIniInt(doc, g, QStringLiteral("PoolSort"), 0);
    s.IgnoreSpread = ReadIniBool(doc, g, QStringLiteral("IgnoreSpread"), false);
    // The league has to be settled before the week settings below, because their defaults are
    // taken from it.
    s.League = LeagueForTeams(ReadIniInt(doc, g, QStringLiteral("Teams"), BuiltInLeague().Teams));
    const int defaultMaxWeeks = s.League.DefaultMaxWeeks;
    // On a later reload these two keep the values the season already has, whatever the document
    // says.
    if (startUp) {
        s.SpreadEntry = ReadIniInt(doc, g, QStringLiteral("SpreadEntry"), 0);
        s.ConvertHalves = ReadIniBool(doc, g, QStringLiteral("ConvertHalves"), false);
    }
    s.LastRegularWeek = ReadIniInt(doc, g, QStringLiteral("LastRegularWeek"), s.League.DefaultLastRegularWeek);
    s.PlayoffTeams = PlayoffTeamsValue(ReadIniInt(doc, g, QLatin1String(PlayoffTeamsKey), SevenPlayoffTeams));
    s.MaxWeeks = ReadIniInt(doc, g, QStringLiteral("MaxWeeks"), defaultMaxWeeks);
    // No weeks at all (or a negative count) cannot be shown or sized; a hand-edited
    // count in the thousands would only blow up every table.
    if (s.MaxWeeks < FirstWeek)
        s.MaxWeeks = defaultMaxWeeks;
    s.MaxWeeks = std::min(s.MaxWeeks, MaxWeeksLimit);
}

void LoadSchedule(Season& s, const IniFile& doc, const YieldFn& yield)
{
    // One row more than there are weeks, so that a week number is used directly as the index.
    s.Schedule.assign(static_cast<std::size_t>(s.MaxWeeks + 1), SlotRow{});
    loadSlotRecords(doc, "SCHEDULES", 2, s.Schedule, s.MaxWeeks, s.League, true, yield);
    LoadKickoffs(s, doc);
}

void LoadKickoffs(Season& s, const IniFile& doc)
{
    // Cleared before the section is looked for, so a document without kickoffs leaves none from an
    // earlier load.
    s.Kickoff.assign(static_cast<std::size_t>(s.MaxWeeks + 1), KickoffRow{});
    const int sec = doc.sectionHandle(KickoffSection);
    if (sec < 0)
        return;
    std::string scratch;
    for (int w = FirstWeek; w <= s.MaxWeeks; ++w) {
        const std::string_view r = record(doc, sec, RecordKey("week", w).view(), scratch);
        for (int g = FirstGame; g <= s.League.MaxGames; ++g) {
            const std::string_view f = mid(r, static_cast<std::size_t>((g - 1) * KickoffWidth), KickoffWidth);
            // A field cut short by the end of the record is ignored and the game keeps its empty
            // kickoff.
            if (f.size() == KickoffWidth)
                s.Kickoff[static_cast<std::size_t>(w)][static_cast<std::size_t>(g)] = KickoffFromField(QString::fromLatin1(f.data(), KickoffWidth));
        }
    }
}

void LoadSpread(Season& s, const IniFile& doc, const YieldFn& yield)
{
    s.Spread.assign(static_cast<std::size_t>(s.MaxWeeks + 1), SlotRow{});
    loadSlotRecords(doc, "SPREAD", 3, s.Spread, s.MaxWeeks, s.League, false, yield);
}

void LoadResults(Season& s, const IniFile& doc, const YieldFn& yield)
{
    s.Scores.assign(static_cast<std::size_t>(s.MaxWeeks + 1), SlotRow{});
    // No yield is passed here because the overtime loop below yields once per week already.
    loadSlotRecords(doc, "RESULTS", 2, s.Scores, s.MaxWeeks, s.League, false, {});
    s.Overtime.assign(static_cast<std::size_t>(s.MaxWeeks + 1), GameFlags{});
    const int sec = doc.sectionHandle("OVERTIME");
    std::string scratch;
    for (int w = FirstWeek; w <= s.MaxWeeks; ++w) {
        const std::string_view o = record(doc, sec, RecordKey("week", w).view(), scratch);
        // One character per game, game 1 first; only a value of 1 sets the flag.
        for (int g = FirstGame; g <= s.League.MaxGames; ++g)
            s.Overtime[static_cast<std::size_t>(w)][static_cast<std::size_t>(g)] = ValField(mid(o, static_cast<std::size_t>(g - 1), 1)) == 1;
        if (yield)
            yield();
    }
}

PlayerPicksReader::PlayerPicksReader(const IniFile& doc, int maxWeeks, const LeagueSize& league)
    : doc_(doc), maxWeeks_(maxWeeks), league_(league)
{
}

// Returns false for a player without a name and then leaves all three outputs untouched, so the
// caller must supply arrays that already hold the values for no player. missingGameSlots changes
// only when a non-empty pick record is decoded.
bool PlayerPicksReader::Read(int player, std::vector<PickRow>& picksOut, std::vector<ConfidenceRow>& confidenceOut,
                             int& missingGameSlots)
{
    const int sec = doc_.sectionHandle(RecordKey("player", player).view());
    // One pass over the player's lines, the first line of each key counting
    // as a lookup would find it.
    const auto weeks = static_cast<std::size_t>(maxWeeks_ + 1);
    // The buffers are members so their memory serves again for the next player; assign wipes the
    // last player's records, which would otherwise show up in weeks this player lacks.
    weekValues_.assign(weeks, std::nullopt);
    confValues_.assign(weeks, std::nullopt);
    weekSeen_.assign(weeks, false);
    confSeen_.assign(weeks, false);
    bool nameSeen = false;
    std::optional<std::string_view> name;
    doc_.forEachEntry(sec, [&](std::string_view key, std::optional<std::string_view> value) {
        if (isNameKey(key)) {
            // The first name line counts even if it has no "=": the name then stays unset and a
            // later name line cannot supply it.
            if (!nameSeen)
                name = value;
            nameSeen = true;
            return true;
        }
        const bool conf = recordWeek(key, "conf") > 0;
        const int w = conf ? recordWeek(key, "conf") : recordWeek(key, "week");
        // Besides skipping keys that are no week record, this keeps the index inside the tables:
        // with 18 weeks, "week19" is passed over.
        if (w < FirstWeek || w > maxWeeks_)
            return true;
        const auto wi = static_cast<std::size_t>(w);
        std::vector<bool>& seen = conf ? confSeen_ : weekSeen_;
        // Whether a key was seen is tracked apart from its value, since a first line without "="
        // has no value yet must still block later duplicates.
        if (!seen[wi])
            (conf ? confValues_ : weekValues_)[wi] = value;
        seen[wi] = true;
        return true;
    });
    if (!name || name->empty())
        return false; // no player: all-zero picks and confidence values
    picksOut.resize(weeks);
    confidenceOut.resize(weeks);
    for (int w = FirstWeek; w <= maxWeeks_; ++w) {
            const auto wi = static_cast<std::size_t>(w);
            PickRow& picks = picksOut[wi];
            ConfidenceRow& conf = confidenceOut[wi];
            picks.fill(0);
            // A game without a readable confidence value counts as 1, not 0; the elements before
            // FirstGame are left alone.
            std::fill(conf.begin() + FirstGame, conf.end(), std::int16_t{1});
            const std::string_view r = recordOf(weekValues_[wi], doc_.encoding(), scratch_);
            // The last non-empty record read, in player and week order, decides it.
            if (!r.empty())
                missingGameSlots = DecodePickRecord(r, picks, league_);
            // Reuses scratch_, which r may point into, so the picks have to be decoded before this
            // line.
            const std::string_view c = recordOf(confValues_[wi], doc_.encoding(), scratch_, true);
            for (int g = FirstGame; g <= league_.MaxGames && static_cast<std::size_t>(g) <= c.size(); ++g) {
                const char ch = c[static_cast<std::size_t>(g - 1)];
                // Both cases give the same number: "A" is 65 - 55 and "a" is 97 - 87, each 10.
                // Anything unreadable gives 0 and leaves the default of 1 standing.
                const int v = (ch >= '0' && ch <= '9') ? ch - '0'
                    : (ch >= 'A' && ch <= 'Z')         ? ch - 55
                    : (ch >= 'a' && ch <= 'z')         ? ch - 87
                                                       : 0;
                if (v > 0)
                    conf[static_cast<std::size_t>(g)] = static_cast<std::int16_t>(v);
            }
    }
    return true;
}

namespace {

// Every player's picks into s's sized arrays; stopped, when stop() turns
// true between players, with what was read so far.
void ReadPicks(Season& s, const IniFile& doc, const YieldFn& yield, const std::function<bool()>& stop)
{
    PlayerPicksReader reader(doc, s.MaxWeeks, s.League);
    for (int p = FirstPlayer; p <= s.MaxPlayers; ++p) {
        // Asked before each player, so a player is either read completely or not at all.
        if (stop && stop())
            break;
        const auto pi = static_cast<std::size_t>(p);
        // Yield per named player: per week and player would cost more than the load itself.
        if (reader.Read(p, s.Picks[pi], s.Confidence[pi], s.MissingGameSlots) && yield)
            yield();
    }
}

} // namespace

void LoadPicks(Season& s, const IniFile& doc, const YieldFn& yield)
{
    s.SizePoolArrays();
    ReadPicks(s, doc, yield, {});
}

// Takes only the sizes and the league from s and reads into a Season of its own, so s is not
// changed. After a cancel the result holds the players read so far and carries no mark of it; the
// caller has to know that it cancelled.
SeasonPicks ReadSeasonPicks(const Season& s, const IniFile& doc, const std::function<bool()>& cancelled)
{
    Season picked;
    picked.MaxPlayers = s.MaxPlayers;
    picked.MaxWeeks = s.MaxWeeks;
    picked.League = s.League;
    picked.SizePoolArrays();
    ReadPicks(picked, doc, {}, cancelled);
    return {std::move(picked.Picks), std::move(picked.Confidence), picked.MissingGameSlots};
}

// The arrays keep the sizes they were read with, so s should still have the player count, week
// count and league that ReadSeasonPicks was given.
void TakeSeasonPicks(Season& s, SeasonPicks&& picks)
{
    s.Picks = std::move(picks.Picks);
    s.Confidence = std::move(picks.Confidence);
    s.MissingGameSlots = picks.MissingGameSlots;
}

// Each step is announced before its part begins; the settings are read before the first
// announcement.
void LoadWholeSeason(Season& s, const IniFile& doc, bool startUp, MessageSink& sink, const YieldFn& yield,
                     const LoadStepFn& step)
{
    auto next = [&step](LoadStep part) {
        if (step)
            step(part);
    };
    LoadSettings(s, doc, startUp);
    next(LoadStep::Teams);
    LoadTeams(s, doc, sink);
    next(LoadStep::Schedule);
    LoadSchedule(s, doc, yield);
    next(LoadStep::Spread);
    LoadSpread(s, doc, yield);
    next(LoadStep::Picks);
    LoadPicks(s, doc, yield);
    next(LoadStep::Results);
    LoadResults(s, doc, yield);
}

// Loads everything but the picks, which stay in s as they were, and does so without yielding or
// reporting steps.
void LoadLeagueSeason(Season& s, const IniFile& doc, bool startUp, MessageSink& sink)
{
    LoadSettings(s, doc, startUp);
    LoadTeams(s, doc, sink);
    LoadSchedule(s, doc);
    LoadSpread(s, doc);
    LoadResults(s, doc);
}

} // namespace kestrel
