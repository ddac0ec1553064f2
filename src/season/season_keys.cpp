/*
 * Builds the section and key names of the season file and reads the settings, player names and
 * kickoff fields that go with them. The overloads taking a file name fetch the cached document and
 * pass it to the ones taking an IniFile. KickoffField and KickoffFromField are inverses to the
 * minute and must keep the same layout and time zone.
 */
#include "season/season_keys.h"

#include "season/settings_access.h"

#include <algorithm>

namespace kestrel {

QString PlayerSection(int player)
{
    return QLatin1String(PlayerSectionPrefix) + QString::number(player);
}

QString WeekKey(int week)
{
    return QStringLiteral("Week%1").arg(week);
}

QString ConfidenceKey(int week)
{
    return QStringLiteral("Conf%1").arg(week);
}

std::vector<QString> ReadPlayerNames(const IniFile& doc, int maxPlayers)
{
    // The extra entry lets the player number be the index; a negative maxPlayers still gives a
    // vector with that one empty entry, and the loop does not run.
    std::vector<QString> names(static_cast<std::size_t>(std::max(maxPlayers, 0)) + 1);
    const QString name = QLatin1String(PlayerNameKey);
    for (int p = FirstPlayer; p <= maxPlayers; ++p)
        names[p] = ReadIniString(doc, PlayerSection(p), name, QString());
    return names;
}

std::vector<QString> ReadPlayerNames(const QString& iniFile, int maxPlayers)
{
    // The temporary pointer from CachedIniFile lives until the full expression ends, so the
    // document stays valid throughout the read.
    return ReadPlayerNames(*CachedIniFile(iniFile), maxPlayers);
}

FileSettings ReadFileSettings(const IniFile& doc)
{
    const QString g = QLatin1String(GeneralSection);
    FileSettings f;
    f.MinPoolWeeks = ReadIniInt(doc, g, QStringLiteral("MinPoolWeeks"), 0);
    f.MinPoolGames = ReadIniInt(doc, g, QStringLiteral("MinPoolGames"), 0);
    f.ConfidenceAlways = ReadIniBool(doc, g, QStringLiteral("ConfidenceAlways"), false);
    f.Tearoff = ReadIniBool(doc, g, QStringLiteral("Tearoff"), false);
    return f;
}

FileSettings ReadFileSettings(const QString& iniFile)
{
    return ReadFileSettings(*CachedIniFile(iniFile));
}

bool UsesConfidence(const Season& s, bool confidenceAlways)
{
    return s.PoolSort == PoolSortConfidence || confidenceAlways;
}

bool UsesConfidence(const Season& s, const FileSettings& settings)
{
    return UsesConfidence(s, settings.ConfidenceAlways);
}

QString KickoffField(const QDateTime& kickoff)
{
    if (!kickoff.isValid())
        return QString(KickoffWidth, u'0');
    // Converted to Eastern time first, because the field carries no zone and KickoffFromField
    // assumes that one.
    return kickoff.toTimeZone(KickoffTimeZone()).toString(QStringLiteral("yyyyMMddHHmm"));
}

QDateTime KickoffFromField(QStringView field)
{
    if (field.size() != KickoffWidth)
        return {};
    // The first eight digits are the date, the last four the time. An all-zero field is turned
    // away by its date, as month 00 does not exist; its time alone would pass as midnight.
    const QDate date = QDate::fromString(field.left(8).toString(), QStringLiteral("yyyyMMdd"));
    const QTime time = QTime::fromString(field.mid(8).toString(), QStringLiteral("HHmm"));
    if (!date.isValid() || !time.isValid())
        return {};
    return QDateTime(date, time, KickoffTimeZone());
}

} // namespace kestrel
