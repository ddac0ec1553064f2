#include "storage/ini_file.h"
#include "season/loaders.h"
#include "season/season_keys.h"
#include "season/settings_access.h"
#include "pool/standings.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

using namespace kestrel;

namespace {

// Names are trimmed of blanks and tabs only (QString::trimmed would take more).
QString trimBlanks(const QString& s)
{
    qsizetype a = 0, b = s.size();
    while (a < b && (s[a] == QLatin1Char(' ') || s[a] == QLatin1Char('\t')))
        ++a;
    while (b > a && (s[b - 1] == QLatin1Char(' ') || s[b - 1] == QLatin1Char('\t')))
        --b;
    return s.mid(a, b - a);
}

void check(bool ok)
{
    if (!ok)
        __builtin_trap();
}

// The file's lines, each with its line end: CR LF, LF or a lone CR closes a
// line, as the reader takes them.
std::vector<std::string_view> linesOf(const QByteArray& bytes)
{
    std::vector<std::string_view> lines;
    const std::string_view all(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    std::size_t start = 0;
    while (start < all.size()) {
        const std::size_t end = all.find_first_of("\r\n", start);
        std::size_t next = end == std::string_view::npos ? all.size() : end + 1;
        if (end != std::string_view::npos && all[end] == '\r' && next < all.size() && all[next] == '\n')
            ++next;
        lines.push_back(all.substr(start, next - start));
        start = next;
    }
    return lines;
}

bool isLineEnd(std::string_view s)
{
    return s == "\r\n" || s == "\n" || s == "\r";
}

// A write changed at most the one line it edits, or added at most a section
// header and the key's line; every other line keeps its bytes. A last line
// without a line end may gain one before what is added after it.
bool onlyTheEditedLine(const QByteArray& before, const QByteArray& after)
{
    // A byte-order mark is no line; both files keep theirs. Only the first:
    // a second one is text of the first line.
    const QByteArray bom("\xEF\xBB\xBF");
    const qsizetype skip = before.startsWith(bom) && after.startsWith(bom) ? bom.size() : 0;
    const QByteArray beforeText = before.mid(skip), afterText = after.mid(skip);
    const auto a = linesOf(beforeText), b = linesOf(afterText);
    std::size_t head = 0;
    while (head < a.size() && head < b.size() && a[head] == b[head])
        ++head;
    std::size_t tail = 0;
    while (tail < a.size() - head && tail < b.size() - head && a[a.size() - 1 - tail] == b[b.size() - 1 - tail])
        ++tail;
    std::size_t i = head, j = head;
    const std::size_t aEnd = a.size() - tail, bEnd = b.size() - tail;
    // The old last line, now with a line end.
    if (i + 1 == a.size() && i < aEnd && j < bEnd && a[i].find_first_of("\r\n") == std::string_view::npos
        && b[j].substr(0, a[i].size()) == a[i] && isLineEnd(b[j].substr(a[i].size()))) {
        ++i;
        ++j;
    }
    return aEnd - i <= 1 && bEnd - j <= 2 && (aEnd - i == 0 || bEnd - j <= 1);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QString path = QStringLiteral("/nonexistent/KESTREL.INI");
    IniFile doc = IniFile::fromBytes(path, bytes);

    SilentSink sink;
    Season s;
    LoadWholeSeason(s, doc, true, sink);

    // The standings of the season: every period, at the first week, the first
    // postseason week and the last week.
    const std::vector<QString> names = ReadPlayerNames(doc, s.MaxPlayers);
    StandingsOptions options;
    ApplyFileSettings(options, ReadFileSettings(doc));
    options.possibility = static_cast<Possibility>(size % 4);
    const int postseason = std::clamp(s.LastRegularWeek + 1, FirstWeek, s.MaxWeeks);
    for (int week : {FirstWeek, postseason, s.MaxWeeks})
        for (StandingsPeriod period : {StandingsPeriod::OneWeek, StandingsPeriod::ToDate, StandingsPeriod::Postseason}) {
            options.Period = period;
            const Standings standings = ComputeStandings(s, names, week, options);
            const auto lines = RankAndListStandings(s, standings, options);
            check(lines.size() <= names.size());
        }

    // Reads of whatever names the input holds, through every reader.
    const QString text = QString::fromUtf8(bytes.left(64));
    const QString section = text.section(QLatin1Char('|'), 0, 0);
    const QString key = text.section(QLatin1Char('|'), 1, 1);
    ReadIniString(doc, section, key, text);
    ReadIniInt(doc, section, key, 3);
    ReadIniBool(doc, section, key, true);

    // A write on a parsed copy, read again from its bytes: the value comes
    // back as written (trimmed of blanks and tabs; quotes and NULs, which the
    // reader takes off, are left out of it), and no other line changed.
    QString value = text.section(QLatin1Char('|'), 2, 2);
    value.remove(QLatin1Char('"')).remove(QLatin1Char('\'')).remove(QChar(0));
    IniFile copy = IniFile::fromBytes(path, bytes);
    if (copy.set(section, key, value).ok) {
        const IniFile reread = IniFile::fromBytes(path, copy.bytes());
        const auto back = reread.value(trimBlanks(section), trimBlanks(key));
        check(back.has_value());
        check(*back == trimBlanks(value));
        if (copy.encoding() == doc.encoding())
            check(onlyTheEditedLine(bytes, copy.bytes()));
        copy.remove(section, key);
    }
    return 0;
}
