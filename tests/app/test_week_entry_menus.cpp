// The schedule, spread and results dialogs as the Edit menu opens them: each
// saves into the season the main window owns, so what opens next sees it.
#include "main_window_kit.h"

#include "file_bytes.h"
#include "scripted_platform.h"
#include "season/settings_access.h"
#include "window_test_kit.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace kestrel;
using namespace kestrel::test;

// Drives the Edit menu of a started main window through three dialogs in turn, entering a game,
// its spread and a score for week 2. The order matters: the spread and the score belong to the
// game the schedule dialog has just stored. One AppState runs through all the steps, and a folder
// of its own holds the season file, so each result is checked in memory and, for schedule and
// score, in the file too.
class TestWeekEntryMenus : public QObject {
    Q_OBJECT

private slots:
    void enteringAWeekByHand();
};

void TestWeekEntryMenus::enteringAWeekByHand()
{
    QTemporaryDir dir;
    const QString ini = dir.filePath(QStringLiteral("KESTREL.INI"));
    // CurrentWeek=2 is why every check below looks at index 2 and at the key Week2. The file
    // starts without a schedule or results.
    kestrel::test::WriteAll(ini, "[GENERAL]\r\nMaxWeeks=4\r\nCurrentWeek=2\r\n");
    ScriptedPlatform platform;
    AppState state;
    const auto window = StartMainWindow(state, platform, dir.path());
    auto action = [&window](const char* name) { return window->findChild<QAction*>(QLatin1String(name)); };
    for (const char* name : {"mnuEditSchedule", "mnuEditSpread", "mnuEditResults"}) {
        QVERIFY2(action(name), name);
        QVERIFY2(action(name)->isEnabled(), name);
    }

    QString caption;
    {
        // The handler must be in place before trigger(), which does not return until the dialog
        // has closed.
        const NextModal schedule([&](QWidget& d) {
            caption = d.windowTitle();
            auto* visitor = child<QComboBox>(d, "ddlTeam_0");
            auto* home = child<QComboBox>(d, "ddlTeam_1");
            // Teams are chosen by the number kept as item data, so the row order does not matter.
            visitor->setCurrentIndex(visitor->findData(7));
            home->setCurrentIndex(home->findData(12));
            QTest::mouseClick(child<QPushButton>(d, "cmdOK"), Qt::LeftButton);
        });
        action("mnuEditSchedule")->trigger();
        QVERIFY(schedule.ran());
    }
    QCOMPARE(caption, QString("Enter Schedule - Current"));
    QCOMPARE(state.season.Schedule[2][0], std::int16_t(7));
    QCOMPARE(state.season.Schedule[2][1], std::int16_t(12));
    // Two digits per team: 7 and 12 give 0712, and the 56 zeros are the 28 slots left empty.
    QCOMPARE(ReadIniString("SCHEDULES", "Week2", "", ini), QStringLiteral("0712") + QString(56, u'0'));

    // The new game is there to take a spread and a score.
    QString visitorName;
    {
        const NextModal spread([&](QWidget& d) {
            caption = d.windowTitle();
            visitorName = child<QLabel>(d, "lblTeam_0")->text();
            QLineEdit* box = child<QLineEdit>(d, "txtPoints_1");
            QVERIFY(box->isVisible());
            box->setFocus();
            QTest::keyClicks(box, "3.5");
            QTest::keyClick(box, Qt::Key_Return);
        });
        action("mnuEditSpread")->trigger();
        QVERIFY(spread.ran());
    }
    QCOMPARE(caption, QString("Enter Point Spread - Current"));
    QCOMPARE(visitorName, state.season.TeamLocation[7]);
    // Spreads are kept in tenths, so 3.5 is stored as 35.
    QCOMPARE(state.season.Spread[2][1], std::int16_t(35));
    {
        const NextModal results([&](QWidget& d) {
            caption = d.windowTitle();
            QLineEdit* box = child<QLineEdit>(d, "txtPoints_0");
            type(box, "24");
            QTest::keyClick(box, Qt::Key_Return);
        });
        action("mnuEditResults")->trigger();
        QVERIFY(results.ran());
    }
    QCOMPARE(caption, QString("Enter Results - Current"));
    QCOMPARE(state.season.Scores[2][0], std::int16_t(24));
    QVERIFY(IsPlayed(state.season, 2, 1));
    // Only the visitor's score was typed; the home side's stays 00 among the 58 zeros.
    QCOMPARE(ReadIniString("RESULTS", "Week2", "", ini), QStringLiteral("24") + QString(58, u'0'));
    QVERIFY(platform.messages.empty());
    QCOMPARE(platform.busyDepth, 0);
}

KESTREL_TEST_MAIN(TestWeekEntryMenus)
#include "test_week_entry_menus.moc"
