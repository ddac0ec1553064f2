/*
 * Keeps an INI file as one byte buffer and edits it by splicing, so text that an edit does not
 * touch keeps its order and spacing. parse() cuts the buffer into lines, sections and entries held
 * as offsets, and indexes the names by views into folded_, a lower-case copy. Each change builds a
 * new buffer and parses it again through rebuild(), so offsets, handles and views taken earlier
 * are void afterwards. IniBatch queues writes and removals and applies them to a copy of the
 * cached document. The cache shares read-only documents under a mutex until the file's stat
 * signature changes.
 */
#include "ini_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <sys/stat.h>

#include <map>
#include <mutex>
#include <unordered_map>

namespace kestrel {

namespace {

constexpr std::string_view Bom("\xEF\xBB\xBF", 3);

bool isBlank(char c) { return c == ' ' || c == '\t'; }
// Folds ASCII letters byte for byte, so offsets into folded_ match those into data_ and the bytes
// of multi-byte characters stay as they are.
char fold(char c) { return (c >= 'A' && c <= 'Z') ? char(c + 32) : c; }

std::string_view view(const QByteArray& a, int start, int length)
{
    return std::string_view(a.constData() + start, static_cast<std::size_t>(length));
}

// Strict, because parse() picks the encoding by it: cut-off sequences, overlong forms, surrogates
// and codes above 0x10FFFF all count as not UTF-8.
bool isValidUtf8(std::string_view s)
{
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    const auto* end = p + s.size();
    while (p < end) {
        const unsigned char c = *p;
        if (c < 0x80) {
            ++p;
            continue;
        }
        int n;
        std::uint32_t cp;
        if ((c & 0xE0) == 0xC0) { n = 1; cp = c & 0x1F; }
        else if ((c & 0xF0) == 0xE0) { n = 2; cp = c & 0x0F; }
        else if ((c & 0xF8) == 0xF0) { n = 3; cp = c & 0x07; }
        else return false;
        // n counts the bytes after the lead byte. A three-byte character has n = 2, so with 2
        // bytes left in the text it is incomplete.
        if (end - p <= n)
            return false;
        for (int i = 1; i <= n; ++i) {
            if ((p[i] & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (p[i] & 0x3F);
        }
        static constexpr std::uint32_t minimum[] = {0, 0x80, 0x800, 0x10000};
        // The minimum catches overlong forms: C0 AF decodes to 0x2F, which is below the 0x80 a
        // two-byte form starts at.
        if (cp < minimum[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        p += n + 1;
    }
    return true;
}

bool isAscii(std::string_view s)
{
    for (char c : s)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

// Windows-1252 codes 0x80 .. 0x9F; the five undefined codes map to the C1
// controls of the same number so every byte survives a round trip.
constexpr char16_t Cp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Gives -1 for a character the code page lacks, which encodable() relies on. The euro sign,
// 0x20AC, is entry 0 of the table and so becomes 0x80.
int cp1252Code(char16_t u)
{
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        return u;
    for (int i = 0; i < 32; ++i)
        if (Cp1252High[i] == u)
            return 0x80 + i;
    return -1;
}

QString fromCp1252(std::string_view bytes)
{
    QString out(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
    QChar* d = out.data();
    for (char ch : bytes) {
        // Plain char may be signed; without the cast, bytes from 0x80 up would be negative and
        // miss the table.
        const auto c = static_cast<unsigned char>(ch);
        *d++ = QChar(c >= 0x80 && c < 0xA0 ? Cp1252High[c - 0x80] : char16_t(c));
    }
    return out;
}

QString withoutLeadingBlanks(QStringView s)
{
    qsizetype i = 0;
    while (i < s.size() && (s[i] == QLatin1Char(' ') || s[i] == QLatin1Char('\t')))
        ++i;
    return s.mid(i).toString();
}

bool hasNonAscii(QStringView s)
{
    for (QChar c : s)
        if (c.unicode() >= 0x80)
            return true;
    return false;
}

bool hasLineBreak(QStringView s)
{
    return s.contains(QLatin1Char('\n')) || s.contains(QLatin1Char('\r'));
}

struct ViewHash {
    std::size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
};

} // namespace

// Lookup tables of a parsed document, kept apart from the header.
struct IniIndex {
    std::unordered_map<std::string_view, int, ViewHash> sections; // folded name -> first section
    struct KeyHash {
        std::size_t operator()(const std::pair<int, std::string_view>& k) const noexcept
        {
            // The section number joins the hash because the same key name may occur in many
            // sections.
            return std::hash<std::string_view>{}(k.second) * 31u + static_cast<std::size_t>(k.first);
        }
    };
    std::unordered_map<std::pair<int, std::string_view>, int, KeyHash> keys; // (section, folded key) -> first entry
};

// Does not parse: until parse() has run there is no index, and lookups find nothing.
IniFile::IniFile(QString path) : path_(std::move(path)) {}

// The index points into the document's own buffer, so a copy builds its own.
IniFile::IniFile(const IniFile& other)
    : path_(other.path_), data_(other.data_), existed_(other.existed_), modified_(other.modified_)
{
    parse();
}

IniFile& IniFile::operator=(const IniFile& other)
{
    if (this != &other) {
        path_ = other.path_;
        data_ = other.data_;
        existed_ = other.existed_;
        modified_ = other.modified_;
        parse();
    }
    return *this;
}

// Moving a QByteArray hands over its heap block at the same address, so the views in the index
// stay valid without a new parse.
IniFile::IniFile(IniFile&&) noexcept = default;
IniFile& IniFile::operator=(IniFile&&) noexcept = default;
IniFile::~IniFile() = default;

// A file that cannot be opened is no error here: the result is an empty document without existed_
// set, which can still be filled and saved.
IniFile IniFile::load(const QString& path)
{
    QFile f(path);
    IniFile doc(path);
    if (f.open(QIODevice::ReadOnly)) {
        doc.data_ = f.readAll();
        doc.existed_ = true;
    }
    doc.parse();
    return doc;
}

IniFile IniFile::fromBytes(const QString& path, QByteArray bytes)
{
    IniFile doc(path);
    doc.data_ = std::move(bytes);
    doc.existed_ = true;
    doc.parse();
    return doc;
}

// Accepts any bytes. A blank line gets a Line but no entry; every other line that is not a header
// becomes an entry, comments included, so ";x=1" is an entry with the key ";x".
void IniFile::parse()
{
    lines_.clear();
    sections_.clear();
    entries_.clear();
    // The old index holds views into the previous folded_, so it is dropped before that buffer is
    // replaced.
    index_ = std::make_shared<IniIndex>();

    const std::string_view all(data_.constData(), static_cast<std::size_t>(data_.size()));
    int pos = 0;
    // The mark is skipped as well as noted; left in, it would stand before the '[' of a header on
    // the first line and hide it.
    if (all.substr(0, 3) == Bom) {
        encoding_ = Encoding::Utf8Bom;
        pos = 3;
    } else {
        // Plain ASCII counts as UTF-8. A single lone byte such as 0xE9 makes the whole file
        // Windows-1252.
        encoding_ = isValidUtf8(all) ? Encoding::Utf8 : Encoding::Windows1252;
    }

    // Writing to the copy detaches it from data_. From here until the next parse folded_ must not
    // change, since the index points into it.
    folded_ = data_;
    for (char& c : folded_)
        c = fold(c);

    const char* d = data_.constData();
    const int n = static_cast<int>(data_.size());
    lines_.reserve(static_cast<std::size_t>(n / 16 + 4));
    entries_.reserve(static_cast<std::size_t>(n / 20 + 4));
    index_->keys.reserve(static_cast<std::size_t>(n / 20 + 4));

    // Lines before the first header belong to a section no name can reach.
    sections_.push_back(Section{});
    int current = 0;
    bool currentIsFirst = false;

    while (pos < n) {
        int end = pos;
        while (end < n && d[end] != '\n' && d[end] != '\r')
            ++end;
        // 2 for CR LF, 1 for a lone CR or LF, 0 for a last line that just stops. The edits use the
        // 0 to see where a break must be added first.
        int endLength = 0;
        if (end < n)
            endLength = (d[end] == '\r' && end + 1 < n && d[end + 1] == '\n') ? 2 : 1;
        const int lineIndex = static_cast<int>(lines_.size());
        lines_.push_back(Line{pos, end - pos, endLength});

        int a = pos, b = end;
        while (a < b && isBlank(d[a]))
            ++a;
        while (b > a && isBlank(d[b - 1]))
            --b;
        if (a < b) {
            int close = -1;
            if (d[a] == '[') {
                // Searching from the end takes the last bracket: "[a]b]" is named "a]b", and in
                // "[Week 1] old" the text after the bracket is ignored.
                for (int i = b - 1; i > a; --i)
                    if (d[i] == ']') {
                        close = i;
                        break;
                    }
            }
            if (close > 0) {
                int na = a + 1, nb = close;
                while (na < nb && isBlank(d[na]))
                    ++na;
                while (nb > na && isBlank(d[nb - 1]))
                    --nb;
                Section sec;
                sec.headerLine = lineIndex;
                sec.nameStart = na;
                sec.nameLength = nb - na;
                sec.lastLine = lineIndex;
                current = static_cast<int>(sections_.size());
                sections_.push_back(sec);
                // The first section of a name wins. A repeated header still gets its own Section,
                // but no name leads to it and its keys are not indexed.
                currentIsFirst = index_->sections.try_emplace(view(folded_, na, nb - na), current).second;
            } else {
                Entry e;
                e.line = lineIndex;
                // The first '=' splits the line, so "a=b=c" has the key "a" and the value "b=c".
                int eq = a;
                while (eq < b && d[eq] != '=')
                    ++eq;
                int ke = eq;
                while (ke > a && isBlank(d[ke - 1]))
                    --ke;
                e.keyStart = a;
                e.keyLength = ke - a;
                // Without '=' the entry has no value at all, which differs from "Key=", whose
                // value is there but empty. rawValue() and set() both tell the two apart by
                // valueStart.
                if (eq < b) {
                    int va = eq + 1;
                    while (va < b && isBlank(d[va]))
                        ++va;
                    e.valueStart = va;
                    e.valueLength = b - va;
                }
                const int entryIndex = static_cast<int>(entries_.size());
                entries_.push_back(e);
                sections_[static_cast<std::size_t>(current)].entries.push_back(entryIndex);
                // Blank lines do not move lastLine, so set() adds a new key above the gap that
                // separates this section from the next.
                sections_[static_cast<std::size_t>(current)].lastLine = lineIndex;
                // Within a section the first entry of a key wins, as try_emplace leaves an
                // existing one alone.
                if (current > 0 && currentIsFirst)
                    index_->keys.try_emplace({current, view(folded_, e.keyStart, e.keyLength)}, entryIndex);
            }
        }
        pos = end + endLength;
    }
}

// The name must be trimmed and folded already, as FoldedName does it; -1 means no such section.
int IniFile::findSection(std::string_view foldedName) const
{
    const auto it = index_ ? index_->sections.find(foldedName) : decltype(index_->sections.end()){};
    return (index_ && it != index_->sections.end()) ? it->second : -1;
}

// Takes the -1 of a failed section lookup and passes it on, so callers need not test in between.
int IniFile::findEntry(int section, std::string_view foldedKey) const
{
    if (section < 0 || !index_)
        return -1;
    const auto it = index_->keys.find({section, foldedKey});
    return it == index_->keys.end() ? -1 : it->second;
}

namespace {

// Names are matched with ASCII letters folded; short names avoid the heap.
struct FoldedName {
    std::string text;
    explicit FoldedName(std::string_view s)
    {
        // Names are looked up trimmed, as they are read from the file.
        while (!s.empty() && isBlank(s.front()))
            s.remove_prefix(1);
        while (!s.empty() && isBlank(s.back()))
            s.remove_suffix(1);
        text = s;
        for (char& c : text)
            c = fold(c);
    }
    // Valid while this FoldedName lives; a temporary will do for one lookup expression, but the
    // view must not be kept.
    std::string_view view() const { return text; }
};

// A value as the reader returns it: cut at a NUL, a matching pair of quotes removed.
std::string_view finishValue(std::string_view v)
{
    // The cut can expose blanks that stood before the NUL, so the end is trimmed again.
    if (const auto nul = v.find('\0'); nul != std::string_view::npos) {
        v = v.substr(0, nul);
        while (!v.empty() && isBlank(v.back()))
            v.remove_suffix(1);
    }
    // One pair is removed and the blanks inside it stay, so a quoted value can begin or end with a
    // space. A lone quote is too short to be a pair and is kept.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        v = v.substr(1, v.size() - 2);
    return v;
}

} // namespace

// The handle is an index into sections_, or -1, and holds until the document next changes.
int IniFile::sectionHandle(std::string_view section) const
{
    FoldedName name(section);
    return findSection(name.view());
}

// The result points into data_, so it must be used or copied before the next change. A key without
// '=' gives nullopt, "Key=" an empty view.
std::optional<std::string_view> IniFile::rawValue(int handle, std::string_view key) const
{
    FoldedName name(key);
    const int e = findEntry(handle, name.view());
    if (e < 0)
        return std::nullopt;
    const Entry& entry = entries_[static_cast<std::size_t>(e)];
    if (entry.valueStart < 0)
        return std::nullopt;
    return finishValue(view(data_, entry.valueStart, entry.valueLength));
}

// Handle 0 stands for the lines before the first header, which have no name. The name comes from
// data_, not folded_, and so keeps its upper and lower case.
QString IniFile::sectionName(int handle) const
{
    if (handle <= 0 || handle >= static_cast<int>(sections_.size()))
        return {};
    const Section& sec = sections_[static_cast<std::size_t>(handle)];
    return decode(view(data_, sec.nameStart, sec.nameLength));
}

std::optional<std::string_view> IniFile::rawValue(std::string_view section, std::string_view key) const
{
    return rawValue(sectionHandle(section), key);
}

// The '?' is a last resort: the callers here test encodable() or change the document's encoding
// first.
QByteArray IniFile::encode(QStringView text) const
{
    if (encoding_ != Encoding::Windows1252)
        return text.toUtf8();
    QByteArray out;
    out.reserve(text.size());
    for (QChar c : text) {
        const int code = cp1252Code(c.unicode());
        out.append(char(code < 0 ? '?' : code));
    }
    return out;
}

QString IniFile::decode(std::string_view bytes) const
{
    if (encoding_ == Encoding::Windows1252)
        return fromCp1252(bytes);
    return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

bool IniFile::encodable(QStringView text) const
{
    if (encoding_ != Encoding::Windows1252)
        return true;
    for (QChar c : text)
        if (cp1252Code(c.unicode()) < 0)
            return false;
    return true;
}

std::optional<QString> IniFile::value(QStringView section, QStringView key) const
{
    // A name the encoding cannot hold cannot be in the file. Encoded anyway it would turn into '?'
    // and could match some other name.
    if (!encodable(section) || !encodable(key))
        return std::nullopt;
    // The temporary strings last to the end of this statement, and the view returned points into
    // data_, not into them.
    const auto v = rawValue(sectionHandle(encode(section).toStdString()), encode(key).toStdString());
    if (!v)
        return std::nullopt;
    return decode(*v);
}

bool IniFile::hasSection(QStringView section) const
{
    return encodable(section) && sectionHandle(encode(section).toStdString()) >= 0;
}

// The first break found sets the style for added lines; a document without one gets CR LF.
QByteArray IniFile::lineBreak() const
{
    for (const Line& l : lines_)
        if (l.endLength > 0)
            return data_.mid(l.start + l.length, l.endLength);
    return QByteArrayLiteral("\r\n");
}

// The whole text is decoded before rebuild(), because parse() then sets the encoding anew from the
// bytes it is given.
void IniFile::reencodeAsUtf8Bom()
{
    QByteArray utf8 = QByteArray(Bom.data(), 3) + decode(std::string_view(data_.constData(), static_cast<std::size_t>(data_.size()))).toUtf8();
    rebuild(std::move(utf8));
}

void IniFile::rebuild(QByteArray newData)
{
    data_ = std::move(newData);
    modified_ = true;
    parse();
}

// Works in three steps: refuse what would not read back as one key line, widen the encoding if the
// text needs it, then replace the value, add the key to its section, or append a new section. A
// refusal leaves the document unchanged.
IniResult IniFile::set(QStringView sectionIn, QStringView keyIn, QStringView valueIn)
{
    if (hasLineBreak(valueIn) || hasLineBreak(sectionIn) || hasLineBreak(keyIn))
        return IniResult::failure(QStringLiteral("A value for %1 in [%2] cannot contain a line break.").arg(keyIn, sectionIn));
    const QString section = withoutLeadingBlanks(sectionIn);
    const QString key = withoutLeadingBlanks(keyIn);
    const QString value = withoutLeadingBlanks(valueIn);
    // Written out, the key "a=b" with the value "c" would read back as the key "a" with the value
    // "b=c".
    if (key.contains(QLatin1Char('=')))
        return IniResult::failure(QStringLiteral("The key name %1 cannot contain \"=\".").arg(key));
    // Such a line would read back as a section header.
    if (key.startsWith(QLatin1Char('[')))
        return IniResult::failure(QStringLiteral("The key name %1 cannot start with \"[\".").arg(key));

    // A Windows-1252 file stays so while its code page can hold the new text, and is converted as
    // a whole otherwise. A pure ASCII file gets the byte order mark, which settles its encoding
    // for the next reader. UTF-8 that already holds other characters is left without one.
    if (hasNonAscii(section) || hasNonAscii(key) || hasNonAscii(value)) {
        const std::string_view all(data_.constData(), static_cast<std::size_t>(data_.size()));
        if (encoding_ == Encoding::Windows1252 && !(encodable(section) && encodable(key) && encodable(value)))
            reencodeAsUtf8Bom();
        else if (encoding_ == Encoding::Utf8 && isAscii(all))
            rebuild(QByteArray(Bom.data(), 3) + data_);
    }

    // These come after the step above, since both the encoded bytes and the section handle depend
    // on the document as it is now.
    const QByteArray s = encode(section), k = encode(key), v = encode(value);
    const int sec = sectionHandle(std::string_view(s.constData(), static_cast<std::size_t>(s.size())));
    const QByteArray lb = lineBreak();

    auto splice = [&](int at, int removeLength, const QByteArray& insert) {
        QByteArray next = data_;
        next.replace(at, removeLength, insert);
        rebuild(std::move(next));
    };

    if (sec < 0) {
        QByteArray next = data_;
        // Without this break the header would join the last line: "A=1" has to become "A=1", a
        // break, then "[S]".
        if (!lines_.empty() && lines_.back().endLength == 0 && lines_.back().length > 0)
            next.append(lb);
        next.append('[').append(s).append(']').append(lb).append(k).append('=').append(v).append(lb);
        rebuild(std::move(next));
        return {};
    }

    const int e = findEntry(sec, FoldedName(std::string_view(k.constData(), static_cast<std::size_t>(k.size()))).view());
    if (e >= 0) {
        const Entry entry = entries_[static_cast<std::size_t>(e)];
        const Line line = lines_[static_cast<std::size_t>(entry.line)];
        if (entry.valueStart >= 0) {
            // An equal value leaves the document unmodified, so save() has nothing to write. The
            // raw text is compared, quotes included, so setting Bo over a quoted "Bo" does count
            // as a change.
            if (view(data_, entry.valueStart, entry.valueLength) == std::string_view(v.constData(), static_cast<std::size_t>(v.size())))
                return {};
            // Replaces up to the end of the line, so trailing blanks go with the old value, while
            // the spacing around '=' stays: "K = Bo  " set to Al becomes "K = Al".
            splice(entry.valueStart, line.start + line.length - entry.valueStart, v);
        } else {
            // The key stands alone on its line, so the '=' is added with the value.
            splice(line.start + line.length, 0, QByteArray("=") + v);
        }
        return {};
    }

    // A new key follows the section's last line; a last line without a line end gets one.
    const Line last = lines_[static_cast<std::size_t>(sections_[static_cast<std::size_t>(sec)].lastLine)];
    QByteArray insert = k + '=' + v + lb;
    if (last.endLength == 0)
        insert.prepend(lb);
    splice(last.start + last.length + last.endLength, 0, insert);
    return {};
}

// Takes out the whole line with its break. A missing key changes nothing, and the document then
// does not count as modified.
void IniFile::remove(QStringView section, QStringView key)
{
    if (!encodable(section) || !encodable(key))
        return;
    const QByteArray s = encode(withoutLeadingBlanks(section)), k = encode(withoutLeadingBlanks(key));
    const int sec = sectionHandle(std::string_view(s.constData(), static_cast<std::size_t>(s.size())));
    const int e = findEntry(sec, FoldedName(std::string_view(k.constData(), static_cast<std::size_t>(k.size()))).view());
    if (e < 0)
        return;
    const Line line = lines_[static_cast<std::size_t>(entries_[static_cast<std::size_t>(e)].line)];
    QByteArray next = data_;
    next.remove(line.start, line.length + line.endLength);
    rebuild(std::move(next));
}

IniResult IniFile::save()
{
    if (!modified_)
        return {};
    const QFileInfo info(path_);
    if (!info.absoluteDir().exists())
        return IniResult::failure(QStringLiteral("The folder %1 does not exist.").arg(QDir::toNativeSeparators(info.absolutePath())));
    // QSaveFile writes to a temporary file and puts it in place at commit(), so a failed save
    // leaves the old file. modified_ also stays set then, and save() can be called again.
    QSaveFile out(path_);
    if (!out.open(QIODevice::WriteOnly))
        return IniResult::failure(QStringLiteral("%1 could not be written: %2").arg(QDir::toNativeSeparators(path_), out.errorString()));
    if (out.write(data_) != data_.size()) {
        // Read before cancelWriting(), so the reason reported is that of the failed write.
        const QString why = out.errorString();
        out.cancelWriting();
        return IniResult::failure(QStringLiteral("%1 could not be written: %2").arg(QDir::toNativeSeparators(path_), why));
    }
    if (!out.commit())
        return IniResult::failure(QStringLiteral("%1 could not be written: %2").arg(QDir::toNativeSeparators(path_), out.errorString()));
    modified_ = false;
    existed_ = true;
    return {};
}

IniBatch::IniBatch(const QString& path) : path_(path) {}

// Copies the texts, as the views need not outlive this call; the file is untouched until commit().
void IniBatch::write(QStringView section, QStringView key, QStringView value)
{
    ops_.push_back(Op{section.toString(), key.toString(), value.toString()});
}

void IniBatch::remove(QStringView section, QStringView key)
{
    // No value marks a removal; an empty value is still a write and gives "Key=".
    ops_.push_back(Op{section.toString(), key.toString(), std::nullopt});
}

// ---- cache -----------------------------------------------------------------

namespace {

// What tells one state of a file from another. The inode reveals a file replaced by renaming even
// when size and time agree.
struct Signature {
    bool exists = false;
    long long size = 0, seconds = 0, nanoseconds = 0, inode = 0;
    bool operator==(const Signature&) const = default;
};

Signature signatureOf(const QString& path)
{
    struct stat st {};
    // A missing file has a signature too, equal to that of any other missing file, so the empty
    // document for it is cached as well.
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return {};
    return {true, static_cast<long long>(st.st_size), static_cast<long long>(st.st_mtim.tv_sec),
            static_cast<long long>(st.st_mtim.tv_nsec), static_cast<long long>(st.st_ino)};
}

struct CacheSlot {
    Signature signature;
    std::shared_ptr<const IniFile> doc;
};

// Guards the map alone. The documents are const and can be read without the lock once handed out.
std::mutex cacheMutex;
std::map<QString, CacheSlot>& cache()
{
    static std::map<QString, CacheSlot> c;
    return c;
}

// For a document just saved: the signature is taken after the write, so the next CachedIniFile()
// finds it current and does not read the file back.
void remember(const QString& path, std::shared_ptr<const IniFile> doc)
{
    std::lock_guard lock(cacheMutex);
    cache()[path] = CacheSlot{signatureOf(path), std::move(doc)};
}

} // namespace

std::shared_ptr<const IniFile> CachedIniFile(const QString& path)
{
    // Taken before the load: if the file changes during it, the stored signature is the older one
    // and the next call loads again.
    const Signature now = signatureOf(path);
    {
        std::lock_guard lock(cacheMutex);
        const auto it = cache().find(path);
        if (it != cache().end() && it->second.signature == now)
            return it->second.doc;
    }
    // Loaded without the lock, so a slow read does not hold up other threads. Two may load the
    // same file at once; the later store stays in the map.
    auto doc = std::make_shared<const IniFile>(IniFile::load(path));
    std::lock_guard lock(cacheMutex);
    cache()[path] = CacheSlot{now, doc};
    return doc;
}

// Whoever still holds the document keeps it; the next CachedIniFile() reads the file again.
void ForgetIniFile(const QString& path)
{
    std::lock_guard lock(cacheMutex);
    cache().erase(path);
}

// All or nothing: the first write that set() refuses ends the commit before anything is saved.
// After a failure the queued operations are kept.
IniResult IniBatch::commit()
{
    // Also a delete, which may change nothing, fails for a folder that is not there.
    const QFileInfo info(path_);
    if (!info.absoluteDir().exists())
        return IniResult::failure(QStringLiteral("The folder %1 does not exist.").arg(QDir::toNativeSeparators(info.absolutePath())));
    // A copy, because the cached document is shared with its readers and must not change under
    // them.
    IniFile doc = *CachedIniFile(path_);
    for (const Op& op : ops_) {
        if (op.value) {
            if (IniResult r = doc.set(op.section, op.key, *op.value); !r)
                return r;
        } else {
            doc.remove(op.section, op.key);
        }
    }
    if (!doc.modified())
        return {};
    if (IniResult r = doc.save(); !r)
        return r;
    remember(path_, std::make_shared<const IniFile>(std::move(doc)));
    ops_.clear();
    return {};
}

} // namespace kestrel
