#include "loaders.h"

#include "season_keys.h"
#include "settings_access.h"
#include "season_keys.h"
#include "teams.h"

#include <algorithm>
#include <charconv>

namespace kestrel {

namespace {

constexpr std::size_t MaxValueBytes = 255;
// Hand-edited week counts beyond this would only make every table enormous.
constexpr int MaxWeeksLimit = 99;

// "Week" + w without blanks or leading zeros.
struct RecordKey {
    char text[16];
    std::size_t length;
    RecordKey(const char* prefix, int week)
    {
        const std::size_t p = std::char_traits<char>::length(prefix);
        std::copy(prefix, prefix + p, text);
        const auto r = std::to_chars(text + p, text + sizeof text, week);
        length = static_cast<std::size_t>(r.ptr - text);
    }
    std::string_view view() const { return {text, length}; }
};

bool asciiOnly(std::string_view v)
{
    return std::all_of(v.begin(), v.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// The record as the settings reader returns it (255 characters at most), one
// byte per character. Records are digits; in the rare record with other text,
// each non-ASCII character becomes one byte that reads as no number, or, for
// confidence records, the letter it upper-cases to.
std::string_view record(const IniFile& doc, int section, std::string_view key, std::string& scratch,
                        bool confidence = false)
{
    const auto v = doc.rawValueFolded(section, key);
    if (!v)
        return {};
    if (asciiOnly(*v))
        return v->size() > MaxValueBytes ? v->substr(0, MaxValueBytes) : *v;
    const QString text = doc.value(doc.sectionName(section), QString::fromLatin1(key.data(), static_cast<qsizetype>(key.size())))
                             .value_or(QString())
                             .left(static_cast<qsizetype>(MaxValueBytes));
    scratch.clear();
    for (QChar c : text) {
        if (c.unicode() < 0x80) {
            scratch += static_cast<char>(c.unicode());
            continue;
        }
        const int n = confidence ? CharToConfidence(QStringView(&c, 1)) : 0;
        scratch += n > 0 ? ConfidenceToChar(n).at(0).toLatin1() : '\x7f';
    }
    return scratch;
}

// The part of r from 0-based position start, at most length characters; empty past its end.
std::string_view mid(std::string_view r, std::size_t start, std::size_t length)
{
    if (start >= r.size())
        return {};
    return r.substr(start, length);
}

void loadSlotRecords(const IniFile& doc, const char* section, std::size_t width, std::vector<SlotRow>& rows,
                     int maxWeeks, const LeagueSize& league, bool teamNumbers, const YieldFn& yield)
{
    const int sec = doc.sectionHandle(section);
    std::string scratch;
    for (int w = FirstWeek; w <= maxWeeks; ++w) {
        SlotRow& row = rows[static_cast<std::size_t>(w)];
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
    return QStringLiteral("0");
}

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

int DecodePickRecord(std::string_view r, PickRow& picks, const LeagueSize& league)
{
    const int maxGames = league.MaxGames;
    const int length = static_cast<int>(r.size());
    const int covered = length - 2;
    const int missing = std::clamp(maxGames - covered, 0, maxGames);
    for (int g = FirstGame; g <= maxGames - missing; ++g) {
        const char c = r[static_cast<std::size_t>(g - 1)];
        const int v = (c >= '0' && c <= '9') ? c - '0' : ValField(std::string_view(&c, 1));
        if (v != 0)
            picks[static_cast<std::size_t>(g)] = static_cast<std::int16_t>(v);
    }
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
    s.League = LeagueForTeams(ReadIniInt(doc, g, QStringLiteral("Teams"), BuiltInLeague().Teams));
    const int defaultMaxWeeks = s.League.DefaultMaxWeeks;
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
    s.Schedule.assign(static_cast<std::size_t>(s.MaxWeeks + 1), SlotRow{});
    loadSlotRecords(doc, "SCHEDULES", 2, s.Schedule, s.MaxWeeks, s.League, true, yield);
    LoadKickoffs(s, doc);
}

void LoadKickoffs(Season& s, const IniFile& doc)
{
    s.Kickoff.assign(static_cast<std::size_t>(s.MaxWeeks + 1), KickoffRow{});
    const int sec = doc.sectionHandle(KickoffSection);
    if (sec < 0)
        return;
    std::string scratch;
    for (int w = FirstWeek; w <= s.MaxWeeks; ++w) {
        const std::string_view r = record(doc, sec, RecordKey("week", w).view(), scratch);
        for (int g = FirstGame; g <= s.League.MaxGames; ++g) {
            const std::string_view f = mid(r, static_cast<std::size_t>((g - 1) * KickoffWidth), KickoffWidth);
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
    loadSlotRecords(doc, "RESULTS", 2, s.Scores, s.MaxWeeks, s.League, false, {});
    s.Overtime.assign(static_cast<std::size_t>(s.MaxWeeks + 1), GameFlags{});
    const int sec = doc.sectionHandle("OVERTIME");
    std::string scratch;
    for (int w = FirstWeek; w <= s.MaxWeeks; ++w) {
        const std::string_view o = record(doc, sec, RecordKey("week", w).view(), scratch);
        for (int g = FirstGame; g <= s.League.MaxGames; ++g)
            s.Overtime[static_cast<std::size_t>(w)][static_cast<std::size_t>(g)] = ValField(mid(o, static_cast<std::size_t>(g - 1), 1)) == 1;
        if (yield)
            yield();
    }
}

PlayerPicksReader::PlayerPicksReader(const IniFile& doc, int maxWeeks, const LeagueSize& league)
    : doc_(doc), maxWeeks_(maxWeeks), league_(league)
{
    for (int w = 0; w <= maxWeeks; ++w) {
        weekKeys_.emplace_back(RecordKey("week", w).view());
        confKeys_.emplace_back(RecordKey("conf", w).view());
    }
}

bool PlayerPicksReader::Read(int player, std::vector<PickRow>& picksOut, std::vector<ConfidenceRow>& confidenceOut,
                             int& missingGameSlots)
{
    const int sec = doc_.sectionHandle(RecordKey("player", player).view());
    const auto name = doc_.rawValueFolded(sec, "name");
    if (!name || name->empty())
        return false; // no player: all-zero picks and confidence values
    picksOut.resize(static_cast<std::size_t>(maxWeeks_ + 1));
    confidenceOut.resize(static_cast<std::size_t>(maxWeeks_ + 1));
    for (int w = FirstWeek; w <= maxWeeks_; ++w) {
            PickRow& picks = picksOut[static_cast<std::size_t>(w)];
            ConfidenceRow& conf = confidenceOut[static_cast<std::size_t>(w)];
            picks.fill(0);
            std::fill(conf.begin() + FirstGame, conf.end(), std::int16_t{1});
            const std::string_view r = record(doc_, sec, weekKeys_[static_cast<std::size_t>(w)], scratch_);
            // The last non-empty record read, in player and week order, decides it.
            if (!r.empty())
                missingGameSlots = DecodePickRecord(r, picks, league_);
            const std::string_view c = record(doc_, sec, confKeys_[static_cast<std::size_t>(w)], scratch_, true);
            for (int g = FirstGame; g <= league_.MaxGames && static_cast<std::size_t>(g) <= c.size(); ++g) {
                const char ch = c[static_cast<std::size_t>(g - 1)];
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

void LoadPicks(Season& s, const IniFile& doc, const YieldFn& yield)
{
    s.SizePoolArrays();
    PlayerPicksReader reader(doc, s.MaxWeeks, s.League);
    for (int p = FirstPlayer; p <= s.MaxPlayers; ++p) {
        const auto pi = static_cast<std::size_t>(p);
        // Yield per named player: per week and player would cost more than the load itself.
        if (reader.Read(p, s.Picks[pi], s.Confidence[pi], s.MissingGameSlots) && yield)
            yield();
    }
}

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

} // namespace kestrel
