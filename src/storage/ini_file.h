#pragma once

#include "storage/ini_encoding.h"

#include <QByteArray>
#include <QString>

#include <sys/types.h>
#include <unistd.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrel {

struct IniLookup;
class FileMapping;

// Outcome of a write or delete; failures carry a reason fit to show the user.
// A save that succeeded may still carry a warning for the user (its backup
// failed), returned so that it is shown once the season lock is released.
struct IniResult {
    bool ok = true;
    QString error;
    QString warning;
    explicit operator bool() const { return ok; }
    static IniResult failure(QString why) { return {false, std::move(why), {}}; }
};

// The system calls the service reads and writes files with; tests pass their
// own to make a read, a write or an fsync fail part-way.
struct IniFileIo {
    ssize_t (*read)(int fd, void* buffer, size_t count) = ::read;
    ssize_t (*write)(int fd, const void* buffer, size_t count) = ::write;
    int (*fsync)(int fd) = ::fsync;
};

// One INI-style settings file with the semantics of the private-profile
// functions the season files were made with: section and key names without
// regard to ASCII case, the first of duplicates wins, values trimmed and
// unquoted. Edits change only the lines they touch; every other byte of the
// file, its line ends and its text encoding are kept.
class IniFile {
public:
    using Encoding = TextEncoding;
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
    static IniFile load(const QString& path, const IniFileIo& io = {});
    // The same for reading alone, without an index of the sections named
    // sectionPrefix and a number ("PLAYER12"): a reader that skips them costs
    // nothing for them, and a key in one is found by reading its lines when
    // asked for. Every value reads as from load(); such a document cannot be changed.
    // Mapped, the file's pages are used where they can be (io.read serves
    // only where they cannot; see cutWhileRead): for a short read. Its bytes
    // are then the file's as it is now, so a reader that keeps the document as
    // the version it read, while other programs may write the file in place,
    // asks for Copied.
    enum class FileBytes { Mapped, Copied };
    static IniFile loadReadOnly(const QString& path, std::string_view sectionPrefix,
                                FileBytes bytes = FileBytes::Mapped, const IniFileIo& io = {});
    // Parses bytes as the content of a file at path (used by tests and the fuzzer).
    static IniFile fromBytes(const QString& path, QByteArray bytes);

    const QString& path() const { return path_; }
    bool existed() const { return state_ == LoadState::Read; }
    LoadState loadState() const { return state_; }
    // Why the file was not read, in words fit to show ("cannot read FILE: reason"); empty otherwise.
    const QString& loadError() const { return loadError_; }
    // For a document read for reading only, found when first needed (it takes
    // a pass over the whole file); text that is ASCII reads alike in every encoding.
    Encoding encoding() const;
    // The file's bytes. A document read for reading only may hold them in a
    // mapping of the file: a copy of them is good only while the document (or a copy of it) lives.
    const QByteArray& bytes() const { return data_; }
    // Whether another program cut the mapped file short in place while this
    // document read it: the bytes it lost read as NULs.
    bool cutWhileRead() const;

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
    // Every line of a section that holds a key, in the file's order: the key
    // as the file spells it and the value as rawValue gives it (nullopt
    // without "="); in a section that loadReadOnly did not index, its lines
    // are read now. Later duplicates of a key are visited too, so the
    // caller takes the first. visit returns false to stop.
    void forEachEntry(int sectionHandle,
                      const std::function<bool(std::string_view key, std::optional<std::string_view> value)>& visit) const;
    // The name of a section as the file spells it.
    QString sectionName(int sectionHandle) const;

    // In-memory edits; WriteSeasonFile saves the bytes. Names and values are stored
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
    // Read by loadReadOnly.
    bool readOnly() const { return !skipPrefix_.empty(); }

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
        int bodyStart = 0, bodyEnd = 0;  // its lines after the header
        bool skipped = false;            // not indexed (loadReadOnly): no entries
    };

    static IniFile read(const QString& path, const IniFileIo& io, std::string skipPrefix, bool mapped = false);
    void parse();
    void buildKeyTables();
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
    bool encodingPending_ = false; // encoding_ not found yet: see encoding()
    LoadState state_ = LoadState::Missing;
    QString loadError_;
    bool modified_ = false;
    std::shared_ptr<IniLookup> index_;
    std::shared_ptr<const FileMapping> mapping_; // holds data_'s bytes when the file is mapped
    std::string skipPrefix_; // folded; empty: every section is indexed
};

} // namespace kestrel

// The rest of the service, for the many callers that include this header alone.
#include "storage/ini_cache.h"
#include "storage/season_save.h"
