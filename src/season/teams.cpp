#include "teams.h"

#include "checked_index.h"
#include "settings_access.h"

#include <QByteArray>

namespace kestrel {

namespace {

struct BuiltInTeam {
    const char* location;
    const char* shortName;
};

constexpr BuiltInTeam BuiltInTeams[LastTeam + 1] = {
    {"", "   "},
    {"Arizona", "Ari"}, {"Atlanta", "Atl"}, {"Buffalo", "Buf"}, {"Chicago", "Chi"}, {"Cincinnati", "Cin"},
    {"Cleveland", "Cle"}, {"Dallas", "Dal"}, {"Denver", "Den"}, {"Detroit", "Det"}, {"Green Bay", "GB "},
    {"Houston", "Hou"}, {"Indianapolis", "Ind"}, {"Kansas City", "KC "}, {"LA Raiders", "LRd"}, {"St.Louis", "StL"},
    {"Miami", "Mia"}, {"Minnesota", "Min"}, {"New England", "NE "}, {"New Orleans", "NO "}, {"NY Giants", "NYG"},
    {"NY Jets", "NYJ"}, {"Philadelphia", "Phi"}, {"Pittsburgh", "Pit"}, {"San Diego", "SD "}, {"San Francisco", "SF "},
    {"Seattle", "Sea"}, {"Tampa Bay", "TB "}, {"Washington", "Was"}, {"Jacksonville", "Jac"}, {"Carolina", "Car"},
};

constexpr int BuiltInDivisions[DivisionCount][PositionCount] = {
    {3, 12, 16, 18, 21}, {5, 6, 11, 23, 29}, {8, 13, 14, 24, 26},
    {1, 7, 20, 22, 28},  {4, 9, 10, 17, 27}, {2, 19, 25, 15, 30},
};

// The first division holding the team, or -1.
int findDivision(const Season& s, int team)
{
    for (int d = FirstDivision; d <= LastDivision; ++d)
        for (int p = FirstPosition; p <= LastPosition; ++p)
            if (s.DivisionSlots[d][p] == team)
                return d;
    return -1;
}

bool sameConference(int a, int b)
{
    return (a <= LastAfcDivision) == (b <= LastAfcDivision);
}

// The number a whole text reads as (its leading number, blanks skipped), as the realignment check uses it.
int valueOf(const QString& text)
{
    const QByteArray latin = text.toLatin1();
    return ValField(std::string_view(latin.constData(), static_cast<std::size_t>(latin.size())));
}

} // namespace

const char* const DivisionNames[DivisionCount] = {"AFC East", "AFC Central", "AFC West", "NFC East", "NFC Central", "NFC West"};

const char* BuiltInLocation(int team)
{
    return BuiltInTeams[CheckedIndex(team, NoTeam, LastTeam, "BuiltInLocation") ? team : NoTeam].location;
}

const char* BuiltInShortName(int team)
{
    return BuiltInTeams[CheckedIndex(team, NoTeam, LastTeam, "BuiltInShortName") ? team : NoTeam].shortName;
}

void SetTeamDefaults(Season& s)
{
    for (int t = NoTeam; t <= LastTeam; ++t) {
        s.TeamLocation[t] = QString::fromLatin1(BuiltInTeams[t].location);
        s.TeamShortName[t] = QString::fromLatin1(BuiltInTeams[t].shortName);
    }
    for (int d = FirstDivision; d <= LastDivision; ++d)
        for (int p = FirstPosition; p <= LastPosition; ++p)
            s.DivisionSlots[d][p] = BuiltInDivisions[d][p];
}

void LoadTeams(Season& s, const IniFile& doc, MessageSink& sink)
{
    SetTeamDefaults(s);
    const QString team = QStringLiteral("TEAM");
    for (int t = NoTeam + 1; t <= LastTeam; ++t) {
        const QString n = QString::number(t);
        s.TeamLocation[t] = ReadIniString(doc, team, QStringLiteral("Location") + n, s.TeamLocation[t]);
        s.TeamShortName[t] = ReadIniString(doc, team, QStringLiteral("ShortName") + n, s.TeamShortName[t]).left(3).leftJustified(3, QLatin1Char(' '));
        s.TeamHelmet[t] = ReadIniInt(doc, team, QStringLiteral("Helmet") + n, 1);
        const QString v = ReadIniString(doc, team, QStringLiteral("Realign") + n, QString());
        if (!v.isEmpty())
            ApplyRealignment(s, t, v, doc.path(), sink);
    }
}

void ApplyRealignment(Season& s, int team, const QString& v, const QString& iniFile, MessageSink& sink)
{
    const int number = valueOf(v);
    bool valid = v.size() == 4 && number >= 0 && QStringLiteral("%1").arg(number, 4, 10, QLatin1Char('0')) == v;
    int division = 0, place = 0;
    if (valid) {
        division = valueOf(v.left(2));
        place = valueOf(v.right(2));
        // A division or place outside the table is as unusable as a malformed value.
        valid = division >= FirstDivision && division <= LastDivision && place >= FirstPosition && place <= LastPosition;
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
    for (auto& div : s.DivisionSlots)
        for (int& slot : div)
            if (slot == team)
                slot = NoTeam;
    s.DivisionSlots[division][place] = team;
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
    if (da < 0 || db < 0) {
        sink.showMessage(MsgIcon::Exclamation, QStringLiteral("Serious error while checking TeamGroups"));
        return GroupNone;
    }
    if (da == db)
        return GroupDivision;
    return sameConference(da, db) ? GroupConference : GroupNone;
}

bool IsTeamInUse(const QString& location)
{
    return !location.isEmpty() && location != QLatin1String("<NotUsed>");
}

} // namespace kestrel
