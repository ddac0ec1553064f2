#pragma once

#include "season/message_sink.h"

#include <QString>
#include <QStringList>

namespace kestrel {

inline constexpr const char* DefaultIniName = "KESTREL.INI";
inline constexpr const char* HelpFolderName = "help";

struct SeasonLocation {
    QString DefaultIniFile; // full path of the current season's KESTREL.INI
    QString HelpFile;       // the user guide's first page
    bool exists = false;    // a file is at DefaultIniFile
};

// Finds KESTREL.INI: --season-dir, else the program's folder when it holds
// one, else the user's data folder; then follows that file's INIPath.
SeasonLocation FindSeasonFiles(const QString& seasonDir, const QString& programDir);
// The missing-file message of the start-up.
QString MissingIniMessage(const QString& defaultIniFile);

// The season's display name: "Current" for the current season, otherwise the
// year part of an archived file name. A name that is not a plain number is
// reported and returned anyway.
QString SeasonName(const QString& iniFile, const QString& defaultIniFile, MessageSink& sink);

} // namespace kestrel
