// The Enter Point Spread dialog, driven through its widgets on a small season.
#include "built_in_league.h"
#include "entry/spread_dialog.h"

#include "week_entry_fixture.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>

using namespace kestrel;
using namespace kestrel::test;

namespace {

// Drives the point spread dialog through its own widgets and checks three results against each
// other: the text in the boxes, the season in memory and the bytes of the INI file. A spread is
// held in tenths of a point for each week and slot, and a week is stored as one record with three
// digits for each of its 30 slots. Depending on the SpreadEntry option, a value is shown in its
// own slot's box or in the other box of the same game, so several tests run in both modes. Answers
// to message boxes are queued on the fixture's platform before the click or key that raises the
// question.
const QString Question = QStringLiteral("The Spread has been changed.\r\n\r\nDo you want to save the changes?");

// Both ends are included, so 0 to 3 gives four texts, the boxes of games 1 and 2.
QStringList BoxTexts(QWidget& d, int firstSlot, int lastSlot)
{
    QStringList texts;
    for (int slot = firstSlot; slot <= lastSlot; ++slot)
        texts << points(d, slot)->text();
    return texts;
}

} // namespace

// Qt Test calls each private slot as a test and feeds it the rows of the slot with the same name
// ending in _data. Every test builds its own dialog on the shared fixture.
class TestSpreadDialog : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs init before every test and every data row, so each row starts the fixture anew,
    // whatever the row before it saved.
    void init() { f_.start(); }

    void opening_data();
    void opening();
    void oneTeamGameHidden();
    void typing_data();
    void typing();
    void underdogAndFavourite_data();
    void underdogAndFavourite();
    void noSpreadDeletesKey();
    void closeQuestion_data();
    void closeQuestion();
    void enterSaves();
    void keyboard();
    void failedSaveKeepsEdits();
    void doubledMarked();
    void doubledAsked_data();
    void doubledAsked();

private:
    // The dialogs are built on this fixture's app and platform and are locals of the tests, so the
    // fixture outlives them.
    SeasonFixture f_;
};

void TestSpreadDialog::opening_data()
{
    QTest::addColumn<int>("spreadEntry");
    QTest::addColumn<QString>("instructions");
    QTest::addColumn<QStringList>("games1and2"); // slots 0 .. 3

    // The stored week has 035 in slot 1 and 070 in slot 2. Underdog mode shows them in those very
    // boxes.
    QTest::newRow("underdog") << 0 << "Enter Point Spread value next to Underdog:"
                              << QStringList{"", "3.5", "7", ""};
    // Favorite mode exchanges the two boxes of each game: slot 1's value appears in slot 0, and
    // slot 2's in slot 3.
    QTest::newRow("favourite") << 1 << "Enter Point Spread value next to Favorite:"
                               << QStringList{"3.5", "", "", "7"};
}

// Changing the option between two openings moves the values to the other
// box of their game and changes nothing stored.
void TestSpreadDialog::opening()
{
    QFETCH(int, spreadEntry);
    QFETCH(QString, instructions);
    QFETCH(QStringList, games1and2);

    // The option is set before the dialog is built, so that the first display already follows it.
    f_.app.season.SpreadEntry = spreadEntry;
    frmSpread dialog(f_.app, f_.platform);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QCOMPARE(dialog.windowTitle(), QString("Enter Point Spread - Current"));
    QCOMPARE(child<QLabel>(dialog, "lblInstructions")->text(), instructions);
    // Rows count from 0, so row 2 is week 3, the week whose record the other tests read back.
    QCOMPARE(child<QListWidget>(dialog, "lbxWeek")->currentRow(), 2);
    QCOMPARE(BoxTexts(dialog, 0, 3), games1and2);
    // Slots 4 to LastSlot are LastSlot - 3 boxes, all of them empty.
    QCOMPARE(BoxTexts(dialog, 4, LastSlot), QStringList(LastSlot - 3, QString()));
    for (int slot = FirstSlot; slot <= LastSlot; ++slot)
        QCOMPARE(team(dialog, slot)->text(), f_.app.season.TeamLocation[slot + 1]);
    // Each row reads from left to right as visitor, visitor's box, home team, home team's box.
    QVERIFY(team(dialog, 0)->x() < points(dialog, 0)->x());
    QVERIFY(points(dialog, 0)->x() < team(dialog, 1)->x());
    QVERIFY(team(dialog, 1)->x() < points(dialog, 1)->x());
    // Slots 0 and 2 are the visitors of two neighbouring games, so their distance is one ordinary
    // row. The last game, slots 28 and 29, must stand further than that below the one before it.
    const int rowPitch = points(dialog, 2)->y() - points(dialog, 0)->y();
    QVERIFY(points(dialog, 28)->y() - points(dialog, 26)->y() > rowPitch);

    // OK without an edit must leave the file identical byte for byte. In Favorite mode this also
    // shows that the exchange made for display is undone or dropped before anything reaches the
    // season.
    click(child<QPushButton>(dialog, "cmdOK"));
    QVERIFY(!dialog.isVisible());
    QCOMPARE(ReadAll(f_.app.IniFile), f_.original);
    QCOMPARE(f_.app.season.Spread, f_.reloaded().Spread);
    QVERIFY(f_.platform.messages.empty());
    QCOMPARE(f_.platform.beeps, 0);
    QCOMPARE(f_.platform.busyDepth, 0);
}

void TestSpreadDialog::oneTeamGameHidden()
{
    frmSpread dialog(f_.app, f_.platform);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // The spin button moves the dialog to another week, one in which game 4 cannot be given a
    // spread.
    clickSpin(dialog, "up");
    for (int game = FirstGame; game <= MaxGames; ++game) {
        const auto [visitor, home] = GameSlots(game);
        for (int slot : {visitor, home}) {
            // Labels and boxes of game 4, slots 6 and 7, must both disappear, while the other
            // games stay visible. The dialog has to be shown first, because isVisible is false for
            // every child of a hidden window.
            QCOMPARE(team(dialog, slot)->isVisible(), game != 4);
            QCOMPARE(points(dialog, slot)->isVisible(), game != 4);
        }
    }
}

// Each key is corrected as it is typed; the value stored is what the box shows.
void TestSpreadDialog::typing_data()
{
    // The columns are the keys as pressed, the text left in the box, the number of beeps and the
    // stored value in tenths.
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("beeps");
    QTest::addColumn<int>("tenths");

    QTest::newRow("a half point") << "3.5" << "3.5" << 0 << 35;
    QTest::newRow("a point stays for the 5 to come") << "3." << "3." << 0 << 30;
    // The refused 7 costs one beep and leaves the point in place, so the next row can still
    // complete the value with a 5.
    QTest::newRow("not a 5 after the point") << "3.7" << "3." << 1 << 30;
    QTest::newRow("then a 5") << "3.75" << "3.5" << 1 << 35;
    // The oldest digit gives way: 1, 2, 3 leaves 23 with one beep, stored as 230.
    QTest::newRow("a third digit") << "123" << "23" << 1 << 230;
    QTest::newRow("a third digit before a half") << "123.5" << "23.5" << 1 << 235;
    QTest::newRow("a second digit after the point") << "3.55" << "3.5" << 1 << 35;
    // Zero means no spread and is shown as an empty box. Like the minus sign and the letter below,
    // it is dropped without a beep.
    QTest::newRow("zero empties the box") << "0" << "" << 0 << 0;
    QTest::newRow("a point and 5") << ".5" << "0.5" << 0 << 5;
    QTest::newRow("a minus sign") << "-7" << "7" << 0 << 70;
    QTest::newRow("letters") << "x" << "" << 0 << 0;
    QTest::newRow("two digits") << "14" << "14" << 0 << 140;
}

void TestSpreadDialog::typing()
{
    QFETCH(QString, keys);
    QFETCH(QString, text);
    QFETCH(int, beeps);
    QFETCH(int, tenths);

    frmSpread dialog(f_.app, f_.platform);
    dialog.show();
    // Keyboard focus belongs to the active window, so being exposed is not enough here.
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    // Slot 4 is the visitor of game 3 and starts empty, so the text afterwards comes from the
    // typed keys alone.
    QLineEdit* box = points(dialog, 4);
    type(box, keys);
    QCOMPARE(box->text(), text);
    // A correction rewrites the text while the user is typing. If the cursor did not end up behind
    // the last character, the next key would land in the wrong place.
    QCOMPARE(box->cursorPosition(), int(text.size()));
    QCOMPARE(f_.platform.beeps, beeps);
    click(child<QPushButton>(dialog, "cmdOK"));
    QVERIFY(!dialog.isVisible());
    // The season is indexed by week, then slot. The cast gives both sides of QCOMPARE the same
    // type.
    QCOMPARE(f_.app.season.Spread[3][4], std::int16_t(tenths));
    // Slots 0 to 3 keep their twelve digits, slot 4 adds three and 25 slots of zeros follow, 90
    // digits in all. Padding matters for small values: 0.5 is 5 tenths and is written as 005.
    QCOMPARE(ReadIniString("SPREAD", "Week3", "", f_.app.IniFile),
             QStringLiteral("000035070000") + QString::number(tenths).rightJustified(3, u'0') + Zeros(75));
}

void TestSpreadDialog::underdogAndFavourite_data()
{
    QTest::addColumn<int>("spreadEntry");
    QTest::addColumn<int>("typedSlot");

    QTest::newRow("underdog: next to the home team") << 0 << 1;
    QTest::newRow("favourite: next to the visitor") << 1 << 0;
}

// The home team of week 1's game is a 3½-point underdog; either way of
// typing stores the same record, and reopening shows it where it was typed.
void TestSpreadDialog::underdogAndFavourite()
{
    QFETCH(int, spreadEntry);
    QFETCH(int, typedSlot);

    f_.app.season.SpreadEntry = spreadEntry;
    f_.app.CurrentWeek = 1;
    // An entry with an equals sign sets a key. The record reads 000 for slot 0 and 035 for slot 1,
    // followed by 28 slots of three zeros.
    const QByteArray expected = f_.expectedAfter({QStringLiteral("SPREAD/Week1=000035") + Zeros(84)});
    {
        // The inner block destroys this dialog before the next one is built, so the second can
        // only show what was saved.
        frmSpread dialog(f_.app, f_.platform);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        type(points(dialog, typedSlot), "3.5");
        click(child<QPushButton>(dialog, "cmdOK"));
        QVERIFY(!dialog.isVisible());
    }
    QCOMPARE(ReadAll(f_.app.IniFile), expected);
    // The value belongs to slot 1 in both modes, even when it was typed into the box of slot 0.
    QCOMPARE(f_.app.season.Spread[1][0], std::int16_t(0));
    QCOMPARE(f_.app.season.Spread[1][1], std::int16_t(35));
    QCOMPARE(f_.app.season.Spread, f_.reloaded().Spread);

    frmSpread again(f_.app, f_.platform);
    again.show();
    QVERIFY(QTest::qWaitForWindowExposed(&again));
    QCOMPARE(points(again, typedSlot)->text(), QString("3.5"));
    // With slots 0 and 1, 1 - typedSlot is the other box of the game. It must be empty, or the
    // spread would show for both teams.
    QCOMPARE(points(again, 1 - typedSlot)->text(), QString());
}

// Emptying the week's only two values must remove its key from the file instead of writing a
// record of 90 zeros.
void TestSpreadDialog::noSpreadDeletesKey()
{
    frmSpread dialog(f_.app, f_.platform);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    // Two ways of emptying a box are covered: typing 0 over the 3.5, and pressing Backspace on the
    // 7.
    type(points(dialog, 1), "0");
    points(dialog, 2)->setFocus();
    QTest::keyClick(points(dialog, 2), Qt::Key_Backspace);
    QCOMPARE(points(dialog, 2)->text(), QString());
    // An entry without an equals sign stands for a key that is deleted.
    const QByteArray expected = f_.expectedAfter({"SPREAD/Week3"});
    click(child<QPushButton>(dialog, "cmdOK"));
    QVERIFY(!dialog.isVisible());
    QCOMPARE(ReadAll(f_.app.IniFile), expected);
    QCOMPARE(f_.app.season.Spread[3], SlotRow{});
}

void TestSpreadDialog::closeQuestion_data()
{
    QTest::addColumn<int>("spreadEntry");
    // An answer of -1 means that nothing is typed and no question may appear.
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("closed");
    QTest::addColumn<bool>("saved");

    QTest::newRow("unchanged closes at once") << 0 << -1 << true << false;
    QTest::newRow("changed, Yes saves") << 0 << int(MsgAnswer::Yes) << true << true;
    QTest::newRow("favourite, Yes saves") << 1 << int(MsgAnswer::Yes) << true << true;
    QTest::newRow("changed, No discards") << 0 << int(MsgAnswer::No) << true << false;
    QTest::newRow("changed, Cancel stays") << 0 << int(MsgAnswer::Cancel) << false << false;
}

void TestSpreadDialog::closeQuestion()
{
    QFETCH(int, spreadEntry);
    QFETCH(int, answer);
    QFETCH(bool, closed);
    QFETCH(bool, saved);

    f_.app.season.SpreadEntry = spreadEntry;
    // A copy taken before the dialog exists, so that discarded edits can be told from saved ones.
    const Season before = f_.app.season;
    frmSpread dialog(f_.app, f_.platform);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    // Going to another week and back returns to week 3 and must not count as a change, which the
    // row without an edit proves by closing without a question.
    clickSpin(dialog, "up");
    clickSpin(dialog, "down");
    if (answer >= 0) {
        // Game 3: the home team +6½ as stored, typed next to the favourite in Favorite mode.
        type(points(dialog, spreadEntry == 0 ? 5 : 4), "6.5");
        // The question is raised while the Escape key is being handled, so its answer has to be
        // waiting beforehand.
        f_.platform.answerNext(MsgAnswer(answer));
    }
    QTest::keyClick(&dialog, Qt::Key_Escape);

    QCOMPARE(!dialog.isVisible(), closed);
    VerifyChangedQuestion(f_.platform, Question, answer >= 0);
    if (saved) {
        // Slot 5 holds 065 whichever box was typed in: six slots make 18 digits, and 72 zeros fill
        // the record up to 90.
        QCOMPARE(ReadAll(f_.app.IniFile),
                 f_.expectedAfter({QStringLiteral("SPREAD/Week3=000035070000000065") + Zeros(72)}));
        QCOMPARE(f_.app.season.Spread[3][5], std::int16_t(65));
    } else {
        QCOMPARE(ReadAll(f_.app.IniFile), f_.original);
        QCOMPARE(f_.app.season.Spread, before.Spread);
    }
}

// Enter presses OK; a point typed without its 5 is stored as the whole number.
void TestSpreadDialog::enterSaves()
{
    frmSpread dialog(f_.app, f_.platform);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    QLineEdit* box = points(dialog, 7);
    // The unfinished text stays in the box until Enter, so the save itself has to read 10. as 100
    // tenths.
    type(box, "10.");
    QTest::keyClick(box, Qt::Key_Enter);
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(f_.app.season.Spread[3][7], std::int16_t(100));
    // The twelve zeros are slots 3 to 6, then slot 7 has 100, and the 66 zeros are slots 8 to 29.
    QCOMPARE(ReadIniString("SPREAD", "Week3", "", f_.app.IniFile),
             QStringLiteral("000035070") + Zeros(12) + QStringLiteral("100") + Zeros(66));
}

// Tab must walk the boxes in slot order, visitor then home team then the next game, without
// stopping at anything between them.
void TestSpreadDialog::keyboard()
{
    frmSpread dialog(f_.app, f_.platform);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    points(dialog, 0)->setFocus();
    for (int slot = 1; slot <= 4; ++slot) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        // QCOMPARE needs both sides to have the same type, hence the cast to QWidget.
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(points(dialog, slot)));
    }
    // Two steps back from slot 4 lead to slot 2, which holds a value whose selection can be
    // checked.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(points(dialog, 2)));
    // The comparison is retried while events are processed, so the selection may be made after the
    // focus change itself. With the text selected, the next key replaces the old value.
    QTRY_COMPARE(points(dialog, 2)->selectedText(), QString("7"));
}

// Favorite mode is used because a save must turn the boxes back into stored order, and a failed
// save must not leave that exchange half done.
void TestSpreadDialog::failedSaveKeepsEdits()
{
    f_.app.season.SpreadEntry = SpreadEntryFavorite;
    const Season before = f_.app.season;
    frmSpread dialog(f_.app, f_.platform);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    type(points(dialog, 0), "4.5");
    // With its folder gone the INI file cannot be written, so the save fails after the edit has
    // been made.
    f_.removeFolder();

    click(child<QPushButton>(dialog, "cmdOK"));
    QVERIFY(dialog.isVisible());
    QCOMPARE(f_.platform.messages.size(), std::size_t(1));
    VerifySaveFailure(f_.platform, "The Spread", f_.app.IniFile, "does not exist");
    // The season in memory may change only when the file was written; otherwise the two would
    // disagree.
    QCOMPARE(f_.app.season.Spread, before.Spread);
    QCOMPARE(points(dialog, 0)->text(), QString("4.5"));
    QCOMPARE(f_.platform.busyDepth, 0);

    // A second try after a failure saves the same orientation, not a twice-exchanged one.
    f_.restoreFolder();
    click(child<QPushButton>(dialog, "cmdOK"));
    QVERIFY(!dialog.isVisible());
    // The 4.5 typed in slot 0 belongs to slot 1, so the record starts 000045070. Another exchange
    // would have put 045 first.
    QCOMPARE(ReadAll(f_.app.IniFile), f_.expectedAfter({QStringLiteral("SPREAD/Week3=000045070") + Zeros(81)}));
    QCOMPARE(f_.app.season.Spread[3][1], std::int16_t(45));
}

namespace {

const QString DoubledTip = QStringLiteral("A spread is entered for both teams of this game");

// A box counts as marked only when it has both the tip and a text colour other than the normal
// one, so a negated check alone does not prove that both are gone.
bool Marked(QLineEdit* box, const QColor& normal)
{
    return box->toolTip() == DoubledTip && box->palette().color(QPalette::Text) != normal;
}

} // namespace

void TestSpreadDialog::doubledMarked()
{
    frmSpread dialog(f_.app, f_.platform);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // The reference colour comes from the dialog, not from a box, since a box's own palette is
    // what marking changes.
    const QColor normal = dialog.palette().color(QPalette::Text);
    for (int slot = FirstSlot; slot <= LastSlot; ++slot)
        QVERIFY(!Marked(points(dialog, slot), normal));

    // Atlanta, at home in game 1, already has 3.5; Buffalo's game 2 is apart.
    type(points(dialog, 0), "3");
    QVERIFY(Marked(points(dialog, 0), normal));
    QVERIFY(Marked(points(dialog, 1), normal));
    QCOMPARE(points(dialog, 0)->palette().color(QPalette::Text),
             points(dialog, 1)->palette().color(QPalette::Text));
    // Marks go by game: slot 2 has a 7, but slot 3 beside it is empty, so neither is marked.
    for (int slot = 2; slot <= LastSlot; ++slot)
        QVERIFY(!Marked(points(dialog, slot), normal));

    // clear() changes the text from code, which QLineEdit reports with textChanged but not with
    // textEdited. The marks on both boxes must follow such a change too.
    points(dialog, 1)->clear();
    QVERIFY(!Marked(points(dialog, 0), normal));
    QVERIFY(!Marked(points(dialog, 1), normal));
    QVERIFY(f_.platform.messages.empty()); // marks only, no message while typing
}

void TestSpreadDialog::doubledAsked_data()
{
    QTest::addColumn<int>("answer"); // to the doubled question
    QTest::addColumn<bool>("saved");
    QTest::newRow("Yes saves") << int(MsgAnswer::Yes) << true;
    QTest::newRow("No stays open") << int(MsgAnswer::No) << false;
}

// Spreads for both teams are allowed, but OK asks first. Yes stores both values; No keeps the
// dialog open and the file as it was.
void TestSpreadDialog::doubledAsked()
{
    QFETCH(int, answer);
    QFETCH(bool, saved);
    frmSpread dialog(f_.app, f_.platform);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    type(points(dialog, 0), "3");
    // Queued before the click, because OK raises the question at once.
    f_.platform.answers.push_back(static_cast<MsgAnswer>(answer));
    click(child<QPushButton>(dialog, "cmdOK"));

    QCOMPARE(f_.platform.messages.size(), std::size_t(1));
    const auto& asked = f_.platform.messages.front();
    QCOMPARE(asked.buttons, MsgButtons::YesNo);
    QCOMPARE(asked.icon, MsgIcon::Question);
    QCOMPARE(asked.text, QString("A spread is entered for both teams of this game:\r\n\r\n"
                                 "Week 3: Arizona at Atlanta\r\n\r\nSave the spread as it is?"));
    QCOMPARE(dialog.isVisible(), !saved);
    // Both values of game 1 are stored side by side, 030 and 035, followed by the untouched 070 of
    // slot 2.
    QCOMPARE(ReadAll(f_.app.IniFile),
             saved ? f_.expectedAfter({QStringLiteral("SPREAD/Week3=030035070") + Zeros(81)}) : f_.original);
    if (!saved)
        QCOMPARE(points(dialog, 0)->text(), QString("3")); // the edit stays
}

KESTREL_TEST_MAIN(TestSpreadDialog)
#include "test_spread_dialog.moc"
