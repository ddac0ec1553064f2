#pragma once

#include "season/message_sink.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace kestrel {

class IniFile;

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
// The same, reading INIPath from the document read gives for a file, for a
// start that reads the file its own way.
using SeasonDocumentFn = std::function<std::shared_ptr<const IniFile>(const QString& file)>;
SeasonLocation FindSeasonFiles(const QString& seasonDir, const QString& programDir, const SeasonDocumentFn& read);
// The missing-file message of the start-up.
QString MissingIniMessage(const QString& defaultIniFile);

// The season's display name: "Current" for the current season, otherwise the
// year part of an archived file name. A name that is not a plain number is
// reported and returned anyway.
QString SeasonName(const QString& iniFile, const QString& defaultIniFile, MessageSink& sink);

} // namespace kestrel
