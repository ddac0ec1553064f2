// The entry dialogs on a season of the 32-team league: sixteen game rows,
// the sixteenth apart, and saves that write records 16 games wide.
#include "entry/picks_dialog.h"
#include "entry/results_dialog.h"
#include "entry/schedule_dialog.h"

#include "week_entry_fixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>

using namespace kestrel;
using namespace kestrel::test;

namespace {

// Weeks 1 and 2 of 2024, as the modern fixture holds them.
const QString Week1Schedule = QStringLiteral("3113102223020103110418053212291630191720142408260706282715092125");
// Two digits a slot, visitor then home, so game 16 takes characters 60 to 63: 19 for the visitor,
// 32 for the home team. The tests cut at 62 to replace the home value alone.
const QString Week1Results = QStringLiteral("2027293418102834172416102927172010472806102220263317203720261932");

} // namespace

// Each test edits game 16 in one dialog, presses OK and compares the whole file with the fixture's
// bytes after the one expected replacement, so a save that touches any other record fails too.
class TestModernDialogs : public QObject {
    Q_OBJECT

private slots:
    // Runs before each test function, so no test sees the edits of the one before.
    void init()
    {
        f_.start(ReadAll(QStringLiteral(KESTREL_FIXTURES "/modern/KESTREL.INI")));
        // An empty fixture would make the later whole-file comparisons meaningless; a failure here
        // keeps the test function from running.
        QVERIFY(!f_.original.isEmpty());
        f_.app.CurrentWeek = 1;
        f_.app.CurrentPlayer = 1;
    }

    void scheduleShowsSixteenGames()
    {
        frmSchedule dialog(f_.app, f_.platform);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        auto* last = child<QComboBox>(dialog, Indexed("ddlTeam", 31));
        QCOMPARE(last->count(), 33); // no team and teams 1 .. 32
        QCOMPARE(last->currentData().toInt(), 25);
        QCOMPARE(child<QComboBox>(dialog, Indexed("ddlTeam", 0))->currentText(), QStringLiteral("Baltimore"));
        QVERIFY(!dialog.findChild<QComboBox*>(QStringLiteral("ddlTeam_32")));
        // Even slots are visitors, so slots two apart are neighbouring rows: y(2) - y(0) is the
        // normal row step, and the step from game 15 to game 16 must be larger.
        const auto y = [&](int slot) { return child<QComboBox>(dialog, Indexed("ddlTeam", slot))->y(); };
        QVERIFY(y(30) - y(28) > y(2) - y(0)); // game 16 apart after a gap

        // Chosen by team number through the item data, since the position in the list need not
        // equal the number.
        last->setCurrentIndex(last->findData(32));
        click(child<QPushButton>(dialog, "cmdOK"));
        QVERIFY(!dialog.isVisible());
        QByteArray expected = f_.original;
        expected.replace(Week1Schedule.toLatin1(), Week1Schedule.left(62).toLatin1() + "32");
        QCOMPARE(ReadAll(f_.app.IniFile), expected);
        // OK must update the season in memory as well as the file.
        QCOMPARE(f_.app.season.Schedule[1][31], std::int16_t(32));
    }

    void resultsWriteSixteenGames()
    {
        frmResults dialog(f_.app, f_.platform);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QVERIFY(points(dialog, 31)->isVisible());
        QVERIFY(child<QWidget>(dialog, Indexed("chk3DOvertime", 16))->isVisible());
        type(points(dialog, 31), "33");
        click(child<QCheckBox>(dialog, Indexed("chk3DOvertime", 16)));
        click(child<QPushButton>(dialog, "cmdOK"));
        QVERIFY(!dialog.isVisible());
        QByteArray expected = f_.original;
        expected.replace(Week1Results.toLatin1(), Week1Results.left(62).toLatin1() + "33");
        // One digit a game. Game 15 was in overtime already and its 1 must stay; ticking game 16
        // sets the last digit.
        expected.replace("Week1=0000000000000010", "Week1=0000000000000011");
        QCOMPARE(ReadAll(f_.app.IniFile), expected);
    }

    void picksOfTheSixteenthGame()
    {
        frmPicks dialog(f_.app, f_.platform);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        QCOMPARE(child<QComboBox>(dialog, "lbxPlayers")->currentText(), QStringLiteral("Ann Arbor"));
        // Three options a game: game 16 has 45 (visitor), 46 (home) and 47 (None).
        QCOMPARE(child<QRadioButton>(dialog, "optGame_45")->text(), QStringLiteral("NY Jets+3") + QChar(0xBD));
        QCOMPARE(child<QRadioButton>(dialog, "optGame_46")->text(), QStringLiteral("San Francisco"));
        // The stored record ends in 2 for game 16, which is the visitor, hence option 3 * 15 + 0 =
        // 45.
        QVERIFY(child<QRadioButton>(dialog, "optGame_45")->isChecked());
        QVERIFY(!dialog.findChild<QRadioButton*>(QStringLiteral("optGame_48")));
        click(child<QRadioButton>(dialog, "optGame_46"));
        type(child<QLineEdit>(dialog, "txtMondayPts"), "51");
        click(child<QPushButton>(dialog, "cmdOK"));
        QVERIFY(!dialog.isVisible());
        QByteArray expected = f_.original;
        // Sixteen pick digits, then two digits of tie-break points: the sixteenth goes from 2
        // (visitor) to 1 (home), and 48 becomes 51.
        expected.replace("Week1=212121212121212248", "Week1=212121212121212151");
        QCOMPARE(ReadAll(f_.app.IniFile), expected);
        QCOMPARE(f_.app.season.Picks[1][1][16], std::int16_t(1));
        // The points sit in the same array as the picks, at the index after the last game.
        QCOMPARE(f_.app.season.Picks[1][1][f_.app.season.League.TieBreakIndex], std::int16_t(51));
    }

private:
    SeasonFolder f_;
};

KESTREL_TEST_MAIN(TestModernDialogs)
#include "test_modern_dialogs.moc"
