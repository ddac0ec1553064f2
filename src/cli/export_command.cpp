/*
 * Writes a loaded season as one JSON object. The settings, teams, schedule, spreads and results
 * are loaded into a Season first; the picks are read one player at a time and written at once, so
 * they are never all in memory. JsonWriter does the layout: callers open a container, give a key
 * before each value inside an object, and close in reverse order. Its buffer goes out in blocks
 * while writing, so finish() must come last to send the rest. If the season file cannot be read,
 * nothing is written and the reader's status is returned.
 */
#include "cli/cli.h"

#include "season/app_state.h"
#include "season/loaders.h"
#include "season/teams.h"
#include "season/season_files.h"
#include "season/season_keys.h"
#include "season/settings_access.h"

#include <QFileInfo>

#include <charconv>
#include <string>
#include <string_view>

namespace kestrel::cli {

namespace {

// A small writer that keeps the keys in the order scripts read them in;
// arrays of numbers stay on one line. It writes UTF-8 into one buffer that
// goes to the output whenever it grows past a block, so a season of any
// size is exported in little memory and without a string per value.
class JsonWriter {
public:
    // Twice the block, because the size is tested only between elements: a long string or array
    // may carry the buffer past Block before the next test.
    JsonWriter() { out_.reserve(2 * Block); }
    void beginObject() { open('{'); }
    void endObject() { close('}'); }
    void beginArray() { open('['); }
    void endArray() { close(']'); }
    // The name is written without escaping, so it must hold no quote, backslash or control
    // character. A key does not count as an element; the value that follows does, and afterKey_
    // tells that value to stay on the same line.
    void key(std::string_view k)
    {
        separate();
        out_ += '"';
        out_ += k;
        out_ += "\": ";
        afterKey_ = true;
    }
    void value(QStringView s)
    {
        begin();
        quoted(s);
    }
    // Text as the season file holds it, when that is UTF-8.
    void valueUtf8(std::string_view s)
    {
        begin();
        quotedUtf8(s);
    }
    void value(int n)
    {
        begin();
        number(n);
    }
    // A string literal must not be passed to value(): its pointer would convert to bool and come
    // out as true. Wrap text as a QStringView or use valueUtf8.
    void value(bool b)
    {
        begin();
        out_ += b ? "true" : "false";
    }
    // Both bounds are inclusive and index r directly. With r = {0, 7, -3, 10}, first 1 and last 3,
    // it writes [7, -3, 10]; with last below first it writes []. The whole array counts as one
    // element of its container.
    template <typename Range>
    void numbers(const Range& r, int first, int last)
    {
        begin();
        out_ += '[';
        for (int i = first; i <= last; ++i) {
            if (i > first)
                out_ += ", ";
            number(static_cast<int>(r[static_cast<std::size_t>(i)]));
        }
        out_ += ']';
    }
    void flags(const GameFlags& f, int maxGames)
    {
        begin();
        out_ += '[';
        for (int g = FirstGame; g <= maxGames; ++g) {
            if (g > FirstGame)
                out_ += ", ";
            out_ += f[static_cast<std::size_t>(g)] ? "true" : "false";
        }
        out_ += ']';
    }
    // Sends what is left below the block size; without it the end of the document would stay in
    // the buffer.
    void finish()
    {
        out_ += '\n';
        flush();
    }

private:
    static constexpr std::size_t Block = 65536;

    void number(int n)
    {
        // Sixteen characters hold any 32-bit int, the longest being -2147483648 with eleven, so
        // the conversion cannot run out of room. It writes no terminator, hence the length taken
        // from r.ptr.
        char digits[16];
        const auto r = std::to_chars(digits, digits + sizeof digits, n);
        out_.append(digits, static_cast<std::size_t>(r.ptr - digits));
    }
    // The escapes QJsonDocument writes: the quote, the backslash and the
    // controls below 0x20 (\b \f \n \r \t by name, the others as \u00xx);
    // everything else as UTF-8, a lone surrogate as \uxxxx.
    void escape(char16_t c)
    {
        static constexpr char hex[] = "0123456789abcdef";
        out_ += '\\';
        switch (c) {
        case '"': out_ += '"'; return;
        case '\\': out_ += '\\'; return;
        case '\b': out_ += 'b'; return;
        case '\f': out_ += 'f'; return;
        case '\n': out_ += 'n'; return;
        case '\r': out_ += 'r'; return;
        case '\t': out_ += 't'; return;
        default: break;
        }
        out_ += 'u';
        for (int shift = 12; shift >= 0; shift -= 4)
            out_ += hex[(c >> shift) & 0xF];
    }
    static bool needsEscape(unsigned c) { return c < 0x20 || c == '"' || c == '\\'; }
    // Going byte by byte is enough, since the characters to escape are ASCII and never occur
    // inside a longer UTF-8 sequence. Bytes from 0x80 up are copied unchanged, so the input must
    // already be UTF-8.
    void quotedUtf8(std::string_view s)
    {
        out_ += '"';
        for (char ch : s) {
            if (needsEscape(static_cast<unsigned char>(ch)))
                escape(static_cast<char16_t>(static_cast<unsigned char>(ch)));
            else
                out_ += ch;
        }
        out_ += '"';
    }
    void quoted(QStringView s)
    {
        out_ += '"';
        for (qsizetype i = 0; i < s.size(); ++i) {
            const char16_t c = s[i].unicode();
            if (c < 0x80) {
                if (needsEscape(c))
                    escape(c);
                else
                    out_ += static_cast<char>(c);
                continue;
            }
            char32_t cp = c;
            // Joins the two halves of a character beyond U+FFFF and skips the second. D83C DFC8
            // becomes U+1F3C8, written below as F0 9F 8F 88.
            if (QChar::isHighSurrogate(c) && i + 1 < s.size() && QChar::isLowSurrogate(s[i + 1].unicode())) {
                cp = QChar::surrogateToUcs4(c, s[i + 1].unicode());
                ++i;
            } else if (QChar::isSurrogate(c)) {
                escape(c);
                continue;
            }
            if (cp < 0x800) {
                out_ += static_cast<char>(0xC0 | (cp >> 6));
            } else if (cp < 0x10000) {
                out_ += static_cast<char>(0xE0 | (cp >> 12));
                out_ += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            } else {
                out_ += static_cast<char>(0xF0 | (cp >> 18));
                out_ += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
                out_ += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            }
            // The last byte is the same for all lengths. For U+00E9 the branch above gives C3 and
            // this line A9.
            out_ += static_cast<char>(0x80 | (cp & 0x3F));
        }
        out_ += '"';
    }
    void flush()
    {
        // The byte array only borrows the buffer, so it must not be used after the clear that
        // follows.
        WriteOut(QByteArray::fromRawData(out_.data(), static_cast<qsizetype>(out_.size())));
        out_.clear();
    }
    void indent()
    {
        out_ += '\n';
        out_.append(2 * counts_.size(), ' ');
    }
    // Called before each key, value and container. The block test stands here so that output is
    // cut between elements. After a key neither comma nor new line is wanted; at the top level
    // counts_ is empty, so the first brace starts the document without a blank line.
    void separate()
    {
        if (out_.size() > Block)
            flush();
        if (afterKey_)
            return;
        if (!counts_.empty()) {
            if (counts_.back() > 0)
                out_ += ',';
            indent();
        }
    }
    // The start of a scalar or a one-line array.
    void begin()
    {
        // Needs an open container, because counts_.back() is undefined on an empty vector: the
        // document cannot be a bare scalar.
        separate();
        afterKey_ = false;
        counts_.back()++;
    }
    void open(char c)
    {
        separate();
        out_ += c;
        afterKey_ = false;
        // The parent is counted before the new level is pushed; the other way round, the container
        // would count itself and never look empty.
        if (!counts_.empty())
            counts_.back()++;
        counts_.push_back(0);
    }
    void close(char c)
    {
        const bool empty = counts_.back() == 0;
        // Popped before the indent, so that the closing bracket lines up with the line that opened
        // it. An empty container stays on one line, as [] or {}.
        counts_.pop_back();
        if (!empty)
            indent();
        out_ += c;
    }

    std::string out_;
    // One number for each open container, the elements written in it so far. Its size is the
    // depth, at two spaces a level.
    std::vector<int> counts_;
    bool afterKey_ = false;
};

} // namespace

int RunExportCommand(const Invocation&, const Context& ctx)
{
    int status = ExitOk;
    // A null document means that the status has been set to what the command must return.
    const auto doc = ReadSeasonFile(ctx, QStringLiteral("export"), status);
    if (!doc)
        return status;
    // Everything but the picks, which are streamed player by player below.
    Season s;
    StderrSink sink;
    LoadSettings(s, *doc, true);
    LoadTeams(s, *doc, sink);
    LoadSchedule(s, *doc);
    LoadSpread(s, *doc);
    LoadResults(s, *doc);
    const int currentWeek = StoredCurrentWeek(s, *doc);

    JsonWriter j;
    j.beginObject();
    j.key("seasonName");
    j.value(SeasonName(ctx.seasonFile, ctx.defaultIniFile, sink));
    j.key("settings");
    j.beginObject();
    // Only a season of the modern league names its league; a 30-team export keeps its shape.
    if (s.League.Modern()) {
        j.key("Teams"); j.value(s.League.Teams);
    }
    j.key("MaxPlayers"); j.value(s.MaxPlayers);
    j.key("MaxWeeks"); j.value(s.MaxWeeks);
    j.key("LastRegularWeek"); j.value(s.LastRegularWeek);
    j.key("CurrentWeek"); j.value(currentWeek);
    j.key("PoolSort"); j.value(s.PoolSort);
    j.key("TieBreak"); j.value(s.TieBreak);
    j.key("TieBust"); j.value(s.TieBust);
    j.key("IgnoreSpread"); j.value(s.IgnoreSpread);
    j.key("SpreadEntry"); j.value(s.SpreadEntry);
    j.key("ConvertHalves"); j.value(s.ConvertHalves);
    j.endObject();

    j.key("teams");
    j.beginArray();
    for (int t = NoTeam + 1; t <= s.League.LastTeam; ++t) {
        j.beginObject();
        j.key("team"); j.value(t);
        j.key("location"); j.value(s.TeamLocation[t]);
        j.key("shortName"); j.value(s.TeamShortName[t]);
        j.key("helmet"); j.value(s.TeamHelmet[t]);
        j.endObject();
    }
    j.endArray();

    j.key("divisions");
    j.beginArray();
    for (int d = FirstDivision; d <= s.League.LastDivision; ++d)
        j.numbers(s.DivisionSlots[static_cast<std::size_t>(d)], FirstPosition, s.League.LastPosition);
    j.endArray();

    j.key("weeks");
    j.beginArray();
    // Runs through MaxWeeks and not just to the current week, so weeks still to be played are
    // exported too.
    for (int w = FirstWeek; w <= s.MaxWeeks; ++w) {
        const auto wi = static_cast<std::size_t>(w);
        j.beginObject();
        j.key("week"); j.value(w);
        j.key("schedule"); j.numbers(s.Schedule[wi], FirstSlot, s.League.LastSlot);
        j.key("scores"); j.numbers(s.Scores[wi], FirstSlot, s.League.LastSlot);
        j.key("spread"); j.numbers(s.Spread[wi], FirstSlot, s.League.LastSlot);
        j.key("overtime"); j.flags(s.Overtime[wi], s.League.MaxGames);
        j.endObject();
    }
    j.endArray();

    j.key("players");
    j.beginArray();
    PlayerPicksReader reader(*doc, s.MaxWeeks, s.League);
    const bool utf8 = doc->encoding() != TextEncoding::Windows1252;
    std::vector<PickRow> picks;
    std::vector<ConfidenceRow> confidence;
    // One element more than there are weeks, so that a week number serves as the index.
    std::vector<int> guesses(static_cast<std::size_t>(s.MaxWeeks + 1));
    int missingGameSlots = 0;
    for (int p = FirstPlayer; p <= s.MaxPlayers; ++p) {
        if (!reader.Read(p, picks, confidence, missingGameSlots))
            continue;
        // The name as the file holds it, when its bytes are already the
        // UTF-8 the reader would decode them to (and short of its 255-character cut).
        char section[24] = "PLAYER";
        // Builds the section name in place, without a string for each player: for p = 12 the
        // digits go after the six letters and give PLAYER12.
        const auto end = std::to_chars(section + 6, section + sizeof section, p).ptr;
        const std::optional<std::string_view> raw =
            doc->rawValue(std::string_view(section, static_cast<std::size_t>(end - section)), PlayerNameKey);
        // A longer name, another encoding or a missing key goes through ReadIniString instead.
        // Either way an empty name leaves the player out of the export.
        const bool asStored = utf8 && raw && raw->size() <= 255;
        const QString name = asStored ? QString() : ReadIniString(*doc, PlayerSection(p), QLatin1String(PlayerNameKey), QString());
        if (asStored ? raw->empty() : name.isEmpty())
            continue;
        j.beginObject();
        j.key("player"); j.value(p);
        j.key("name");
        if (asStored)
            j.valueUtf8(*raw);
        else
            j.value(name);
        j.key("picks");
        j.beginArray();
        for (int w = FirstWeek; w <= s.MaxWeeks; ++w)
            j.numbers(picks[static_cast<std::size_t>(w)], FirstGame, s.League.MaxGames);
        j.endArray();
        j.key("tieBreak");
        // The guess lies in the same row as the week's picks, at TieBreakIndex; it is gathered
        // here to be written as one array over the weeks.
        for (int w = FirstWeek; w <= s.MaxWeeks; ++w)
            guesses[static_cast<std::size_t>(w)] = picks[static_cast<std::size_t>(w)][s.League.TieBreakIndex];
        j.numbers(guesses, FirstWeek, s.MaxWeeks);
        j.key("confidence");
        j.beginArray();
        for (int w = FirstWeek; w <= s.MaxWeeks; ++w)
            j.numbers(confidence[static_cast<std::size_t>(w)], FirstGame, s.League.MaxGames);
        j.endArray();
        j.endObject();
    }
    j.endArray();
    // Written after the players because each Read is handed the counter, so its final value is
    // known only now.
    j.key("missingGameSlots");
    j.value(missingGameSlots);
    j.endObject();
    j.finish();
    return ExitOk;
}

} // namespace kestrel::cli
