#pragma once

#include <QByteArray>
#include <QString>

namespace kestrel {

// Whether bytes can be a season file: empty, blank, or holding at least one
// "[SECTION]" line. A file of other text (a note, a script saved under the
// wrong name) is not, and Kestrel writes nothing to it on its own accord.
bool LooksLikeSeasonFile(const QByteArray& bytes);
// The same for a file, of which it reads SeasonFileCheckBytes: a season file
// shows a section header near the top. A missing file counts as a season
// still to be made.
inline constexpr qsizetype SeasonFileCheckBytes = 1 << 20;
bool LooksLikeSeasonFile(const QString& path);
QString NotASeasonFileMessage(const QString& path);

// Whether saves can reach the season file. A save writes a new file in the
// folder and renames it over the old one, so the folder must be writable as
// well as the file.
enum class SeasonAccess { Writable, FileReadOnly, FolderReadOnly, Missing };
SeasonAccess CheckSeasonAccess(const QString& path);
// The start-up report of a read-only season; empty when it is writable or missing.
QString ReadOnlySeasonMessage(const QString& path, SeasonAccess access);

} // namespace kestrel
