/*
 * Reads the teams' names and abbreviations for editing and works out which keys a save must write
 * or delete. ReadTeamEntries yields two views: sorted entries with tidied text for the user, and
 * the raw file values indexed by team number. PlanTeamSave needs both, the entries to see what was
 * edited and the raw values to see what the file already holds. TeamSaveChanges then describes the
 * resulting edits, with the raw values as their base.
 */
#include "entry/team_names.h"

#include "season/constants.h"
#include "season/season_keys.h"
#include "season/teams.h"

#include <algorithm>

namespace kestrel {

QString TeamEntryText(const TeamEntry& entry)
{
    return entry.location + QStringLiteral(" (") + entry.shortName + QStringLiteral(")");
}

QString PadShortName(const QString& text)
{
    // Trimming comes first so that leading blanks do not use up the width. The result has exactly
    // ShortNameWidth characters, and padding it again changes nothing.
    return text.trimmed().left(ShortNameWidth).leftJustified(ShortNameWidth, u' ');
}

std::vector<TeamEntry> ReadTeamEntries(const Season& s, const IniFile& doc, std::vector<StoredTeam>& stored)
{
    std::vector<TeamEntry> entries;
    // Sized so that a team number is its own index; the elements up to NoTeam stay empty.
    stored.assign(static_cast<std::size_t>(s.League.LastTeam) + 1, StoredTeam{});
    const QString section = QLatin1String(TeamSection);
    for (int t = NoTeam + 1; t <= s.League.LastTeam; ++t) {
        StoredTeam& st = stored[static_cast<std::size_t>(t)];
        st.location = doc.value(section, QStringLiteral("Location%1").arg(t));
        st.shortName = doc.value(section, QStringLiteral("ShortName%1").arg(t));
        // The season's name is used only when the key is absent; a key that exists but is blank
        // still counts. The raw text in stored is left untrimmed.
        const QString location = st.location.value_or(s.TeamLocation[static_cast<std::size_t>(t)]).trimmed();
        if (!IsTeamInUse(location))
            continue;
        entries.push_back({t, location, PadShortName(st.shortName.value_or(s.TeamShortName[static_cast<std::size_t>(t)]))});
    }
    SortTeamEntries(entries);
    return entries;
}

void SortTeamEntries(std::vector<TeamEntry>& entries)
{
    std::stable_sort(entries.begin(), entries.end(), [](const TeamEntry& a, const TeamEntry& b) {
        const QString ta = TeamEntryText(a), tb = TeamEntryText(b);
        // Case is ignored first, then decides between texts that differ in nothing else, and the
        // team number settles full ties. The order therefore does not depend on how the list was
        // arranged before.
        if (const int c = QString::compare(ta, tb, Qt::CaseInsensitive); c != 0)
            return c < 0;
        if (const int c = QString::compare(ta, tb, Qt::CaseSensitive); c != 0)
            return c < 0;
        return a.team < b.team;
    });
}

QString ShorteningMessage(const QString& answer, int width)
{
    if (answer.size() <= width)
        return {};
    return QStringLiteral("Your entry of '") + answer + QStringLiteral("' will have to be shortened to '")
        + answer.left(width) + QStringLiteral("' to ensure it is displayed consistently throughout ")
        + QLatin1String(ApplicationName) + QStringLiteral(".");
}

// Names equal to the built-in ones are not kept in the file: their keys are deleted if present.
// With defaults set, every opened team is reset to its built-in names, so the plan holds nothing
// but deletions.
std::vector<Edit> PlanTeamSave(const std::vector<TeamEntry>& opened, const std::vector<TeamEntry>& edited,
                                    const std::vector<StoredTeam>& stored, bool defaults, const LeagueSize& league)
{
    std::vector<Edit> edits;
    const QString section = QLatin1String(TeamSection);
    std::vector<TeamEntry> byTeam = opened;
    // Edits come out in team number order, whatever order the list was shown in.
    std::sort(byTeam.begin(), byTeam.end(), [](const TeamEntry& a, const TeamEntry& b) { return a.team < b.team; });
    auto editedOf = [&](int team) -> const TeamEntry* {
        const auto it = std::find_if(edited.begin(), edited.end(), [team](const TeamEntry& e) { return e.team == team; });
        return it == edited.end() ? nullptr : &*it;
    };
    // A key ends holding target, or gone when target is empty.
    auto settle = [&](const QString& key, const std::optional<QString>& was, const std::optional<QString>& target,
                      bool padded) {
        if (!target) {
            if (was)
                edits.push_back(DeleteEdit(section, key));
            return;
        }
        // An absent key never counts as the same, so it is written. A stored abbreviation that
        // differs from the target only in its padding causes no edit.
        const bool same = was && (padded ? PadShortName(*was) == *target : *was == *target);
        if (!same)
            edits.push_back(WriteEdit(section, key, *target));
    };

    for (const TeamEntry& before : byTeam) {
        const int t = before.team;
        if (t <= NoTeam || t > league.LastTeam || t >= static_cast<int>(stored.size()))
            continue;
        const TeamEntry* now = editedOf(t);
        TeamEntry target{t, QString::fromLatin1(BuiltInLocation(league, t)),
                         PadShortName(QString::fromLatin1(BuiltInShortName(league, t)))};
        if (!defaults) {
            // A team missing from the edited list is left alone, not deleted. Once either text has
            // changed, both keys are settled, so a location stored with stray blanks is rewritten
            // along with a new abbreviation.
            if (!now || (now->location == before.location && now->shortName == before.shortName))
                continue;
            target = *now;
        }
        const StoredTeam& st = stored[static_cast<std::size_t>(t)];
        const QString builtInLocation = QString::fromLatin1(BuiltInLocation(league, t));
        const QString builtInShort = PadShortName(QString::fromLatin1(BuiltInShortName(league, t)));
        settle(QStringLiteral("Location%1").arg(t), st.location,
               target.location == builtInLocation ? std::nullopt : std::optional<QString>(target.location), false);
        settle(QStringLiteral("ShortName%1").arg(t), st.shortName,
               target.shortName == builtInShort ? std::nullopt : std::optional<QString>(target.shortName), true);
    }
    return edits;
}

std::vector<FieldChange> TeamSaveChanges(const std::vector<Edit>& edits, const std::vector<StoredTeam>& stored)
{
    std::vector<FieldChange> changes;
    for (const Edit& e : edits) {
        const bool location = e.key.startsWith(QLatin1String("Location"));
        // The number follows the 8 letters of "Location" or the 9 of "ShortName", so "Location12"
        // gives team 12.
        const int team = e.key.mid(location ? 8 : 9).toInt();
        FieldChange c;
        c.section = e.section;
        c.key = e.key;
        c.mine = e.value;
        // The base is the file's own text, before trimming or padding, or no value if the key was
        // absent.
        if (team >= 0 && team < static_cast<int>(stored.size()))
            c.base = location ? stored[static_cast<std::size_t>(team)].location : stored[static_cast<std::size_t>(team)].shortName;
        c.name = QStringLiteral("Team %1 ").arg(team) + (location ? QStringLiteral("name") : QStringLiteral("abbreviation"));
        changes.push_back(std::move(c));
    }
    return changes;
}

} // namespace kestrel
