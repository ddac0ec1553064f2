#pragma once

#include <QString>

namespace kestrel {

// The files that come with the program: the user guide, the default season
// and the 1995 sample. They sit beside the program in a build
// (build/help, build/default, build/sample-1995) and under
// share/kestrel when installed (bin/../share/kestrel).
QString ProgramDataFolder(const QString& programDir);
// The folder of the user guide's pages.
QString HelpFolder(const QString& programDir);
// The season file a new season starts from: the built-in teams, 21 weeks,
// no players and no schedule.
QString DefaultSeasonTemplate(const QString& programDir);
// The sample season of 1995, never opened in place.
QString SampleSeason(const QString& programDir);

} // namespace kestrel
