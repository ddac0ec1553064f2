// The Enter Results dialog, driven through its widgets on a small season.
#include "built_in_league.h"
#include "entry/results_dialog.h"

#include "week_entry_fixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

using namespace kestrel;
using namespace kestrel::test;

namespace {

// Compared whole with the text the platform records, so the line breaks and punctuation count as
// much as the words.
const QString Question = QStringLiteral("The Results have been changed.\r\n\r\nDo you want to save the changes?");

// Overtime boxes are numbered by game from 1, while the score boxes are numbered by slot from 0:
// game 1 owns slots 0 and 1, game 2 owns slots 2 and 3, up to game 15 with slots 28 and 29.
QCheckBox* overtime(QWidget& d, int game)
{
    return child<QCheckBox>(d, Indexed("chk3DOvertime", game));
}

} // namespace

// Each test builds a real dialog on the fixture's program state, acts on its widgets, then
// compares three things: what the widgets show, the season in memory and the ini file. Week 3 is
// the current week at the start. It holds the score 10 to 13 in game 1 and an overtime flag on
// game 15, and the expected strings below build on those values.
class TestResultsDialog : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this before each test function and before each data row, so no case sees the
    // edits, messages or beeps of the one before.
    void init() { f_.start(); }

    void opening();
    void oneTeamGameHidden();
    void typing_data();
    void typing();
    void overtimeRecord();
    void allClearedDeletesKeys();
    void tickUntickStaysArmed();
    void closeQuestion_data();
    void closeQuestion();
    void enterSaves();
    void keyboard();
    void failedSaveKeepsEdits();

private:
    SeasonFixture f_;
};

// Checks the first picture of week 3: stored scores and flags in their boxes, the layout, and that
// opening neither reports anything nor leaves the busy state on.
void TestResultsDialog::opening()
{
    frmResults dialog(f_.app, f_.platform);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QCOMPARE(dialog.windowTitle(), QString("Enter Results - Current"));
    QCOMPARE(child<QLabel>(dialog, "lblOvertime")->text(), QString("Overtime"));
    QCOMPARE(child<QListWidget>(dialog, "lbxWeek")->currentRow(), 2);
    for (int slot = FirstSlot; slot <= LastSlot; ++slot) {
        // Week 3 is scheduled so that slot s holds team s + 1; slot 0 shows team 1 and slot 29
        // shows team 30.
        QCOMPARE(team(dialog, slot)->text(), f_.app.season.TeamLocation[slot + 1]);
        QVERIFY(points(dialog, slot)->isVisible());
    }
    QCOMPARE(points(dialog, 0)->text(), QString("10"));
    QCOMPARE(points(dialog, 1)->text(), QString("13"));
    QCOMPARE(points(dialog, 2)->text(), QString("0"));
    QVERIFY(!overtime(dialog, 1)->isChecked());
    QVERIFY(overtime(dialog, MaxGames)->isChecked());
    QVERIFY(overtime(dialog, MaxGames)->text().isEmpty());
    // Visitor, score, home, score, overtime from left to right; game 15 apart.
    QVERIFY(team(dialog, 0)->x() < points(dialog, 0)->x());
    QVERIFY(points(dialog, 0)->x() < team(dialog, 1)->x());
    QVERIFY(team(dialog, 1)->x() < points(dialog, 1)->x());
    QVERIFY(points(dialog, 1)->x() < overtime(dialog, 1)->x());
    // The normal distance between two rows, taken from games 1 and 2. Slots 26 and 28 are the
    // visitors of games 14 and 15, which must lie further apart than that.
    const int rowPitch = points(dialog, 2)->y() - points(dialog, 0)->y();
    QVERIFY(points(dialog, 28)->y() - points(dialog, 26)->y() > rowPitch);
    QVERIFY(f_.platform.messages.empty());
    QCOMPARE(f_.platform.busyDepth, 0);
}

// Week 4's game 4 has a visitor only: its whole row is hidden.
void TestResultsDialog::oneTeamGameHidden()
{
    frmResults dialog(f_.app, f_.platform);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // The spin button moves from week 3 to week 4 and changes the program's current week at once,
    // without waiting for OK.
    clickSpin(dialog, "up");
    QCOMPARE(f_.app.CurrentWeek, 4);
    for (int game = FirstGame; game <= MaxGames; ++game) {
        // Game 4 maps to slots 6 and 7. All five widgets of a row are checked, since a team, score
        // or overtime box left behind would belong to no playable game.
        const auto [visitor, home] = GameSlots(game);
        const bool shown = game != 4;
        QCOMPARE(team(dialog, visitor)->isVisible(), shown);
        QCOMPARE(team(dialog, home)->isVisible(), shown);
        QCOMPARE(points(dialog, visitor)->isVisible(), shown);
        QCOMPARE(points(dialog, home)->isVisible(), shown);
        QCOMPARE(overtime(dialog, game)->isVisible(), shown);
    }
    // Back on a full week every row is there again.
    clickSpin(dialog, "down");
    // Slot 7 is the home side of game 4, the one that was empty in week 4.
    QVERIFY(points(dialog, 7)->isVisible());
    QVERIFY(overtime(dialog, 4)->isVisible());
}

// Each row gives the keys, the text left in the box and the number of beeps. A beep belongs to a
// digit that pushes another out: 1234 passes through 12, then 23 with one beep, then 34 with a
// second. Characters that are not digits vanish silently.
void TestResultsDialog::typing_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("beeps");

    QTest::newRow("one digit") << "7" << "7" << 0;
    QTest::newRow("two digits") << "24" << "24" << 0;
    QTest::newRow("a third digit keeps the last two") << "735" << "35" << 1;
    QTest::newRow("four digits") << "1234" << "34" << 2;
    QTest::newRow("letters") << "ab" << "0" << 0;
    QTest::newRow("a minus sign") << "-4" << "4" << 0;
    QTest::newRow("a point typed goes at once") << "3.6" << "36" << 0;
    QTest::newRow("leading zeros") << "07" << "7" << 0;
}

// Types into slot 2, which holds 0 in week 3, and follows the value from the box through OK into
// memory and file.
void TestResultsDialog::typing()
{
    QFETCH(QString, keys);
    QFETCH(QString, text);
    QFETCH(int, beeps);

    frmResults dialog(f_.app, f_.platform);
    dialog.show();
    // Keyboard input needs the active window, so tests that type wait for activation and not just
    // for exposure.
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    QLineEdit* box = points(dialog, 2);
    type(box, keys);
    QCOMPARE(box->text(), text);
    // The correction rewrites the text while the user types; the cursor must end behind the last
    // digit or the next key would land in the wrong place.
    QCOMPARE(box->cursorPosition(), int(text.size()));
    QCOMPARE(f_.platform.beeps, beeps);
    click(child<QPushButton>(dialog, "cmdOK"));
    QVERIFY(!dialog.isVisible());
    QCOMPARE(f_.app.season.Scores[3][2], std::int16_t(text.toInt()));
    // A week's scores are one string of 30 slots with two digits each. Slots 0 and 1 keep 1013,
    // slot 2 takes the typed value padded to two digits (7 becomes 07), and 54 zeros fill the
    // other 27 slots.
    QCOMPARE(ReadIniString("RESULTS", "Week3", "", f_.app.IniFile),
             QStringLiteral("1013") + text.rightJustified(2, u'0') + Zeros(54));
}

// Visitor 24, home 21 and overtime in game 1 of a week that had nothing.
void TestResultsDialog::overtimeRecord()
{
    // Set before the dialog is built, because it opens on the program's current week.
    f_.app.CurrentWeek = 1;
    frmResults dialog(f_.app, f_.platform);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    type(points(dialog, 0), "24");
    type(points(dialog, 1), "21");
    click(overtime(dialog, 1));
    QVERIFY(overtime(dialog, 1)->isChecked());
    // Scores take two digits per slot, 4 + 56 = 60 characters; overtime takes one digit per game,
    // 1 + 14 = 15.
    const QByteArray expected = f_.expectedAfter(
        {QStringLiteral("RESULTS/Week1=2421") + Zeros(56), QStringLiteral("OVERTIME/Week1=1") + Zeros(14)});
    click(child<QPushButton>(dialog, "cmdOK"));
    QVERIFY(!dialog.isVisible());
    QCOMPARE(ReadAll(f_.app.IniFile), expected);
    // Reading the file afresh shows that the season in memory and the saved one agree, not merely
    // that both changed.
    const Season fromFile = f_.reloaded();
    QCOMPARE(f_.app.season.Scores, fromFile.Scores);
    QCOMPARE(f_.app.season.Overtime, fromFile.Overtime);
    QVERIFY(f_.app.season.Overtime[1][1]);
}

// A week whose scores are all 0 and whose flags are all off is stored as no key at all, rather
// than as a row of zeros.
void TestResultsDialog::allClearedDeletesKeys()
{
    frmResults dialog(f_.app, f_.platform);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    // These two scores and the flag of game 15 are all that week 3 holds, so clearing them empties
    // both records.
    type(points(dialog, 0), "0");
    type(points(dialog, 1), "0");
    click(overtime(dialog, MaxGames));
    // An entry without an equals sign stands for a key that must be gone.
    const QByteArray expected = f_.expectedAfter({"RESULTS/Week3", "OVERTIME/Week3"});
    click(child<QPushButton>(dialog, "cmdOK"));
    QVERIFY(!dialog.isVisible());
    QCOMPARE(ReadAll(f_.app.IniFile), expected);
    QVERIFY(!IniFile::load(f_.app.IniFile).value(u"RESULTS", u"Week3"));
    QVERIFY(!IniFile::load(f_.app.IniFile).value(u"OVERTIME", u"Week3"));
    QCOMPARE(f_.app.season.Scores[3], SlotRow{});
    QCOMPARE(f_.app.season.Overtime[3], GameFlags{});
}

// The flag is back as it was, yet closing still asks; Yes then writes nothing.
void TestResultsDialog::tickUntickStaysArmed()
{
    frmResults dialog(f_.app, f_.platform);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    click(overtime(dialog, 2));
    click(overtime(dialog, 2));
    QVERIFY(!overtime(dialog, 2)->isChecked());
    // The answer has to be waiting before the click, because the question is asked while the click
    // is being handled.
    f_.platform.answerNext(MsgAnswer::Yes);
    click(child<QPushButton>(dialog, "cmdCancel"));
    QVERIFY(!dialog.isVisible());
    QCOMPARE(f_.platform.messageTexts(), QStringList{Question});
    QCOMPARE(ReadAll(f_.app.IniFile), f_.original);
}

void TestResultsDialog::closeQuestion_data()
{
    CloseQuestionData();
}

// Runs the ways of answering the question on Escape. A negative answer marks the row in which
// nothing is edited and no answer is prepared.
void TestResultsDialog::closeQuestion()
{
    QFETCH(int, answer);
    QFETCH(bool, closed);
    QFETCH(bool, saved);

    const Season before = f_.app.season;
    frmResults dialog(f_.app, f_.platform);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    // Going to week 4 and back must not count as a change, or the unedited row would be asked the
    // question too.
    clickSpin(dialog, "up");
    clickSpin(dialog, "down");
    if (answer >= 0) {
        type(points(dialog, 5), "17");
        f_.platform.answerNext(MsgAnswer(answer));
    }
    QTest::keyClick(&dialog, Qt::Key_Escape);

    QCOMPARE(!dialog.isVisible(), closed);
    VerifyChangedQuestion(f_.platform, Question, answer >= 0);
    if (saved) {
        // Slots 2 to 4 give the 6 zeros, slot 5 the 17, and slots 6 to 29 the last 48 zeros.
        QCOMPARE(ReadAll(f_.app.IniFile),
                 f_.expectedAfter({QStringLiteral("RESULTS/Week3=1013") + Zeros(6) + QStringLiteral("17") + Zeros(48)}));
        QCOMPARE(f_.app.season.Scores[3][5], std::int16_t(17));
    } else {
        QCOMPARE(ReadAll(f_.app.IniFile), f_.original);
        QCOMPARE(f_.app.season.Scores, before.Scores);
    }
}

// Enter presses OK; what was typed is in the working copy already and is saved.
void TestResultsDialog::enterSaves()
{
    frmResults dialog(f_.app, f_.platform);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    QLineEdit* box = points(dialog, 3);
    type(box, "27");
    QTest::keyClick(box, Qt::Key_Return);
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    // Slot 2 stays 00 and slot 3 becomes 27, followed by 26 empty slots.
    QCOMPARE(ReadIniString("RESULTS", "Week3", "", f_.app.IniFile), QStringLiteral("101300") + "27" + Zeros(52));
    QCOMPARE(f_.app.season.Scores[3][3], std::int16_t(27));
}

// Tab goes visitor's score, home score, overtime, next game; a box's text is
// selected when the box is entered.
void TestResultsDialog::keyboard()
{
    frmResults dialog(f_.app, f_.platform);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    points(dialog, 0)->setFocus();
    const QList<QWidget*> order = {points(dialog, 1), overtime(dialog, 1), points(dialog, 2), points(dialog, 3),
                                   overtime(dialog, 2)};
    for (QWidget* next : order) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), next);
    }
    // Focus is on the overtime box of game 2; two steps back pass slot 3 and reach slot 2.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QLineEdit* box = points(dialog, 2);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(box));
    box->setText(QStringLiteral("14"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    // Polls for a while, so the selection may also be made shortly after the focus has arrived.
    QTRY_COMPARE(box->selectedText(), QString("14"));
    // Typing replaces the selected text.
    QTest::keyClicks(box, "9");
    QCOMPARE(box->text(), QString("9"));
    // Pasted text is corrected whole: a decimal rounds.
    box->selectAll();
    // Inserted in one piece, 3.6 is seen as a number and rounds to 4; typed key by key it loses
    // its point first and becomes 36.
    box->insert(QStringLiteral("3.6"));
    QCOMPARE(box->text(), QString("4"));
}

// A save that fails must leave the season in memory as it was, the dialog open and its edits in
// place, so that a second OK can finish the work.
void TestResultsDialog::failedSaveKeepsEdits()
{
    const Season before = f_.app.season;
    frmResults dialog(f_.app, f_.platform);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    type(points(dialog, 0), "24");
    click(overtime(dialog, 1));
    f_.removeFolder();

    click(child<QPushButton>(dialog, "cmdOK"));
    QVERIFY(dialog.isVisible());
    QCOMPARE(f_.platform.messages.size(), std::size_t(1));
    VerifySaveFailure(f_.platform, "The Results", f_.app.IniFile, "does not exist");
    QCOMPARE(f_.app.season.Scores, before.Scores);
    QCOMPARE(f_.app.season.Overtime, before.Overtime);
    QCOMPARE(points(dialog, 0)->text(), QString("24"));
    QVERIFY(overtime(dialog, 1)->isChecked());
    // The busy state must be ended on the failing path as well.
    QCOMPARE(f_.platform.busyDepth, 0);

    f_.restoreFolder();
    click(child<QPushButton>(dialog, "cmdOK"));
    QVERIFY(!dialog.isVisible());
    // Only slot 0 changes in the scores, 10 to 24. The flag of game 1 joins the one already on
    // game 15, with 13 zeros between them.
    QCOMPARE(ReadAll(f_.app.IniFile),
             f_.expectedAfter({QStringLiteral("RESULTS/Week3=2413") + Zeros(56),
                               QStringLiteral("OVERTIME/Week3=1") + Zeros(13) + QStringLiteral("1")}));
    QCOMPARE(f_.app.season.Scores[3][0], std::int16_t(24));
}

// The class has Q_OBJECT in a .cpp file, so the moc code is included below, after the class
// definition it refers to.
KESTREL_TEST_MAIN(TestResultsDialog)
#include "test_results_dialog.moc"
