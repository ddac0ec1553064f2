// The Options dialog, driven through its widgets.
#include "app/options_dialog.h"

#include "dialog_test_kit.h"
#include "file_size_limit.h"
#include "window_test_kit.h"

#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace kestrel;
using namespace kestrel::test;

namespace {

// The season file each test starts from. TieBust holds the word yes, so a save that rewrote
// untouched settings would show up as a changed value. MaxWeeks and the [TEAM] section have no
// control in this dialog and must come through a save as they are. MinPoolWeeks and TieBreak are
// absent, which covers the defaults and the adding of new keys.
const QByteArray Original = Crlf("[GENERAL]\nPoolSort=1\nTieBust=yes\nMinPoolGames=40\nMaxWeeks=3\n\n[TEAM]\nHelmet6=0\n");

const QString Question = QStringLiteral("Options have been changed.\r\n\r\nDo you want to save the changes?");

// The dialog's fifteen input controls, for the tooltip test. A control added to the dialog has to
// be added here too, or its tooltip goes unchecked.
const char* const Controls[] = {
    "opt3dPoolSort_0", "opt3dPoolSort_1", "opt3dPoolSort_2", "opt3dPoolSort_3", "txtMinGames", "txtMinWeeks",
    "opt3dTieBreak_0", "opt3dTieBreak_1", "chk3dTieBreakBust", "opt3dSpreadEntry_0", "opt3dSpreadEntry_1",
    "chk3dIgnoreSpread", "chk3dConvertHalves", "chk3dIncludeTearoff", "chk3dConfidenceAlways",
};

} // namespace

// Each test opens the dialog on a fresh copy of Original, works its widgets, and then looks at the
// result from outside: the bytes of the season file, the season held in memory, and the messages
// and beeps the scripted platform recorded. The fixture supplies f_, dialog_ and open(). Whatever
// a test wants the dialog to show has to be in f_ before open() is called.
class TestOptionsDialog : public QObject, private kestrel::test::DialogFixture<frmOptions> {
    Q_OBJECT

private slots:
    void init();

    void opening();
    void captions_data();
    void captions();
    void everyRule_hasATooltip();
    void numberBoxes_data();
    void numberBoxes();
    void focusingNumberBox_selectsAll();
    void clickingBack_clearsChange();
    void tearoffOnly_writesOnlyTearoff();
    void unchanged_writesNothing();
    void everyRule_writtenInOrderAndHeld();
    void closeQuestion_data();
    void closeQuestion();
    void failedSave_keepsDialogAndFile_data();
    void failedSave_keepsDialogAndFile();

private:
};

// Qt Test runs this before each test function and again before each data row, so a row that saves
// cannot change what the next row reads.
void TestOptionsDialog::init()
{
    startSeason(Original);
}

void TestOptionsDialog::opening()
{
    // SpreadEntry and ConvertHalves are shown as the program holds them.
    f_.app.season.SpreadEntry = 1;
    // Original has no SpreadEntry or ConvertHalves key, so the two checked controls below can have
    // got their state from memory alone.
    f_.app.season.ConvertHalves = true;
    dialog_ = open();
    QCOMPARE(dialog_->windowTitle(), QString("Options"));
    QVERIFY(child<QRadioButton>(*dialog_, "opt3dPoolSort_1")->isChecked());
    QCOMPARE(child<QLineEdit>(*dialog_, "txtMinGames")->text(), QString("40"));
    QCOMPARE(child<QLineEdit>(*dialog_, "txtMinWeeks")->text(), QString("0")); // no key
    QVERIFY(child<QRadioButton>(*dialog_, "opt3dTieBreak_0")->isChecked());
    // The file says TieBust=yes, so the word has to be read as true, not just the digit 1.
    QVERIFY(child<QCheckBox>(*dialog_, "chk3dTieBreakBust")->isChecked());
    QVERIFY(child<QRadioButton>(*dialog_, "opt3dSpreadEntry_1")->isChecked());
    QVERIFY(!child<QCheckBox>(*dialog_, "chk3dIgnoreSpread")->isChecked());
    QVERIFY(child<QCheckBox>(*dialog_, "chk3dConvertHalves")->isChecked());
    QVERIFY(!child<QCheckBox>(*dialog_, "chk3dIncludeTearoff")->isChecked());
    QVERIFY(!child<QCheckBox>(*dialog_, "chk3dConfidenceAlways")->isChecked());
    QCOMPARE(f_.platform.busyDepth, 0);
    QCOMPARE(f_.platform.beeps, 0);
}

// Each row is a widget name and its caption with a bar between. The captions keep their
// ampersands, which mark the keyboard shortcuts in Qt, so a moved shortcut fails here as well.
void TestOptionsDialog::captions_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    const QStringList rows = {
        "fra3dPoolSort|Pool Sort Order", "opt3dPoolSort_0|&Percentage", "opt3dPoolSort_1|Total &Wins",
        "opt3dPoolSort_2|T&ie Break", "opt3dPoolSort_3|&Confidence Points", "lblMinGames|Min. &Games:",
        "lblMinWeeks|Min. W&eeks:", "fra3dTieBreak|Tie Break Method", "opt3dTieBreak_0|&Total Points",
        "opt3dTieBreak_1|Winning &Margin", "chk3dTieBreakBust|&Busts if higher than actual",
        "fra3dSpreadEntry|Point Spread Entry", "opt3dSpreadEntry_0|&Underdog", "opt3dSpreadEntry_1|&Favorite",
        "chk3dIgnoreSpread|Ignore Point &Spread values in Pool", "fra3dMiscellaneous|Miscellaneous",
        QString::fromUtf8("chk3dConvertHalves|Con&vert '½' characters to '.5' for Clipboard"),
        "chk3dIncludeTearoff|Include Player Tear-&Off on Pick Sheets",
        "chk3dConfidenceAlways|&Always enter and show Confidence Points", "cmdOK|OK", "cmdCancel|Cancel"};
    // The name ends at the first bar and the caption is all that follows it. The name also labels
    // the row, so a failure says which widget is wrong.
    for (const QString& row : rows)
        QTest::newRow(qPrintable(row.section(u'|', 0, 0))) << row.section(u'|', 0, 0) << row.section(u'|', 1);
}

void TestOptionsDialog::captions()
{
    QFETCH(QString, name);
    QFETCH(QString, caption);
    dialog_ = open();
    QWidget* w = child<QWidget>(*dialog_, name);
    // Stays empty for a widget that is neither a button, a group box nor a label. No caption in
    // the table is empty, so such a widget fails the comparison instead of passing unseen.
    QString shown;
    if (auto* b = qobject_cast<QAbstractButton*>(w))
        shown = b->text();
    else if (auto* g = qobject_cast<QGroupBox*>(w))
        shown = g->title();
    else if (auto* l = qobject_cast<QLabel*>(w))
        shown = l->text();
    QCOMPARE(shown, caption);
}

void TestOptionsDialog::everyRule_hasATooltip()
{
    dialog_ = open();
    // A set keeps equal texts once, so two controls sharing a tooltip leave it smaller than the
    // list of controls, and the size check at the end fails.
    QSet<QString> tips;
    for (const char* name : Controls) {
        const QString tip = child<QWidget>(*dialog_, name)->toolTip();
        QVERIFY2(!tip.isEmpty(), name);
        QVERIFY2(!tip.contains(u'\n'), name);
        tips.insert(tip);
    }
    QCOMPARE(tips.size(), int(std::size(Controls))); // each says its own thing
}

// Too many digits cost a beep and leave the last ones typed: 1234 becomes 234 in the games box,
// 123 becomes 23 in the weeks box. A minus sign is dropped without a beep. No trace of the 40 from
// the file remains, so the typing replaces the old value.
void TestOptionsDialog::numberBoxes_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("beeps");
    QTest::newRow("games, four digits") << "txtMinGames" << "1234" << "234" << 1;
    QTest::newRow("games, minus sign") << "txtMinGames" << "-5" << "5" << 0;
    QTest::newRow("weeks, three digits") << "txtMinWeeks" << "123" << "23" << 1;
}

void TestOptionsDialog::numberBoxes()
{
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(int, beeps);
    dialog_ = open();
    type(child<QLineEdit>(*dialog_, box), typed);
    QCOMPARE(child<QLineEdit>(*dialog_, box)->text(), shown);
    QCOMPARE(f_.platform.beeps, beeps);
}

void TestOptionsDialog::focusingNumberBox_selectsAll()
{
    dialog_ = open();
    // A click gives a widget the keyboard focus only in an active window, so the test waits for
    // that first.
    QVERIFY(QTest::qWaitForWindowActive(dialog_.get()));
    auto* box = child<QLineEdit>(*dialog_, "txtMinGames");
    // Clears any selection left from opening, so that the one found below must come from the
    // click.
    box->deselect();
    QTest::mouseClick(box, Qt::LeftButton);
    // Retried for a while, because the selection may be made after the click event itself has been
    // handled.
    QTRY_COMPARE(box->selectedText(), QString("40"));
}

// Changes that end where they began do not count as changes. Pool sort goes from 1 to 2 and back,
// the box is clicked twice, and 040 is the same number as the stored 40. Cancel must therefore
// close the dialog without asking.
void TestOptionsDialog::clickingBack_clearsChange()
{
    dialog_ = open();
    click(child<QRadioButton>(*dialog_, "opt3dPoolSort_2"));
    click(child<QRadioButton>(*dialog_, "opt3dPoolSort_1"));
    click(child<QCheckBox>(*dialog_, "chk3dTieBreakBust"));
    click(child<QCheckBox>(*dialog_, "chk3dTieBreakBust"));
    type(child<QLineEdit>(*dialog_, "txtMinGames"), "040");
    click(child<QPushButton>(*dialog_, "cmdCancel"));
    QVERIFY(!dialog_->isVisible());
    QVERIFY(f_.platform.messages.empty());
    QCOMPARE(ReadAll(f_.app.IniFile), Original);
}

void TestOptionsDialog::tearoffOnly_writesOnlyTearoff()
{
    dialog_ = open();
    click(child<QCheckBox>(*dialog_, "chk3dIncludeTearoff"));
    click(child<QPushButton>(*dialog_, "cmdOK"));
    QVERIFY(!dialog_->isVisible());
    // The new key goes at the end of [GENERAL], ahead of the blank line that parts it from [TEAM].
    // TieBust keeps its yes, since a setting that did not change is not written again.
    QCOMPARE(ReadAll(f_.app.IniFile),
             Crlf("[GENERAL]\nPoolSort=1\nTieBust=yes\nMinPoolGames=40\nMaxWeeks=3\nTearoff=1\n\n[TEAM]\nHelmet6=0\n"));
}

void TestOptionsDialog::unchanged_writesNothing()
{
    dialog_ = open();
    click(child<QPushButton>(*dialog_, "cmdOK"));
    QVERIFY(!dialog_->isVisible());
    QCOMPARE(ReadAll(f_.app.IniFile), Original);
    QVERIFY(f_.platform.messages.empty());
}

// The controls are worked in the reverse of the order in which the new keys are expected, from
// ConfidenceAlways back to MinPoolWeeks. The order in the file must come from the save, not from
// the clicks.
void TestOptionsDialog::everyRule_writtenInOrderAndHeld()
{
    dialog_ = open();
    for (const char* name : {"chk3dConfidenceAlways", "chk3dIncludeTearoff", "chk3dConvertHalves", "chk3dIgnoreSpread",
                             "chk3dTieBreakBust"})
        click(child<QCheckBox>(*dialog_, name));
    for (const char* name : {"opt3dSpreadEntry_1", "opt3dTieBreak_1", "opt3dPoolSort_3"})
        click(child<QRadioButton>(*dialog_, name));
    type(child<QLineEdit>(*dialog_, "txtMinWeeks"), "9");
    type(child<QLineEdit>(*dialog_, "txtMinGames"), "120");
    click(child<QPushButton>(*dialog_, "cmdOK"));
    QVERIFY(!dialog_->isVisible());
    // Keys the file already had change on their own lines: TieBust goes from yes to 0 because its
    // box started checked. New keys follow MaxWeeks, the last line of the section.
    QCOMPARE(ReadAll(f_.app.IniFile),
             Crlf("[GENERAL]\nPoolSort=3\nTieBust=0\nMinPoolGames=120\nMaxWeeks=3\nMinPoolWeeks=9\nTieBreak=1\n"
                  "SpreadEntry=1\nIgnoreSpread=1\nConvertHalves=1\nTearoff=1\nConfidenceAlways=1\n\n[TEAM]\nHelmet6=0\n"));
    // The season in memory has to agree with the file as soon as OK returns, with no reload.
    const Season& s = f_.app.season;
    QCOMPARE(s.PoolSort, 3);
    QCOMPARE(s.TieBreak, 1);
    QVERIFY(!s.TieBust);
    QCOMPARE(s.SpreadEntry, 1);
    QVERIFY(s.IgnoreSpread);
    QVERIFY(s.ConvertHalves);
    QCOMPARE(f_.platform.busyDepth, 0);
}

// The rows come from the shared kit and must provide the columns answer, closed and saved, which
// the test fetches by those names.
void TestOptionsDialog::closeQuestion_data()
{
    CloseQuestionData(false);
}

void TestOptionsDialog::closeQuestion()
{
    QFETCH(int, answer);
    QFETCH(bool, closed);
    QFETCH(bool, saved);
    dialog_ = open();
    click(child<QRadioButton>(*dialog_, "opt3dTieBreak_1"));
    // The answer is queued ahead of the key press, because the question is asked while Escape is
    // being handled.
    f_.platform.answerNext(MsgAnswer(answer));
    QTest::keyClick(dialog_.get(), Qt::Key_Escape);
    VerifyChangedQuestion(f_.platform, Question);
    QCOMPARE(!dialog_->isVisible(), closed);
    // An answer that does not save leaves memory at 0, whether or not the dialog closes.
    QCOMPARE(f_.app.season.TieBreak, saved ? 1 : 0);
    QCOMPARE(ReadAll(f_.app.IniFile),
             saved ? Crlf("[GENERAL]\nPoolSort=1\nTieBust=yes\nMinPoolGames=40\nMaxWeeks=3\nTieBreak=1\n\n[TEAM]\nHelmet6=0\n")
                   : Original);
}

// The same failing save is reached in two ways: straight from OK, or from Cancel with Yes to the
// question.
void TestOptionsDialog::failedSave_keepsDialogAndFile_data()
{
    QTest::addColumn<bool>("viaQuestion");
    QTest::newRow("OK") << false;
    QTest::newRow("Cancel, then Yes") << true;
}

void TestOptionsDialog::failedSave_keepsDialogAndFile()
{
    QFETCH(bool, viaQuestion);
    dialog_ = open();
    click(child<QRadioButton>(*dialog_, "opt3dPoolSort_0"));
    click(child<QCheckBox>(*dialog_, "chk3dIgnoreSpread"));
    {
        // Sixteen bytes is less than the season file needs, so the save cannot complete. The limit
        // ends with this block, which lets the second save below succeed.
        const kestrel::test::FileSizeLimit full(16);
        QVERIFY(full.active());
        if (viaQuestion)
            f_.platform.answerNext(MsgAnswer::Yes);
        click(child<QPushButton>(*dialog_, viaQuestion ? "cmdCancel" : "cmdOK"));
    }
    QVERIFY(dialog_->isVisible());
    QCOMPARE(ReadAll(f_.app.IniFile), Original);
    // Hidden files are listed too, so a partly written temporary file left behind would be found.
    QCOMPARE(QDir(f_.folder).entryList(QDir::Files | QDir::Hidden), QStringList{"KESTREL.INI"});
    // By way of Cancel there are two messages, the question and then the failure; by way of OK
    // there is just the failure.
    QCOMPARE(f_.platform.messages.size(), std::size_t(viaQuestion ? 2 : 1));
    VerifySaveFailure(f_.platform, "The Options", f_.app.IniFile);
    // Memory keeps the old values, in step with the file, while the widgets keep what the user
    // chose.
    QCOMPARE(f_.app.season.PoolSort, 1);
    QVERIFY(!f_.app.season.IgnoreSpread);
    QVERIFY(child<QRadioButton>(*dialog_, "opt3dPoolSort_0")->isChecked());
    QVERIFY(child<QCheckBox>(*dialog_, "chk3dIgnoreSpread")->isChecked());
    QCOMPARE(f_.platform.busyDepth, 0);

    // The choices survived the failure, so a second OK saves them without any more clicks.
    click(child<QPushButton>(*dialog_, "cmdOK"));
    QVERIFY(!dialog_->isVisible());
    QCOMPARE(ReadAll(f_.app.IniFile), Crlf("[GENERAL]\nPoolSort=0\nTieBust=yes\nMinPoolGames=40\nMaxWeeks=3\nIgnoreSpread=1\n\n"
                                         "[TEAM]\nHelmet6=0\n"));
    QCOMPARE(f_.app.season.PoolSort, 0);
}

// The class has Q_OBJECT and lives in a source file, so the moc output has to be included here,
// after the class.
KESTREL_TEST_MAIN(TestOptionsDialog)
#include "test_options_dialog.moc"
