// Spread entry and the team names on a season of the 32-team league (weeks 1
// and 2 of 2024): sixteen games of spreads, thirty-two teams.
#include "entry/spread_dialog.h"
#include "entry/team_names_dialog.h"

#include "week_entry_fixture.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>

using namespace kestrel;
using namespace kestrel::test;

// Both tests start from the same fixture: one edits a spread and expects only that game's digits
// to change in the file, the other only looks at the list and expects the file untouched.
class TestModernEntryViews : public QObject {
    Q_OBJECT

private slots:
    // Only the week is chosen here, because spreads are stored by week and not by player.
    void init()
    {
        f_.start(ReadAll(QStringLiteral(KESTREL_FIXTURES "/modern/KESTREL.INI")));
        // Stops the test function from running on an unread fixture, where comparing files would
        // prove nothing.
        QVERIFY(!f_.original.isEmpty());
        f_.app.CurrentWeek = 1;
    }

    void spreadEntryShowsSixteenGames()
    {
        frmSpread dialog(f_.app, f_.platform);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // Week 1 of 2024, visitor then home, with the underdog's points as [SPREAD] holds them.
        const QStringList teams{"Baltimore",   "Kansas City",  "Green Bay",    "Philadelphia", "Pittsburgh",
                                "Atlanta",     "Arizona",      "Buffalo",      "Tennessee",    "Chicago",
                                "New England", "Cincinnati",   "Houston",      "Indianapolis", "Jacksonville",
                                "Miami",       "Carolina",     "New Orleans",  "Minnesota",    "NY Giants",
                                "Las Vegas",   "LA Chargers",  "Denver",       "Seattle",      "Dallas",
                                "Cleveland",   "Washington",   "Tampa Bay",    "LA Rams",      "Detroit",
                                "NY Jets",     "San Francisco"};
        // One entry a slot, in the order of the teams above. The record holds tenths in three
        // digits, so 065 shows as 6.5, and 000 shows as an empty field rather than as 0. In game 7
        // the home team is the underdog: its slots 12 and 13 hold 000 and 030, shown as an empty
        // field and 3.
        const QStringList spreads{"3", "", "2",   "", "4",   "", "6.5", "", "4", "", "8",   "", "",    "3", "3.5", "",
                                  "3.5", "", "", "1", "3", "", "6.5", "", "2.5", "", "4", "", "5", "", "3.5", ""};
        // Gathered into whole lists first, so that a mismatch is reported with the index of the
        // slot where it starts.
        QStringList shownTeams, shownSpreads;
        for (int slot = 0; slot < 32; ++slot) {
            shownTeams << child<QLabel>(dialog, Indexed("lblTeam", slot))->text();
            shownSpreads << points(dialog, slot)->text();
        }
        QCOMPARE(shownTeams, teams);
        QCOMPARE(shownSpreads, spreads);
        QVERIFY(points(dialog, 31)->isVisible());
        // Slots count from 0, so a field numbered 32 would belong to a seventeenth game.
        QVERIFY(!dialog.findChild<QLineEdit*>(QStringLiteral("txtPoints_32")));

        // The sixteenth game's spread is written in its place in the record.
        type(points(dialog, 30), "10");
        click(child<QPushButton>(dialog, "cmdOK"));
        QVERIFY(!dialog.isVisible());
        QByteArray expected = f_.original;
        const QByteArray week1 = "Week1=030000020000040000065000040000080000000030035000035000000010030000065000025000"
                                 "040000050000035000";
        // If the fixture's spreads change, replace would find nothing and leave expected as it
        // was; this check points to that cause directly.
        QVERIFY(expected.contains(week1));
        // The last six characters are game 16's two slots of three digits. Typing 10 for the
        // visitor turns 035000 into 100000, and the home slot stays 000.
        expected.replace(week1, week1.left(week1.size() - 6) + "100000");
        QCOMPARE(ReadAll(f_.app.IniFile), expected);
    }

    void teamNamesListsThirtyTwo()
    {
        frmTeamNames dialog(f_.app, f_.platform);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // The league of 2024 by location, Tennessee, Las Vegas and the two Los
        // Angeles teams where they play now.
        const QStringList expected{
            "Arizona (Ari)",      "Atlanta (Atl)",     "Baltimore (Bal)",     "Buffalo (Buf)",   "Carolina (Car)",
            "Chicago (Chi)",      "Cincinnati (Cin)",  "Cleveland (Cle)",     "Dallas (Dal)",    "Denver (Den)",
            "Detroit (Det)",      "Green Bay (GB )",   "Houston (Hou)",       "Indianapolis (Ind)",
            "Jacksonville (Jac)", "Kansas City (KC )", "LA Chargers (LAC)",   "LA Rams (LAR)",   "Las Vegas (LV )",
            "Miami (Mia)",        "Minnesota (Min)",   "New England (NE )",   "New Orleans (NO )",
            "NY Giants (NYG)",    "NY Jets (NYJ)",     "Philadelphia (Phi)",  "Pittsburgh (Pit)",
            "San Francisco (SF )", "Seattle (Sea)",    "Tampa Bay (TB )",     "Tennessee (Ten)", "Washington (Was)"};
        // Order counts: rows go by location and not by team number, so Baltimore, team 31, comes
        // third. Short names are three characters wide, which is why GB and KC keep a trailing
        // blank inside the brackets.
        QCOMPARE(ListTexts(*child<QListWidget>(dialog, "lbxTeamNames")), expected);
        click(child<QPushButton>(dialog, "cmdCancel"));
        // Opening and cancelling must leave the file the same byte for byte.
        QCOMPARE(ReadAll(f_.app.IniFile), f_.original);
    }

private:
    SeasonFolder f_;
};

KESTREL_TEST_MAIN(TestModernEntryViews)
#include "test_modern_entry_views.moc"
