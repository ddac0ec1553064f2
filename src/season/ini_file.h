#pragma once

#include <QByteArray>
#include <QString>

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace kestrel {

struct IniLookup;

// Outcome of a write or delete; failures carry a reason fit to show the user.
struct IniResult {
    bool ok = true;
    QString error;
    QString warning;
    explicit operator bool() const { return ok; }
    static IniResult failure(QString why) { return {false, std::move(why)}; }
};

// One INI-style settings file with the semantics of the private-profile
// functions the season files were made with: section and key names without
// regard to ASCII case, the first of duplicates wins, values trimmed and
// unquoted. Edits change only the lines they touch; every other byte of the
// file, its line ends and its text encoding are kept.
class IniFile {
public:
    enum class Encoding { Utf8, Utf8Bom, Windows1252 };
    // Missing: no file at the path. Read: read whole. Unreadable: there is
    // something at the path that was not read whole or is no season text
    // (unreadable, a folder or device, too large, UTF-16); nothing is ever
    // written over it.
    enum class LoadState { Missing, Read, Unreadable };

    // One edit of a batch: a value to write, or nullopt to delete the key.
    struct Edit {
        QString section, key;
        std::optional<QString> value;
    };

    // The largest file taken for a season.
    static constexpr qint64 MaxFileSize = qint64(1) << 30;

    // An empty document for path; nothing is read.
    explicit IniFile(QString path = {});
    IniFile(const IniFile& other);
    IniFile& operator=(const IniFile& other);
    IniFile(IniFile&&) noexcept;
    IniFile& operator=(IniFile&&) noexcept;
    ~IniFile();

    // Parses the file at path; a missing or unreadable file gives an empty
    // document whose loadState() and loadError() say why.
    static IniFile load(const QString& path);
    // Parses bytes as the content of a file at path (used by tests and the fuzzer).
    static IniFile fromBytes(const QString& path, QByteArray bytes);

    const QString& path() const { return path_; }
    bool existed() const { return state_ == LoadState::Read; }
    LoadState loadState() const { return state_; }
    // Why the file was not read, in words fit to show ("cannot read FILE: reason"); empty otherwise.
    const QString& loadError() const { return loadError_; }
    Encoding encoding() const { return encoding_; }
    const QByteArray& bytes() const { return data_; }

    // The value of a key, trimmed and unquoted, cut at a NUL; nullopt when
    // the section, the key or its "=" is missing. Not cut to 255 characters.
    std::optional<QString> value(QStringView section, QStringView key) const;
    // The same as raw bytes, for ASCII names; the view lives as long as this document is unchanged.
    std::optional<std::string_view> rawValue(std::string_view section, std::string_view key) const;
    // Looking a section up once for many keys: -1 when the section is missing.
    int sectionHandle(std::string_view section) const;
    std::optional<std::string_view> rawValue(int sectionHandle, std::string_view key) const;
    // The same for a key given lower-case and trimmed, for loaders reading thousands of keys.
    std::optional<std::string_view> rawValueFolded(int sectionHandle, std::string_view foldedKey) const;
    // The name of a section as the file spells it.
    QString sectionName(int sectionHandle) const;
    bool hasSection(QStringView section) const;

    // In-memory edits; save() writes them. Names and values are stored
    // without surrounding blanks; a line break in any of them is refused.
    IniResult set(QStringView section, QStringView key, QStringView value);
    // Deletes the key from the first section of that name that holds it.
    void remove(QStringView section, QStringView key);
    // Every edit in one pass over the document and one parse; all or nothing.
    IniResult apply(const std::vector<Edit>& edits);
    // The bytes the document would have after the edits, without parsing
    // them; changed tells whether they differ from bytes().
    IniResult applied(const std::vector<Edit>& edits, QByteArray& out, bool& changed) const;
    // The same as pieces of this document's bytes and of the new text, so a
    // save writes them without building them whole; valid while this
    // document lives unchanged.
    struct Rewrite {
        std::vector<std::string_view> pieces;
        std::vector<QByteArray> owned;
        bool changed = false;
        QByteArray joined() const;
    };
    IniResult rewrite(const std::vector<Edit>& edits, Rewrite& out) const;
    bool modified() const { return modified_; }

    // Writes the document when it was modified (see WriteSeasonFile).
    IniResult save();

private:
    // Offsets are int: no accepted file is larger than MaxFileSize.
    struct Line {
        int start = 0;      // byte offset of a line in data_
        int length = 0;     // without the line end
        int endLength = 0;  // 0, 1 or 2 bytes of line end
    };
    struct Entry {
        int keyStart = 0, keyLength = 0;     // key in data_
        int valueStart = -1, valueLength = 0; // trimmed raw value in data_; -1 = no "="
    };
    struct Section {
        int nameStart = 0, nameLength = 0;
        int lastStart = 0;   // where the section's last non-blank line begins
        int firstEntry = 0, entryEnd = 0;
        int keyOffset = -1, keyMask = 0; // the section's key table; -1 = unreachable section
    };

    void parse();
    IniResult rewriteHere(const std::vector<Edit>& edits, Rewrite& out) const;
    bool needsUtf8For(const std::vector<Edit>& edits) const;
    int findSection(std::string_view foldedName) const;
    int findEntry(int section, std::string_view foldedKey) const;
    QByteArray encode(QStringView text) const;
    QString decode(std::string_view bytes) const;
    bool encodable(QStringView text) const;
    void reencodeAsUtf8Bom();
    void rebuild(QByteArray newData);
    QByteArray lineBreak() const;
    Line lineAt(int offset) const;

    QString path_;
    QByteArray data_;
    std::vector<Section> sections_;
    std::vector<Entry> entries_;
    Encoding encoding_ = Encoding::Utf8;
    LoadState state_ = LoadState::Missing;
    QString loadError_;
    bool modified_ = false;
    std::shared_ptr<IniLookup> index_;
};

// Several edits of one file saved with one rename; the dialogs' way of saving.
class IniBatch {
public:
    explicit IniBatch(const QString& path);
    void write(QStringView section, QStringView key, QStringView value);
    void remove(QStringView section, QStringView key);
    bool empty() const { return ops_.empty(); }
    // Applies every edit to the file as it is on disk now and saves it once,
    // holding the season lock so that no other writer's edits are lost.
    IniResult commit();

private:
    QString path_;
    std::vector<IniFile::Edit> ops_;
};

// Replaces the file at path by bytes atomically (a temporary file beside it,
// then a rename), keeping the old file's mode, group and, where the user may
// set it, owner; a symbolic link is followed and its target replaced.
// Failures carry the system's reason ("No space left on device").
// replaced, when given, is what the file holds now (read whole), kept as its backup.
IniResult WriteSeasonFile(const QString& path, const QByteArray& bytes, const QByteArray* replaced = nullptr);
IniResult WriteSeasonFile(const QString& path, const std::vector<std::string_view>& pieces,
                          const QByteArray* replaced = nullptr);

// The lock every read-modify-write of a season holds: an advisory lock on the
// season's folder, so writers in other processes wait for each other.
class SeasonLock {
public:
    explicit SeasonLock(const QString& seasonPath);
    ~SeasonLock();
    SeasonLock(const SeasonLock&) = delete;
    SeasonLock& operator=(const SeasonLock&) = delete;
    explicit operator bool() const { return fd_ >= 0; }
    // Why the lock was not taken; empty when it was.
    const QString& error() const { return error_; }
    // How long a writer waits for another before it gives up.
    static void setTimeout(std::chrono::milliseconds timeout);

private:
    int fd_ = -1;
    QString error_;
};

// The system calls the service reads and writes files with; tests replace
// them to make a read or a write fail part-way.
struct IniFileIo {
    ssize_t (*read)(int fd, void* buffer, size_t count);
    ssize_t (*write)(int fd, const void* buffer, size_t count);
};
IniFileIo& FileIo();

// Process-wide cache: a file is parsed once and parsed again only when it changed on disk.
std::shared_ptr<const IniFile> CachedIniFile(const QString& path);
// Whether the cache holds the file as it is on disk now: false after another
// program changed it, true after this process's own saves.
bool IsCachedCurrent(const QString& path);
// How often this process found the file changed by someone else since it
// last read it: a save builds on the file as it is, so a window that saved
// may have taken in another program's edits that the season in memory lacks.
std::uint64_t OutsideChanges(const QString& path);
// Drops a cached document, e.g. after another program may have written the file.
void ForgetIniFile(const QString& path);

} // namespace kestrel
