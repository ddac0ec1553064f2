// The entry dialogs on a season of the 32-team league: sixteen game rows,
// the sixteenth apart, and saves that write records 16 games wide.
#include "picks_dialog.h"
#include "results_dialog.h"
#include "schedule_dialog.h"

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
const QString Week1Results = QStringLiteral("2027293418102834172416102927172010472806102220263317203720261932");

} // namespace

class TestModernDialogs : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        dir_ = std::make_unique<QTemporaryDir>();
        app_ = AppState();
        platform_ = ScriptedPlatform();
        app_.DefaultIniFile = app_.IniFile = dir_->filePath(QStringLiteral("KESTREL.INI"));
        original_ = ReadAll(QStringLiteral(KESTREL_FIXTURES "/modern/KESTREL.INI"));
        WriteAll(app_.IniFile, original_);
        app_.season = reloaded();
        app_.CurrentWeek = 1;
        app_.CurrentPlayer = 1;
    }

    void scheduleShowsSixteenGames()
    {
        frmSchedule dialog(app_, platform_);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        auto* last = child<QComboBox>(dialog, Indexed("ddlTeam", 31));
        QCOMPARE(last->count(), 33); // no team and teams 1 .. 32
        QCOMPARE(last->currentData().toInt(), 25);
        QCOMPARE(child<QComboBox>(dialog, Indexed("ddlTeam", 0))->currentText(), QStringLiteral("Baltimore"));
        QVERIFY(!dialog.findChild<QComboBox*>(QStringLiteral("ddlTeam_32")));
        const auto y = [&](int slot) { return child<QComboBox>(dialog, Indexed("ddlTeam", slot))->y(); };
        QVERIFY(y(30) - y(28) > y(2) - y(0)); // game 16 apart after a gap

        last->setCurrentIndex(last->findData(32));
        click(child<QPushButton>(dialog, "cmdOK"));
        QVERIFY(!dialog.isVisible());
        QByteArray expected = original_;
        expected.replace(Week1Schedule.toLatin1(), Week1Schedule.left(62).toLatin1() + "32");
        QCOMPARE(ReadAll(app_.IniFile), expected);
        QCOMPARE(app_.season.Schedule[1][31], std::int16_t(32));
    }

    void resultsWriteSixteenGames()
    {
        frmResults dialog(app_, platform_);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QVERIFY(child<QLineEdit>(dialog, Indexed("txtPoints", 31))->isVisible());
        QVERIFY(child<QWidget>(dialog, Indexed("chk3DOvertime", 16))->isVisible());
        type(child<QLineEdit>(dialog, Indexed("txtPoints", 31)), "33");
        click(child<QCheckBox>(dialog, Indexed("chk3DOvertime", 16)));
        click(child<QPushButton>(dialog, "cmdOK"));
        QVERIFY(!dialog.isVisible());
        QByteArray expected = original_;
        expected.replace(Week1Results.toLatin1(), Week1Results.left(62).toLatin1() + "33");
        expected.replace("Week1=0000000000000010", "Week1=0000000000000011");
        QCOMPARE(ReadAll(app_.IniFile), expected);
    }

    void picksOfTheSixteenthGame()
    {
        frmPicks dialog(app_, platform_);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        QCOMPARE(child<QComboBox>(dialog, "lbxPlayers")->currentText(), QStringLiteral("Ann Arbor"));
        // Three options a game: game 16 has 45 (visitor), 46 (home) and 47 (None).
        QCOMPARE(child<QRadioButton>(dialog, "optGame_45")->text(), QStringLiteral("NY Jets+3") + QChar(0xBD));
        QCOMPARE(child<QRadioButton>(dialog, "optGame_46")->text(), QStringLiteral("San Francisco"));
        QVERIFY(child<QRadioButton>(dialog, "optGame_45")->isChecked());
        QVERIFY(!dialog.findChild<QRadioButton*>(QStringLiteral("optGame_48")));
        click(child<QRadioButton>(dialog, "optGame_46"));
        type(child<QLineEdit>(dialog, "txtMondayPts"), "51");
        click(child<QPushButton>(dialog, "cmdOK"));
        QVERIFY(!dialog.isVisible());
        QByteArray expected = original_;
        expected.replace("Week1=212121212121212248", "Week1=212121212121212151");
        QCOMPARE(ReadAll(app_.IniFile), expected);
        QCOMPARE(app_.season.Picks[1][1][16], std::int16_t(1));
        QCOMPARE(app_.season.Picks[1][1][app_.season.League.TieBreakIndex], std::int16_t(51));
    }

private:
    Season reloaded() const
    {
        Season s;
        SilentSink sink;
        LoadWholeSeason(s, IniFile::load(app_.IniFile), true, sink);
        return s;
    }

    std::unique_ptr<QTemporaryDir> dir_;
    AppState app_;
    ScriptedPlatform platform_;
    QByteArray original_;
};

QTEST_MAIN(TestModernDialogs)
#include "test_modern_dialogs.moc"
