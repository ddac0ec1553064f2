#pragma once

// What the season selection lists: the current season and the archived
// "KES<year>.INI" files beside it, without widgets.

#include <QString>
#include <QStringList>

#include <vector>

namespace kestrel {

struct SeasonLine {
    QString text; // "[current]" or the year
    int year = 0; // 0 for the current season
    QString file; // full path of the season file
};

inline constexpr const char* CurrentSeasonLine = "[current]";

// The lines for fileNames (names of the files in the folder of
// defaultIniFile): the current season, then the archived seasons whose name
// part is a plain number, by year; names compared without regard to case,
// every other file left out, a year listed once.
std::vector<SeasonLine> SeasonLines(const QString& defaultIniFile, const QStringList& fileNames);
// The same for the files the folder holds now.
std::vector<SeasonLine> ListSeasons(const QString& defaultIniFile);

// The line of the season in use (iniFile); -1 when none matches.
int LineOfSeason(const std::vector<SeasonLine>& lines, const QString& iniFile, const QString& defaultIniFile);

} // namespace kestrel
