#pragma once

#include <QString>

namespace kestrel {

// The files that come with the program: the user guide, the default
// seasons of both leagues and the 1995 sample. They sit beside the program
// in a build (build/help, build/default, build/default-32, build/sample-1995)
// and under share/kestrel when installed (bin/../share/kestrel).
QString ProgramDataFolder(const QString& programDir);
// The folder of the user guide's pages.
QString HelpFolder(const QString& programDir);
// The season file a new season of the 30-team league starts from: its teams,
// 21 weeks, no players and no schedule.
QString DefaultSeasonTemplate(const QString& programDir);
// The same for the 32-team league: Teams=32, 22 weeks of which 18 regular.
QString DefaultSeasonTemplate32(const QString& programDir);
// The sample season of 1995, never opened in place.
QString SampleSeason(const QString& programDir);

// Makes a new season file at to from a file that came with the program,
// creating its folder; an existing file at to is replaced only when replace
// is set (its old content goes to the backups). Returns empty on success,
// otherwise a sentence for the user that ends in the system's reason.
QString CopySeasonFile(const QString& from, const QString& to, bool replace = false);

// The current season of the folder a season file lies in: for an archived
// KES*.INI the KESTREL.INI beside it, for any other file the file itself.
QString CurrentSeasonFileFor(const QString& seasonFile);

} // namespace kestrel
