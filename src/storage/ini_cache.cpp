/*
 * Keeps one parsed document per path and hands it out again while a stat of the file still matches
 * the signature stored with it. The slots sit in one map behind one mutex, but the stat and the
 * parse run outside the lock, so a slow read does not hold up lookups of other paths. NoteOwnSave
 * takes its signature from the disk, so it has to run after the new file is in place.
 */
#include "storage/ini_cache.h"

#include <QFile>

#include <sys/stat.h>

#include <map>
#include <mutex>

namespace kestrel {

namespace {

struct Signature {
    bool exists = false;
    long long size = 0, seconds = 0, nanoseconds = 0, inode = 0;
    bool operator==(const Signature&) const = default;
};

Signature signatureOf(const QString& path)
{
    struct stat st {};
    // A failed stat gives the default signature, so a path that stays missing compares equal and
    // its document is served from the cache too.
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return {};
    return {true, static_cast<long long>(st.st_size), static_cast<long long>(st.st_mtim.tv_sec),
            static_cast<long long>(st.st_mtim.tv_nsec), static_cast<long long>(st.st_ino)};
}

// A slot holds a parsed document, or notes that the file on disk is this
// process's own save, to be read when someone asks for it.
struct CacheSlot {
    Signature signature;
    std::shared_ptr<const IniFile> doc;
    bool ownSave = false;
    std::uint64_t outsideChanges = 0;
};

std::mutex cacheMutex;
std::map<QString, CacheSlot>& cache()
{
    static std::map<QString, CacheSlot> c;
    return c;
}

} // namespace

std::shared_ptr<const IniFile> CachedIniFile(const QString& path, const IniFileIo& io)
{
    // Taken before the file is read: a write that lands during the parse leaves the older
    // signature in the slot, and the next call parses again.
    const Signature now = signatureOf(path);
    {
        std::lock_guard lock(cacheMutex);
        const auto it = cache().find(path);
        if (it != cache().end() && it->second.signature == now && it->second.doc)
            return it->second.doc;
    }
    auto doc = std::make_shared<const IniFile>(IniFile::load(path, io));
    std::lock_guard lock(cacheMutex);
    CacheSlot& slot = cache()[path];
    // NoteOwnSave left this signature, so the new content is no outside change.
    const bool ours = slot.ownSave && slot.signature == now;
    if (!ours && (slot.doc || slot.ownSave))
        ++slot.outsideChanges; // read or written before, and changed since by someone else
    slot.signature = now;
    slot.doc = doc;
    slot.ownSave = false;
    return doc;
}

std::uint64_t OutsideChanges(const QString& path)
{
    std::lock_guard lock(cacheMutex);
    const auto it = cache().find(path);
    return it == cache().end() ? 0 : it->second.outsideChanges;
}

bool IsCachedCurrent(const QString& path)
{
    const Signature now = signatureOf(path);
    std::lock_guard lock(cacheMutex);
    const auto it = cache().find(path);
    return it != cache().end() && it->second.signature == now;
}

void ForgetIniFile(const QString& path)
{
    std::lock_guard lock(cacheMutex);
    const auto it = cache().find(path);
    if (it != cache().end())
        it->second = CacheSlot{{}, nullptr, false, it->second.outsideChanges};
}

void NoteOwnSave(const QString& path)
{
    const Signature now = signatureOf(path);
    std::lock_guard lock(cacheMutex);
    CacheSlot& slot = cache()[path];
    slot.signature = now;
    slot.doc = nullptr;
    slot.ownSave = true;
}

} // namespace kestrel
