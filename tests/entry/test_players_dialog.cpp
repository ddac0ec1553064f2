// The Enter Player Details dialog, driven through its widgets on a small season.
#include "built_in_league.h"
#include "entry/players_dialog.h"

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

// Ann 1, Bob 2, Cy 3; Bob and Cy have picks and confidence values.
const QByteArray Original = Crlf("[GENERAL]\nMaxPlayers=3\nMaxWeeks=2\n\n"
                                 "[PLAYER1]\nName=Ann\nWeek1=12000000000000007\n\n"
                                 "[PLAYER2]\nName=Bob\nWeek1=21000000000000010\nConf1=123456789ABCDEF\nWeek2=11000000000000003\n\n"
                                 "[PLAYER3]\nName=Cy\nConf2=FEDCBA987654321\n");

// The texts are compared whole, line breaks included, so a change of wording in the dialog has to
// be made here too.
const QString Question = QStringLiteral("The Player list has been changed.\r\n\r\nDo you want to save the changes?");
const QString AddPrompt = QStringLiteral(
    "Enter the name of the new Player below and press OK, or press Cancel to exit without adding a Player:");
const QString EditPrompt =
    QStringLiteral("Change the name of the Player below and press OK, or press Cancel to exit without any changes:");

// The player's number is read from the row's UserRole data, not from its text. A row may therefore
// come out as "1:Ann (1)", where the second number belongs to the shown name.
QStringList Shown(QListWidget& list)
{
    QStringList out;
    for (int row = 0; row < list.count(); ++row)
        out << QStringLiteral("%1:%2").arg(list.item(row)->data(Qt::UserRole).toInt()).arg(list.item(row)->text());
    return out;
}

} // namespace

// The fixture supplies dialog_, f_ with the scripted platform and the application state, and the
// helpers to open the dialog and click in it. A test queues its answers first and then clicks,
// because the click itself brings up the box that takes them.
class TestPlayersDialog : public QObject, private kestrel::test::DialogFixture<frmPlayers> {
    Q_OBJECT

private slots:
    void init();

    void opening();
    void selection_enablesEditAndRemove();
    void reusedNumber_exactFile();
    void removingHighest_lowersMaxPlayersAndReloads();
    void removingOther_clearsItsPicks();
    void addingBeyond_raisesMaxPlayers();
    void removingEveryone_givesDefaultCount();
    void editing_keepsNumberAndPicks();
    void doubleClick_edits();
    void blanksTrimmedListSorted();
    void emptyAnswers_changeNothing_data();
    void emptyAnswers_changeNothing();
    void removeNo_keepsPlayer();
    void sameName_asks_data();
    void sameName_asks();
    void okWithoutEdits_writesNothing();
    void closeQuestion_data();
    void closeQuestion();
    void failedSave_keepsDialogAndFile_data();
    void failedSave_keepsDialogAndFile();

private:
    // Looks the list up through dialog_, so a test must have opened the dialog first.
    QListWidget& list() { return *child<QListWidget>(*dialog_, "lbxPlayers"); }
    void remove(const QString& name);
    void add(const QString& name);
};

// Qt Test runs this before each test function and each data row, so the edits of one test do not
// reach the next.
void TestPlayersDialog::init()
{
    startSeason(Original);
}

// The row is clicked first because Remove is disabled without a selection. The Yes must be queued
// before the button is clicked, since the question comes up during the click.
void TestPlayersDialog::remove(const QString& name)
{
    ClickRow(list(), name);
    f_.platform.answerNext(MsgAnswer::Yes);
    click(child<QPushButton>(*dialog_, "cmdRemove"));
}

// Queues the name for the input box that the click opens. A name already in the list brings up a
// further question, which this helper does not answer; sameName_asks scripts that itself.
void TestPlayersDialog::add(const QString& name)
{
    f_.platform.replyNext(name);
    click(child<QPushButton>(*dialog_, "cmdAdd"));
}

void TestPlayersDialog::opening()
{
    dialog_ = open();
    QCOMPARE(dialog_->windowTitle(), QString("Enter Player Details - Current"));
    QCOMPARE(Shown(list()), (QStringList{"1:Ann", "2:Bob", "3:Cy"}));
    // No row is selected at the start, so there is nothing to edit or remove yet.
    QVERIFY(!child<QPushButton>(*dialog_, "cmdEdit")->isEnabled());
    QVERIFY(!child<QPushButton>(*dialog_, "cmdRemove")->isEnabled());
    QCOMPARE(child<QPushButton>(*dialog_, "cmdAdd")->text(), QString("&Add"));
    // Opening must not leave the busy state switched on.
    QCOMPARE(f_.platform.busyDepth, 0);
    QVERIFY(f_.platform.messages.empty());
}

void TestPlayersDialog::selection_enablesEditAndRemove()
{
    dialog_ = open();
    ClickRow(list(), "Bob");
    QVERIFY(child<QPushButton>(*dialog_, "cmdEdit")->isEnabled());
    QVERIFY(child<QPushButton>(*dialog_, "cmdRemove")->isEnabled());
    remove("Bob");
    QCOMPARE(f_.platform.messages.back().text, QString("Remove player 2, Bob, from the pool?\r\n\r\n"
                                                       "His picks, confidence points and tie-break guesses go with him."));
    // Removing asks with a plain Yes/No, unlike the question about a second player of the same
    // name, which defaults to No.
    QCOMPARE(f_.platform.messages.back().buttons, MsgButtons::YesNo);
    QCOMPARE(f_.platform.messages.back().shownTitle(), QString("Kestrel"));
    // The removed row takes the selection with it, so both buttons go back to disabled.
    QVERIFY(!child<QPushButton>(*dialog_, "cmdEdit")->isEnabled());
    QVERIFY(!child<QPushButton>(*dialog_, "cmdRemove")->isEnabled());
}

// Bob removed and Dee added: Dee gets number 2, whose section is emptied of
// Bob's name, picks and confidence values before her name is written.
void TestPlayersDialog::reusedNumber_exactFile()
{
    dialog_ = open();
    remove("Bob");
    add("Dee");
    QCOMPARE(f_.platform.inputs.back().title, QString("Add Player"));
    QCOMPARE(f_.platform.inputs.back().prompt, AddPrompt);
    QCOMPARE(f_.platform.inputs.back().defaultText, QString());
    QCOMPARE(Shown(list()), (QStringList{"1:Ann", "3:Cy", "2:Dee"}));
    // The new player is selected, although sorting by name puts the row last and not at its
    // number.
    QCOMPARE(list().currentItem()->text(), QString("Dee"));
    click(child<QPushButton>(*dialog_, "cmdOK"));

    QVERIFY(!dialog_->isVisible());
    // The section keeps its place in the file. Bob's Week1, Conf1 and Week2 lines are gone and not
    // merely empty, and the other sections are unchanged to the byte.
    QCOMPARE(ReadAll(f_.app.IniFile), Crlf("[GENERAL]\nMaxPlayers=3\nMaxWeeks=2\n\n"
                                         "[PLAYER1]\nName=Ann\nWeek1=12000000000000007\n\n"
                                         "[PLAYER2]\nName=Dee\n\n"
                                         "[PLAYER3]\nName=Cy\nConf2=FEDCBA987654321\n"));
    QCOMPARE(f_.app.season.MaxPlayers, 3);
    // Dee starts clean in memory too: no picks, no guess, confidence 1.
    for (int w = 1; w <= 2; ++w) {
        for (int g = FirstGame; g <= MaxGames; ++g) {
            QCOMPARE(f_.app.season.Picks[2][w][g], std::int16_t(0));
            QCOMPARE(f_.app.season.Confidence[2][w][g], std::int16_t(1));
        }
        QCOMPARE(f_.app.season.Picks[2][w][TieBreakIndex], std::int16_t(0));
    }
    QCOMPARE(f_.app.season.Picks[1][1][1], std::int16_t(1)); // Ann keeps hers
    // Cy's Conf2 starts with F, and a confidence value is one hexadecimal digit per game, so game
    // 1 has 15.
    QCOMPARE(f_.app.season.Confidence[3][2][1], std::int16_t(15));
}

void TestPlayersDialog::removingHighest_lowersMaxPlayersAndReloads()
{
    dialog_ = open();
    remove("Cy");
    click(child<QPushButton>(*dialog_, "cmdOK"));
    QVERIFY(!dialog_->isVisible());
    // Number 3 is now beyond MaxPlayers, yet its section stays with an empty name and without
    // Conf2, so a later player 3 finds no old records.
    QCOMPARE(ReadAll(f_.app.IniFile), Crlf("[GENERAL]\nMaxPlayers=2\nMaxWeeks=2\n\n"
                                         "[PLAYER1]\nName=Ann\nWeek1=12000000000000007\n\n"
                                         "[PLAYER2]\nName=Bob\nWeek1=21000000000000010\nConf1=123456789ABCDEF\nWeek2=11000000000000003\n\n"
                                         "[PLAYER3]\nName=\n"));
    QCOMPARE(f_.app.season.MaxPlayers, 2);
    // Players are indexed from 1, so two players need three rows, with row 0 as filler.
    QCOMPARE(f_.app.season.Picks.size(), std::size_t(3));
    QCOMPARE(f_.app.season.Confidence.size(), std::size_t(3));
    // Bob's values must survive the change of size: his Week1 starts with 2, and the fifteenth
    // digit of his Conf1 is F, which is 15.
    QCOMPARE(f_.app.season.Picks[2][1][1], std::int16_t(2));
    QCOMPARE(f_.app.season.Confidence[2][1][15], std::int16_t(15));
}

// Bob's number is free now: nothing of his stays in the file or in memory.
void TestPlayersDialog::removingOther_clearsItsPicks()
{
    dialog_ = open();
    remove("Bob");
    click(child<QPushButton>(*dialog_, "cmdOK"));
    QCOMPARE(ReadAll(f_.app.IniFile), Crlf("[GENERAL]\nMaxPlayers=3\nMaxWeeks=2\n\n"
                                         "[PLAYER1]\nName=Ann\nWeek1=12000000000000007\n\n"
                                         "[PLAYER2]\nName=\n\n"
                                         "[PLAYER3]\nName=Cy\nConf2=FEDCBA987654321\n"));
    // The count follows the highest number in use, not how many players there are: Cy still has 3.
    QCOMPARE(f_.app.season.MaxPlayers, 3);
    for (int w = 1; w <= 2; ++w)
        for (int g = FirstGame; g <= MaxGames; ++g) {
            QCOMPARE(f_.app.season.Picks[2][w][g], std::int16_t(0));
            // Nobody holds number 2 now, so confidence is 0, not the 1 that a new player starts
            // with.
            QCOMPARE(f_.app.season.Confidence[2][w][g], std::int16_t(0));
        }
    QCOMPARE(f_.app.season.Picks[2][1][TieBreakIndex], std::int16_t(0));
    QCOMPARE(f_.app.season.Confidence[3][2][1], std::int16_t(15));
}

void TestPlayersDialog::addingBeyond_raisesMaxPlayers()
{
    // An old section beyond the count still holds records; the new player must not get them.
    WriteAll(f_.app.IniFile, Original + Crlf("\n[PLAYER4]\nName=\nWeek1=22200000000000099\n"));
    dialog_ = open();
    add("Dee");
    // Numbers 1 to 3 are taken and the count is 3, so the next number is 4, the one with the old
    // section.
    QCOMPARE(list().currentItem()->data(Qt::UserRole).toInt(), 4);
    click(child<QPushButton>(*dialog_, "cmdOK"));
    QVERIFY(!dialog_->isVisible());
    QCOMPARE(ReadIniString("GENERAL", "MaxPlayers", "", f_.app.IniFile), QString("4"));
    QCOMPARE(ReadIniString("PLAYER4", "Name", "", f_.app.IniFile), QString("Dee"));
    // The default "gone" tells a deleted key from one that is still there with an empty value.
    QCOMPARE(ReadIniString("PLAYER4", "Week1", "gone", f_.app.IniFile), QString("gone"));
    QCOMPARE(f_.app.season.MaxPlayers, 4);
    // Rows 0 to 4 for four players.
    QCOMPARE(f_.app.season.Picks.size(), std::size_t(5));
    QCOMPARE(f_.app.season.Picks[4][1][1], std::int16_t(0));
    QCOMPARE(f_.app.season.Confidence[4][1][1], std::int16_t(1));
    QCOMPARE(f_.app.season.Picks[2][1][1], std::int16_t(2)); // reloaded from the file
}

void TestPlayersDialog::removingEveryone_givesDefaultCount()
{
    dialog_ = open();
    for (const char* name : {"Ann", "Bob", "Cy"})
        remove(QString::fromLatin1(name));
    QCOMPARE(list().count(), 0);
    click(child<QPushButton>(*dialog_, "cmdOK"));
    QVERIFY(!dialog_->isVisible());
    // All three names are blanked and their records deleted, and the count becomes the default 30
    // instead of 0.
    QCOMPARE(ReadAll(f_.app.IniFile), Crlf("[GENERAL]\nMaxPlayers=30\nMaxWeeks=2\n\n"
                                         "[PLAYER1]\nName=\n\n[PLAYER2]\nName=\n\n[PLAYER3]\nName=\n"));
    QCOMPARE(f_.app.season.MaxPlayers, DefaultMaxPlayers);
    QCOMPARE(f_.app.season.Picks.size(), std::size_t(DefaultMaxPlayers + 1));
    // Row 2 exists again under the larger count, but Bob's first pick of 2 must not come back with
    // it.
    QCOMPARE(f_.app.season.Picks[2][1][1], std::int16_t(0));
}

void TestPlayersDialog::editing_keepsNumberAndPicks()
{
    dialog_ = open();
    ClickRow(list(), "Bob");
    f_.platform.replyNext("  Robert ");
    click(child<QPushButton>(*dialog_, "cmdEdit"));
    QCOMPARE(f_.platform.inputs.back().title, QString("Edit Player"));
    QCOMPARE(f_.platform.inputs.back().prompt, EditPrompt);
    // The box opens with the current name, so it can be corrected rather than typed anew.
    QCOMPARE(f_.platform.inputs.back().defaultText, QString("Bob"));
    // Robert sorts after Cy, so the row moves to the end while the number stays 2. The selection
    // follows the player, not the old row.
    QCOMPARE(Shown(list()), (QStringList{"1:Ann", "3:Cy", "2:Robert"}));
    QCOMPARE(list().currentItem()->text(), QString("Robert"));
    click(child<QPushButton>(*dialog_, "cmdOK"));
    // The name is the one difference in the file; the picks and confidence lines below it are as
    // before.
    QCOMPARE(ReadAll(f_.app.IniFile), QByteArray(Original).replace("Name=Bob", "Name=Robert"));
    QCOMPARE(f_.app.season.Picks[2][1][1], std::int16_t(2));
}

void TestPlayersDialog::doubleClick_edits()
{
    dialog_ = open();
    f_.platform.replyNext("Cyd");
    // Rows count from 0, so row 2 is Cy. The double click opens the same input box as Edit,
    // without a click on the button.
    DoubleClick(list(), 2);
    QCOMPARE(f_.platform.inputs.size(), std::size_t(1));
    QCOMPARE(f_.platform.inputs[0].defaultText, QString("Cy"));
    QCOMPARE(Shown(list()), (QStringList{"1:Ann", "2:Bob", "3:Cyd"}));
}

void TestPlayersDialog::blanksTrimmedListSorted()
{
    dialog_ = open();
    add("   aaron  ");
    add("Bea");
    // Sorting ignores case: by character codes alone "aaron" would come after "Cy", since capitals
    // come before small letters. The numbers 4 and 5 show the order of adding.
    QCOMPARE(Shown(list()), (QStringList{"4:aaron", "1:Ann", "5:Bea", "2:Bob", "3:Cy"}));
}

void TestPlayersDialog::emptyAnswers_changeNothing_data()
{
    QTest::addColumn<QString>("button");
    QTest::newRow("add") << "cmdAdd";
    QTest::newRow("edit") << "cmdEdit";
}

void TestPlayersDialog::emptyAnswers_changeNothing()
{
    QFETCH(QString, button);
    dialog_ = open();
    // Edit needs a selected row; Add works the same with or without one.
    ClickRow(list(), "Ann");
    f_.platform.replyNext("   "); // blanks only, like the input box's Cancel
    click(child<QPushButton>(*dialog_, button));
    click(child<QPushButton>(*dialog_, button)); // nothing scripted: Cancel
    // Both clicks did open the input box, so the unchanged list comes from the answers and not
    // from a click that had no effect.
    QCOMPARE(f_.platform.inputs.size(), std::size_t(2));
    QCOMPARE(Shown(list()), (QStringList{"1:Ann", "2:Bob", "3:Cy"}));
    click(child<QPushButton>(*dialog_, "cmdCancel"));
    QVERIFY(!dialog_->isVisible());
    QVERIFY(f_.platform.messages.empty()); // not changed: no question
}

void TestPlayersDialog::removeNo_keepsPlayer()
{
    dialog_ = open();
    ClickRow(list(), "Cy");
    f_.platform.answerNext(MsgAnswer::No);
    click(child<QPushButton>(*dialog_, "cmdRemove"));
    QCOMPARE(Shown(list()), (QStringList{"1:Ann", "2:Bob", "3:Cy"}));
    click(child<QPushButton>(*dialog_, "cmdCancel"));
    // The one message is the question about removing Cy. Cancel adds no question about saving,
    // because a refused removal does not count as a change.
    QCOMPARE(f_.platform.messages.size(), std::size_t(1));
}

void TestPlayersDialog::sameName_asks_data()
{
    QTest::addColumn<bool>("renaming");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QStringList>("shown"); // the two of one name with their numbers
    // The question quotes the existing player's spelling and number and, when adding, the new
    // spelling as typed.
    const QString adding = QStringLiteral("There is already a player named Ann (player 1).\r\n\r\n"
                                          "Add a second player named ann?");
    // Cy is the player being renamed, so the question speaks of player 3.
    const QString renaming = QStringLiteral("There is already a player named Ann (player 1).\r\n\r\n"
                                            "Give player 3 the same name?");
    QTest::addColumn<QString>("question");
    // After Yes both rows show their number behind the name, so they can be told apart. "ann" gets
    // 4, the first number beyond the three in use.
    QTest::newRow("add, Yes") << false << int(MsgAnswer::Yes) << QStringList{"1:Ann (1)", "4:ann (4)", "2:Bob", "3:Cy"}
                              << adding;
    QTest::newRow("add, No") << false << int(MsgAnswer::No) << QStringList{"1:Ann", "2:Bob", "3:Cy"} << adding;
    // The rename keeps number 3, so the suffix is (3) and the row moves up next to Ann.
    QTest::newRow("rename, Yes") << true << int(MsgAnswer::Yes) << QStringList{"1:Ann (1)", "3:ann (3)", "2:Bob"}
                                 << renaming;
    QTest::newRow("rename, No") << true << int(MsgAnswer::No) << QStringList{"1:Ann", "2:Bob", "3:Cy"} << renaming;
}

void TestPlayersDialog::sameName_asks()
{
    QFETCH(bool, renaming);
    QFETCH(int, answer);
    QFETCH(QStringList, shown);
    QFETCH(QString, question);
    dialog_ = open();
    // Both are queued before the click, as one click leads through the input box and then the
    // question about the name.
    f_.platform.replyNext("ann");
    f_.platform.answerNext(MsgAnswer(answer));
    if (renaming) {
        ClickRow(list(), "Cy");
        click(child<QPushButton>(*dialog_, "cmdEdit"));
    } else {
        click(child<QPushButton>(*dialog_, "cmdAdd"));
    }
    QCOMPARE(f_.platform.messages.size(), std::size_t(1));
    QCOMPARE(f_.platform.messages[0].text, question);
    // Enter answers No: refused unless confirmed.
    QCOMPARE(f_.platform.messages[0].buttons, MsgButtons::YesNoDefaultNo);
    QCOMPARE(Shown(list()), shown);

    // Renaming a player to the name it has asks nothing.
    ClickRow(list(), "Bob");
    // Bob's own number is left out of the search for the same name, so he does not clash with
    // himself. The message count must stay at 1.
    f_.platform.replyNext("Bob");
    click(child<QPushButton>(*dialog_, "cmdEdit"));
    QCOMPARE(f_.platform.messages.size(), std::size_t(1));
}

void TestPlayersDialog::okWithoutEdits_writesNothing()
{
    // Numbers 4 and 5 exist only in MaxPlayers; without an edit it stays as it is.
    const QByteArray original = QByteArray(Original).replace("MaxPlayers=3", "MaxPlayers=5");
    WriteAll(f_.app.IniFile, original);
    // init() has already loaded the season with a count of 3, so the value in memory is set to
    // match the file just written.
    f_.app.season.MaxPlayers = 5;
    dialog_ = open();
    click(child<QPushButton>(*dialog_, "cmdOK"));
    QVERIFY(!dialog_->isVisible());
    // A save worked out from the names alone would lower the count to 3, Cy's number. OK without
    // an edit must leave the 5 in the file.
    QCOMPARE(ReadAll(f_.app.IniFile), original);
    QCOMPARE(f_.app.season.MaxPlayers, 5);
}

void TestPlayersDialog::closeQuestion_data()
{
    // The shared rows fill the columns answer, closed and saved that closeQuestion() fetches.
    CloseQuestionData(false);
}

void TestPlayersDialog::closeQuestion()
{
    QFETCH(int, answer);
    QFETCH(bool, closed);
    QFETCH(bool, saved);
    dialog_ = open();
    // An edit is needed first, since an unchanged list closes without the question.
    add("Dee");
    f_.platform.answerNext(MsgAnswer(answer));
    QTest::keyClick(dialog_.get(), Qt::Key_Escape);
    VerifyChangedQuestion(f_.platform, Question);
    QCOMPARE(!dialog_->isVisible(), closed);
    // Without a save there is no PLAYER4 section, so the read falls back to the empty default.
    QCOMPARE(ReadIniString("PLAYER4", "Name", "", f_.app.IniFile), saved ? QString("Dee") : QString());
    QCOMPARE(f_.app.season.MaxPlayers, saved ? 4 : 3);
    // If the dialog stays open, the edit that led to the question must still be in the list.
    if (!closed)
        QCOMPARE(Shown(list()), (QStringList{"1:Ann", "2:Bob", "3:Cy", "4:Dee"}));
}

void TestPlayersDialog::failedSave_keepsDialogAndFile_data()
{
    QTest::addColumn<bool>("viaQuestion");
    QTest::newRow("OK") << false;
    QTest::newRow("Cancel, then Yes") << true;
}

// A full disk: nothing of the save lands, one message names the file, the
// dialog keeps every edit, the season in memory stays as it was.
void TestPlayersDialog::failedSave_keepsDialogAndFile()
{
    QFETCH(bool, viaQuestion);
    // A copy taken before any edit, to compare the season in memory with after the failed save.
    const Season before = f_.app.season;
    dialog_ = open();
    // Removing Cy frees number 3, so Dee gets 3 and Eve gets 4. The save therefore has to clean a
    // reused number, write names and raise the count, and a part of it landing would show.
    remove("Cy");
    add("Dee");
    add("Eve");
    {
        // The limit of 16 bytes is far below the size of the file. It holds to the end of this
        // block, so the checks and the second OK run without it.
        const kestrel::test::FileSizeLimit full(16);
        // Without the limit in force the save would succeed and the test would say nothing about
        // failure.
        QVERIFY(full.active());
        if (viaQuestion) {
            f_.platform.answerNext(MsgAnswer::Yes);
            // Cancel on a changed list asks first, and the queued Yes leads into the same save as
            // OK.
            click(child<QPushButton>(*dialog_, "cmdCancel"));
        } else {
            click(child<QPushButton>(*dialog_, "cmdOK"));
        }
    }
    QVERIFY(dialog_->isVisible());
    QCOMPARE(ReadAll(f_.app.IniFile), Original);
    // The settings file is the folder's only file, hidden ones included, so the failed save leaves
    // no temporary file behind.
    QCOMPARE(QDir(f_.folder).entryList(QDir::Files | QDir::Hidden), QStringList{"KESTREL.INI"});
    VerifySaveFailure(f_.platform, "The Player list", f_.app.IniFile);
    QCOMPARE(f_.platform.messages.size(), std::size_t(viaQuestion ? 3 : 2)); // the removal asked, the question, the failure
    QCOMPARE(f_.app.season.MaxPlayers, before.MaxPlayers);
    QCOMPARE(f_.app.season.Picks, before.Picks);
    QCOMPARE(Shown(list()), (QStringList{"1:Ann", "2:Bob", "3:Dee", "4:Eve"}));
    // The busy state must end on the failing path too, or the dialog would stay busy after the
    // message.
    QCOMPARE(f_.platform.busyDepth, 0);

    // With room again the same OK saves.
    click(child<QPushButton>(*dialog_, "cmdOK"));
    QVERIFY(!dialog_->isVisible());
    // The edits kept in the dialog are enough for the second try; nothing is entered again.
    QCOMPARE(ReadIniString("PLAYER3", "Name", "", f_.app.IniFile), QString("Dee"));
    // Cy's old Conf2 goes in this save, so Dee does not take it over with number 3.
    QCOMPARE(ReadIniString("PLAYER3", "Conf2", "gone", f_.app.IniFile), QString("gone"));
    // Eve's 4 is now the highest number in use.
    QCOMPARE(ReadIniString("GENERAL", "MaxPlayers", "", f_.app.IniFile), QString("4"));
    QCOMPARE(f_.app.season.MaxPlayers, 4);
}

KESTREL_TEST_MAIN(TestPlayersDialog)
#include "test_players_dialog.moc"
