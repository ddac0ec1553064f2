/*
 * Turns the file names of the season folder into the selection lines and finds the line for a
 * given file. SeasonLines gathers the current season and the archived ones apart, so that sorting
 * by year leaves the current line first. Year 0 marks that line, and LineOfSeason depends on this
 * to choose how a line is compared.
 */
#include "season/season_list.h"

#include "season/season_files.h"
#include "season/settings_access.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace kestrel {

namespace {

constexpr int StarPosition = 3; // "KES*.INI"

// The numeric value of text as a digit field reads it.
int NumberOf(const QString& text)
{
    const QByteArray latin = text.toLatin1();
    return ValField(std::string_view(latin.constData(), static_cast<std::size_t>(latin.size())));
}

} // namespace

std::vector<SeasonLine> SeasonLines(const QString& defaultIniFile, const QStringList& fileNames)
{
    const QFileInfo current(defaultIniFile);
    const QDir folder = current.absoluteDir();
    std::vector<SeasonLine> lines;
    std::vector<SeasonLine> archived;
    for (const QString& f : fileNames) {
        if (f.compare(QLatin1String(DefaultIniName), Qt::CaseInsensitive) == 0
            || f.compare(current.fileName(), Qt::CaseInsensitive) == 0) {
            // A second match adds nothing but is still skipped, so the current file cannot turn up
            // as an archived one. If no name matches, the list has no current line.
            if (lines.empty())
                lines.push_back({QLatin1String(CurrentSeasonLine), 0, defaultIniFile});
            continue;
        }
        // Eight characters are the least that leave something between "KES" and ".INI"; "KES.INI"
        // has seven.
        if (f.size() < 8 || !f.startsWith(QLatin1String("KES"), Qt::CaseInsensitive)
            || !f.endsWith(QLatin1String(".INI"), Qt::CaseInsensitive))
            continue;
        QString name = f.mid(StarPosition);
        const qsizetype dot = name.indexOf(u'.');
        if (dot > 0)
            name.truncate(dot);
        const int year = NumberOf(name);
        // Zero is reserved for the current season. Comparing the number's text with the name drops
        // "01999", which reads as 1999, and "99999", which does not fit in 16 bits and reads as 0.
        if (year <= 0 || QString::number(year) != name)
            continue;
        // Names differing only in case can give the same year; the first in fileNames is kept.
        if (std::any_of(archived.begin(), archived.end(), [year](const SeasonLine& l) { return l.year == year; }))
            continue;
        archived.push_back({name, year, folder.filePath(f)});
    }
    // Sorted by number, since as text "999" would come after "1999". Years are unique by now, so
    // the order is fully determined.
    std::sort(archived.begin(), archived.end(), [](const SeasonLine& a, const SeasonLine& b) { return a.year < b.year; });
    lines.insert(lines.end(), archived.begin(), archived.end());
    return lines;
}

std::vector<SeasonLine> ListSeasons(const QString& defaultIniFile)
{
    const QDir folder = QFileInfo(defaultIniFile).absoluteDir();
    QStringList names = folder.entryList(QDir::Files, QDir::Name);
    return SeasonLines(defaultIniFile, names);
}

int LineOfSeason(const std::vector<SeasonLine>& lines, const QString& iniFile, const QString& defaultIniFile)
{
    const QString folder = QFileInfo(defaultIniFile).absolutePath() + u'/';
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const SeasonLine& line = lines[i];
        // The current season is matched by its exact path alone; the comparisons below, which
        // ignore case or look at digits, are for archived files.
        if (line.year == 0) {
            if (iniFile == defaultIniFile)
                return static_cast<int>(i);
            continue;
        }
        if (iniFile.compare(line.file, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
        // The year the archived file's name gives, as many digits as the line has.
        if (iniFile.startsWith(folder)) {
            // Skips the folder and "KES" and takes as many characters as the line's text has; what
            // follows them is not looked at. For the line "1999", "KES1999A.INI" gives "1999" and
            // matches.
            const QString digits = iniFile.mid(folder.size() + StarPosition, line.text.size());
            if (NumberOf(digits) == line.year && QFileInfo(iniFile).fileName().startsWith(QLatin1String("KES"), Qt::CaseInsensitive)
                && iniFile != defaultIniFile)
                return static_cast<int>(i);
        }
    }
    return -1;
}

} // namespace kestrel
