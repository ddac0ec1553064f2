// The print dialog and PrinterReady, driven through their widgets.
#include "widgets/print_panel.h"
#include "widgets/report_job.h"
#include "print/report_output.h"
#include "scripted_platform.h"
#include "file_bytes.h"
#include "season/settings_access.h"
#include "window_test_kit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QProcess>
#include <QStandardPaths>
#include <QFile>
#include <QGroupBox>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <functional>

using namespace kestrel;
using kestrel::test::ScriptedPlatform;

namespace kestrel::test {

namespace {

// Compared whole with the message shown, so the wording and the CR LF pairs both count.
const QString Question = QStringLiteral("The Comment has been changed.\r\n\r\nDo you want to save the changes?");
// Stands for "no such key" in the stored comment, which keeps a missing key apart from an empty
// one. The comment tables also use it to mean that the text box is left as the dialog filled it.
const QString Unset = QStringLiteral("<unset>");

} // namespace

// Every visible control lies inside its frame, at least at the size its
// style needs, and the copies list shows whole lines only.
void ShownWhole(QWidget& panel)
{
    // findChildren() goes down through all levels, so a control inside a frame is measured against
    // that frame and not against the panel.
    for (QWidget* w : panel.findChildren<QWidget*>()) {
        // Before the panel is shown, isVisible() is false for all its children and this loop would
        // check nothing, so show() has to come first.
        if (!w->isVisible() || w->objectName().isEmpty() || !w->parentWidget())
            continue;
        const QString name = w->objectName();
        // geometry() is in the parent's coordinates and the parent's rect() starts at 0,0, so the
        // two can be compared without mapping.
        QVERIFY2(w->parentWidget()->rect().contains(w->geometry()), qPrintable(name));
        // A plain widget without a layout gives an invalid hint of -1 by -1, which any real size
        // meets.
        const QSize least = w->minimumSizeHint();
        // Lists scroll; the spin arrows are small by design.
        if (!qobject_cast<QAbstractScrollArea*>(w) && !qobject_cast<QToolButton*>(w))
            QVERIFY2(w->width() >= least.width() && w->height() >= least.height(), qPrintable(name));
    }
    auto* copies = child<QListWidget>(panel, "lbxCopies");
    // The frame takes its width at the top and again at the bottom. A list 82 high with a frame of
    // 1 has 80 inside; rows of 16 fit five times with nothing left over, while rows of 18 would
    // leave 8 and fail.
    const int inner = copies->height() - 2 * copies->frameWidth();
    const int row = copies->sizeHintForRow(0);
    // sizeHintForRow() gives -1 for an empty list, so the copies list must be filled by now. The
    // check also keeps zero out of the remainder below.
    QVERIFY(row > 0);
    QVERIFY2(inner % row == 0 && inner >= row, qPrintable(QStringLiteral("%1 / %2").arg(inner).arg(row)));
    // The spin button beside it is as tall as its two arrows.
    auto* spin = child<QWidget>(panel, "spnCopies");
    QVERIFY(spin->height() >= spin->sizeHint().height());
}

// Drives frmPrintPanel, PrinterReady and the report job from outside: a test sets up app_ and the
// scripted platform_, builds the panel, works its widgets, and then reads the outcome back from
// app_, the settings file and the messages platform_ recorded. Replies to questions and file
// choosers are queued on platform_ before the click that needs them, because the click runs
// through to its end before it returns. The later tests leave the panel out and write reports
// straight to files through ReportOutput.
class TestPrintPanel : public QObject {
    Q_OBJECT

private slots:
    void init();

    void reportLayout();
    void pickSheetLayout();
    // QtTest calls the slot with the _data suffix first to fill the table, then runs the function
    // of the same name once for each row.
    void preselectedDestination_data();
    void preselectedDestination();
    void enableRules();
    void copiesSpin();
    void okSettles_data();
    void okSettles();
    void weekChoiceBecomesCurrentWeek();
    void commentOnClose_data();
    void commentOnClose();
    void commentQuestionCancelKeepsDialogOpen();
    void enteringCommentPutsCaretAtEnd();
    void failedCommentSave_data();
    void failedCommentSave();
    void printerReady_data();
    void printerReady();
    void destinations();
    void fileDestinations_data();
    void fileDestinations();
    void fileNotChosenKeepsDialogOpen();
    void jobOutputs_data();
    void jobOutputs();
    void jobOutputFailure_data();
    void jobOutputFailure();

private:
    void writeComment(const QString& comment);
    // Goes through app_.IniFile at the time of the call, so it follows a test that points the
    // settings at another file.
    QString storedComment() const { return ReadIniString("GENERAL", "Comment", Unset, app_.IniFile); }

    // Lives as long as the test object, so files made by one test or row are still there for the
    // next. Only the settings file is renewed by init(); a test that needs another name to be free
    // removes it itself.
    QTemporaryDir dir_;
    AppState app_;
    ScriptedPlatform platform_;
};

// QtTest runs this before each test function and again before each data row, so no row sees the
// destination, comment or messages of the one before.
void TestPrintPanel::init()
{
    app_ = AppState();
    app_.DefaultIniFile = app_.IniFile = dir_.filePath("KESTREL.INI");
    // Removed before it is written again, so that a Comment key saved by an earlier test is gone.
    QFile::remove(app_.IniFile);
    WriteAll(app_.IniFile, "[GENERAL]\r\nMaxWeeks=21\r\n");
    // The copies list gets one row for each possible player, so 12 here gives the choices 1 to 12.
    app_.season.MaxPlayers = 12;
    platform_ = ScriptedPlatform();
}

void TestPrintPanel::writeComment(const QString& comment)
{
    // A setup that cannot write its comment fails here, not later as a puzzling text in the
    // dialog.
    QVERIFY(WriteIniString("GENERAL", "Comment", comment, app_.IniFile));
}

void TestPrintPanel::reportLayout()
{
    // Set before the panel is built, since the window title and the set of visible frames depend
    // on it.
    app_.PickSheetJob = false;
    frmPrintPanel panel(app_, platform_);
    panel.show();
    QCOMPARE(panel.windowTitle(), QString("Print"));
    for (const char* name : {"fraWeek", "fraComment", "chk3dOneForEach", "lbxWeek", "txtComment"}) {
        // These may be left out of the report layout altogether.
        auto* w = panel.findChild<QWidget*>(QLatin1String(name));
        // Uses findChild() because child() fails the test on a miss, and here a missing control is
        // as good as a hidden one.
        QVERIFY2(!w || !w->isVisible(), name);
    }
    for (const char* name : {"fraPrintDest", "opt3dPrintDest_0", "opt3dPrintDest_1", "chk3dAppend", "fraCopies",
                             "lbxCopies", "spnCopies", "cmdOK", "cmdCancel"})
        QVERIFY2(child<QWidget>(panel, name)->isVisible(), name);
    // Destination, Copies and the buttons, one under the other, with nothing
    // between them and nothing cut.
    QVERIFY(child<QWidget>(panel, "fraCopies")->y() > child<QWidget>(panel, "fraPrintDest")->geometry().bottom());
    QVERIFY(child<QWidget>(panel, "cmdOK")->y() > child<QWidget>(panel, "fraCopies")->geometry().bottom());
    QCOMPARE(child<QWidget>(panel, "cmdCancel")->y(), child<QWidget>(panel, "cmdOK")->y());
    // The window has to shrink to the short layout. If OK sits at 200 and is 25 high, its bottom
    // is 224 and the panel must be less than 264 high.
    QVERIFY(panel.height() < child<QWidget>(panel, "cmdOK")->geometry().bottom() + 40);
    ShownWhole(panel);
    QCOMPARE(child<QGroupBox>(panel, "fraCopies")->title(), QString("&Copies"));
    QCOMPARE(child<QRadioButton>(panel, "opt3dPrintDest_1")->text(), QString("Clip&board"));
}

void TestPrintPanel::pickSheetLayout()
{
    app_.PickSheetJob = true;
    frmPrintPanel panel(app_, platform_);
    panel.show();
    QCOMPARE(panel.windowTitle(), QString("Print Pick Sheets"));
    // Holds the bottom edge of the control before, in spite of its name. It starts at -1 so that a
    // first control at 0 passes. Since bottom() is y + height - 1, a control directly below
    // another, with no gap, passes too.
    int lastTop = -1;
    for (const char* name : {"fraPrintDest", "fraWeek", "fraComment", "fraCopies", "cmdOK"}) {
        QWidget* w = child<QWidget>(panel, name);
        QVERIFY2(w->isVisible(), name);
        QVERIFY2(w->y() > lastTop, name);
        QVERIFY2(w->geometry().bottom() < panel.height(), name);
        lastTop = w->geometry().bottom();
    }
    QVERIFY(child<QWidget>(panel, "chk3dOneForEach")->isVisible());
    QVERIFY(!child<QCheckBox>(panel, "chk3dOneForEach")->isChecked());
    ShownWhole(panel);
    // The settings file from init() has no Comment key, so the box shows the default text.
    QCOMPARE(child<QPlainTextEdit>(panel, "txtComment")->toPlainText(), frmPrintPanel::DefaultComment());
    auto* copies = child<QListWidget>(panel, "lbxCopies");
    // Twelve rows for MaxPlayers = 12; row r carries the number r + 1, so row 11 reads "12".
    QCOMPARE(copies->count(), 12);
    QCOMPARE(copies->item(0)->text(), QString("1"));
    QCOMPARE(copies->item(11)->text(), QString("12"));
    QCOMPARE(copies->currentRow(), 0);
    QCOMPARE(platform_.busyDepth, 0);
}

void TestPrintPanel::preselectedDestination_data()
{
    // The destinations travel through the table as plain ints and are cast back to PrintDest in
    // the test.
    QTest::addColumn<bool>("pickSheets");
    QTest::addColumn<int>("last");
    QTest::addColumn<bool>("append");
    QTest::addColumn<int>("option");
    // A cancelled job falls back to the printer, while a clipboard job is offered again.
    QTest::newRow("first print of a run") << false << int(PrintDest::Printer) << false << 0;
    QTest::newRow("after a cancelled job") << false << int(PrintDest::Cancelled) << false << 0;
    QTest::newRow("after a clipboard job") << false << int(PrintDest::Clipboard) << true << 1;
    QTest::newRow("pick sheets after a clipboard job") << true << int(PrintDest::Clipboard) << false << 1;
    // Append was ticked earlier but the printer is preselected: the box keeps its tick and is
    // merely disabled.
    QTest::newRow("pick sheets after a cancelled job") << true << int(PrintDest::Cancelled) << true << 0;
}

void TestPrintPanel::preselectedDestination()
{
    QFETCH(bool, pickSheets);
    QFETCH(int, last);
    QFETCH(bool, append);
    QFETCH(int, option);
    app_.PickSheetJob = pickSheets;
    app_.PrintDestination = PrintDest(last);
    app_.AppendToClipboard = append;
    // The panel is not shown here. Checked and enabled states are settled by the constructor and
    // can be read without it.
    frmPrintPanel panel(app_, platform_);
    const bool printer = option == 0;
    QVERIFY(child<QRadioButton>(panel, option == 0 ? "opt3dPrintDest_0" : "opt3dPrintDest_1")->isChecked());
    QCOMPARE(child<QCheckBox>(panel, "chk3dAppend")->isChecked(), append);
    QCOMPARE(child<QCheckBox>(panel, "chk3dAppend")->isEnabled(), !printer);
    QCOMPARE(child<QWidget>(panel, "lbxCopies")->isEnabled(), printer);
    QCOMPARE(child<QWidget>(panel, "spnCopies")->isEnabled(), printer);
    // child() must find this box on the report rows too, so the panel has to create it even in the
    // layout that keeps it hidden.
    QCOMPARE(child<QWidget>(panel, "chk3dOneForEach")->isEnabled(), printer);
}

// Printer, one for each player, Clipboard, Printer again, then untick.
void TestPrintPanel::enableRules()
{
    app_.PickSheetJob = true;
    frmPrintPanel panel(app_, platform_);
    panel.show();
    // The focus check at the end needs an active window, because focusWidget() gives nothing while
    // the application has none.
    QVERIFY(QTest::qWaitForWindowActive(&panel));
    auto* oneForEach = child<QCheckBox>(panel, "chk3dOneForEach");
    auto* copies = child<QListWidget>(panel, "lbxCopies");
    auto* spin = child<QWidget>(panel, "spnCopies");

    click(oneForEach);
    QVERIFY(oneForEach->isChecked());
    // One sheet for each player already fixes the number, so there is nothing left to choose.
    QVERIFY(!copies->isEnabled() && !spin->isEnabled());

    click(child<QRadioButton>(panel, "opt3dPrintDest_1"));
    QVERIFY(!copies->isEnabled() && !spin->isEnabled() && !oneForEach->isEnabled());
    QVERIFY(child<QCheckBox>(panel, "chk3dAppend")->isEnabled());
    click(oneForEach); // disabled: no effect
    // The tick outlives the time on the clipboard; it is only out of reach until the printer is
    // chosen again.
    QVERIFY(oneForEach->isChecked());

    click(child<QRadioButton>(panel, "opt3dPrintDest_0"));
    QVERIFY(oneForEach->isEnabled());
    // Copies need both the printer and an unticked box. Going back to the printer alone must not
    // enable them while the tick is still there.
    QVERIFY(!copies->isEnabled() && !spin->isEnabled());
    QVERIFY(!child<QCheckBox>(panel, "chk3dAppend")->isEnabled());

    click(oneForEach);
    QVERIFY(!oneForEach->isChecked());
    QVERIFY(copies->isEnabled() && spin->isEnabled());
    // Unticking hands the focus to the list that has just become usable.
    QCOMPARE(QApplication::focusWidget(), copies);
}

void TestPrintPanel::copiesSpin()
{
    // Three players give the rows "1" to "3", so both ends of the list are a few clicks away.
    app_.season.MaxPlayers = 3;
    frmPrintPanel panel(app_, platform_);
    panel.show();
    auto* copies = child<QListWidget>(panel, "lbxCopies");
    // Already at the first row: the choice stays and the platform beeps once.
    clickSpin(panel, "spnCopies", "down");
    QCOMPARE(copies->currentRow(), 0);
    QCOMPARE(platform_.beeps, 1);
    clickSpin(panel, "spnCopies", "up");
    clickSpin(panel, "spnCopies", "up");
    QCOMPARE(copies->currentItem()->text(), QString("3"));
    QCOMPARE(platform_.beeps, 1);
    // The two steps before went from 1 to 3 without a beep. This one is past the end, so the row
    // stays and the count goes to 2.
    clickSpin(panel, "spnCopies", "up");
    QCOMPARE(copies->currentItem()->text(), QString("3"));
    QCOMPARE(platform_.beeps, 2);
    clickSpin(panel, "spnCopies", "down");
    QCOMPARE(copies->currentItem()->text(), QString("2"));
}

void TestPrintPanel::okSettles_data()
{
    QTest::addColumn<bool>("pickSheets");
    QTest::addColumn<int>("option");
    QTest::addColumn<int>("upSteps");
    QTest::addColumn<bool>("oneForEach");
    QTest::addColumn<bool>("append");
    QTest::addColumn<int>("dest");
    QTest::addColumn<int>("copies");
    QTest::addColumn<bool>("appendAfter");
    QTest::addColumn<QString>("clipboardAfter");

    // Short names for the table; the column "dest" holds one of these two.
    const int P = int(PrintDest::Printer), C = int(PrintDest::Clipboard);
    QTest::newRow("printer, one copy") << false << 0 << 0 << false << false << P << 1 << false << "old";
    QTest::newRow("printer, three copies") << false << 0 << 2 << false << false << P << 3 << false << "old";
    // The list stood at 3 when the box was ticked, yet PrintCopies becomes 0, the value that goes
    // with one sheet for each player.
    QTest::newRow("printer, one for each player") << true << 0 << 2 << true << false << P << 0 << false << "old";
    // Without Append, OK clears what the clipboard held, here "old".
    QTest::newRow("clipboard empties the clipboard") << false << 1 << 0 << false << false << C << 1 << false << "";
    QTest::newRow("clipboard with append keeps it") << false << 1 << 0 << false << true << C << 1 << true << "old";
    QTest::newRow("clipboard makes one copy whatever was chosen")
        << true << 1 << 4 << true << false << C << 1 << false << "";
}

void TestPrintPanel::okSettles()
{
    QFETCH(bool, pickSheets);
    QFETCH(int, option);
    QFETCH(int, upSteps);
    QFETCH(bool, oneForEach);
    QFETCH(bool, append);
    QFETCH(int, dest);
    QFETCH(int, copies);
    QFETCH(bool, appendAfter);
    QFETCH(QString, clipboardAfter);

    app_.PickSheetJob = pickSheets;
    // Some text must be there beforehand, or a clipboard that was emptied would look like one that
    // was left alone.
    platform_.clipboard = "old";
    frmPrintPanel panel(app_, platform_);
    panel.show();
    // Copies and the one-sheet box are set while the printer is chosen.
    for (int i = 0; i < upSteps; ++i)
        clickSpin(panel, "spnCopies", "up");
    if (oneForEach)
        click(child<QCheckBox>(panel, "chk3dOneForEach"));
    click(child<QRadioButton>(panel, option == 0 ? "opt3dPrintDest_0" : "opt3dPrintDest_1"));
    // Comes after the choice of destination, because Append is disabled while the printer is
    // chosen and a click would do nothing.
    if (append)
        click(child<QCheckBox>(panel, "chk3dAppend"));
    QTest::mouseClick(child<QPushButton>(panel, "cmdOK"), Qt::LeftButton);

    // The panel was opened with show() and not exec(), so there is no inner event loop and the
    // result can be read right after the click.
    QCOMPARE(panel.result(), int(QDialog::Accepted));
    QVERIFY(!panel.isVisible());
    QCOMPARE(int(app_.PrintDestination), dest);
    QCOMPARE(app_.PrintCopies, copies);
    QCOMPARE(app_.AppendToClipboard, appendAfter);
    QCOMPARE(platform_.clipboard, clipboardAfter);
    QCOMPARE(platform_.busyDepth, 0);
    QVERIFY(platform_.messages.empty());
}

void TestPrintPanel::weekChoiceBecomesCurrentWeek()
{
    app_.PickSheetJob = true;
    app_.CurrentWeek = 5;
    frmPrintPanel panel(app_, platform_);
    auto* weeks = child<QListWidget>(panel, "lbxWeek");
    // Matches MaxWeeks=21 in the file that init() writes.
    QCOMPARE(weeks->count(), 21);
    // Week w is row w - 1: week 5 opens on row 4, and choosing row 7 gives week 8.
    QCOMPARE(weeks->currentRow(), 4);
    weeks->setCurrentRow(7);
    // The week changes as soon as the row does, before OK and even with the panel not shown.
    QCOMPARE(app_.CurrentWeek, 8);
    clickSpin(panel, "spnWeek", "up");
    QCOMPARE(app_.CurrentWeek, 9);
}

void TestPrintPanel::commentOnClose_data()
{
    QTest::addColumn<QString>("stored");  // Unset: no key in the file
    QTest::addColumn<QString>("typed");   // Unset: left as shown
    QTest::addColumn<bool>("ok");         // OK, else Cancel
    QTest::addColumn<int>("answer");      // to the question, when asked
    QTest::addColumn<bool>("asked");
    QTest::addColumn<QString>("storedAfter");

    const int Yes = int(MsgAnswer::Yes), No = int(MsgAnswer::No);
    // The answer 0 on rows that ask nothing is a filler; the test queues an answer only when
    // "asked" is true.
    QTest::newRow("OK unchanged writes nothing") << Unset << Unset << true << 0 << false << Unset;
    QTest::newRow("OK saves a changed comment trimmed")
        << "Old note" << "  New note  " << true << 0 << false << "New note";
    // The typed text is trimmed before it is compared with the stored one, so " Old note  " counts
    // as unchanged.
    QTest::newRow("OK: blanks around the same text are no change")
        << "Old note" << " Old note  " << true << 0 << false << "Old note";
    QTest::newRow("OK: line breaks become blanks") << Unset << "two\nlines" << true << 0 << false << "two lines";
    QTest::newRow("Cancel unchanged closes without asking") << "Old note" << Unset << false << 0 << false
                                                            << "Old note";
    // The Yes route trims as OK does: the blank after "New note" is not stored.
    QTest::newRow("Cancel changed, Yes saves") << "Old note" << "New note " << false << Yes << true << "New note";
    QTest::newRow("Cancel changed, No keeps the stored comment")
        << "Old note" << "New note" << false << No << true << "Old note";
    // Refusing leaves the file without the key, so the default text is not written either.
    QTest::newRow("Cancel changed from the default, No writes nothing")
        << Unset << "New note" << false << No << true << Unset;
}

void TestPrintPanel::commentOnClose()
{
    QFETCH(QString, stored);
    QFETCH(QString, typed);
    QFETCH(bool, ok);
    QFETCH(int, answer);
    QFETCH(bool, asked);
    QFETCH(QString, storedAfter);

    // Written before the panel is built, because the dialog already holds the stored text when it
    // opens.
    if (stored != Unset)
        writeComment(stored);
    app_.PickSheetJob = true;
    frmPrintPanel panel(app_, platform_);
    panel.show();
    auto* box = child<QPlainTextEdit>(panel, "txtComment");
    QCOMPARE(box->toPlainText(), stored == Unset ? frmPrintPanel::DefaultComment() : stored);
    if (typed != Unset)
        box->setPlainText(typed);
    // Queued ahead of the click, since the question is asked and answered inside it.
    if (asked)
        platform_.answerNext(MsgAnswer(answer));
    QTest::mouseClick(child<QPushButton>(panel, ok ? "cmdOK" : "cmdCancel"), Qt::LeftButton);

    QVERIFY(!panel.isVisible());
    // app_ is fresh from init(), so the printer is preselected and OK settles on it.
    QCOMPARE(app_.PrintDestination, ok ? PrintDest::Printer : PrintDest::Cancelled);
    QCOMPARE(storedComment(), storedAfter);
    if (asked) {
        // The count is checked before the first message is read, so a question that never came
        // fails here cleanly.
        QCOMPARE(platform_.messages.size(), size_t(1));
        QCOMPARE(platform_.messages[0].text, Question);
        QCOMPARE(platform_.messages[0].buttons, MsgButtons::YesNoCancel);
        QCOMPARE(platform_.messages[0].icon, MsgIcon::Question);
        QCOMPARE(platform_.messages[0].shownTitle(), QString("Kestrel"));
    } else {
        QVERIFY(platform_.messages.empty());
    }
}

// Cancel on the question keeps the dialog; a later OK sets the destination again.
void TestPrintPanel::commentQuestionCancelKeepsDialogOpen()
{
    app_.PickSheetJob = true;
    // A destination other than the printer, so that the restored value at the end cannot be
    // mistaken for the fallback.
    app_.PrintDestination = PrintDest::Clipboard;
    frmPrintPanel panel(app_, platform_);
    panel.show();
    child<QPlainTextEdit>(panel, "txtComment")->setPlainText("Bring cash");
    platform_.answerNext(MsgAnswer::Cancel);
    // QDialog turns Escape into reject(), so the key must raise the same question as the Cancel
    // button.
    QTest::keyClick(&panel, Qt::Key_Escape);
    QVERIFY(panel.isVisible());
    QCOMPARE(platform_.messages.size(), size_t(1));
    // Already marked as cancelled although the dialog is still open. The radio button keeps the
    // real choice, and OK has to read it from there again.
    QCOMPARE(app_.PrintDestination, PrintDest::Cancelled);
    QCOMPARE(storedComment(), Unset);

    QTest::mouseClick(child<QPushButton>(panel, "cmdOK"), Qt::LeftButton);
    QVERIFY(!panel.isVisible());
    QCOMPARE(app_.PrintDestination, PrintDest::Clipboard);
    QCOMPARE(storedComment(), QString("Bring cash"));
    // Still the one message from before: OK saves the changed comment without asking.
    QCOMPARE(platform_.messages.size(), size_t(1));
}

void TestPrintPanel::failedCommentSave_data()
{
    QTest::addColumn<bool>("ok");
    QTest::newRow("OK") << true;
    QTest::newRow("Cancel, then Yes") << false;
}

// A comment that cannot be saved is reported and stays in the open dialog.
void TestPrintPanel::failedCommentSave()
{
    QFETCH(bool, ok);
    app_.PickSheetJob = true;
    frmPrintPanel panel(app_, platform_);
    panel.show();
    child<QPlainTextEdit>(panel, "txtComment")->setPlainText("Bring cash");
    // A file where the season's folder should be: the folder cannot be made.
    WriteAll(dir_.filePath("gone"), QByteArray());
    // Changed only after the panel was built, so the dialog opens normally and just the save
    // fails.
    app_.IniFile = dir_.filePath("gone/KESTREL.INI");
    // Cancel has to be answered with Yes to reach the save at all; OK goes there directly.
    if (!ok)
        platform_.answerNext(MsgAnswer::Yes);
    QTest::mouseClick(child<QPushButton>(panel, ok ? "cmdOK" : "cmdCancel"), Qt::LeftButton);

    QVERIFY(panel.isVisible());
    QCOMPARE(child<QPlainTextEdit>(panel, "txtComment")->toPlainText(), QString("Bring cash"));
    // Takes the last message because on the Cancel row the question was recorded first.
    const auto* m = platform_.lastMessage();
    QVERIFY(m);
    QCOMPARE(m->icon, MsgIcon::Exclamation);
    QVERIFY(m->text.startsWith("The Comment could not be saved to " + app_.IniFile + ".\r\n\r\n"));
    // Only a part of the reason is compared; the line above already fixes the path and the blank
    // line before it.
    QVERIFY(m->text.contains("does not exist"));
}

void TestPrintPanel::enteringCommentPutsCaretAtEnd()
{
    app_.PickSheetJob = true;
    frmPrintPanel panel(app_, platform_);
    panel.show();
    QVERIFY(QTest::qWaitForWindowActive(&panel));
    auto* box = child<QPlainTextEdit>(panel, "txtComment");
    QTextCursor start = box->textCursor();
    // Moves the caret to the start, so that finding it at the end later proves that something put
    // it there.
    start.setPosition(0);
    box->setTextCursor(start);
    // Setting focus on a widget that has it already raises no event, so it is parked on another
    // control first.
    child<QWidget>(panel, "lbxCopies")->setFocus();
    box->setFocus(Qt::TabFocusReason);
    QVERIFY(box->hasFocus());
    QCOMPARE(box->textCursor().position(), frmPrintPanel::DefaultComment().size());
}

void TestPrintPanel::printerReady_data()
{
    QTest::addColumn<QString>("button"); // cmdOK or cmdCancel
    QTest::addColumn<int>("option");
    QTest::addColumn<QString>("printer");
    QTest::addColumn<bool>("ready");
    QTest::addColumn<bool>("warned");
    QTest::addColumn<QStringList>("installed"); // empty: the default printer alone
    QTest::addColumn<QString>("chosen");        // the printer the job goes to

    const QStringList none;
    QTest::newRow("printer with a default printer") << "cmdOK" << 0 << "KestrelPDF" << true << false << none
                                                    << "KestrelPDF";
    QTest::newRow("no printer at all") << "cmdOK" << 0 << "" << false << true << none << "";
    // Without a default, the first installed printer is taken: "Office".
    QTest::newRow("printers installed, none the default")
        << "cmdOK" << 0 << "" << true << false << QStringList{"Office", "Upstairs"} << "Office";
    QTest::newRow("the default among others")
        << "cmdOK" << 0 << "Upstairs" << true << false << QStringList{"Office", "Upstairs"} << "Upstairs";
    // Only a printer job looks for a printer. The clipboard row and the PDF row go through with
    // none set up, and without a warning.
    QTest::newRow("clipboard needs no printer") << "cmdOK" << 1 << "" << true << false << none << "";
    QTest::newRow("a PDF file needs no printer") << "cmdOK" << 2 << "" << true << false << none << "";
    // Cancelling gives false as well, but silently; the warning belongs to an OK with no printer
    // to go to.
    QTest::newRow("cancelled") << "cmdCancel" << 0 << "KestrelPDF" << false << false << none << "";
    QTest::newRow("cancelled without a printer") << "cmdCancel" << 0 << "" << false << false << none << "";
}

void TestPrintPanel::printerReady()
{
    QFETCH(QString, button);
    QFETCH(int, option);
    QFETCH(QString, printer);
    QFETCH(bool, ready);
    QFETCH(bool, warned);
    QFETCH(QStringList, installed);
    QFETCH(QString, chosen);

    platform_.printerName = printer;
    platform_.printers = installed;
    // Queued on every row, though only the PDF row opens a file chooser.
    platform_.fileReplies.push_back(dir_.filePath("report.pdf"));
    bool shown = false;
    // PrinterReady opens a modal dialog and does not return until it closes. The timer is set
    // beforehand and fires inside the dialog's own event loop, where it can work the buttons.
    QTimer::singleShot(0, this, [&] {
        QWidget* panel = QApplication::activeModalWidget();
        QVERIFY(panel && panel->objectName() == "frmPrintPanel");
        // Set only after the right dialog was found. A failed check above leaves just the lambda,
        // so the test itself looks at this flag afterwards.
        shown = true;
        click(child<QRadioButton>(*panel, qPrintable(QString("opt3dPrintDest_%1").arg(option))));
        QTest::mouseClick(child<QPushButton>(*panel, qPrintable(button)), Qt::LeftButton);
    });
    QCOMPARE(PrinterReady(app_, platform_), ready);
    // The printer name is compared only when a printer job goes ahead; on the other rows "chosen"
    // is a filler.
    if (ready && option == 0)
        QCOMPARE(app_.PrintPrinter, chosen);
    QVERIFY(shown);
    QVERIFY(!QApplication::activeModalWidget());
    if (button == "cmdCancel")
        QCOMPARE(app_.PrintDestination, PrintDest::Cancelled);
    if (warned) {
        QCOMPARE(platform_.messages.size(), size_t(1));
        QCOMPARE(platform_.messages[0].text,
                 QString("No printer is set up. Add one in your system's printer settings, or print to a PDF file "
                         "or the clipboard."));
        QCOMPARE(platform_.messages[0].icon, MsgIcon::Exclamation);
        QCOMPARE(platform_.messages[0].buttons, MsgButtons::Ok);
    } else {
        QVERIFY(platform_.messages.empty());
    }
    QCOMPARE(platform_.busyDepth, 0);
    QCOMPARE(platform_.unmatchedIdles, 0);
}

void TestPrintPanel::destinations()
{
    platform_.printers = {"Office", "Upstairs", "Basement"};
    platform_.printerName = "Upstairs";
    // Both layouts go through the same steps, because the pick-sheet one offers fewer
    // destinations.
    for (bool pickSheets : {false, true}) {
        app_.PickSheetJob = pickSheets;
        frmPrintPanel panel(app_, platform_);
        panel.show();
        QCOMPARE(child<QRadioButton>(panel, "opt3dPrintDest_2")->text(), QString("P&DF file\u2026"));
        // A pick sheet is a page: printer, PDF or clipboard.
        for (const char* name : {"opt3dPrintDest_0", "opt3dPrintDest_1", "opt3dPrintDest_2"})
            QVERIFY2(child<QWidget>(panel, name)->isVisible(), name);
        for (const char* name : {"opt3dPrintDest_3", "opt3dPrintDest_4"})
            QVERIFY2(child<QWidget>(panel, name)->isVisible() == !pickSheets, name);
        ShownWhole(panel);
        auto* printers = child<QComboBox>(panel, "cboPrinter");
        QCOMPARE(printers->count(), 3);
        // The default printer is selected although it is second in the list.
        QCOMPARE(printers->currentText(), QString("Upstairs"));
        printers->setCurrentIndex(2);
        QTest::mouseClick(child<QPushButton>(panel, "cmdSetup"), Qt::LeftButton);
        // Setup must open for the printer now chosen, "Basement", and not for the default.
        QCOMPARE(platform_.pageSetups.last(), QString("Basement"));
        // Copies are pages; an HTML or CSV file is one.
        if (!pickSheets) {
            click(child<QRadioButton>(panel, "opt3dPrintDest_3"));
            QVERIFY(!child<QWidget>(panel, "lbxCopies")->isEnabled());
            QVERIFY(!printers->isEnabled());
            QVERIFY(!child<QWidget>(panel, "cmdSetup")->isEnabled());
        }
        click(child<QRadioButton>(panel, "opt3dPrintDest_2"));
        // A PDF has pages, so copies are available again, while the printer list stays off.
        QVERIFY(child<QWidget>(panel, "lbxCopies")->isEnabled());
        QVERIFY(!printers->isEnabled());
        // Leaves without OK. On the pick-sheet pass the comment was not touched, so no question
        // comes up.
        panel.reject();
    }
}

void TestPrintPanel::fileDestinations_data()
{
    QTest::addColumn<int>("option");
    QTest::addColumn<int>("upSteps");
    QTest::addColumn<QString>("extension");
    QTest::addColumn<int>("copies");
    // The number of each destination is also the suffix of its radio button, so one column serves
    // for the click and for the value expected in app_.
    QTest::newRow("PDF, two copies") << int(PrintDest::PdfFile) << 1 << ".pdf" << 2;
    // One step up sets the list to 2, but an HTML file is written once, so PrintCopies is 1. The
    // CSV row does the same from 4.
    QTest::newRow("HTML, one copy") << int(PrintDest::HtmlFile) << 1 << ".html" << 1;
    QTest::newRow("CSV, one copy") << int(PrintDest::CsvFile) << 3 << ".csv" << 1;
}

void TestPrintPanel::fileDestinations()
{
    QFETCH(int, option);
    QFETCH(int, upSteps);
    QFETCH(QString, extension);
    QFETCH(int, copies);
    app_.PrintJobName = "Kestrel - Pool Standings - Week 3";
    // A folder other than the season's, so that the two suggested paths below differ.
    QTemporaryDir out;
    const QString file = out.filePath("standings" + extension);
    // The panel only records the chosen name and writes no file, so the second run picks the same
    // name without being asked about replacing it.
    for (int run = 0; run < 2; ++run) {
        platform_.fileReplies.push_back(file);
        frmPrintPanel panel(app_, platform_);
        panel.show();
        // Each new panel starts at one copy: the PDF row steps to 2 on both runs and does not
        // carry on to 3.
        for (int i = 0; i < upSteps; ++i)
            clickSpin(panel, "spnCopies", "up");
        click(child<QRadioButton>(panel, qPrintable(QString("opt3dPrintDest_%1").arg(option))));
        QTest::mouseClick(child<QPushButton>(panel, "cmdOK"), Qt::LeftButton);
        QCOMPARE(panel.result(), int(QDialog::Accepted));
        QCOMPARE(int(app_.PrintDestination), option);
        QCOMPARE(app_.PrintFile, file);
        QCOMPARE(app_.PrintCopies, copies);
    }
    // First beside the season, then where the last file went.
    QCOMPARE(platform_.saveSuggestions,
             (QStringList{dir_.filePath("Kestrel - Pool Standings - Week 3" + extension),
                          out.filePath("Kestrel - Pool Standings - Week 3" + extension)}));
    QVERIFY(platform_.messages.empty());
    // The panel opens on the file chosen last time.
    frmPrintPanel again(app_, platform_);
    QVERIFY(child<QRadioButton>(again, qPrintable(QString("opt3dPrintDest_%1").arg(option)))->isChecked());
}

void TestPrintPanel::fileNotChosenKeepsDialogOpen()
{
    QTemporaryDir out;
    const QString there = out.filePath("there.csv");
    // Known contents, so that the check after No can tell whether the file was touched.
    WriteAll(there, "kept\n");
    frmPrintPanel panel(app_, platform_);
    panel.show();
    click(child<QRadioButton>(panel, "opt3dPrintDest_4"));
    // The chooser cancelled.
    QTest::mouseClick(child<QPushButton>(panel, "cmdOK"), Qt::LeftButton);
    QVERIFY(panel.isVisible());
    // A file that is there, not to be replaced.
    platform_.fileReplies.push_back(there);
    platform_.answerNext(MsgAnswer::No);
    QTest::mouseClick(child<QPushButton>(panel, "cmdOK"), Qt::LeftButton);
    QVERIFY(panel.isVisible());
    // One message after two clicks on OK: cancelling the chooser is silent, and only the existing
    // file raises a question.
    QCOMPARE(platform_.messages.size(), size_t(1));
    QVERIFY2(platform_.messages[0].text.contains("already exists"), qPrintable(platform_.messages[0].text));
    QCOMPARE(platform_.messages[0].buttons, MsgButtons::YesNo);
    QCOMPARE(ReadAll(there), QByteArray("kept\n"));
    // Then replaced.
    platform_.fileReplies.push_back(there);
    platform_.answerNext(MsgAnswer::Yes);
    QTest::mouseClick(child<QPushButton>(panel, "cmdOK"), Qt::LeftButton);
    QVERIFY(!panel.isVisible());
    // The destination and the file name are taken over only now that the replacement is agreed.
    QCOMPARE(app_.PrintDestination, PrintDest::CsvFile);
    QCOMPARE(app_.PrintFile, there);
}

namespace {

// A small report: a name with a comma and quotes, a half, markup.
ReportForms SmallForms()
{
    ReportForms f;
    f.Title = "Pool Standings - Test";
    f.Headings << "Week 3 - To Date";
    FormBlock b;
    // The flag marks a number column. In HTML such a cell gets the class "num", and in the files a
    // half such as 12½ comes out as 12.5.
    b.Columns = {{"Player", false}, {"Pts", true}};
    b.Rows = {{"Smith, \"Red\" & <b>Co</b>", "12\u00bd"}, {"Ann", "7"}};
    f.Blocks.push_back(b);
    return f;
}

// Feeds a job the way a report does: the structured form once, then the printed lines for each
// copy. The CSV and HTML files are built from the form and so hold the table once, whatever the
// number of copies; the PDF is built from the lines.
void PrintSmall(ReportOutput& out, int copies)
{
    out.Describe(SmallForms());
    for (int c = 0; c < copies; ++c) {
        out.PrintLine(0, "Pool Standings - Test");
        out.PrintLine(3, "Ann        7");
        // Called after the last copy too. Two copies still have to give two PDF pages, so a final
        // call adds no blank one.
        out.NewPage();
    }
    // Closes the job; the tests ask about failure only after this.
    out.EndDocument();
}

} // namespace

void TestPrintPanel::jobOutputs_data()
{
    QTest::addColumn<int>("dest");
    QTest::addColumn<QByteArray>("expected"); // the whole file, or what its text holds
    // The field with a comma is put in quotes and its own quotes are doubled, while & and the tags
    // stay as they are. The title and headings do not appear.
    QTest::newRow("CSV") << int(PrintDest::CsvFile)
                         << QByteArray("Player,Pts\n\"Smith, \"\"Red\"\" & <b>Co</b>\",12.5\nAnn,7\n");
    QTest::newRow("HTML") << int(PrintDest::HtmlFile)
                          << QByteArray("<tr><td>Smith, &quot;Red&quot; &amp; &lt;b&gt;Co&lt;/b&gt;</td>"
                                        "<td class=\"num\">12.5</td></tr>");
    // What the line "Ann        7" becomes once the runs of blanks are squeezed.
    QTest::newRow("PDF") << int(PrintDest::PdfFile) << QByteArray("Ann 7");
}

void TestPrintPanel::jobOutputs()
{
    QFETCH(int, dest);
    QFETCH(QByteArray, expected);
    app_.PrintDestination = PrintDest(dest);
    app_.PrintFile = dir_.filePath("job.out");
    // The rows share one folder and one name, so the file of the row before has to go first.
    QFile::remove(app_.PrintFile);
    {
        // The inner block destroys the output before the file is read, so nothing is still held
        // open or unwritten.
        ReportOutput out = OpenReportJob(app_, platform_, "Kestrel - Test");
        QCOMPARE(out.destination(), PrintDest(dest));
        PrintSmall(out, 2);
        // False means that there was nothing to report.
        QVERIFY2(!ReportPrintFailure(platform_, out), qPrintable(out.error()));
    }
    const QByteArray bytes = ReadAll(app_.PrintFile);
    if (dest == int(PrintDest::CsvFile)) {
        QCOMPARE(bytes, expected);
    } else if (dest == int(PrintDest::HtmlFile)) {
        QVERIFY2(bytes.contains(expected), bytes.constData());
        // Two copies were printed, yet the file holds a single table.
        QCOMPARE(bytes.count("<table>"), 1);
    } else {
        // The job itself has been checked by now; only reading the text back depends on the tool.
        if (QStandardPaths::findExecutable("pdftotext").isEmpty())
            QSKIP("pdftotext is not installed (scripts/setup.sh test)");
        QProcess p;
        p.start("pdftotext", {app_.PrintFile, "-"});
        QVERIFY(p.waitForFinished());
        const QString text = QString::fromUtf8(p.readAllStandardOutput()).simplified();
        // Two copies, a page each.
        QCOMPARE(text.count(QString::fromLatin1(expected)), 2);
        // The line end in the pattern keeps the page tree's "/Type /Pages" out of the count.
        QCOMPARE(QString::fromUtf8(ReadAll(app_.PrintFile)).count("/Type /Page\n"), 2);
    }
}

void TestPrintPanel::jobOutputFailure_data()
{
    QTest::addColumn<int>("dest");
    QTest::newRow("CSV") << int(PrintDest::CsvFile);
    QTest::newRow("HTML") << int(PrintDest::HtmlFile);
    QTest::newRow("PDF") << int(PrintDest::PdfFile);
}

void TestPrintPanel::jobOutputFailure()
{
    QFETCH(int, dest);
    app_.PrintDestination = PrintDest(dest);
    // The folder does not exist, so the file cannot be created, whichever format is asked for.
    app_.PrintFile = dir_.filePath("no such folder/job.out");
    ReportOutput out = OpenReportJob(app_, platform_, "Kestrel - Test");
    // The whole report is still sent to the failed output. It has to put up with that and keep the
    // error until the end, so that the user gets one message and not one for each line.
    PrintSmall(out, 1);
    QVERIFY(out.failed());
    QVERIFY(ReportPrintFailure(platform_, out));
    QCOMPARE(platform_.messages.size(), size_t(1));
    // The message names the file, path included.
    QVERIFY2(platform_.messages[0].text.contains(app_.PrintFile), qPrintable(platform_.messages[0].text));
    QVERIFY(!QFile::exists(app_.PrintFile));
}

} // namespace kestrel::test

KESTREL_TEST_MAIN(kestrel::test::TestPrintPanel)
#include "test_print_panel.moc"
