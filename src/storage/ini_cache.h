#pragma once

#include "storage/ini_file.h"

#include <QString>

#include <cstdint>
#include <memory>

namespace kestrel {

// Process-wide cache: a file is parsed once and parsed again only when it changed on disk.
std::shared_ptr<const IniFile> CachedIniFile(const QString& path, const IniFileIo& io = {});
// Whether the cache holds the file as it is on disk now: false after another
// program changed it, true after this process's own saves.
bool IsCachedCurrent(const QString& path);
// How often this process found the file changed by someone else since it
// last read it: a save builds on the file as it is, so a window that saved
// may have taken in another program's edits that the season in memory lacks.
std::uint64_t OutsideChanges(const QString& path);
// Drops a cached document, e.g. after another program may have written the file.
void ForgetIniFile(const QString& path);
// Notes that the file on disk now is this process's own save: no outside
// change, and read again when next asked for.
void NoteOwnSave(const QString& path);

} // namespace kestrel
