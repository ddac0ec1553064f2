// The Edit Team Details dialog, driven through its widgets.
#include "entry/team_names_dialog.h"

#include "dialog_test_kit.h"
#include "file_size_limit.h"
#include "season/settings_access.h"
#include "window_test_kit.h"

#include <QDir>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

using namespace kestrel;
using namespace kestrel::test;

namespace {

// Miami is not used; Dallas is renamed; Green Bay's abbreviation is stored short.
const QByteArray Original = Crlf("[GENERAL]\nMaxWeeks=2\n\n"
                                 "[TEAM]\nLocation16=<NotUsed>\nShortName16=MIA\nLocation7=Big D\nShortName10=GB\nHelmet6=0\n");

// Must match the dialog's text exactly, as the prompt is compared in full.
const QString LocationPrompt = QStringLiteral(
    "Change the name of the Team Location below and press OK, or press Cancel to exit without any changes:");
const QString Question = QStringLiteral("The Team list has been changed.\r\n\r\nDo you want to save the changes?");

} // namespace

// QObject has to be the first base class for moc. The fixture base supplies the season, the
// platform and the open dialog. The tests share one path: the file is prepared, the dialog opened,
// entries edited through queued replies and a closing button pressed; then the file bytes and the
// season are compared.
class TestTeamNamesDialog : public QObject, private kestrel::test::DialogFixture<frmTeamNames> {
    Q_OBJECT

private slots:
    void init();

    void opening();
    void longLocation_isShortened();
    void abbreviationOnly_data();
    void abbreviationOnly();
    void abbreviationBackToBuiltIn_removesKey();
    void bracketInLocation_keptApart();
    void cancelledLocation_changesNothing();
    void doubleClick_edits();
    void defaults_data();
    void defaults();
    void okWithoutEdits_writesNothing();
    void closeQuestion_data();
    void closeQuestion();
    void failedSave_keepsDialogAndFile_data();
    void failedSave_keepsDialogAndFile();

private:
    // Looks the list up through dialog_ on each call, so it follows a dialog opened later in the
    // same test. A dialog must be open.
    QListWidget& list() { return *child<QListWidget>(*dialog_, "lbxTeamNames"); }
    // Edits the entry shown as text with the two answers ("" = Cancel).
    void edit(const QString& text, const QString& location, const QString& shortName);
    // The keys land at the end of the file, which is right only because TEAM is the last section
    // of Original. It serves both as a prepared file and as the expected result of a save.
    QByteArray withTeamKeys(const QByteArray& keys) const { return Original + Crlf(keys); }
};

void TestTeamNamesDialog::init()
{
    // Runs before every data row, so each one starts from the same file.
    startSeason(Original);
}

void TestTeamNamesDialog::edit(const QString& text, const QString& location, const QString& shortName)
{
    // The order matters: a row must be selected before cmdEdit is enabled, and the replies must be
    // waiting when the click raises the prompts.
    ClickRow(list(), text);
    f_.platform.replyNext(location);
    // A cancelled location ends the edit without a second prompt. A reply queued for it would be
    // left over and answer some later prompt.
    if (!location.isEmpty())
        f_.platform.replyNext(shortName);
    click(child<QPushButton>(*dialog_, "cmdEdit"));
}

void TestTeamNamesDialog::opening()
{
    dialog_ = open();
    QCOMPARE(dialog_->windowTitle(), QString("Edit Team Details - Current"));
    const QStringList shown = ListTexts(list());
    // The 30 built-in teams less Miami, which the file marks as not used.
    QCOMPARE(shown.size(), 29);
    QCOMPARE(shown.first(), QString("Arizona (Ari)"));
    // Sorting uses the changed name: Big D follows Arizona and Atlanta, where Dallas would have
    // come after Buffalo and others.
    QCOMPARE(shown[2], QString("Big D (Dal)"));
    QVERIFY(shown.contains("Green Bay (GB )"));
    QVERIFY(shown.contains("Kansas City (KC )"));
    QVERIFY(!shown.filter("Miami").size());
    // There is nothing to edit until a row is selected, so the button starts disabled.
    QVERIFY(!child<QPushButton>(*dialog_, "cmdEdit")->isEnabled());
    ClickRow(list(), "Buffalo (Buf)");
    QVERIFY(child<QPushButton>(*dialog_, "cmdEdit")->isEnabled());
    QCOMPARE(f_.platform.busyDepth, 0);
}

// The typed name loses its outer blanks first and is then cut to 13 characters. The empty second
// answer cancels the abbreviation only; the new location is kept.
void TestTeamNamesDialog::longLocation_isShortened()
{
    dialog_ = open();
    edit("Arizona (Ari)", "  Winnipeg Blue Bombers ", "");
    QCOMPARE(f_.platform.inputs.size(), std::size_t(2));
    QCOMPARE(f_.platform.inputs[0].title, QString("Edit Team Location"));
    QCOMPARE(f_.platform.inputs[0].prompt, LocationPrompt);
    QCOMPARE(f_.platform.inputs[0].defaultText, QString("Arizona"));
    QCOMPARE(f_.platform.messages.size(), std::size_t(1));
    QCOMPARE(f_.platform.messages[0].text,
             QString("Your entry of 'Winnipeg Blue Bombers' will have to be shortened to 'Winnipeg Blue' to ensure it "
                     "is displayed consistently throughout Kestrel."));
    // The second prompt already uses the shortened name, so the cut happens between the two
    // prompts.
    QCOMPARE(f_.platform.inputs[1].title, QString("Edit Team Abbreviation"));
    QCOMPARE(f_.platform.inputs[1].prompt,
             QString("Change the abbreviated name of Winnipeg Blue (max 3 chars.) and press OK, or press Cancel to "
                     "exit without any changes:"));
    QCOMPARE(f_.platform.inputs[1].defaultText, QString("Ari"));
    QCOMPARE(list().currentItem()->text(), QString("Winnipeg Blue (Ari)"));

    click(child<QPushButton>(*dialog_, "cmdOK"));
    QVERIFY(!dialog_->isVisible());
    // Only the location is written, since the abbreviation was left at its built-in value.
    QCOMPARE(ReadAll(f_.app.IniFile), withTeamKeys("Location1=Winnipeg Blue\n"));
    QCOMPARE(f_.app.season.TeamLocation[1], QString("Winnipeg Blue"));
    // Saving must not put a team back in use: Miami's marker survives in the season.
    QCOMPARE(f_.app.season.TeamLocation[16], QString("<NotUsed>"));
}

void TestTeamNamesDialog::abbreviationOnly_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("messages");
    QTest::newRow("three letters") << "Phx" << QByteArray("ShortName1=Phx\n") << "Arizona (Phx)" << 0;
    // The padding blank belongs to the list and the season; the file gets the trimmed Az.
    QTest::newRow("two letters: stored trimmed, shown with a blank") << "Az" << QByteArray("ShortName1=Az\n") << "Arizona (Az )" << 0;
    QTest::newRow("four letters cut") << "Ariz" << QByteArray("ShortName1=Ari\n") << "Arizona (Ari)" << 1;
}

void TestTeamNamesDialog::abbreviationOnly()
{
    QFETCH(QString, answer);
    QFETCH(QByteArray, key);
    QFETCH(QString, shown);
    QFETCH(int, messages);
    dialog_ = open();
    edit("Arizona (Ari)", "Arizona", answer);
    QCOMPARE(int(f_.platform.messages.size()), messages);
    // The edited entry stays selected, although its text and possibly its place in the list have
    // changed.
    QCOMPARE(list().currentItem()->text(), shown);
    click(child<QPushButton>(*dialog_, "cmdOK"));
    // "Ariz" cut to the built-in "Ari" is no change at all.
    QCOMPARE(ReadAll(f_.app.IniFile), messages ? Original : withTeamKeys(key));
    // The text Arizona and its opening bracket take 9 characters, so the three from position 9 are
    // the padded abbreviation, such as Az with its blank.
    QCOMPARE(f_.app.season.TeamShortName[1], shown.mid(9, 3));
}

void TestTeamNamesDialog::abbreviationBackToBuiltIn_removesKey()
{
    // Written before the dialog opens, because opening is when the team keys are read.
    WriteAll(f_.app.IniFile, withTeamKeys("ShortName1=Phx\n"));
    dialog_ = open();
    edit("Arizona (Phx)", "Arizona", "Ari");
    click(child<QPushButton>(*dialog_, "cmdOK"));
    // Going back to the built-in abbreviation removes the key with its line, so the file equals
    // the one from before it was added.
    QCOMPARE(ReadAll(f_.app.IniFile), Original);
    QCOMPARE(f_.app.season.TeamShortName[1], QString("Ari"));
}

// The text in the list cannot be split reliably when the location has brackets of its own. The
// prompts must offer the two parts from the entry itself.
void TestTeamNamesDialog::bracketInLocation_keptApart()
{
    dialog_ = open();
    edit("Arizona (Ari)", "Ari (West)", "");
    QCOMPARE(list().currentItem()->text(), QString("Ari (West) (Ari)"));
    edit("Ari (West) (Ari)", "", "");
    // The first edit asked twice, so this is the third prompt, index 2. It must offer the whole
    // location and not stop at the first bracket.
    QCOMPARE(f_.platform.inputs[2].defaultText, QString("Ari (West)"));
    edit("Ari (West) (Ari)", "Ari (West)", "");
    // The cancelled edit added one prompt and this one two, which makes index 4 the abbreviation
    // prompt.
    QCOMPARE(f_.platform.inputs[4].defaultText, QString("Ari"));
    click(child<QPushButton>(*dialog_, "cmdOK"));
    QCOMPARE(ReadAll(f_.app.IniFile), withTeamKeys("Location1=Ari (West)\n"));
    QCOMPARE(f_.app.season.TeamLocation[1], QString("Ari (West)"));
    QCOMPARE(f_.app.season.TeamShortName[1], QString("Ari"));
}

void TestTeamNamesDialog::cancelledLocation_changesNothing()
{
    dialog_ = open();
    // The third argument is never queued here, because an empty location stands for Cancel.
    edit("Buffalo (Buf)", "", "Bil");
    QCOMPARE(f_.platform.inputs.size(), std::size_t(1));
    QCOMPARE(list().currentItem()->text(), QString("Buffalo (Buf)"));
    QCOMPARE(list().count(), 29);
    // The same answers change nothing either.
    edit("Buffalo (Buf)", "Buffalo", "Buf");
    // Cancel closes without a question: what counts is a difference in the entries, not that the
    // prompts were answered.
    click(child<QPushButton>(*dialog_, "cmdCancel"));
    QVERIFY(!dialog_->isVisible());
    QVERIFY(f_.platform.messages.empty());
}

void TestTeamNamesDialog::doubleClick_edits()
{
    dialog_ = open();
    const int row = ListTexts(list()).indexOf("Chicago (Chi)");
    QVERIFY(row >= 0);
    // Both replies are queued before the double-click, which raises the same two prompts as the
    // Edit button.
    f_.platform.replyNext("Chicago");
    f_.platform.replyNext("CHI");
    DoubleClick(list(), row);
    QCOMPARE(f_.platform.inputs.size(), std::size_t(2));
    QVERIFY(ListTexts(list()).contains("Chicago (CHI)"));
}

void TestTeamNamesDialog::defaults_data()
{
    QTest::addColumn<int>("answer");
    QTest::newRow("Yes") << int(MsgAnswer::Yes);
    QTest::newRow("No") << int(MsgAnswer::No);
}

// Every Location and ShortName key of a team in use goes; Miami, not in use, keeps its keys.
void TestTeamNamesDialog::defaults()
{
    QFETCH(int, answer);
    WriteAll(f_.app.IniFile, withTeamKeys("ShortName30=Pan\n"));
    dialog_ = open();
    // This edit shows both outcomes: with No it is still in the list, with Yes it is gone when the
    // dialog is opened again.
    edit("Buffalo (Buf)", "Bills", ""); // an edit Defaults does away with
    f_.platform.answerNext(MsgAnswer(answer));
    click(child<QPushButton>(*dialog_, "cmdDefaults"));
    QCOMPARE(f_.platform.messages.size(), std::size_t(1));
    QCOMPARE(f_.platform.messages[0].text,
             QString("This will reset all Team details to the built-in defaults.\r\n\r\nAre you sure?"));
    QCOMPARE(f_.platform.messages[0].buttons, MsgButtons::YesNo);
    if (answer == int(MsgAnswer::No)) {
        // Refusing leaves everything as it was: the dialog stays open, the edit is kept and the
        // file still has its keys.
        QVERIFY(dialog_->isVisible());
        QVERIFY(ListTexts(list()).contains("Bills (Buf)"));
        QCOMPARE(ReadAll(f_.app.IniFile), withTeamKeys("ShortName30=Pan\n"));
        return;
    }
    QVERIFY(!dialog_->isVisible());
    // Location7, ShortName10 and ShortName30 have gone. Helmet6 stays in the same section because
    // it is neither a location nor an abbreviation.
    QCOMPARE(ReadAll(f_.app.IniFile),
             Crlf("[GENERAL]\nMaxWeeks=2\n\n[TEAM]\nLocation16=<NotUsed>\nShortName16=MIA\nHelmet6=0\n"));
    // The season must follow the file at once, without being loaded again.
    QCOMPARE(f_.app.season.TeamLocation[7], QString("Dallas"));
    QCOMPARE(f_.app.season.TeamShortName[30], QString("Car"));
    QCOMPARE(f_.app.season.TeamLocation[16], QString("<NotUsed>"));

    // Opening again reads the teams afresh, so neither Big D nor the edit to Bills may return.
    dialog_ = open();
    const QStringList shown = ListTexts(list());
    QCOMPARE(shown.size(), 29);
    QVERIFY(shown.contains("Dallas (Dal)"));
    QVERIFY(shown.contains("Buffalo (Buf)"));
}

void TestTeamNamesDialog::okWithoutEdits_writesNothing()
{
    dialog_ = open();
    click(child<QPushButton>(*dialog_, "cmdOK"));
    QVERIFY(!dialog_->isVisible());
    // The file holds ShortName10=GB, which is the built-in value. It must survive, since only
    // edited entries lose such a key.
    QCOMPARE(ReadAll(f_.app.IniFile), Original);
}

void TestTeamNamesDialog::closeQuestion_data()
{
    // The shared rows supply the columns answer, closed and saved, which the test fetches.
    CloseQuestionData(false);
}

void TestTeamNamesDialog::closeQuestion()
{
    QFETCH(int, answer);
    QFETCH(bool, closed);
    QFETCH(bool, saved);
    dialog_ = open();
    edit("Denver (Den)", "Mile High", "");
    f_.platform.answerNext(MsgAnswer(answer));
    // Escape has to ask the question before closing, with the answer already queued.
    QTest::keyClick(dialog_.get(), Qt::Key_Escape);
    VerifyChangedQuestion(f_.platform, Question);
    QCOMPARE(!dialog_->isVisible(), closed);
    // Only a saved edit reaches the file and the season; after No or Cancel both still have
    // Denver.
    QCOMPARE(ReadAll(f_.app.IniFile), saved ? withTeamKeys("Location8=Mile High\n") : Original);
    QCOMPARE(f_.app.season.TeamLocation[8], saved ? QString("Mile High") : QString("Denver"));
}

void TestTeamNamesDialog::failedSave_keepsDialogAndFile_data()
{
    // Each row names a different way into the save, and all of them must fail alike.
    QTest::addColumn<QString>("how"); // the button, or "question"
    QTest::newRow("OK") << "cmdOK";
    QTest::newRow("Cancel, then Yes") << "question";
    QTest::newRow("Defaults") << "cmdDefaults";
}

void TestTeamNamesDialog::failedSave_keepsDialogAndFile()
{
    QFETCH(QString, how);
    dialog_ = open();
    edit("Denver (Den)", "Mile High", "MH");
    {
        // The limit makes the write fail part of the way. It ends with the block, so the second
        // attempt below can succeed.
        const kestrel::test::FileSizeLimit full(16);
        // Without a limit in force the save would succeed and the checks below would say nothing
        // about failure.
        QVERIFY(full.active());
        // Cancel and Defaults each ask a question that this Yes answers. OK asks none, so there
        // the answer stays queued.
        f_.platform.answerNext(MsgAnswer::Yes);
        click(child<QPushButton>(*dialog_, how == "question" ? QString("cmdCancel") : how));
    }
    QVERIFY(dialog_->isVisible());
    QCOMPARE(ReadAll(f_.app.IniFile), Original);
    // The INI file must be the only one in the folder, hidden files included, so a failed save
    // leaves no partial or temporary file behind.
    QCOMPARE(QDir(f_.folder).entryList(QDir::Files | QDir::Hidden), QStringList{"KESTREL.INI"});
    VerifySaveFailure(f_.platform, "The Team list", f_.app.IniFile);
    // The season keeps its old names because the file was not written, even where Defaults would
    // have turned Big D back into Dallas.
    QCOMPARE(f_.app.season.TeamLocation[8], QString("Denver"));
    QCOMPARE(f_.app.season.TeamLocation[7], QString("Big D"));
    // Every edit is still there, a failed Defaults included.
    QVERIFY(ListTexts(list()).contains("Mile High (MH )"));
    QCOMPARE(list().count(), 29);
    QCOMPARE(f_.platform.busyDepth, 0);

    // Drops the Yes that the OK row left unused, so that the second attempt starts with no answers
    // waiting.
    f_.platform.answers.clear();
    click(child<QPushButton>(*dialog_, "cmdOK"));
    QVERIFY(!dialog_->isVisible());
    // The second attempt saves the edit itself, also after a failed Defaults, whose reset must not
    // be remembered.
    QCOMPARE(ReadAll(f_.app.IniFile), withTeamKeys("Location8=Mile High\nShortName8=MH\n"));
}

KESTREL_TEST_MAIN(TestTeamNamesDialog)
#include "test_team_names_dialog.moc"
