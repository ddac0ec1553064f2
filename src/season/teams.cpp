/*
 * Fills a season's team names and division table and answers which division or conference teams
 * share. SetTeamDefaults writes the built-in values for the league's size, LoadTeams lays the TEAM
 * section over them, and ApplyRealignment moves single teams to other slots. DivisionSlots is the
 * shared state: the loading functions write it, and InDivision and TeamGroups search it through
 * findDivision. Defaults have to be in place before the section is read, because each name serves
 * as the fallback for its own key.
 */
#include "season/teams.h"

#include "season/checked_index.h"
#include "season/settings_access.h"

#include <QByteArray>

namespace kestrel {

namespace {

struct BuiltInTeam {
    const char* location;
    const char* shortName;
};

// The index is the team number, so the order must not change: the division tables and the
// relocations below refer to teams by it. Entry 0 stands for no team. Short names are padded with
// blanks to three characters.
constexpr BuiltInTeam BuiltInTeams[MostTeams + 1] = {
    {"", "   "},
    {"Arizona", "Ari"}, {"Atlanta", "Atl"}, {"Buffalo", "Buf"}, {"Chicago", "Chi"}, {"Cincinnati", "Cin"},
    {"Cleveland", "Cle"}, {"Dallas", "Dal"}, {"Denver", "Den"}, {"Detroit", "Det"}, {"Green Bay", "GB "},
    {"Houston", "Hou"}, {"Indianapolis", "Ind"}, {"Kansas City", "KC "}, {"LA Raiders", "LRd"}, {"St.Louis", "StL"},
    {"Miami", "Mia"}, {"Minnesota", "Min"}, {"New England", "NE "}, {"New Orleans", "NO "}, {"NY Giants", "NYG"},
    {"NY Jets", "NYJ"}, {"Philadelphia", "Phi"}, {"Pittsburgh", "Pit"}, {"San Diego", "SD "}, {"San Francisco", "SF "},
    {"Seattle", "Sea"}, {"Tampa Bay", "TB "}, {"Washington", "Was"}, {"Jacksonville", "Jac"}, {"Carolina", "Car"},
    // Teams of the modern league only.
    {"Baltimore", "Bal"}, {"Houston", "Hou"},
};

// Where the modern league's teams play now that they differ from the built-in table.
struct Relocation {
    int team;
    BuiltInTeam now;
};
// Looked up by team number before the built-in table. Number 11 is Houston in the older league but
// Tennessee in the modern one, where Houston is number 32.
constexpr Relocation ModernRelocations[] = {
    {11, {"Tennessee", "Ten"}}, {14, {"Las Vegas", "LV "}}, {15, {"LA Rams", "LAR"}}, {24, {"LA Chargers", "LAC"}},
};

// The row is the division number and the column the place in it. Each of the teams 1 to 32 stands
// here exactly once; a team left out would have no division until a realignment line gave it one.
constexpr int ModernDivisions[MostDivisions][4] = {
    {3, 16, 18, 21}, {5, 6, 23, 31}, {11, 12, 29, 32}, {8, 13, 14, 24},
    {7, 20, 22, 28}, {4, 9, 10, 17}, {2, 19, 27, 30}, {1, 15, 25, 26},
};

// The same layout for the older league, six divisions of five holding teams 1 to 30 once each. Row
// numbers mean other divisions than in the modern table: row 3 is NFC East here and AFC West
// there.
constexpr int BuiltInDivisions[6][5] = {
    {3, 12, 16, 18, 21}, {5, 6, 11, 23, 29}, {8, 13, 14, 24, 26},
    {1, 7, 20, 22, 28},  {4, 9, 10, 17, 27}, {2, 19, 25, 15, 30},
};

// The first division holding the team, or -1.
int findDivision(const Season& s, int team)
{
    for (int d = FirstDivision; d <= s.League.LastDivision; ++d)
        for (int p = FirstPosition; p <= s.League.LastPosition; ++p)
            if (s.DivisionSlots[d][p] == team)
                return d;
    return -1;
}

bool sameConference(const Season& s, int a, int b)
{
    // a and b are division numbers, not teams. The AFC divisions come first in both name tables,
    // so two divisions share a conference when both lie on the same side of the last AFC one.
    return (a <= s.League.LastAfcDivision) == (b <= s.League.LastAfcDivision);
}

// The number a whole text reads as (its leading number, blanks skipped), as the realignment check uses it.
int valueOf(const QString& text)
{
    // The bytes need a named variable, because the view passed to ValField only points into them.
    const QByteArray latin = text.toLatin1();
    return ValField(std::string_view(latin.constData(), static_cast<std::size_t>(latin.size())));
}

const char* const DivisionNames[6] = {"AFC East", "AFC Central", "AFC West", "NFC East", "NFC Central", "NFC West"};
const char* const ModernDivisionNames[MostDivisions] = {"AFC East", "AFC North", "AFC South", "AFC West",
                                                        "NFC East", "NFC North", "NFC South", "NFC West"};

// The names of the built-in league's teams.
const char* BuiltInLocation(int team)
{
    return BuiltInTeams[CheckedIndex(team, NoTeam, BuiltInLeague().LastTeam, "BuiltInLocation") ? team : NoTeam].location;
}

const char* BuiltInShortName(int team)
{
    return BuiltInTeams[CheckedIndex(team, NoTeam, BuiltInLeague().LastTeam, "BuiltInShortName") ? team : NoTeam].shortName;
}

} // namespace

QString DivisionName(const Season& s, int division)
{
    if (!CheckedIndex(division, FirstDivision, s.League.LastDivision, "DivisionName"))
        return {};
    return QString::fromLatin1(s.League.Modern() ? ModernDivisionNames[division] : DivisionNames[division]);
}

const char* BuiltInLocation(const LeagueSize& league, int team)
{
    // The older league goes to the one-argument form, which checks against the built-in league and
    // knows no relocations.
    if (!league.Modern())
        return BuiltInLocation(team);
    if (!CheckedIndex(team, NoTeam, league.LastTeam, "BuiltInLocation"))
        return BuiltInTeams[NoTeam].location;
    for (const Relocation& r : ModernRelocations)
        if (r.team == team)
            return r.now.location;
    return BuiltInTeams[team].location;
}

const char* BuiltInShortName(const LeagueSize& league, int team)
{
    if (!league.Modern())
        return BuiltInShortName(team);
    if (!CheckedIndex(team, NoTeam, league.LastTeam, "BuiltInShortName"))
        return BuiltInTeams[NoTeam].shortName;
    for (const Relocation& r : ModernRelocations)
        if (r.team == team)
            return r.now.shortName;
    return BuiltInTeams[team].shortName;
}

void SetTeamDefaults(Season& s)
{
    // Whole tables are cleared, not just the league's part, so nothing from an earlier, larger
    // league stays behind the last team or division.
    for (auto& t : s.TeamLocation)
        t.clear();
    for (auto& t : s.TeamShortName)
        t.clear();
    for (auto& div : s.DivisionSlots)
        div.fill(NoTeam);
    // Starts at NoTeam, so that its entry gets the three blanks as short name and keeps the fixed
    // width.
    for (int t = NoTeam; t <= s.League.LastTeam; ++t) {
        s.TeamLocation[t] = QString::fromLatin1(BuiltInLocation(s.League, t));
        s.TeamShortName[t] = QString::fromLatin1(BuiltInShortName(s.League, t));
    }
    for (int d = FirstDivision; d <= s.League.LastDivision; ++d)
        for (int p = FirstPosition; p <= s.League.LastPosition; ++p)
            s.DivisionSlots[d][p] = s.League.Modern() ? ModernDivisions[d][p] : BuiltInDivisions[d][p];
}

void LoadTeams(Season& s, const IniFile& doc, MessageSink& sink)
{
    SetTeamDefaults(s);
    const QString team = QStringLiteral("TEAM");
    for (int t = NoTeam + 1; t <= s.League.LastTeam; ++t) {
        const QString n = QString::number(t);
        s.TeamLocation[t] = ReadIniString(doc, team, QStringLiteral("Location") + n, s.TeamLocation[t]);
        // Cut or padded to exactly three characters: "GB" becomes "GB " and "Bears" becomes "Bea".
        s.TeamShortName[t] = ReadIniString(doc, team, QStringLiteral("ShortName") + n, s.TeamShortName[t]).left(3).leftJustified(3, QLatin1Char(' '));
        s.TeamHelmet[t] = ReadIniInt(doc, team, QStringLiteral("Helmet") + n, 1);
        // An empty value means no realignment, and the team keeps its default slot. Lines apply in
        // order of team number, so a later team can take a slot an earlier one was given.
        const QString v = ReadIniString(doc, team, QStringLiteral("Realign") + n, QString());
        if (!v.isEmpty())
            ApplyRealignment(s, t, v, doc.path(), sink);
    }
}

void ApplyRealignment(Season& s, int team, const QString& v, const QString& iniFile, MessageSink& sink)
{
    const int number = valueOf(v);
    // Writing the number back with four digits and comparing proves that the text was digits only.
    // "0302" reads as 302 and comes back the same; "302" has the wrong length, and " 302" comes
    // back as "0302" and is refused.
    bool valid = v.size() == 4 && number >= 0 && QStringLiteral("%1").arg(number, 4, 10, QLatin1Char('0')) == v;
    int division = 0, place = 0;
    if (valid) {
        // "0302" splits into division 3 and place 2.
        division = valueOf(v.left(2));
        place = valueOf(v.right(2));
        // A division or place outside the table is as unusable as a malformed value.
        valid = division >= FirstDivision && division <= s.League.LastDivision && place >= FirstPosition
                && place <= s.League.LastPosition;
    }
    if (!valid) {
        sink.showMessage(MsgIcon::Exclamation,
                         QStringLiteral("Invalid format for realignment line Realign") + QString::number(team) + QStringLiteral(" in ")
                             + iniFile + QLatin1String(CRLF) + QLatin1String(CRLF)
                             + QStringLiteral("It should be of the format '9999' where the first 2 digits are the Division Code and "
                                              "the last two digits are the Placeholder within the Division. The current value '")
                             + v + QStringLiteral("' will be ignored."));
        return;
    }
    // The team's old slot is emptied first, so it never stands in two divisions. A team that held
    // the new slot is overwritten and has no place until its own line gives it one; this is how
    // two lines can swap two teams.
    for (auto& div : s.DivisionSlots)
        for (int& slot : div)
            if (slot == team)
                slot = NoTeam;
    s.DivisionSlots[division][place] = team;
}

QString TeamName(const Season& s, int team)
{
    return team > NoTeam && team <= s.League.LastTeam ? s.TeamLocation[team] : QString();
}

int InDivision(const Season& s, int team, MessageSink& sink)
{
    const int d = findDivision(s, team);
    if (d >= 0)
        return d;
    sink.showMessage(MsgIcon::Exclamation, QStringLiteral("Serious error while checking InDivision"));
    return 0;
}

int TeamGroups(const Season& s, int a, int b, MessageSink& sink)
{
    const int da = findDivision(s, a), db = findDivision(s, b);
    // Must come before the comparison: two teams without a slot both have -1 and would otherwise
    // count as one division.
    if (da < 0 || db < 0) {
        sink.showMessage(MsgIcon::Exclamation, QStringLiteral("Serious error while checking TeamGroups"));
        return GroupNone;
    }
    if (da == db)
        return GroupDivision;
    return sameConference(s, da, db) ? GroupConference : GroupNone;
}

bool IsTeamInUse(const QString& location)
{
    return !location.isEmpty() && location != QLatin1String("<NotUsed>");
}

} // namespace kestrel
