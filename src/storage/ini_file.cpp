#include "storage/ini_file.h"
#include "storage/ini_file_map.h"

#include <QDir>
#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>

namespace kestrel {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }
char fold(char c) { return (c >= 'A' && c <= 'Z') ? char(c + 32) : c; }

std::string_view view(const QByteArray& a, int start, int length)
{
    return std::string_view(a.constData() + start, static_cast<std::size_t>(length));
}

// The lines of a file, eight bytes at a time; the last may have no line end.
// A CR alone also ends a line, but only files of long ago use it, so those are not counted.
std::size_t countLines(const char* d, int n)
{
    constexpr std::uint64_t ones = 0x0101010101010101ull, highs = 0x8080808080808080ull;
    auto count = [](std::uint64_t word, char c) {
        const std::uint64_t x = word ^ (ones * static_cast<unsigned char>(c));
        // A byte of x is zero exactly where word holds c.
        return static_cast<std::size_t>(__builtin_popcountll(~(((x & ~highs) + ~highs) | x | ~highs)));
    };
    std::size_t lines = 1;
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        std::uint64_t word;
        std::memcpy(&word, d + i, 8);
        lines += count(word, '\n');
    }
    for (; i < n; ++i)
        lines += d[i] == '\n';
    return lines;
}

bool hasLineBreak(QStringView s)
{
    return s.contains(QLatin1Char('\n')) || s.contains(QLatin1Char('\r'));
}

// One line of the file: where it ends, its text without surrounding blanks
// [a, b), and the "]" that makes it a header (-1: none).
struct LineScan {
    int end = 0, endLength = 0;
    int a = 0, b = 0;
    int close = -1;
};

LineScan scanLine(const char* d, int pos, int n)
{
    LineScan l;
    // memchr is much faster than a byte loop on the short lines of these files.
    const auto* nl = static_cast<const char*>(std::memchr(d + pos, '\n', static_cast<std::size_t>(n - pos)));
    const int limit = nl ? static_cast<int>(nl - d) : n;
    const auto* cr = static_cast<const char*>(std::memchr(d + pos, '\r', static_cast<std::size_t>(limit - pos)));
    l.end = cr ? static_cast<int>(cr - d) : limit;
    if (l.end < n)
        l.endLength = (d[l.end] == '\r' && l.end + 1 < n && d[l.end + 1] == '\n') ? 2 : 1;
    l.a = pos;
    l.b = l.end;
    while (l.a < l.b && isBlank(d[l.a]))
        ++l.a;
    while (l.b > l.a && isBlank(d[l.b - 1]))
        --l.b;
    if (l.a < l.b && d[l.a] == '[') {
        for (int i = l.b - 1; i > l.a; --i)
            if (d[i] == ']') {
                l.close = i;
                break;
            }
    }
    return l;
}

// The key and the value of a line that is no header.
void splitEntry(const char* d, int a, int b, int& keyStart, int& keyLength, int& valueStart, int& valueLength)
{
    const auto* found = static_cast<const char*>(std::memchr(d + a, '=', static_cast<std::size_t>(b - a)));
    const int eq = found ? static_cast<int>(found - d) : b;
    int ke = eq;
    while (ke > a && isBlank(d[ke - 1]))
        --ke;
    keyStart = a;
    keyLength = ke - a;
    valueStart = -1;
    valueLength = 0;
    if (eq < b) {
        int va = eq + 1;
        while (va < b && isBlank(d[va]))
            ++va;
        valueStart = va;
        valueLength = b - va;
    }
}

// Whether a section of this name is one a read-only document does not
// index: the (folded) prefix followed by digits alone.
bool isSkippedName(std::string_view prefix, const char* name, int length)
{
    const auto p = static_cast<int>(prefix.size());
    if (p == 0 || length <= p)
        return false;
    for (int i = 0; i < p; ++i)
        if (fold(name[i]) != prefix[static_cast<std::size_t>(i)])
            return false;
    for (int i = p; i < length; ++i)
        if (name[i] < '0' || name[i] > '9')
            return false;
    return true;
}

} // namespace

// Open-addressing table of the first section of each name and the first key
// of each name within it. Names are compared with ASCII letters folded, straight
// against the file's bytes, so a parse allocates nothing per line.
struct IniIndex {
    struct Slot {
        std::uint32_t hash = 0;
        int owner = 0; // -1 for a section name, else the section the key belongs to
        int start = 0, length = 0;
        int target = -1; // section or entry; -1 = empty slot
    };
    std::vector<Slot> table;
    std::uint32_t mask = 0;
    const char* data = nullptr;

    std::size_t count = 0;

    explicit IniIndex(std::size_t names, const char* bytes) : data(bytes)
    {
        std::size_t capacity = 16;
        while (capacity < names * 2)
            capacity *= 2;
        table.resize(capacity);
        mask = static_cast<std::uint32_t>(capacity - 1);
    }

    void grow()
    {
        std::vector<Slot> old(table.size() * 2);
        old.swap(table);
        mask = static_cast<std::uint32_t>(table.size() - 1);
        for (const Slot& slot : old)
            if (slot.target >= 0)
                for (std::uint32_t i = slot.hash & mask;; i = (i + 1) & mask)
                    if (table[i].target < 0) {
                        table[i] = slot;
                        break;
                    }
    }

    static std::uint32_t hashOf(int owner, const char* s, int length, bool foldIt)
    {
        std::uint32_t h = 2166136261u ^ static_cast<std::uint32_t>(owner + 2) * 0x9E3779B1u;
        for (int i = 0; i < length; ++i)
            h = (h ^ static_cast<unsigned char>(foldIt ? fold(s[i]) : s[i])) * 16777619u;
        // FNV mixes only upwards; the table indexes by the low bits.
        h ^= h >> 16;
        h *= 0x85EBCA6Bu;
        h ^= h >> 13;
        h *= 0xC2B2AE35u;
        h ^= h >> 16;
        return h;
    }

    bool same(const Slot& slot, const char* folded, int length) const
    {
        if (slot.length != length)
            return false;
        for (int i = 0; i < length; ++i)
            if (fold(data[slot.start + i]) != folded[i])
                return false;
        return true;
    }

    // Adds the name unless it is there already; returns whether it was added.
    bool addFirst(int owner, int start, int length, int target)
    {
        if ((count + 1) * 2 > table.size())
            grow();
        const std::uint32_t h = hashOf(owner, data + start, length, true);
        for (std::uint32_t i = h & mask;; i = (i + 1) & mask) {
            Slot& slot = table[i];
            if (slot.target < 0) {
                slot = Slot{h, owner, start, length, target};
                ++count;
                return true;
            }
            if (slot.hash == h && slot.owner == owner && slot.length == length) {
                bool equal = true;
                for (int k = 0; k < length && equal; ++k)
                    equal = fold(data[slot.start + k]) == fold(data[start + k]);
                if (equal)
                    return false;
            }
        }
    }

    int find(int owner, std::string_view folded) const
    {
        const int length = static_cast<int>(folded.size());
        const std::uint32_t h = hashOf(owner, folded.data(), length, false);
        for (std::uint32_t i = h & mask;; i = (i + 1) & mask) {
            const Slot& slot = table[i];
            if (slot.target < 0)
                return -1;
            if (slot.hash == h && slot.owner == owner && same(slot, folded.data(), length))
                return slot.target;
        }
    }
};

// Section names in one table; keys are found by a scan of their section,
// which stays in cache, except in long sections, which get a table of their own.
struct IniLookup {
    IniIndex sections;
    // Every section's key table, one after the other, so a section's lookups stay in cache.
    struct KeySlot {
        std::uint32_t hash = 0;
        int entry = -1; // -1 = empty slot
    };
    std::vector<KeySlot> keys;
    // The names of the sections a document read for reading only does not
    // index, made when one of them is first asked for: a league report never is.
    std::once_flag skippedOnce;
    std::optional<IniIndex> skipped;
    std::once_flag encodingOnce;
    TextEncoding encoding = TextEncoding::Utf8;
    IniLookup(std::size_t names, const char* data) : sections(names, data) {}
};

IniFile::IniFile(QString path) : path_(std::move(path)) {}

// The index points into the document's own buffer, so a copy builds its own.
IniFile::IniFile(const IniFile& other)
    : path_(other.path_), data_(other.data_), state_(other.state_), loadError_(other.loadError_),
      modified_(other.modified_), mapping_(other.mapping_), skipPrefix_(other.skipPrefix_)
{
    parse();
}

IniFile& IniFile::operator=(const IniFile& other)
{
    if (this != &other) {
        path_ = other.path_;
        data_ = other.data_;
        state_ = other.state_;
        loadError_ = other.loadError_;
        modified_ = other.modified_;
        mapping_ = other.mapping_;
        skipPrefix_ = other.skipPrefix_;
        parse();
    }
    return *this;
}

IniFile::IniFile(IniFile&&) noexcept = default;
IniFile& IniFile::operator=(IniFile&&) noexcept = default;
IniFile::~IniFile() = default;

namespace {

QString native(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// What a byte-order mark says about text that is not a season file's.
QString wideTextKind(const QByteArray& head)
{
    if (head.startsWith(QByteArray("\xFF\xFE\x00\x00", 4)) || head.startsWith(QByteArray("\x00\x00\xFE\xFF", 4)))
        return QStringLiteral("UTF-32");
    if (head.startsWith("\xFF\xFE") || head.startsWith("\xFE\xFF"))
        return QStringLiteral("UTF-16");
    return {};
}

} // namespace

IniFile IniFile::load(const QString& path, const IniFileIo& io)
{
    return read(path, io, {});
}

IniFile IniFile::read(const QString& path, const IniFileIo& io, std::string skipPrefix, bool mapped)
{
    IniFile doc(path);
    doc.skipPrefix_ = std::move(skipPrefix);
    auto refuse = [&](QString why) {
        doc.state_ = LoadState::Unreadable;
        doc.loadError_ = std::move(why);
        doc.data_.clear();
        doc.mapping_.reset();
        doc.parse();
        return doc;
    };
    // Not blocking, so that a FIFO cannot hang the program; it is refused below.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        if (error == ENOENT || error == ENOTDIR) {
            doc.parse();
            return doc;
        }
        return refuse(QStringLiteral("cannot read %1: %2").arg(native(path), systemReason(error)));
    }
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return refuse(QStringLiteral("cannot read %1: %2").arg(native(path), systemReason(errno)));
    if (!S_ISREG(st.st_mode))
        return refuse(QStringLiteral("%1 is not a regular file").arg(native(path)));
    if (st.st_size > MaxFileSize)
        return refuse(QStringLiteral("%1 is larger than 1 GB").arg(native(path)));

    // A document that is only read takes the file's pages as they are,
    // unless the file has grown since its size was taken.
    if (mapped && st.st_size > 0) {
        if (auto mapping = FileMapping::map(fd, static_cast<std::size_t>(st.st_size))) {
            char probe;
            if (::pread(fd, &probe, 1, st.st_size) == 0) {
                doc.data_ = QByteArray::fromRawData(mapping->data(), static_cast<qsizetype>(mapping->size()));
                doc.mapping_ = std::move(mapping);
                if (const QString kind = wideTextKind(doc.data_.left(4)); !kind.isEmpty())
                    return refuse(QStringLiteral("%1 is %2 text; save it as UTF-8").arg(native(path), kind));
                doc.state_ = LoadState::Read;
                doc.parse();
                return doc;
            }
        }
    }

    // One buffer of the file's size; the end of the file is probed with a
    // small one, so a file read whole is never copied into a larger buffer.
    QByteArray data(static_cast<qsizetype>(st.st_size), Qt::Uninitialized);
    qsizetype have = 0;
    char more[4096];
    for (;;) {
        const bool full = have == data.size();
        char* into = full ? more : data.data() + have;
        const auto room = full ? sizeof more : static_cast<size_t>(data.size() - have);
        const ssize_t n = io.read(fd, into, room);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return refuse(QStringLiteral("cannot read %1: %2").arg(native(path), systemReason(errno)));
        }
        if (n == 0)
            break;
        if (full) {
            // The file grew since fstat.
            if (data.size() + n > MaxFileSize)
                return refuse(QStringLiteral("%1 is larger than 1 GB").arg(native(path)));
            data.append(more, n);
        }
        have += n;
    }
    data.truncate(have);
    if (const QString kind = wideTextKind(data.left(4)); !kind.isEmpty())
        return refuse(QStringLiteral("%1 is %2 text; save it as UTF-8").arg(native(path), kind));
    doc.data_ = std::move(data);
    doc.state_ = LoadState::Read;
    doc.parse();
    return doc;
}

IniFile IniFile::loadReadOnly(const QString& path, std::string_view sectionPrefix, FileBytes bytes,
                              const IniFileIo& io)
{
    std::string folded;
    for (char c : sectionPrefix)
        folded += fold(c);
    return read(path, io, std::move(folded), bytes == FileBytes::Mapped);
}

IniFile IniFile::fromBytes(const QString& path, QByteArray bytes)
{
    IniFile doc(path);
    if (bytes.size() > MaxFileSize) {
        doc.state_ = LoadState::Unreadable;
        doc.loadError_ = QStringLiteral("%1 is larger than 1 GB").arg(native(path));
    } else {
        doc.data_ = std::move(bytes);
        doc.state_ = LoadState::Read;
    }
    doc.parse();
    return doc;
}

void IniFile::parse()
{
    sections_.clear();
    entries_.clear();

    const std::string_view all(data_.constData(), static_cast<std::size_t>(data_.size()));
    int pos = 0;
    // Whether the file is UTF-8 or Windows-1252 takes a pass over all of it,
    // which a reader that only looks at a few ASCII sections never needs.
    encodingPending_ = !skipPrefix_.empty() && all.substr(0, 3) != ByteOrderMark;
    encoding_ = encodingPending_ ? Encoding::Utf8 : DetectEncoding(all);
    if (encoding_ == Encoding::Utf8Bom)
        pos = 3;

    const char* d = data_.constData();
    const int n = static_cast<int>(data_.size());
    // Every entry is a line of its own, so the lines bound them (a
    // document that indexes only some sections grows as it needs instead).
    if (skipPrefix_.empty())
        entries_.reserve(countLines(d + pos, n - pos));
    // The name table grows as it needs: most of a large file is players'
    // sections of 1 KB or more, which a read-only document leaves out.
    index_ = std::make_shared<IniLookup>(static_cast<std::size_t>(skipPrefix_.empty() ? n / 2048 + 8 : 32), d);
    sections_.reserve(static_cast<std::size_t>(n / 512 + 16));

    // Lines before the first header belong to a section no name can reach.
    sections_.push_back(Section{});
    int current = 0;
    bool currentIsFirst = false;
    auto closeSection = [&] {
        Section& sec = sections_[static_cast<std::size_t>(current)];
        sec.entryEnd = static_cast<int>(entries_.size());
        // Only the first section of a name is reachable; its key table is made after the parse.
        if (current != 0 && currentIsFirst && !sec.skipped)
            sec.keyOffset = 0;
    };
    bool skipping = false;

    while (pos < n) {
        if (skipping) {
            // Only a header ends a section without an index: on to the next line that starts with "[".
            int next = n;
            for (int q = pos; q < n;) {
                const auto* bracket = static_cast<const char*>(std::memchr(d + q, '[', static_cast<std::size_t>(n - q)));
                if (!bracket)
                    break;
                const int at = static_cast<int>(bracket - d);
                int lineStart = at;
                while (lineStart > pos && isBlank(d[lineStart - 1]))
                    --lineStart;
                if (lineStart == pos || d[lineStart - 1] == '\n' || d[lineStart - 1] == '\r') {
                    next = lineStart;
                    break;
                }
                q = at + 1;
            }
            pos = next;
            if (pos >= n)
                break;
        }
        const LineScan line = scanLine(d, pos, n);
        if (line.a < line.b) {
            if (line.close > 0) {
                sections_[static_cast<std::size_t>(current)].bodyEnd = pos;
                closeSection();
                int na = line.a + 1, nb = line.close;
                while (na < nb && isBlank(d[na]))
                    ++na;
                while (nb > na && isBlank(d[nb - 1]))
                    --nb;
                Section sec;
                sec.nameStart = na;
                sec.nameLength = nb - na;
                sec.lastStart = line.a;
                sec.firstEntry = static_cast<int>(entries_.size());
                sec.bodyStart = line.end + line.endLength;
                current = static_cast<int>(sections_.size());
                skipping = isSkippedName(skipPrefix_, d + na, nb - na);
                currentIsFirst = !skipping && index_->sections.addFirst(-1, na, nb - na, current);
                sec.skipped = skipping;
                sections_.push_back(sec);
            } else if (!skipping) {
                Entry e;
                splitEntry(d, line.a, line.b, e.keyStart, e.keyLength, e.valueStart, e.valueLength);
                entries_.push_back(e);
                sections_[static_cast<std::size_t>(current)].lastStart = line.a;
            }
        }
        pos = line.end + line.endLength;
    }
    sections_[static_cast<std::size_t>(current)].bodyEnd = n;
    closeSection();
    buildKeyTables();
}

void IniFile::buildKeyTables()
{
    auto capacityOf = [](const Section& sec) {
        std::size_t capacity = 8;
        while (capacity * 3 < 4 * static_cast<std::size_t>(sec.entryEnd - sec.firstEntry))
            capacity *= 2;
        return capacity;
    };
    // All tables in one allocation of the size they need.
    std::size_t total = 0;
    for (const Section& sec : sections_)
        if (sec.keyOffset >= 0)
            total += capacityOf(sec);
    auto& keys = index_->keys;
    keys.assign(total, IniLookup::KeySlot{});
    const char* d = data_.constData();
    std::size_t next = 0;
    for (Section& sec : sections_) {
        if (sec.keyOffset < 0)
            continue;
        const std::size_t capacity = capacityOf(sec);
        sec.keyOffset = static_cast<int>(next);
        sec.keyMask = static_cast<int>(capacity - 1);
        next += capacity;
        IniLookup::KeySlot* table = keys.data() + sec.keyOffset;
        for (int e = sec.firstEntry; e < sec.entryEnd; ++e) {
            const Entry& entry = entries_[static_cast<std::size_t>(e)];
            const std::uint32_t h = IniIndex::hashOf(0, d + entry.keyStart, entry.keyLength, true);
            for (std::uint32_t i = h & static_cast<std::uint32_t>(sec.keyMask);; i = (i + 1) & static_cast<std::uint32_t>(sec.keyMask)) {
                IniLookup::KeySlot& slot = table[i];
                if (slot.entry < 0) {
                    slot = {h, e};
                    break;
                }
                // Only the first of equal keys is reachable.
                const Entry& other = entries_[static_cast<std::size_t>(slot.entry)];
                if (slot.hash == h && other.keyLength == entry.keyLength
                    && std::equal(d + other.keyStart, d + other.keyStart + other.keyLength, d + entry.keyStart,
                                  [](char x, char y) { return fold(x) == fold(y); }))
                    break;
            }
        }
    }
}

int IniFile::findSection(std::string_view foldedName) const
{
    if (!index_)
        return -1;
    if (!isSkippedName(skipPrefix_, foldedName.data(), static_cast<int>(foldedName.size())))
        return index_->sections.find(-1, foldedName);
    IniLookup& lookup = *index_;
    std::call_once(lookup.skippedOnce, [&] {
        std::size_t count = 0;
        for (const Section& sec : sections_)
            count += sec.skipped ? 1 : 0;
        lookup.skipped.emplace(count, data_.constData());
        for (std::size_t i = 0; i < sections_.size(); ++i)
            if (sections_[i].skipped)
                lookup.skipped->addFirst(-1, sections_[i].nameStart, sections_[i].nameLength, static_cast<int>(i));
    });
    return lookup.skipped->find(-1, foldedName);
}

int IniFile::findEntry(int section, std::string_view foldedKey) const
{
    // Section 0 holds the lines before the first header, which no name reaches.
    if (section <= 0 || section >= static_cast<int>(sections_.size()))
        return -1;
    const Section& sec = sections_[static_cast<std::size_t>(section)];
    if (sec.keyOffset < 0)
        return -1;
    const char* d = data_.constData();
    const int length = static_cast<int>(foldedKey.size());
    const std::uint32_t h = IniIndex::hashOf(0, foldedKey.data(), length, false);
    const IniLookup::KeySlot* table = index_->keys.data() + sec.keyOffset;
    const auto mask = static_cast<std::uint32_t>(sec.keyMask);
    for (std::uint32_t i = h & mask;; i = (i + 1) & mask) {
        const IniLookup::KeySlot& slot = table[i];
        if (slot.entry < 0)
            return -1;
        if (slot.hash != h)
            continue;
        const Entry& entry = entries_[static_cast<std::size_t>(slot.entry)];
        if (entry.keyLength == length) {
            int k = 0;
            while (k < length && fold(d[entry.keyStart + k]) == foldedKey[static_cast<std::size_t>(k)])
                ++k;
            if (k == length)
                return slot.entry;
        }
    }
}

namespace {

// Names are matched with ASCII letters folded; short names avoid the heap.
struct FoldedName {
    char small[48];
    std::string large;
    std::string_view text;
    explicit FoldedName(std::string_view s)
    {
        // Names are looked up trimmed, as they are read from the file.
        while (!s.empty() && isBlank(s.front()))
            s.remove_prefix(1);
        while (!s.empty() && isBlank(s.back()))
            s.remove_suffix(1);
        char* out = small;
        if (s.size() > sizeof small) {
            large.resize(s.size());
            out = large.data();
        }
        for (std::size_t i = 0; i < s.size(); ++i)
            out[i] = fold(s[i]);
        text = std::string_view(out, s.size());
    }
    FoldedName(const FoldedName&) = delete;
    std::string_view view() const { return text; }
};

// A value as the reader returns it: cut at a NUL, a matching pair of quotes removed.
std::string_view finishValue(std::string_view v)
{
    if (const auto nul = v.find('\0'); nul != std::string_view::npos) {
        v = v.substr(0, nul);
        while (!v.empty() && isBlank(v.back()))
            v.remove_suffix(1);
    }
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        v = v.substr(1, v.size() - 2);
    return v;
}

} // namespace

int IniFile::sectionHandle(std::string_view section) const
{
    FoldedName name(section);
    return findSection(name.view());
}

std::optional<std::string_view> IniFile::rawValue(int handle, std::string_view key) const
{
    FoldedName name(key);
    return rawValueFolded(handle, name.view());
}

std::optional<std::string_view> IniFile::rawValueFolded(int handle, std::string_view foldedKey) const
{
    if (handle > 0 && handle < static_cast<int>(sections_.size()) && sections_[static_cast<std::size_t>(handle)].skipped) {
        // A section without an index is read line by line; the first of equal keys wins.
        std::optional<std::string_view> found;
        forEachEntry(handle, [&](std::string_view key, std::optional<std::string_view> value) {
            if (key.size() != foldedKey.size()
                || !std::equal(key.begin(), key.end(), foldedKey.begin(), [](char x, char y) { return fold(x) == y; }))
                return true;
            found = value;
            return false;
        });
        return found;
    }
    const int e = findEntry(handle, foldedKey);
    if (e < 0)
        return std::nullopt;
    const Entry& entry = entries_[static_cast<std::size_t>(e)];
    if (entry.valueStart < 0)
        return std::nullopt;
    return finishValue(view(data_, entry.valueStart, entry.valueLength));
}

void IniFile::forEachEntry(int handle,
                           const std::function<bool(std::string_view, std::optional<std::string_view>)>& visit) const
{
    if (handle <= 0 || handle >= static_cast<int>(sections_.size()))
        return;
    const Section& sec = sections_[static_cast<std::size_t>(handle)];
    const char* d = data_.constData();
    auto valueOf = [&](int start, int length) -> std::optional<std::string_view> {
        if (start < 0)
            return std::nullopt;
        return finishValue(view(data_, start, length));
    };
    if (!sec.skipped) {
        for (int e = sec.firstEntry; e < sec.entryEnd; ++e) {
            const Entry& entry = entries_[static_cast<std::size_t>(e)];
            if (!visit(view(data_, entry.keyStart, entry.keyLength), valueOf(entry.valueStart, entry.valueLength)))
                return;
        }
        return;
    }
    for (int pos = sec.bodyStart; pos < sec.bodyEnd;) {
        const LineScan line = scanLine(d, pos, sec.bodyEnd);
        // The body ends where the next header begins, so no line in it is one.
        if (line.a < line.b) {
            int keyStart = 0, keyLength = 0, valueStart = -1, valueLength = 0;
            splitEntry(d, line.a, line.b, keyStart, keyLength, valueStart, valueLength);
            if (!visit(view(data_, keyStart, keyLength), valueOf(valueStart, valueLength)))
                return;
        }
        pos = line.end + line.endLength;
    }
}

bool IniFile::cutWhileRead() const
{
    return mapping_ && mapping_->cutShort();
}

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

IniFile::Encoding IniFile::encoding() const
{
    if (!encodingPending_)
        return encoding_;
    IniLookup& lookup = *index_;
    std::call_once(lookup.encodingOnce, [&] {
        lookup.encoding = DetectEncoding(std::string_view(data_.constData(), static_cast<std::size_t>(data_.size())));
    });
    return lookup.encoding;
}

QByteArray IniFile::encode(QStringView text) const
{
    if (encodingPending_ && !HasNonAscii(text))
        return text.toLatin1();
    return EncodeText(text, encoding());
}

QString IniFile::decode(std::string_view bytes) const
{
    if (encodingPending_ && IsAscii(bytes))
        return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
    return DecodeText(bytes, encoding());
}

bool IniFile::encodable(QStringView text) const
{
    return (encodingPending_ && !HasNonAscii(text)) || IsEncodable(text, encoding());
}

std::optional<QString> IniFile::value(QStringView section, QStringView key) const
{
    if (!encodable(section) || !encodable(key))
        return std::nullopt;
    const auto v = rawValue(sectionHandle(encode(section).toStdString()), encode(key).toStdString());
    if (!v)
        return std::nullopt;
    return decode(*v);
}

IniFile::Line IniFile::lineAt(int offset) const
{
    const char* d = data_.constData();
    const int n = static_cast<int>(data_.size());
    int start = offset;
    while (start > 0 && d[start - 1] != '\n' && d[start - 1] != '\r')
        --start;
    if (start == 0 && encoding_ == Encoding::Utf8Bom)
        start = 3;
    int end = offset;
    while (end < n && d[end] != '\n' && d[end] != '\r')
        ++end;
    int endLength = 0;
    if (end < n)
        endLength = (d[end] == '\r' && end + 1 < n && d[end + 1] == '\n') ? 2 : 1;
    return Line{start, end - start, endLength};
}

QByteArray IniFile::lineBreak() const
{
    const qsizetype at = [&] {
        for (qsizetype i = 0; i < data_.size(); ++i)
            if (data_[i] == '\r' || data_[i] == '\n')
                return i;
        return qsizetype(-1);
    }();
    if (at < 0)
        return QByteArrayLiteral("\r\n");
    if (data_[at] == '\r' && at + 1 < data_.size() && data_[at + 1] == '\n')
        return QByteArrayLiteral("\r\n");
    return data_.mid(at, 1);
}

void IniFile::reencodeAsUtf8Bom()
{
    QByteArray utf8 = QByteArray(ByteOrderMark.data(), 3) + decode(std::string_view(data_.constData(), static_cast<std::size_t>(data_.size()))).toUtf8();
    rebuild(std::move(utf8));
}

void IniFile::rebuild(QByteArray newData)
{
    data_ = std::move(newData);
    mapping_.reset();
    modified_ = true;
    parse();
}

namespace {

QString trimmedBlanks(QStringView s)
{
    qsizetype a = 0, b = s.size();
    while (a < b && (s[a] == QLatin1Char(' ') || s[a] == QLatin1Char('\t')))
        ++a;
    while (b > a && (s[b - 1] == QLatin1Char(' ') || s[b - 1] == QLatin1Char('\t')))
        --b;
    return s.mid(a, b - a).toString();
}

IniResult checkEdit(const IniFile::Edit& e)
{
    if (hasLineBreak(e.section) || hasLineBreak(e.key) || (e.value && hasLineBreak(*e.value)))
        return IniResult::failure(QStringLiteral("A value for %1 in [%2] cannot contain a line break.").arg(e.key, e.section));
    if (!e.value)
        return {};
    const QString key = trimmedBlanks(e.key);
    if (key.contains(QLatin1Char('=')))
        return IniResult::failure(QStringLiteral("The key name %1 cannot contain \"=\".").arg(key));
    // Such a line would read back as a section header.
    if (key.startsWith(QLatin1Char('[')))
        return IniResult::failure(QStringLiteral("The key name %1 cannot start with \"[\".").arg(key));
    return {};
}

std::string_view sv(const QByteArray& a)
{
    return std::string_view(a.constData(), static_cast<std::size_t>(a.size()));
}

} // namespace

bool IniFile::needsUtf8For(const std::vector<Edit>& edits) const
{
    std::optional<bool> ascii;
    for (const Edit& e : edits) {
        if (!e.value)
            continue;
        if (!HasNonAscii(e.section) && !HasNonAscii(e.key) && !HasNonAscii(*e.value))
            continue;
        if (encoding() == Encoding::Windows1252 && !(encodable(e.section) && encodable(e.key) && encodable(*e.value)))
            return true;
        if (encoding() == Encoding::Utf8) {
            if (!ascii)
                ascii = IsAscii(sv(data_));
            if (*ascii)
                return true;
        }
    }
    return false;
}

QByteArray IniFile::Rewrite::joined() const
{
    qsizetype size = 0;
    for (std::string_view p : pieces)
        size += static_cast<qsizetype>(p.size());
    QByteArray out;
    out.reserve(size);
    for (std::string_view p : pieces)
        out.append(p.data(), static_cast<qsizetype>(p.size()));
    return out;
}

IniResult IniFile::applied(const std::vector<Edit>& edits, QByteArray& out, bool& changed) const
{
    Rewrite r;
    if (IniResult result = rewrite(edits, r); !result)
        return result;
    changed = r.changed;
    if (changed)
        out = r.joined();
    return {};
}

IniResult IniFile::rewrite(const std::vector<Edit>& edits, Rewrite& out) const
{
    out = Rewrite();
    // Edits need every section's lines indexed.
    if (readOnly())
        return IniResult::failure(QStringLiteral("%1 was read for reading only and cannot be changed.").arg(native(path_)));
    for (const Edit& e : edits)
        if (IniResult r = checkEdit(e); !r)
            return r;
    if (!needsUtf8For(edits))
        return rewriteHere(edits, out);
    // Text this file's encoding cannot hold turns it into UTF-8 with a byte-order mark.
    IniFile wide(*this);
    if (encoding() == Encoding::Windows1252)
        wide.reencodeAsUtf8Bom();
    else
        wide.rebuild(QByteArray(ByteOrderMark.data(), 3) + data_);
    Rewrite widened;
    wide.rewriteHere(edits, widened);
    out.owned.push_back(widened.joined());
    out.pieces.push_back(sv(out.owned.back()));
    out.changed = true;
    return {};
}

IniResult IniFile::rewriteHere(const std::vector<Edit>& edits, Rewrite& out) const
{
    struct Splice {
        int at = 0, removeLength = 0;
        QByteArray insert;
        int order = 0;
    };
    struct NewSection {
        QByteArray name, lines;
    };
    std::vector<Splice> splices;
    std::vector<NewSection> newSections;
    std::map<int, std::size_t> appendAt; // section -> its splice of new keys
    std::map<std::string, std::size_t> newSectionAt;
    const QByteArray lb = lineBreak();

    // Only the last edit of a key counts.
    std::map<std::pair<std::string, std::string>, std::size_t> last;
    std::vector<std::pair<QByteArray, QByteArray>> names(edits.size());
    for (std::size_t i = 0; i < edits.size(); ++i) {
        names[i] = {encode(trimmedBlanks(edits[i].section)), encode(trimmedBlanks(edits[i].key))};
        last[{std::string(FoldedName(sv(names[i].first)).view()), std::string(FoldedName(sv(names[i].second)).view())}] = i;
    }

    for (std::size_t i = 0; i < edits.size(); ++i) {
        const QByteArray& s = names[i].first;
        const QByteArray& k = names[i].second;
        const FoldedName foldedSection(sv(s));
        const FoldedName foldedKey(sv(k));
        if (last[{std::string(foldedSection.view()), std::string(foldedKey.view())}] != i)
            continue;
        const Edit& edit = edits[i];
        const int order = static_cast<int>(i);
        const int sec = findSection(foldedSection.view());

        if (!edit.value) {
            if (!encodable(edit.section) || !encodable(edit.key))
                continue; // no name in this file can match
            // The key may sit in a later copy of the section: the first copy that holds it loses it.
            int e = findEntry(sec, foldedKey.view());
            for (int other = sec + 1; e < 0 && sec > 0 && other < static_cast<int>(sections_.size()); ++other) {
                const Section& o = sections_[static_cast<std::size_t>(other)];
                if (FoldedName(view(data_, o.nameStart, o.nameLength)).view() != foldedSection.view())
                    continue;
                for (int x = o.firstEntry; x < o.entryEnd && e < 0; ++x) {
                    const Entry& entry = entries_[static_cast<std::size_t>(x)];
                    if (FoldedName(view(data_, entry.keyStart, entry.keyLength)).view() == foldedKey.view())
                        e = x;
                }
            }
            if (e < 0)
                continue;
            const Line line = lineAt(entries_[static_cast<std::size_t>(e)].keyStart);
            splices.push_back({line.start, line.length + line.endLength, {}, order});
            continue;
        }

        const QByteArray v = encode(trimmedBlanks(*edit.value));
        if (sec < 0) {
            auto [it, fresh] = newSectionAt.try_emplace(std::string(foldedSection.view()), newSections.size());
            if (fresh)
                newSections.push_back({s, {}});
            newSections[it->second].lines.append(k).append('=').append(v).append(lb);
            continue;
        }
        const int e = findEntry(sec, foldedKey.view());
        if (e >= 0) {
            const Entry& entry = entries_[static_cast<std::size_t>(e)];
            const Line line = lineAt(entry.keyStart);
            if (entry.valueStart >= 0) {
                if (view(data_, entry.valueStart, entry.valueLength) == sv(v))
                    continue;
                splices.push_back({entry.valueStart, line.start + line.length - entry.valueStart, v, order});
            } else {
                splices.push_back({line.start + line.length, 0, QByteArray("=") + v, order});
            }
            continue;
        }
        // A new key follows the section's last line; a last line without a line end gets one.
        auto [it, fresh] = appendAt.try_emplace(sec, splices.size());
        if (fresh) {
            const Line lastLine = lineAt(sections_[static_cast<std::size_t>(sec)].lastStart);
            splices.push_back({lastLine.start + lastLine.length + lastLine.endLength, 0,
                               lastLine.endLength == 0 ? lb : QByteArray(), order});
        }
        splices[it->second].insert.append(k).append('=').append(v).append(lb);
    }

    if (splices.empty() && newSections.empty()) {
        out.pieces.push_back(sv(data_));
        return {};
    }

    std::stable_sort(splices.begin(), splices.end(), [](const Splice& a, const Splice& b) {
        return a.at != b.at ? a.at < b.at : a.order < b.order;
    });
    // The owned texts never move once stored: pieces point into them.
    out.owned.reserve(splices.size() + 1);
    int pos = 0;
    for (Splice& sp : splices) {
        out.pieces.emplace_back(data_.constData() + pos, static_cast<std::size_t>(sp.at - pos));
        if (!sp.insert.isEmpty()) {
            out.owned.push_back(std::move(sp.insert));
            out.pieces.push_back(sv(out.owned.back()));
        }
        pos = sp.at + sp.removeLength;
    }
    out.pieces.emplace_back(data_.constData() + pos, static_cast<std::size_t>(data_.size() - pos));
    if (!newSections.empty()) {
        QByteArray tail;
        // The end of what comes before: the last byte of the last non-empty piece.
        char lastByte = 0;
        qsizetype length = 0;
        for (std::string_view p : out.pieces)
            if (!p.empty()) {
                lastByte = p.back();
                length += static_cast<qsizetype>(p.size());
            }
        const qsizetype bom = encoding_ == Encoding::Utf8Bom ? 3 : 0;
        if (length > bom && lastByte != '\n' && lastByte != '\r')
            tail.append(lb);
        for (const NewSection& ns : newSections)
            tail.append('[').append(ns.name).append(']').append(lb).append(ns.lines);
        out.owned.push_back(std::move(tail));
        out.pieces.push_back(sv(out.owned.back()));
    }
    out.changed = true;
    return {};
}

IniResult IniFile::apply(const std::vector<Edit>& edits)
{
    QByteArray out;
    bool changed = false;
    if (IniResult r = applied(edits, out, changed); !r)
        return r;
    if (changed)
        rebuild(std::move(out));
    return {};
}

IniResult IniFile::set(QStringView section, QStringView key, QStringView value)
{
    return apply({Edit{section.toString(), key.toString(), value.toString()}});
}

void IniFile::remove(QStringView section, QStringView key)
{
    if (!encodable(section) || !encodable(key))
        return;
    apply({Edit{section.toString(), key.toString(), std::nullopt}});
}

} // namespace kestrel
