#pragma once

#include <QByteArray>
#include <QString>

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

    // An empty document for path; nothing is read.
    explicit IniFile(QString path = {});
    IniFile(const IniFile& other);
    IniFile& operator=(const IniFile& other);
    IniFile(IniFile&&) noexcept;
    IniFile& operator=(IniFile&&) noexcept;
    ~IniFile();

    // Parses the file at path; a missing or unreadable file gives an empty document.
    static IniFile load(const QString& path);
    // Parses bytes as the content of a file at path (used by tests and the fuzzer).
    static IniFile fromBytes(const QString& path, QByteArray bytes);

    const QString& path() const { return path_; }
    bool existed() const { return existed_; }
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

    // In-memory edits; save() writes them. A value with a line break is refused.
    IniResult set(QStringView section, QStringView key, QStringView value);
    void remove(QStringView section, QStringView key);
    bool modified() const { return modified_; }

    // Writes the document atomically (temporary file + rename) when it was modified.
    IniResult save();

private:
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
    bool existed_ = false;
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
    // Applies every edit to the file as it is on disk now and saves it once.
    IniResult commit();

private:
    struct Op { QString section, key; std::optional<QString> value; };
    QString path_;
    std::vector<Op> ops_;
};

// Process-wide cache: a file is parsed once and parsed again only when it changed on disk.
std::shared_ptr<const IniFile> CachedIniFile(const QString& path);
// Drops a cached document, e.g. after another program may have written the file.
void ForgetIniFile(const QString& path);

} // namespace kestrel
