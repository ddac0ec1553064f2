// The Enter Schedule dialog, driven through its widgets on a small season.
#include "built_in_league.h"
#include "entry/schedule_dialog.h"

#include "week_entry_fixture.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QPushButton>

using namespace kestrel;
using namespace kestrel::test;

namespace {

// Must match the recorded message exactly, line breaks included.
const QString Question = QStringLiteral("The Schedule has been changed.\r\n\r\nDo you want to save the changes?");

// Slots run from 0 to 29, two for each game: the even slot is the visitor and the odd slot after
// it is the home team.
QComboBox* list(QWidget& d, int slot)
{
    return child<QComboBox>(d, Indexed("ddlTeam", slot));
}

// Chooses the entry of team in a slot's list, as a click in the open list does.
void choose(QWidget& d, int slot, int team)
{
    QComboBox* l = list(d, slot);
    // Looks the team up by the number stored with the entry. The row is no substitute, as the
    // lists are ordered by name: team 30, Carolina, is in row 4.
    const int index = l->findData(team);
    // An absent team gives index -1, which would clear the list's choice. The check leaves this
    // helper only; the calling test runs on but counts as failed.
    QVERIFY2(index >= 0, qPrintable(QStringLiteral("team %1 not offered in slot %2").arg(team).arg(slot)));
    l->setCurrentIndex(index);
}

// Reads the team number behind the shown entry. The empty entry carries NoTeam, which is 0, and a
// list without any current entry also reads as 0.
int shownTeam(QWidget& d, int slot)
{
    return list(d, slot)->currentData().toInt();
}

} // namespace

// Each test chooses teams in the 30 lists of a real dialog, then compares the lists, the season in
// memory and the ini file. In week 3 slot s holds team s + 1, so its record reads 010203 and so on
// up to 30, and a change to slot s replaces the two characters from position 2 * s.
class TestScheduleDialog : public QObject {
    Q_OBJECT

private slots:
    // Runs before each test function and each data row, which gives every case its own fresh
    // season.
    void init() { f_.start(); }

    void opening();
    void saving_data();
    void saving();
    void weekChangeKeepsEdits();
    void closeQuestion_data();
    void closeQuestion();
    void teamNotInUse();
    void marksDoNotBlock();
    void enterSaves();
    void tabOrder();
    void failedSaveKeepsEdits();
    void listsByName();
    void typeAhead_data();
    void typeAhead();

private:
    SeasonFixture f_;
};

// Checks the first picture of week 3: window texts, the content of the lists, the stored team in
// each slot and the layout.
void TestScheduleDialog::opening()
{
    frmSchedule dialog(f_.app, f_.platform);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QCOMPARE(dialog.windowTitle(), QString("Enter Schedule - Current"));
    QCOMPARE(child<QListWidget>(dialog, "lbxWeek")->count(), 6);
    QCOMPARE(child<QListWidget>(dialog, "lbxWeek")->currentRow(), 2);
    QCOMPARE(child<QPushButton>(dialog, "cmdOK")->text(), QString("OK"));
    QCOMPARE(child<QPushButton>(dialog, "cmdCancel")->text(), QString("Cancel"));
    for (int slot = FirstSlot; slot <= LastSlot; ++slot) {
        QComboBox* l = list(dialog, slot);
        QVERIFY(!l->isEditable());
        // One empty entry comes on top of the thirty teams; it is how a slot is cleared.
        QCOMPARE(l->count(), LastTeam + 1);
        QCOMPARE(l->itemData(0).toInt(), NoTeam);
        QVERIFY(l->itemText(0).isEmpty());
        QCOMPARE(shownTeam(dialog, slot), slot + 1);
        QCOMPARE(l->currentText(), f_.app.season.TeamLocation[slot + 1]);
    }
    // Visitor left, home right, game 15 apart below the others.
    const int rowPitch = list(dialog, 2)->y() - list(dialog, 0)->y();
    QVERIFY(list(dialog, 0)->x() < list(dialog, 1)->x());
    QCOMPARE(list(dialog, 0)->y(), list(dialog, 1)->y());
    QVERIFY(list(dialog, 28)->y() - list(dialog, 26)->y() > rowPitch);
    QVERIFY(f_.platform.messages.empty());
    QCOMPARE(f_.platform.busyDepth, 0);
}

// Pairs the name of an edit, carried out in saving(), with the ini keys it should change. An empty
// list means that OK must leave the file as it was, and a key without an equals sign means that
// the key is removed.
void TestScheduleDialog::saving_data()
{
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QStringList>("edits");

    QTest::newRow("nothing edited") << "none" << QStringList{};
    QTest::newRow("weeks looked at") << "browse" << QStringList{};
    QTest::newRow("a team changed and changed back") << "back" << QStringList{};
    QTest::newRow("team 7 at team 12 in week 1")
        << "week 1" << QStringList{QStringLiteral("SCHEDULES/Week1=0712") + Zeros(56)};
    // Game 2 of week 2 is filled while game 1 stays empty, so slots 0 and 1 are written as 0000
    // before 0910.
    QTest::newRow("a new week") << "week 2" << QStringList{QStringLiteral("SCHEDULES/Week2=0000") + QStringLiteral("0910") + Zeros(52)};
    QTest::newRow("every slot cleared") << "clear" << QStringList{"SCHEDULES/Week3"};
    // Week 4 lacks the home team of game 4, slot 7, which is what the 7 leaves out of the full
    // week; choosing team 8 there fills positions 14 and 15. Week 6 already has teams 5 and 6 in
    // slots 0 and 1, and they must survive the edit of slots 2 and 3.
    QTest::newRow("two weeks")
        << "two" << QStringList{QStringLiteral("SCHEDULES/Week4=") + FullWeek(7).replace(0, 2, "30").replace(14, 2, "08"),
                                QStringLiteral("SCHEDULES/Week6=0506") + QStringLiteral("0102") + Zeros(52)};
}

// Carries out the named edit, presses OK and compares the whole file, so a key changed by mistake
// in some other week or section shows up as well.
void TestScheduleDialog::saving()
{
    QFETCH(QString, edit);
    QFETCH(QStringList, edits);

    frmSchedule dialog(f_.app, f_.platform);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    if (edit == "browse") {
        // Three steps up lead from week 3 to week 6, then the list jumps to week 1. Each change of
        // week stores the week being left, which must not make an untouched week count as edited.
        clickSpin(dialog, "up");
        clickSpin(dialog, "up");
        clickSpin(dialog, "up");
        chooseWeek(dialog, 1);
    } else if (edit == "back") {
        // Team 20 replaces team 1 and team 1 comes back, so the outcome equals what is stored.
        choose(dialog, 0, 20);
        choose(dialog, 0, 1);
    } else if (edit == "week 1") {
        chooseWeek(dialog, 1);
        choose(dialog, 0, 7);
        choose(dialog, 1, 12);
    } else if (edit == "week 2") {
        chooseWeek(dialog, 2);
        choose(dialog, 2, 9);
        choose(dialog, 3, 10);
    } else if (edit == "clear") {
        for (int slot = FirstSlot; slot <= LastSlot; ++slot)
            choose(dialog, slot, NoTeam);
    } else if (edit == "two") {
        // One step up from week 3, so the next two choices belong to week 4.
        clickSpin(dialog, "up");
        choose(dialog, 0, 30);
        choose(dialog, 7, 8);
        chooseWeek(dialog, 6);
        choose(dialog, 2, 1);
        choose(dialog, 3, 2);
    }
    const QByteArray expected = f_.expectedAfter(edits);
    click(child<QPushButton>(dialog, "cmdOK"));

    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(ReadAll(f_.app.IniFile), expected);
    // Memory must hold what a fresh read of the file gives.
    QCOMPARE(f_.app.season.Schedule, f_.reloaded().Schedule);
    QVERIFY(f_.platform.messages.empty());
    QCOMPARE(f_.platform.busyDepth, 0);
}

// An edit survives a change of week inside the dialog, yet answering No on closing drops it from
// both the season and the file.
void TestScheduleDialog::weekChangeKeepsEdits()
{
    const Season before = f_.app.season;
    frmSchedule dialog(f_.app, f_.platform);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    choose(dialog, 5, 30);
    clickSpin(dialog, "down");
    QCOMPARE(f_.app.CurrentWeek, 2);
    // Slot 5 is empty in week 2; team 30 showing here would mean that the lists were not refilled
    // for the new week.
    QCOMPARE(shownTeam(dialog, 5), NoTeam);
    clickSpin(dialog, "up");
    QCOMPARE(shownTeam(dialog, 5), 30);

    f_.platform.answerNext(MsgAnswer::No);
    click(child<QPushButton>(dialog, "cmdCancel"));
    QVERIFY(!dialog.isVisible());
    QCOMPARE(f_.platform.messageTexts(), QStringList{Question});
    QCOMPARE(ReadAll(f_.app.IniFile), f_.original);
    QCOMPARE(f_.app.season.Schedule, before.Schedule);
    // The week chosen here stays the program's week.
    QCOMPARE(f_.app.CurrentWeek, 3);
}

void TestScheduleDialog::closeQuestion_data()
{
    CloseQuestionData();
}

// A choice reaches the working copy only when the week is stored, which
// closing does first: the question is asked without a change of week.
void TestScheduleDialog::closeQuestion()
{
    QFETCH(int, answer);
    QFETCH(bool, closed);
    QFETCH(bool, saved);
    const bool edited = answer >= 0;

    const Season before = f_.app.season;
    frmSchedule dialog(f_.app, f_.platform);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // Browsing comes before the choice on purpose: after it, the change of week would store the
    // edit and hide whether closing does so itself.
    clickSpin(dialog, "up");
    clickSpin(dialog, "down");
    if (edited)
        choose(dialog, 29, 3);
    if (answer >= 0)
        f_.platform.answerNext(MsgAnswer(answer));
    QTest::keyClick(&dialog, Qt::Key_Escape);

    QCOMPARE(!dialog.isVisible(), closed);
    VerifyChangedQuestion(f_.platform, Question, edited);
    if (saved) {
        // Slot 29 occupies positions 58 and 59, the end of the record, where 30 turns into 03.
        QCOMPARE(ReadAll(f_.app.IniFile),
                 f_.expectedAfter({QStringLiteral("SCHEDULES/Week3=") + FullWeek().replace(58, 2, "03")}));
        QCOMPARE(f_.app.season.Schedule[3][29], std::int16_t(3));
    } else {
        QCOMPARE(ReadAll(f_.app.IniFile), f_.original);
        QCOMPARE(f_.app.season.Schedule, before.Schedule);
    }
}

// Team 12 lost its name after it was scheduled in week 3, slot 11.
void TestScheduleDialog::teamNotInUse()
{
    // Starts the fixture again with other options, replacing the season that init() set up.
    f_.start({0, true});
    frmSchedule dialog(f_.app, f_.platform);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    const QString extra = QStringLiteral("(team 12, not in use)");
    QCOMPARE(list(dialog, 11)->currentText(), extra);
    QCOMPARE(shownTeam(dialog, 11), 12);
    for (int slot = FirstSlot; slot <= LastSlot; ++slot) {
        // Only the slot that already holds team 12 offers it, so it can be kept but not newly
        // chosen elsewhere.
        QCOMPARE(list(dialog, slot)->findData(12) >= 0, slot == 11);
        // With one team out of use a list has the empty entry and 29 teams, 30 in all. Slot 11 has
        // its extra entry on top and reaches 31.
        QCOMPARE(list(dialog, slot)->count(), slot == 11 ? LastTeam + 1 : LastTeam);
    }
    // Another week does not offer it; coming back shows it again.
    chooseWeek(dialog, 1);
    QCOMPARE(list(dialog, 11)->findData(12), -1);
    QCOMPARE(shownTeam(dialog, 11), NoTeam);
    chooseWeek(dialog, 3);
    QCOMPARE(list(dialog, 11)->currentText(), extra);

    choose(dialog, 0, 30);
    click(child<QPushButton>(dialog, "cmdOK"));
    QVERIFY(!dialog.isVisible());
    // Saving an edit of slot 0 must carry the 12 in slot 11 along unchanged, even though the team
    // has no name.
    QCOMPARE(ReadIniString("SCHEDULES", "Week3", "", f_.app.IniFile), FullWeek().replace(0, 2, "30"));
    QCOMPARE(f_.app.season.Schedule[3][11], std::int16_t(12));
}

// Doubtful entries are marked by a property, a tool tip and a text colour, but OK still saves them
// without a message.
void TestScheduleDialog::marksDoNotBlock()
{
    frmSchedule dialog(f_.app, f_.platform);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    for (int slot = FirstSlot; slot <= LastSlot; ++slot) {
        QCOMPARE(list(dialog, slot)->property("warning").toInt(), 0);
        QVERIFY(list(dialog, slot)->toolTip().isEmpty());
    }
    // Taken before the edits, while no list is marked, as the colour to compare with.
    const QColor normal = list(dialog, 0)->palette().color(QPalette::ButtonText);

    choose(dialog, 2, 1);       // team 1 twice: slots 0 and 2
    choose(dialog, 5, NoTeam);  // game 3 with its visitor alone
    QCOMPARE(list(dialog, 0)->property("warning").toInt(), int(TeamPlaysTwice));
    QCOMPARE(list(dialog, 2)->property("warning").toInt(), int(TeamPlaysTwice));
    // The mark sits on the visitor in slot 4, the side that is left without an opponent, and not
    // on the emptied slot 5.
    QCOMPARE(list(dialog, 4)->property("warning").toInt(), int(OpponentMissing));
    // Slot 1 plays against a team that is scheduled twice, but is not itself at fault and stays
    // unmarked.
    QCOMPARE(list(dialog, 1)->property("warning").toInt(), 0);
    QCOMPARE(list(dialog, 0)->toolTip(), SlotWarningText(TeamPlaysTwice));
    QCOMPARE(list(dialog, 4)->toolTip(), SlotWarningText(OpponentMissing));
    QVERIFY(list(dialog, 0)->palette().color(QPalette::ButtonText) != normal);
    QCOMPARE(list(dialog, 1)->palette().color(QPalette::ButtonText), normal);

    click(child<QPushButton>(dialog, "cmdOK"));
    QVERIFY(!dialog.isVisible());
    QVERIFY(f_.platform.messages.empty());
    // Slot 2 is at positions 4 and 5, slot 5 at positions 10 and 11; both are written just as
    // chosen.
    QCOMPARE(ReadIniString("SCHEDULES", "Week3", "", f_.app.IniFile),
             FullWeek().replace(4, 2, "01").replace(10, 2, "00"));
}

// Enter presses OK, which stores the shown week first: the choice made
// with the keyboard is saved.
void TestScheduleDialog::enterSaves()
{
    frmSchedule dialog(f_.app, f_.platform);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    QComboBox* l = list(dialog, 1);
    l->setFocus();
    // Slot 1 shows team 2, Atlanta. The next entry by name is Buffalo, which is team 3.
    QTest::keyClick(l, Qt::Key_Down);
    QCOMPARE(shownTeam(dialog, 1), 3);
    QVERIFY(dialog.isVisible());
    QTest::keyClick(l, Qt::Key_Return);
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(ReadIniString("SCHEDULES", "Week3", "", f_.app.IniFile), FullWeek().replace(2, 2, "03"));
}

// From the week list, Tab enters the games at slot 0 and goes on visitor, home, next visitor.
void TestScheduleDialog::tabOrder()
{
    frmSchedule dialog(f_.app, f_.platform);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    child<QListWidget>(dialog, "lbxWeek")->setFocus();
    for (int slot = 0; slot <= 3; ++slot) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(list(dialog, slot)));
    }
}

// The season's folder goes away while the dialog is open: OK says so and
// keeps every choice; once the folder is back, OK saves them.
void TestScheduleDialog::failedSaveKeepsEdits()
{
    const Season before = f_.app.season;
    frmSchedule dialog(f_.app, f_.platform);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    choose(dialog, 0, 30);
    // Leaves an edit behind in week 3 and makes another in week 2, so the retry has to save a week
    // that is not on screen too.
    clickSpin(dialog, "down");
    choose(dialog, 0, 29);
    f_.removeFolder();

    click(child<QPushButton>(dialog, "cmdOK"));
    QVERIFY(dialog.isVisible());
    QCOMPARE(f_.platform.messages.size(), std::size_t(1));
    VerifySaveFailure(f_.platform, "The Schedule", f_.app.IniFile, "does not exist");
    QCOMPARE(f_.app.season.Schedule, before.Schedule);
    QCOMPARE(shownTeam(dialog, 0), 29);
    QCOMPARE(f_.platform.busyDepth, 0);

    // Closing with Yes tries to save as well; while the folder is gone that has to fail too and
    // leave the edits for the OK below.
    VerifyYesFailsAgain(dialog, f_.platform, Question);

    f_.restoreFolder();
    click(child<QPushButton>(dialog, "cmdOK"));
    QVERIFY(!dialog.isVisible());
    // Both weeks arrive with a single OK: week 2 gets 29 and 58 zeros, week 3 has 30 in place of
    // 01.
    QCOMPARE(ReadAll(f_.app.IniFile),
             f_.expectedAfter({QStringLiteral("SCHEDULES/Week2=29") + Zeros(58),
                               QStringLiteral("SCHEDULES/Week3=") + FullWeek().replace(0, 2, "30")}));
    QCOMPARE(f_.app.season.Schedule[2][0], std::int16_t(29));
    QCOMPARE(f_.app.season.Schedule[3][0], std::int16_t(30));
}

// The entries are sorted by name while each keeps its own team number, so row and number differ
// from Carolina on.
void TestScheduleDialog::listsByName()
{
    frmSchedule dialog(f_.app, f_.platform);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // The thirty teams of the 1995 league by name, with their numbers.
    const QList<std::pair<QString, int>> expected{
        {"", 0},
        {"Arizona", 1},       {"Atlanta", 2},        {"Buffalo", 3},      {"Carolina", 30},    {"Chicago", 4},
        {"Cincinnati", 5},    {"Cleveland", 6},      {"Dallas", 7},       {"Denver", 8},       {"Detroit", 9},
        {"Green Bay", 10},    {"Houston", 11},       {"Indianapolis", 12}, {"Jacksonville", 29}, {"Kansas City", 13},
        {"LA Raiders", 14},   {"Miami", 16},         {"Minnesota", 17},   {"New England", 18}, {"New Orleans", 19},
        {"NY Giants", 20},    {"NY Jets", 21},       {"Philadelphia", 22}, {"Pittsburgh", 23},  {"San Diego", 24},
        {"San Francisco", 25}, {"Seattle", 26},      {"St.Louis", 15},    {"Tampa Bay", 27},   {"Washington", 28},
    };
    // The first and the last slot are compared entry by entry, text and number together.
    for (int slot : {0, 29}) {
        QComboBox* l = list(dialog, slot);
        QList<std::pair<QString, int>> shown;
        for (int i = 0; i < l->count(); ++i)
            shown.push_back({l->itemText(i), l->itemData(i).toInt()});
        QCOMPARE(shown, expected);
    }
    // The stored teams are still the ones shown.
    QCOMPARE(list(dialog, 14)->currentText(), QString("St.Louis"));
    QCOMPARE(list(dialog, 28)->currentText(), QString("Jacksonville"));
    QCOMPARE(shownTeam(dialog, 29), 30);
}

// The rows need more than the first letter: NY J passes NY Giants, New O passes New England, and
// St passes San Diego, San Francisco and Seattle. One row is in small letters, as case must not
// matter.
void TestScheduleDialog::typeAhead_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<int>("team");
    QTest::newRow("NY J") << "NY J" << 21;
    QTest::newRow("ny g") << "ny g" << 20;
    QTest::newRow("New O") << "New O" << 19;
    QTest::newRow("Kansas C") << "Kansas C" << 13;
    QTest::newRow("St") << "St" << 15;
}

void TestScheduleDialog::typeAhead()
{
    QFETCH(QString, keys);
    QFETCH(int, team);
    frmSchedule dialog(f_.app, f_.platform);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    QComboBox* l = list(dialog, 0);
    l->setFocus();
    // Sent without a pause, so the keys add up to one search text instead of each starting a new
    // search.
    QTest::keyClicks(l, keys);
    QVERIFY(!l->view()->isVisible()); // Space did not open the list
    QCOMPARE(shownTeam(dialog, 0), team);
    click(child<QPushButton>(dialog, "cmdOK"));
    QVERIFY(!dialog.isVisible());
    // The team found by typing must also be the one saved, for slot 0 of week 3.
    QCOMPARE(f_.app.season.Schedule[3][0], std::int16_t(team));
}

KESTREL_TEST_MAIN(TestScheduleDialog)
#include "test_schedule_dialog.moc"
