// The team details' list, shortening and the edits its save makes.
#include "built_in_league.h"
#include "entry/team_names.h"

#include "season/teams.h"

#include <QTest>

using namespace kestrel;
using namespace kestrel::test;

namespace {

// Checks the rules behind the team details without opening a dialog: how entries are read, shown,
// shortened and turned into file edits. A test hands the lines of a TEAM section to Entries, which
// returns the teams in use and fills a second list with the values the file really holds. The save
// tests pass the entries as opened, the entries as edited and those stored values to PlanTeamSave.
// The planned edits are then flattened to text for comparison: TEAM/Location1=Tempe writes a key,
// and TEAM/Location1- removes it.
QStringList Texts(const std::vector<Edit>& edits)
{
    QStringList out;
    for (const Edit& e : edits)
        out << (e.section + u'/' + e.key + (e.value ? u'=' + *e.value : QStringLiteral("-")));
    return out;
}

// A season holding nothing but the team defaults, so that whatever differs in an entry comes from
// the section text of the test.
Season BuiltIn()
{
    Season s;
    SetTeamDefaults(s);
    return s;
}

// The heading is added here, so callers pass only key lines, each ending in a newline. stored is
// filled as a second result and is indexed by team number.
std::vector<TeamEntry> Entries(const QString& teamSection, std::vector<StoredTeam>& stored)
{
    const IniFile doc = IniFile::fromBytes(QStringLiteral("t.ini"), ("[TEAM]\n" + teamSection).toUtf8());
    return ReadTeamEntries(BuiltIn(), doc, stored);
}

// Searches by team number because the entries are sorted by their text. The pointer leads into the
// vector and is lost when that reallocates; it is null for a team not in use, so callers that
// dereference it must ask for a team in use.
TeamEntry* Team(std::vector<TeamEntry>& entries, int team)
{
    for (TeamEntry& e : entries)
        if (e.team == team)
            return &e;
    return nullptr;
}

} // namespace

class TestTeamNames : public QObject {
    Q_OBJECT

private slots:
    void entryText_data();
    void entryText();
    void reading_skipsTeamsNotInUse();
    void shortening_data();
    void shortening();
    void save_data();
    void save();
    void defaults_removesEveryKeyOfTeamsInUse();
};

void TestTeamNames::entryText_data()
{
    QTest::addColumn<QString>("location");
    QTest::addColumn<QString>("shortName");
    QTest::addColumn<QString>("text");
    QTest::newRow("three letters") << "Arizona" << "Ari" << "Arizona (Ari)";
    // Abbreviations are padded to three characters, so GB is shown with a blank before the closing
    // bracket.
    QTest::newRow("two letters keep their blank") << "Green Bay" << "GB" << "Green Bay (GB )";
    // A location may contain brackets itself; only the last pair holds the abbreviation.
    QTest::newRow("bracket in the location") << "Foo (B)" << "F" << "Foo (B) (F  )";
}

void TestTeamNames::entryText()
{
    QFETCH(QString, location);
    QFETCH(QString, shortName);
    QFETCH(QString, text);
    QCOMPARE(TeamEntryText({1, location, PadShortName(shortName)}), text);
}

void TestTeamNames::reading_skipsTeamsNotInUse()
{
    std::vector<StoredTeam> stored;
    // Team 16 is marked as not used, team 1 has blanks around its name and team 2 has an empty
    // name.
    const std::vector<TeamEntry> entries = Entries("Location16=<NotUsed>\nLocation1= Phoenix \nShortName1=Ph\nLocation2=\n", stored);
    // Of the 30 built-in teams, 16 and 2 drop out: an empty location counts as not in use, just
    // like the marker.
    QCOMPARE(entries.size(), std::size_t(28));
    // Buffalo comes first because Arizona now sorts under Phoenix and team 2, Atlanta, has gone.
    QCOMPARE(TeamEntryText(entries.front()), QString("Buffalo (Buf)"));
    // Gives an empty string for a team that is not listed, which is how the checks on teams 16 and
    // 2 show their absence.
    const auto find = [&](int t) {
        for (const TeamEntry& e : entries)
            if (e.team == t)
                return TeamEntryText(e);
        return QString();
    };
    QCOMPARE(find(1), QString("Phoenix (Ph )"));
    QCOMPARE(find(16), QString());
    QCOMPARE(find(2), QString());
    QCOMPARE(find(10), QString("Green Bay (GB )"));
    // The stored values are trimmed and are kept for teams not in use as well. A key missing from
    // the file gives no value at all, which differs from a stored text.
    QCOMPARE(stored[1].location, std::optional<QString>("Phoenix"));
    QCOMPARE(stored[16].location, std::optional<QString>("<NotUsed>"));
    QVERIFY(!stored[3].location);
    // Sorted by the shown text without regard to case.
    for (std::size_t i = 1; i < entries.size(); ++i)
        QVERIFY(QString::compare(TeamEntryText(entries[i - 1]), TeamEntryText(entries[i]), Qt::CaseInsensitive) <= 0);
}

void TestTeamNames::shortening_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("message");
    // Cutting 21 characters to 13 leaves Winnipeg Blue, 8 + 1 + 4 characters.
    QTest::newRow("21 characters") << "Winnipeg Blue Bombers" << 13
        << "Your entry of 'Winnipeg Blue Bombers' will have to be shortened to 'Winnipeg Blue' to ensure it is "
           "displayed consistently throughout Kestrel.";
    // A text of exactly the permitted width needs no message, and an empty result says so.
    QTest::newRow("13 characters fit") << "San Francisco" << 13 << "";
    QTest::newRow("four letters") << "Bills" << 3
        << "Your entry of 'Bills' will have to be shortened to 'Bil' to ensure it is displayed consistently "
           "throughout Kestrel.";
    QTest::newRow("three fit") << "Bil" << 3 << "";
}

void TestTeamNames::shortening()
{
    QFETCH(QString, answer);
    QFETCH(int, width);
    QFETCH(QString, message);
    QCOMPARE(ShorteningMessage(answer, width), message);
}

void TestTeamNames::save_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("location");
    QTest::addColumn<QString>("shortName");
    QTest::addColumn<QStringList>("edits");

    // The planned value still has its padding blank. The dialog tests show the same key in the
    // file without it.
    QTest::newRow("only the abbreviation") << "" << "Arizona" << "Az" << QStringList{"TEAM/ShortName1=Az "};
    // A value equal to the built-in one is not written; its key is removed, so the default applies
    // again.
    QTest::newRow("abbreviation back to built-in removes its key")
        << "ShortName1=Az\n" << "Arizona" << "Ari" << QStringList{"TEAM/ShortName1-"};
    // Location and abbreviation are judged separately: ShortName1=Pho is unchanged and stays while
    // Location1 goes.
    QTest::newRow("location back to built-in removes its key")
        << "Location1=Phoenix\nShortName1=Pho\n" << "Arizona" << "Pho" << QStringList{"TEAM/Location1-"};
    QTest::newRow("new location written in place")
        << "Location1=Phoenix\n" << "Tempe" << "Ari" << QStringList{"TEAM/Location1=Tempe"};
    QTest::newRow("unchanged writes nothing") << "Location1=Phoenix\n" << "Phoenix" << "Ari" << QStringList{};
}

void TestTeamNames::save()
{
    QFETCH(QString, file);
    QFETCH(QString, location);
    QFETCH(QString, shortName);
    QFETCH(QStringList, edits);

    std::vector<StoredTeam> stored;
    // The line for team 2 is appended to the keys of each row, so those must end in a newline.
    const std::vector<TeamEntry> opened = Entries(file + "ShortName2=Atl\n", stored);
    // The edit is made on a copy, because the plan depends on the difference between the two
    // lists.
    std::vector<TeamEntry> edited = opened;
    Team(edited, 1)->location = location;
    Team(edited, 1)->shortName = PadShortName(shortName);
    // Team 2 holds a key equal to the built-in value; nobody edited it, so it stays.
    QCOMPARE(Texts(PlanTeamSave(opened, edited, stored, false, BuiltInLeague())), edits);
}

// With the defaults flag set, the keys to remove come from the stored values and not from edits:
// the opened list is passed twice, yet three keys go. Team 16 is not in use, so both of its keys
// stay.
void TestTeamNames::defaults_removesEveryKeyOfTeamsInUse()
{
    std::vector<StoredTeam> stored;
    const std::vector<TeamEntry> opened =
        Entries("Location1=Phoenix\nShortName1=Pho\nLocation16=<NotUsed>\nShortName16=XX\nShortName30=Pan\n", stored);
    QCOMPARE(Texts(PlanTeamSave(opened, opened, stored, true, BuiltInLeague())),
             (QStringList{"TEAM/Location1-", "TEAM/ShortName1-", "TEAM/ShortName30-"}));
}

// Only core classes are used, so the test runs without a GUI application or a display.
QTEST_GUILESS_MAIN(TestTeamNames)
#include "test_team_names.moc"
