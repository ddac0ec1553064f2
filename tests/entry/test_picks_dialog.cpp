// The Enter Picks dialog, driven through its widgets on a small season.
#include "built_in_league.h"
#include "entry/picks_dialog.h"

#include "dialog_test_kit.h"
#include "season/merged_save.h"
#include "season/spread_text.h"
#include "window_test_kit.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <algorithm>
#include <initializer_list>
#include <utility>

using namespace kestrel;
using namespace kestrel::test;

namespace kestrel::test {

namespace {

// Week 3: fifteen games, team 2g-1 at team 2g, Atlanta (home, game 1) +3½
// and Buffalo (visitor, game 2) +7. Week 4: the same without game 14.
QString Schedule(bool withoutGame14)
{
    // Two digits per slot, visitor before home: slot 0 holds 01 and slot 29 holds 30. Slots 26 and
    // 27 are game 14, and 00 in both leaves that game without teams.
    QString record;
    for (int slot = FirstSlot; slot <= LastSlot; ++slot)
        record += withoutGame14 && (slot == 26 || slot == 27) ? QStringLiteral("00")
                                                              : QString::number(slot + 1).rightJustified(2, u'0');
    return record;
}

// The season file with the three settings that decide the dialog's shape left open. With the
// default arguments of startSeason() it equals SeasonFile(OriginalPlayers) byte for byte, which
// saving() checks first, so the two have to be edited together.
QByteArray SeasonText(int poolSort, bool confidenceAlways, int tieBreak)
{
    // Three digits per slot, in tenths of a point: slot 1 holds 035 and slot 2 holds 070. The nine
    // characters and 81 zeros make the 90 that 30 slots need.
    QString spread = QStringLiteral("000035070") + QString(81, u'0');
    QString text = QStringLiteral("[GENERAL]\nMaxPlayers=5\nMaxWeeks=6\nPoolSort=%1\nConfidenceAlways=%2\nTieBreak=%3\n"
                                  "\n[SCHEDULES]\nWeek3=%4\nWeek4=%5\n\n[SPREAD]\nWeek3=%6\n\n")
                       .arg(poolSort)
                       .arg(confidenceAlways ? 1 : 0)
                       .arg(tieBreak)
                       .arg(Schedule(false), Schedule(true), spread);
    // Player 2 has an empty name and player 4 no section, so five players give a list of three.
    // Eve's confidence record holds two 7s and thirteen 1s; Carol has no records at all.
    text += QStringLiteral("[PLAYER1]\nName=  Alice  \nWeek3=21222112122211244\nConf3=123456789ABCDEF\n\n"
                           "[PLAYER2]\nName=\n\n[PLAYER3]\nName=Carol\n\n"
                           "[PLAYER5]\nName=Eve\nWeek3=11111111111111101\nConf3=771111111111111\n");
    text.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    return text.toUtf8();
}

// SeasonText() as it stands in the file: the head the saving tests leave
// alone, then the player sections. "Name=  Alice  " ends in two blanks.
constexpr const char* SeasonHead = R"([GENERAL]
MaxPlayers=5
MaxWeeks=6
PoolSort=3
ConfidenceAlways=0
TieBreak=0

[SCHEDULES]
Week3=010203040506070809101112131415161718192021222324252627282930
Week4=010203040506070809101112131415161718192021222324252600002930

[SPREAD]
Week3=000035070000000000000000000000000000000000000000000000000000000000000000000000000000000000

)";

QByteArray SeasonFile(const char* players)
{
    return Crlf(SeasonHead) + Crlf(players);
}

// The players as the default season stores them. Picks are coded 2 for the visitor, 1 for the home
// team and 0 for none, followed by two digits of guess: 21222112122211244 is fifteen codes and the
// guess 44. Confidence values take one character a game, A to F meaning 10 to 15.
constexpr const char* OriginalPlayers = R"([PLAYER1]
Name=  Alice  
Week3=21222112122211244
Conf3=123456789ABCDEF

[PLAYER2]
Name=

[PLAYER3]
Name=Carol

[PLAYER5]
Name=Eve
Week3=11111111111111101
Conf3=771111111111111
)";

// Three buttons a game, numbered across the games from 0: game g has 3g-3 for the visitor, 3g-2
// for the home team and 3g-1 for None, so option 5 is None in game 2. The helpers below count from
// 1, by game or, in unused(), by value.
QRadioButton* option(QWidget& d, int i) { return child<QRadioButton>(d, QStringLiteral("optGame_%1").arg(i)); }
QLineEdit* points(QWidget& d, int game) { return child<QLineEdit>(d, QStringLiteral("txtPoints_%1").arg(game)); }
QLabel* verdict(QWidget& d, int game) { return child<QLabel>(d, QStringLiteral("lblConfValid_%1").arg(game)); }
QLabel* unused(QWidget& d, int value) { return child<QLabel>(d, QStringLiteral("lblUnused_%1").arg(value)); }
QWidget* frame(QWidget& d, int game) { return child<QWidget>(d, QStringLiteral("fraGame_%1").arg(game)); }

// The file after a save: OriginalPlayers with each text replaced by its
// new text; each text stands in it once.
QByteArray PlayersWith(std::initializer_list<std::pair<const char*, const char*>> changes)
{
    QByteArray players = OriginalPlayers;
    for (const auto& [from, to] : changes) {
        // A text that is missing or present twice would quietly build a wrong expectation, so the
        // run is aborted here. The count is taken after the earlier replacements, so an earlier
        // new text must not contain a later search text.
        if (players.count(from) != 1)
            qFatal("\"%s\" does not stand once in the players", from);
        players.replace(from, to);
    }
    return SeasonFile(players.constData());
}

QList<int> BoxValues(QWidget& d, const QList<int>& games)
{
    QList<int> values;
    for (int g : games)
        values << points(d, g)->text().toInt();
    return values;
}

QList<int> Range(int first, int last, QList<int> except = {})
{
    QList<int> r;
    for (int i = first; i <= last; ++i)
        if (!except.contains(i))
            r << i;
    return r;
}

// Keys sent to whatever has the focus, counted as a user would count them.
struct Typist {
    int keys = 0;
    // Looks up the focused widget anew for each key, because the dialog moves the focus as keys
    // are handled; holding on to one widget would send later keys to the wrong box.
    void press(Qt::Key key)
    {
        QTest::keyClick(QApplication::focusWidget(), key);
        ++keys;
    }
    void type(const char* text)
    {
        for (const char* c = text; *c; ++c) {
            QTest::keyClick(QApplication::focusWidget(), *c);
            ++keys;
        }
    }
};

const QString Question = QStringLiteral("The Picks list has been changed.\r\n\r\nDo you want to save the changes?");

} // namespace

class TestPicks : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this before each test function and before each row of its data, so no case
    // starts from the file or the picks left by the one before.
    void init();

    void opening_data();
    void opening();
    void weekSetup();
    void playerSelection_data();
    void playerSelection();
    void duplicatesAndUnused();
    void fills_data();
    void fills();
    void saving_data();
    void saving();
    void closeQuestion_data();
    void closeQuestion();
    void tieBreakNormalised_data();
    void tieBreakNormalised();
    void failedSaveKeepsEdits();
    void externalEditsKept();
    void savedBehindTheDialog_data();
    void savedBehindTheDialog();
    void sameNamesShowNumbers();
    void keyboardPicksForThreePlayers();
    void pageKeysStepPlayers();
    void blankConfidence();
    void blankConfidence_picksWithoutRecord();
    void oneKeyPerGame_data();
    void oneKeyPerGame();
    void fitsScreen_data();
    void fitsScreen();

private:
    void startSeason(int poolSort = 3, bool confidenceAlways = false, int tieBreak = 0);

    // Shared by the whole class: the season's folder and file, the app state the dialog works on,
    // and the platform that records messages, beeps and the busy depth. startSeason() starts it
    // afresh.
    SeasonFolder f_;
};

void TestPicks::init()
{
    startSeason();
}

void TestPicks::startSeason(int poolSort, bool confidenceAlways, int tieBreak)
{
    f_.start(SeasonText(poolSort, confidenceAlways, tieBreak));
    // Week 3 is the one with stored picks, so that is where a dialog opens unless the test sets
    // another week first.
    f_.app.CurrentWeek = 3;
}

void TestPicks::opening_data()
{
    QTest::addColumn<int>("poolSort");
    QTest::addColumn<bool>("confidenceAlways");
    QTest::addColumn<int>("tieBreak");
    QTest::addColumn<bool>("wide");
    QTest::addColumn<QString>("mondayCaption");

    QTest::newRow("confidence points") << 3 << false << 0 << true << "&Total Points:";
    // ConfidenceAlways widens the dialog even with a sort other than 3; the caption of the guess
    // follows TieBreak alone, in either width.
    QTest::newRow("confidence always, winning margin") << 0 << true << 1 << true << "Winning &Margin:";
    QTest::newRow("percentage") << 0 << false << 0 << false << "&Total Points:";
    QTest::newRow("tie break sort") << 2 << false << 1 << false << "Winning &Margin:";
}

void TestPicks::opening()
{
    QFETCH(int, poolSort);
    QFETCH(bool, confidenceAlways);
    QFETCH(int, tieBreak);
    QFETCH(bool, wide);
    QFETCH(QString, mondayCaption);

    startSeason(poolSort, confidenceAlways, tieBreak);
    f_.app.CurrentPlayer = 5; // Eve, whose week 3 holds duplicates
    frmPicks dialog(f_.app, f_.platform);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));

    QCOMPARE(dialog.windowTitle(), QString("Enter Picks - Current"));
    QCOMPARE(dialog.width(), wide ? 7815 / 15 : 4980 / 15);
    QCOMPARE(child<QLabel>(dialog, "lblMondayPts")->text(), mondayCaption);
    QCOMPARE(child<QListWidget>(dialog, "lbxWeek")->currentRow(), 2);
    auto* players = child<QComboBox>(dialog, "lbxPlayers");
    QCOMPARE(players->count(), 3);
    QCOMPARE(players->itemText(0), QString("Alice"));
    QCOMPARE(players->itemText(1), QString("Carol"));
    QCOMPARE(players->itemText(2), QString("Eve"));
    QCOMPARE(players->currentText(), QString("Eve"));

    for (int g = FirstGame; g <= MaxGames; ++g) {
        // The boxes of the narrow dialog stay in place to the right of its edge, so they have to
        // be disabled as well, or Tab could move into boxes nobody sees.
        QCOMPARE(points(dialog, g)->isEnabled(), wide);
        QCOMPARE(verdict(dialog, g)->isVisible(), wide);
    }
    for (const char* name : {"lblConfidence", "lblUnusedPrompt", "lblConfPrompt", "cmdConfidence_0",
                             "cmdConfidence_1", "cmdConfidence_2"})
        QVERIFY2(child<QWidget>(dialog, name)->isVisible() == wide, name);
    // Beyond the narrow window's edge.
    QCOMPARE(points(dialog, 1)->geometry().left() >= dialog.width(), !wide);
    for (const char* name : {"lbxPlayers", "lbxWeek", "txtMondayPts", "cmdOK", "cmdCancel", "fraGame_15"})
        QVERIFY2(child<QWidget>(dialog, name)->geometry().right() < dialog.width(), name);

    // Eve's 7 7 1 1 ...: only checked with confidence entry on.
    QCOMPARE(verdict(dialog, 1)->text(), wide ? QString("Duplicate") : QString());
    // Game 3 is one of Eve's thirteen 1s, game 1 one of her two 7s. Her record uses just these two
    // values, which leaves 15 among the unused ones.
    QCOMPARE(verdict(dialog, 3)->text(), wide ? QString("Duplicate") : QString());
    QCOMPARE(unused(dialog, 15)->isVisible(), wide);
    QCOMPARE(f_.platform.busyDepth, 0);
}

void TestPicks::weekSetup()
{
    // Left unshown through the whole test. isVisible() would be false for each child of an unshown
    // window, so the checks below use isHidden(), which tells what the dialog itself has hidden.
    frmPicks dialog(f_.app, f_.platform);
    QCOMPARE(option(dialog, 0)->text(), QString("Arizona"));
    QCOMPARE(option(dialog, 1)->text(), QString("Atlanta+3") + Half);
    QCOMPARE(option(dialog, 2)->text(), QString("None"));
    QCOMPARE(option(dialog, 3)->text(), QString("Buffalo+7"));
    QCOMPARE(option(dialog, 43)->text(), QString("Carolina"));
    for (int g = FirstGame; g <= MaxGames; ++g)
        QVERIFY(!frame(dialog, g)->isHidden());
    QCOMPARE(child<QLabel>(dialog, "lblConfidence")->text(), QString("&Confidence Entry (1 to 15):"));
    // Alice's 2 1 2 2 2 1 1 2 ... guess 44, confidence 1 .. 15.
    QVERIFY(option(dialog, 0)->isChecked());
    QVERIFY(option(dialog, 4)->isChecked());
    QVERIFY(option(dialog, 3 * 5 + 1)->isChecked());
    QCOMPARE(child<QLineEdit>(dialog, "txtMondayPts")->text(), QString("44"));
    QCOMPARE(BoxValues(dialog, Range(1, 15)), Range(1, 15));
    QCOMPARE(verdict(dialog, 15)->text(), QString("OK"));

    // The week changes at once, and app.CurrentWeek follows while the dialog is still open. Game
    // 14 drops out, but game 15 keeps its number.
    clickSpin(dialog, "up");
    QCOMPARE(f_.app.CurrentWeek, 4);
    QVERIFY(frame(dialog, 14)->isHidden());
    QVERIFY(points(dialog, 14)->isHidden());
    QVERIFY(verdict(dialog, 14)->isHidden());
    QVERIFY(!frame(dialog, 13)->isHidden() && !frame(dialog, 15)->isHidden());
    QCOMPARE(child<QLabel>(dialog, "lblConfidence")->text(), QString("&Confidence Entry (1 to 14):"));
    QCOMPARE(option(dialog, 1)->text(), QString("Atlanta")); // no spreads in week 4
    QVERIFY(option(dialog, 2)->isChecked());                // nothing picked yet

    // The limit is the number of games shown, 14, and not the highest game number, 15. Alice has
    // no confidence record for week 4, so the other boxes are blank and 14 is no duplicate.
    points(dialog, 1)->setText("15");
    QCOMPARE(verdict(dialog, 1)->text(), QString("Invalid (use 1 to 14)"));
    points(dialog, 1)->setText("14");
    QCOMPARE(verdict(dialog, 1)->text(), QString("OK"));
}

void TestPicks::playerSelection_data()
{
    QTest::addColumn<int>("currentPlayer");
    QTest::addColumn<QString>("selected"); // empty: nobody

    QTest::newRow("none handed over: the first") << 0 << "Alice";
    QTest::newRow("a listed player") << 3 << "Carol";
    QTest::newRow("a player without a name") << 2 << "";
    QTest::newRow("a number beyond the players") << 9 << "";
}

void TestPicks::playerSelection()
{
    QFETCH(int, currentPlayer);
    QFETCH(QString, selected);

    // 0 leaves the choice to the dialog. 2 and 9 select nobody, the one nameless and the other
    // past the five players; falling back on the first name would put the edits below on Alice.
    f_.app.CurrentPlayer = currentPlayer;
    const Season before = f_.app.season;
    frmPicks dialog(f_.app, f_.platform);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    auto* players = child<QComboBox>(dialog, "lbxPlayers");
    QCOMPARE(players->currentText(), selected);
    const bool editable = !selected.isEmpty();
    QCOMPARE(frame(dialog, 1)->isEnabled(), editable);
    QCOMPARE(points(dialog, 1)->isEnabled(), editable);
    QCOMPARE(child<QWidget>(dialog, "txtMondayPts")->isEnabled(), editable);
    QCOMPARE(child<QWidget>(dialog, "cmdConfidence_0")->isEnabled(), editable);

    // Whatever is tried lands on the selected player only.
    click(option(dialog, 5));
    click(child<QPushButton>(dialog, "cmdConfidence_2"));
    type(child<QLineEdit>(dialog, "txtMondayPts"), "9");
    click(child<QPushButton>(dialog, "cmdOK"));
    QVERIFY(!dialog.isVisible());
    if (editable) {
        // The list row is not the player number, since players without a name are left out: Carol
        // is row 1 and player 3. The number travels as the item's data.
        const int p = players->currentData().toInt();
        QCOMPARE(f_.app.season.Picks[p][3][2], std::int16_t(PickNone));
        QCOMPARE(f_.app.season.Picks[p][3][TieBreakIndex], std::int16_t(9));
        QCOMPARE(f_.app.season.Confidence[p][3][1], std::int16_t(15));
        QCOMPARE(f_.reloaded().Picks, f_.app.season.Picks);
    } else {
        QCOMPARE(ReadAll(f_.app.IniFile), f_.original);
        QCOMPARE(f_.app.season.Picks, before.Picks);
        QCOMPARE(f_.app.season.Confidence, before.Confidence);
        QVERIFY(child<QLineEdit>(dialog, "txtMondayPts")->text().isEmpty());
    }
}

void TestPicks::duplicatesAndUnused()
{
    frmPicks dialog(f_.app, f_.platform);
    auto* error = child<QLabel>(dialog, "lblConfPrompt");
    auto* prompt = child<QLabel>(dialog, "lblUnusedPrompt");
    QVERIFY(error->isHidden() && prompt->isHidden());

    // Alice starts with 1 to 15 in order, so a 7 in game 1 clashes with game 7 and frees the value
    // 1. Both boxes are marked, not just the edited one.
    points(dialog, 1)->setText("7");
    QCOMPARE(verdict(dialog, 1)->text(), QString("Duplicate"));
    QCOMPARE(verdict(dialog, 7)->text(), QString("Duplicate"));
    QCOMPARE(verdict(dialog, 2)->text(), QString("OK"));
    QVERIFY(!error->isHidden() && !prompt->isHidden());
    QCOMPARE(error->text(), QString("ERROR"));
    QCOMPARE(prompt->text(), QString("Unused:"));
    QVERIFY(unused(dialog, 1)->isHidden()); // not on screen yet

    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    QVERIFY(unused(dialog, 1)->isVisible());
    QCOMPARE(unused(dialog, 1)->text(), QString("1"));
    for (int k = 2; k <= MaxGames; ++k)
        QVERIFY(!unused(dialog, k)->isVisible());

    // The freed 1 goes into the other half of the clash, which makes the boxes a permutation again
    // and clears the ERROR, the prompt and the list.
    type(points(dialog, 7), "1");
    for (int g = FirstGame; g <= MaxGames; ++g)
        QCOMPARE(verdict(dialog, g)->text(), QString("OK"));
    QVERIFY(!error->isVisible() && !prompt->isVisible() && !unused(dialog, 1)->isVisible());
}

void TestPicks::fills_data()
{
    QTest::addColumn<int>("week");
    QTest::addColumn<int>("button");
    QTest::addColumn<QList<int>>("expected"); // empty: any permutation
    QTest::addColumn<QString>("record");      // stored confidence record; empty: not checked

    const QList<int> games14 = Range(1, 15, {14});
    // Button 0 fills ascending, 1 at random and 2 descending.
    QTest::newRow("ascend, 15 games") << 3 << 0 << Range(1, 15) << "123456789ABCDEF";
    QTest::newRow("descend, 15 games") << 3 << 2 << QList<int>{15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1}
                                       << "FEDCBA987654321";
    QTest::newRow("random, 15 games") << 3 << 1 << QList<int>{} << "";
    // The hidden game 14 keeps its 1.
    QTest::newRow("ascend, 14 games") << 4 << 0 << Range(1, 14) << "123456789ABCD1E";
    // Fourteen values for games 1 to 13 and 15: game 13 gets 2 and game 15 gets 1. With the hidden
    // game's own 1 between them the record ends in 2, 1, 1.
    QTest::newRow("descend, 14 games") << 4 << 2 << QList<int>{14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1}
                                       << "EDCBA987654321" "1";
    QTest::newRow("random, 14 games") << 4 << 1 << QList<int>{} << "";
}

void TestPicks::fills()
{
    QFETCH(int, week);
    QFETCH(int, button);
    QFETCH(QList<int>, expected);
    QFETCH(QString, record);

    f_.app.CurrentWeek = week;
    frmPicks dialog(f_.app, f_.platform);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    // Something to overwrite: Alice's week 3 or the default 1s of week 4.
    click(child<QPushButton>(dialog, QStringLiteral("cmdConfidence_%1").arg(button)));

    const QList<int> shownGames = week == 4 ? Range(1, 15, {14}) : Range(1, 15);
    const QList<int> values = BoxValues(dialog, shownGames);
    if (expected.isEmpty()) {
        // A random fill is right if it is a permutation: sorted, it has to equal 1, 2, 3 and so on
        // up to the number of games shown.
        QList<int> sorted = values;
        std::sort(sorted.begin(), sorted.end());
        QCOMPARE(sorted, Range(1, int(shownGames.size())));
    } else {
        QCOMPARE(values, expected);
    }
    for (int g : shownGames)
        QCOMPARE(verdict(dialog, g)->text(), QString("OK"));
    QVERIFY(!child<QWidget>(dialog, "lblConfPrompt")->isVisible());

    click(child<QPushButton>(dialog, "cmdOK"));
    QVERIFY(!dialog.isVisible());
    const QString stored = ReadIniString("PLAYER1", QStringLiteral("Conf%1").arg(week), "", f_.app.IniFile);
    if (!record.isEmpty())
        QCOMPARE(stored, record);
    // Values are listed by shown game but the record by game number, so the position comes from
    // the game: in week 4 the fourteenth value is game 15's and sits at index 14, behind the
    // hidden game 14.
    for (int i = 0; i < shownGames.size(); ++i)
        QCOMPARE(CharToConfidence(stored.mid(shownGames[i] - 1, 1)), values[i]);
}

void TestPicks::saving_data()
{
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("nothing edited") << "none" << SeasonFile(OriginalPlayers);
    QTest::newRow("weeks and players looked at") << "browse" << SeasonFile(OriginalPlayers);
    // A change that ends where it began must not touch the file, so what counts is the difference
    // from the opening picks, not whether something was clicked.
    QTest::newRow("a pick changed and changed back") << "back" << SeasonFile(OriginalPlayers);
    QTest::newRow("one pick in week 3")
        << "pick" << PlayersWith({{"Week3=21222112122211244", "Week3=01222112122211244"}});
    // 15 is stored as F. Game 15 holds F too: a duplicate is marked in the dialog but does not
    // stop the save.
    QTest::newRow("one confidence value")
        << "confidence" << PlayersWith({{"Conf3=123456789ABCDEF", "Conf3=F23456789ABCDEF"}});
    // The record is new, so all fifteen codes are written as 0 with the guess 12 behind them.
    // Carol's confidence was left blank, and no Conf3 line appears.
    QTest::newRow("the guess of a player who never picked")
        << "carol guess" << PlayersWith({{"Name=Carol\n", "Name=Carol\nWeek3=00000000000000012\n"}});
    // Edits in different weeks and of different players are held until one OK: Alice's week 4 gets
    // a new record, and Eve's week 3 has its first code changed from 1 to 2.
    QTest::newRow("two weeks of two players")
        << "two"
        << PlayersWith({{"Conf3=123456789ABCDEF\n", "Conf3=123456789ABCDEF\nWeek4=20000000000000000\n"},
                        {"Week3=11111111111111101", "Week3=21111111111111101"}});
}

void TestPicks::saving()
{
    QFETCH(QString, edit);
    QFETCH(QByteArray, expected);
    QCOMPARE(f_.original, SeasonFile(OriginalPlayers));

    frmPicks dialog(f_.app, f_.platform);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    auto* players = child<QComboBox>(dialog, "lbxPlayers");
    if (edit == "browse") {
        clickSpin(dialog, "up");
        players->setCurrentIndex(2);
        clickSpin(dialog, "down");
        players->setCurrentIndex(0);
    } else if (edit == "back") {
        click(option(dialog, 2));
        click(option(dialog, 0));
    } else if (edit == "pick") {
        click(option(dialog, 2));
    } else if (edit == "confidence") {
        type(points(dialog, 1), "15");
    } else if (edit == "carol guess") {
        players->setCurrentIndex(1);
        type(child<QLineEdit>(dialog, "txtMondayPts"), "12");
    } else if (edit == "two") {
        clickSpin(dialog, "up");
        click(option(dialog, 0));
        clickSpin(dialog, "down");
        players->setCurrentIndex(2);
        click(option(dialog, 0));
    }
    click(child<QPushButton>(dialog, "cmdOK"));

    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(ReadAll(f_.app.IniFile), expected);
    const Season fromFile = f_.reloaded();
    QCOMPARE(f_.app.season.Picks, fromFile.Picks);
    QCOMPARE(f_.app.season.Confidence, fromFile.Confidence);
    QVERIFY(f_.platform.messages.empty());
    QCOMPARE(f_.platform.busyDepth, 0);
}

void TestPicks::closeQuestion_data()
{
    // Supplies answer, closed and saved. An answer below 0 stands for the case without an edit,
    // where no question may come up.
    CloseQuestionData();
}

void TestPicks::closeQuestion()
{
    QFETCH(int, answer);
    QFETCH(bool, closed);
    QFETCH(bool, saved);
    const bool edited = answer >= 0;

    const Season before = f_.app.season;
    frmPicks dialog(f_.app, f_.platform);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    // Looking around is no edit.
    clickSpin(dialog, "up");
    child<QComboBox>(dialog, "lbxPlayers")->setCurrentIndex(1);
    clickSpin(dialog, "down");
    if (edited)
        type(points(dialog, 2), "5");
    // Queued before Escape, because the question is asked and answered while that key is still
    // being handled.
    if (answer >= 0)
        f_.platform.answerNext(MsgAnswer(answer));
    QTest::keyClick(&dialog, Qt::Key_Escape);

    QCOMPARE(!dialog.isVisible(), closed);
    VerifyChangedQuestion(f_.platform, Question, edited);
    if (saved) {
        // Carol had entered nothing: the games left blank are stored blank.
        QCOMPARE(ReadIniString("PLAYER3", "Conf3", "", f_.app.IniFile), QString("050000000000000"));
        QCOMPARE(f_.app.season.Confidence[3][3][2], std::int16_t(5));
    } else {
        QCOMPARE(ReadAll(f_.app.IniFile), f_.original);
        QCOMPARE(f_.app.season.Confidence, before.Confidence);
    }
}

void TestPicks::tieBreakNormalised_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("beeps");

    QTest::newRow("one digit") << "7" << "7" << 0;
    QTest::newRow("a third digit is refused") << "123" << "23" << 1;
    QTest::newRow("a sign is dropped") << "-5" << "5" << 0;
    QTest::newRow("letters read as 0") << "abc" << "0" << 0;
    QTest::newRow("leading zeros go") << "007" << "7" << 0;
}

void TestPicks::tieBreakNormalised()
{
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(int, beeps);

    frmPicks dialog(f_.app, f_.platform);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    auto* box = child<QLineEdit>(dialog, "txtMondayPts");
    type(box, typed);
    QCOMPARE(box->text(), shown);
    // The box's text is rewritten while typing; the cursor has to end up behind the last digit, or
    // the next key would go in front of it.
    QCOMPARE(box->cursorPosition(), int(shown.size()));
    QCOMPARE(f_.platform.beeps, beeps);
    click(child<QPushButton>(dialog, "cmdOK"));
    QCOMPARE(f_.app.season.Picks[1][3][TieBreakIndex], std::int16_t(shown.toInt()));
    QCOMPARE(ReadIniString("PLAYER1", "Week3", "", f_.app.IniFile),
             QString("212221121222112") + shown.rightJustified(2, u'0'));
}

// The season's folder goes away while the dialog is open: OK says so and
// keeps everything typed; once the folder is back, OK saves it.
void TestPicks::failedSaveKeepsEdits()
{
    const Season before = f_.app.season;
    frmPicks dialog(f_.app, f_.platform);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    // Two edits of two kinds, a pick and a confidence value. The 1 in game 3 duplicates game 1,
    // which gives a verdict to look for after the failure.
    click(option(dialog, 2));
    type(points(dialog, 3), "1");
    f_.removeFolder();

    click(child<QPushButton>(dialog, "cmdOK"));
    QVERIFY(dialog.isVisible());
    QCOMPARE(f_.platform.messages.size(), std::size_t(1));
    VerifySaveFailure(f_.platform, "The Picks", f_.app.IniFile, "does not exist");
    // The season in memory takes the edits over once the file has been written, not before;
    // otherwise it would hold picks that the failed save did not store.
    QCOMPARE(f_.app.season.Picks, before.Picks);
    QVERIFY(option(dialog, 2)->isChecked());
    QCOMPARE(verdict(dialog, 3)->text(), QString("Duplicate"));
    QCOMPARE(f_.platform.busyDepth, 0);

    VerifyYesFailsAgain(dialog, f_.platform, Question);

    f_.restoreFolder();
    click(child<QPushButton>(dialog, "cmdOK"));
    QVERIFY(!dialog.isVisible());
    // Both edits go out with the second OK: the first pick code changes from 2 to 0, and the third
    // character of the confidence record from 3 to 1.
    QCOMPARE(ReadAll(f_.app.IniFile), PlayersWith({{"Week3=21222112122211244", "Week3=01222112122211244"},
                                                   {"Conf3=123456789ABCDEF", "Conf3=121456789ABCDEF"}}));
    QCOMPARE(f_.app.season.Picks[1][3][1], std::int16_t(PickNone));
    QCOMPARE(f_.app.season.Confidence[1][3][3], std::int16_t(1));
}

// Records another program changed while the dialog was open are kept: OK
// writes only what the user changed here.
void TestPicks::externalEditsKept()
{
    frmPicks dialog(f_.app, f_.platform);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    // Starts from the bytes of the file, hence the CR LF in the search text for Carol. Eve's week
    // 3 is replaced, and Carol gets a week 1 she did not have.
    QByteArray outside = f_.original;
    outside.replace("Week3=11111111111111101", "Week3=22222222222222209");
    outside.replace("[PLAYER3]\r\nName=Carol\r\n", "[PLAYER3]\r\nName=Carol\r\nWeek1=10000000000000003\r\n");
    // Written with the dialog open, so the file is newer than the picks it opened with. Writing
    // out all players at OK would undo both changes.
    WriteAll(f_.app.IniFile, outside);

    click(option(dialog, 2)); // Alice, week 3, game 1: no pick
    click(child<QPushButton>(dialog, "cmdOK"));
    QVERIFY(!dialog.isVisible());

    QByteArray expected = outside;
    expected.replace("Week3=21222112122211244", "Week3=01222112122211244");
    QCOMPARE(ReadAll(f_.app.IniFile), expected);
}

void TestPicks::savedBehindTheDialog_data()
{
    QTest::addColumn<int>("player");       // whose week 3 the pick page saves
    QTest::addColumn<QString>("saved");    // that record as it saves it
    QTest::addColumn<int>("touched");      // the option the user clicks first; -1 none
    QTest::addColumn<bool>("okAtOnce");    // OK before the dialog could notice by itself
    QTest::addColumn<int>("answer");       // to the warning; -1 none is shown
    QTest::addColumn<int>("checked");      // the option of game 1 then on show
    QTest::addColumn<QString>("final");    // the record after OK

    // Game 1's options: 0 the visitor, 1 the home team, 2 None.
    QTest::newRow("untouched, refreshed in place")
        << 1 << "11222112122211244" << -1 << false << -1 << 1 << "11222112122211244";
    QTest::newRow("another player's, refreshed when shown")
        << 5 << "21111111111111101" << -1 << false << -1 << 0 << "21111111111111101";
    // Edits are weighed game by game: the outside save changes game 1 from 2 to 1, the user sets
    // game 2 to None, and both survive as 1 and 0 at the head of the record.
    QTest::newRow("another game of a touched week, refreshed")
        << 1 << "11222112122211244" << 5 << false << -1 << 1 << "10222112122211244";
    // Here both sides changed game 1, None in the window against the home team in the file, so the
    // user has to choose. Yes takes the file's pick, which makes the record after OK equal the
    // saved one.
    QTest::newRow("touched, take the saved picks")
        << 1 << "11222112122211244" << 2 << false << int(MsgAnswer::Yes) << 1 << "11222112122211244";
    // The same clash when OK comes before the dialog has noticed the change: the question has to
    // come up during OK, or the save would settle the matter unasked.
    QTest::newRow("touched, OK at once: asked before the save")
        << 1 << "11222112122211244" << 2 << true << int(MsgAnswer::Yes) << 1 << "11222112122211244";
    // Kept, the save still stops at the conflict; keeping this window's wins.
    QTest::newRow("touched, keep mine")
        << 1 << "11222112122211244" << 2 << false << int(MsgAnswer::No) << 2 << "01222112122211244";
}

// The pick page saves a player's picks while Enter Picks is open.
void TestPicks::savedBehindTheDialog()
{
    QFETCH(int, player);
    QFETCH(QString, saved);
    QFETCH(int, touched);
    QFETCH(bool, okAtOnce);
    QFETCH(int, answer);
    QFETCH(int, checked);
    QFETCH(QString, final);

    frmPicks dialog(f_.app, f_.platform);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    if (touched >= 0)
        click(option(dialog, touched));
    // Plays the part of the pick page: one record is written to the file directly, past the dialog
    // and the season in memory.
    const MergedSave outside = SaveMerged(
        f_.app.IniFile,
        [&](const IniFile& now) {
            return ForcedChanges(now, {WriteEdit(QStringLiteral("PLAYER%1").arg(player), "Week3", saved)});
        },
        {}, true);
    QCOMPARE(outside.status, MergedSave::Status::Saved);
    const QString before = player == 1 ? "Week3=21222112122211244" : "Week3=11111111111111101";
    const QString warning = QStringLiteral("Player %1's picks for week 3 were changed outside this window (the pick "
                                           "page).\r\n\r\nKeep your changes, or take the saved picks?")
                                .arg(player);
    if (answer >= 0) {
        f_.platform.answerNext(MsgAnswer(answer));
        // Both answers are queued ahead, as the test cannot step in between the OK click and the
        // second question.
        if (answer == int(MsgAnswer::No))
            f_.platform.answerNext(MsgAnswer::Yes); // the save's conflict question: this window's
        if (!okAtOnce) {
            // QTRY_COMPARE runs the event loop while it waits, which gives the dialog the chance
            // to notice the changed file by itself. With okAtOnce this wait is skipped, and the
            // question is expected from the OK click.
            QTRY_COMPARE(f_.platform.messages.size(), std::size_t(1));
            QCOMPARE(f_.platform.messages[0].text, warning);
            QTRY_VERIFY(option(dialog, checked)->isChecked());
        }
    } else {
        if (player != 1)
            child<QComboBox>(dialog, "lbxPlayers")->setCurrentIndex(2);
        QTRY_VERIFY(option(dialog, checked)->isChecked());
        QVERIFY(f_.platform.messages.empty());
    }
    // The edit in game 2 has to outlive the refresh of game 1. Option 2 is left out because it
    // belongs to game 1, where checked already says what is on show.
    if (touched >= 0 && touched != 2)
        QVERIFY(option(dialog, touched)->isChecked());

    click(child<QPushButton>(dialog, "cmdOK"));
    QVERIFY(!dialog.isVisible());
    if (answer >= 0)
        QCOMPARE(f_.platform.messages[0].text, warning);
    // No question without a clash, one when the saved picks are taken, two when the window's are
    // kept: the warning and then the save's conflict.
    QCOMPARE(f_.platform.messages.size(), std::size_t(answer < 0 ? 0 : answer == int(MsgAnswer::No) ? 2 : 1));
    if (answer == int(MsgAnswer::No))
        QVERIFY(f_.platform.messages[1].text.startsWith("Since this window opened"));
    QCOMPARE(ReadAll(f_.app.IniFile), PlayersWith({{before.toLatin1().constData(),
                                                    ("Week3=" + final).toLatin1().constData()}}));
}

// Two players of one name are told apart by their numbers; the rest keep their names.
void TestPicks::sameNamesShowNumbers()
{
    // Pat and pat count as one name despite the case and the leading blank. Player 3 has no
    // section, so player 4 sits in row 2 and still shows its own number.
    f_.start(SeasonFile("[PLAYER1]\nName=Pat\n\n[PLAYER2]\nName=Lee\n\n[PLAYER4]\nName= pat\n"));
    f_.app.CurrentWeek = 3;
    frmPicks dialog(f_.app, f_.platform);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto* players = child<QComboBox>(dialog, "lbxPlayers");
    QStringList shown;
    for (int i = 0; i < players->count(); ++i)
        shown << QStringLiteral("%1:%2").arg(players->itemData(i).toInt()).arg(players->itemText(i));
    QCOMPARE(shown, (QStringList{"1:Pat (1)", "2:Lee", "4:pat (4)"}));
}

// Tab, the arrows and Space alone, one player after the other: each
// player's games are entered at that player's own picks.
void TestPicks::keyboardPicksForThreePlayers()
{
    frmPicks dialog(f_.app, f_.platform);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    QCOMPARE(QApplication::focusWidget()->objectName(), QString("lbxPlayers"));
    Typist t;
    // Alice picked the visitor of game 1: Right moves to the home team
    // (and on to None and back).
    t.press(Qt::Key_Tab);
    t.press(Qt::Key_Tab);
    t.press(Qt::Key_Right);
    t.press(Qt::Key_Right);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(option(dialog, 2)));
    t.press(Qt::Key_Left);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(option(dialog, 1)));
    t.press(Qt::Key_Space);
    // Carol, who picked nothing: Tab enters game 1 at the visitor.
    t.press(Qt::Key_Backtab);
    t.press(Qt::Key_Backtab);
    // Down goes to the next name on the list, from Alice straight to Carol, since player 2 is not
    // listed.
    t.press(Qt::Key_Down);
    QCOMPARE(child<QComboBox>(dialog, "lbxPlayers")->currentText(), QString("Carol"));
    t.press(Qt::Key_Tab);
    t.press(Qt::Key_Tab);
    t.press(Qt::Key_Space);
    // Eve picked the home team everywhere: Left is the visitor.
    t.press(Qt::Key_Backtab);
    t.press(Qt::Key_Backtab);
    t.press(Qt::Key_Down);
    QCOMPARE(child<QComboBox>(dialog, "lbxPlayers")->currentText(), QString("Eve"));
    t.press(Qt::Key_Tab);
    t.press(Qt::Key_Tab);
    t.press(Qt::Key_Left);
    t.press(Qt::Key_Space);
    t.press(Qt::Key_Return);

    QVERIFY(!dialog.isVisible());
    // One changed code each: Alice's game 1 from 2 to 1, Carol's new record with a 2 in front,
    // Eve's game 1 from 1 to 2. Carol gets no Conf3, as no value was entered for her.
    QCOMPARE(ReadAll(f_.app.IniFile),
             PlayersWith({{"Week3=21222112122211244", "Week3=11222112122211244"},
                          {"Name=Carol\n", "Name=Carol\nWeek3=20000000000000000\n"},
                          {"Week3=11111111111111101", "Week3=21111111111111101"}}));
}

// Carol's picks were entered before the pool kept confidence points: her
// boxes open blank, not as a row of duplicate 1s, and Ascend fills them.
void TestPicks::blankConfidence_picksWithoutRecord()
{
    // Picks but no Conf3. Carol is the sole player in this file, so the dialog opens on her
    // without a CurrentPlayer being set.
    f_.start(SeasonFile("[PLAYER3]\nName=Carol\nWeek3=21222112122211244\n"));
    f_.app.CurrentWeek = 3;
    frmPicks dialog(f_.app, f_.platform);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    QVERIFY(option(dialog, 0)->isChecked()); // her visitor in game 1
    for (int game = 1; game <= 15; ++game) {
        QCOMPARE(points(dialog, game)->text(), QString());
        QCOMPARE(verdict(dialog, game)->text(), QString());
    }
    QVERIFY(!child<QWidget>(dialog, "lblConfPrompt")->isVisible());

    click(child<QPushButton>(dialog, "cmdConfidence_0"));
    click(child<QPushButton>(dialog, "cmdOK"));
    QVERIFY(!dialog.isVisible());
    QCOMPARE(ReadIniString("PLAYER3", "Conf3", "", f_.app.IniFile), QString("123456789ABCDEF"));
    QCOMPARE(ReadIniString("PLAYER3", "Week3", "", f_.app.IniFile), QString("21222112122211244"));
}

// A player with nothing entered for the week: blank boxes, no ERROR and
// no list of unused values until the first value is typed.
void TestPicks::blankConfidence()
{
    f_.app.CurrentPlayer = 3;
    frmPicks dialog(f_.app, f_.platform);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    auto* error = child<QWidget>(dialog, "lblConfPrompt");
    auto* prompt = child<QWidget>(dialog, "lblUnusedPrompt");
    QVERIFY(!error->isVisible() && !prompt->isVisible());
    for (int v = 1; v <= MaxGames; ++v)
        QVERIFY(!unused(dialog, v)->isVisible());

    // The first value turns the checks on for the week: game 4 is OK, the blank boxes stay without
    // a verdict instead of being Invalid, and the values other than 5 are listed as unused. ERROR
    // stays off because blanks are no mistake.
    type(points(dialog, 4), "5");
    QCOMPARE(verdict(dialog, 4)->text(), QString("OK"));
    QCOMPARE(verdict(dialog, 3)->text(), QString());
    QVERIFY(!error->isVisible() && prompt->isVisible());
    for (int v = 1; v <= MaxGames; ++v)
        QCOMPARE(unused(dialog, v)->isVisible(), v != 5);
    // A second 5 is a real clash, so ERROR comes on now although thirteen boxes are still blank.
    type(points(dialog, 2), "5");
    QVERIFY(error->isVisible());
    QCOMPARE(verdict(dialog, 2)->text(), QString("Duplicate"));
}

// Page Down and Page Up go to the next and previous player's first game,
// from a game or from the guess.
void TestPicks::pageKeysStepPlayers()
{
    frmPicks dialog(f_.app, f_.platform);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    auto* players = child<QComboBox>(dialog, "lbxPlayers");
    Typist t;
    t.press(Qt::Key_Tab);
    t.press(Qt::Key_Tab);
    t.press(Qt::Key_PageDown);
    QCOMPARE(players->currentText(), QString("Carol"));
    // Carol has no pick in game 1, so the focus enters at the visitor; with a pick it goes to the
    // picked option, as with Eve further down.
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(option(dialog, 0)));
    // h picks the home team for Carol and moves on to the confidence box of the same game. It is
    // the one edit in this test.
    t.type("h");
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(points(dialog, 1)));
    t.press(Qt::Key_PageUp);
    QCOMPARE(players->currentText(), QString("Alice"));
    // Alice is first on the list: the key is refused with a beep and does not wrap round to Eve.
    t.press(Qt::Key_PageUp);
    QCOMPARE(f_.platform.beeps, 1);
    QCOMPARE(players->currentText(), QString("Alice"));
    child<QLineEdit>(dialog, "txtMondayPts")->setFocus();
    t.press(Qt::Key_PageDown);
    t.press(Qt::Key_PageDown);
    QCOMPARE(players->currentText(), QString("Eve"));
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(option(dialog, 1))); // Eve's home pick
    t.press(Qt::Key_Return);

    QVERIFY(!dialog.isVisible());
    QCOMPARE(ReadAll(f_.app.IniFile), PlayersWith({{"Name=Carol\n", "Name=Carol\nWeek3=10000000000000000\n"}}));
}

void TestPicks::oneKeyPerGame_data()
{
    QTest::addColumn<int>("poolSort");
    QTest::addColumn<QString>("keys");
    // Covers the whole way from opening to OK: two Tabs, seventeen characters and Return are
    // exactly 20 in the first row. The second row needs 2 + 38 + 1 = 41 and has a limit of 45.
    QTest::addColumn<int>("mostKeys");
    // The letters turn into codes game by game: v is 2, c is the home team of game 2 and so 1, h
    // is 1, v is 2, which gives 2112 at the head of the record.
    QTest::addColumn<QString>("picks");
    // The second row types 1, then 15 down to 2. A 2 moves on by itself because 20 would already
    // be past 15, and 15 does because it has its two digits; 1 has to wait for the next letter.
    QTest::addColumn<QString>("confidence"); // empty: no record written

    // Week 3: ARI@ATL, BUF@CHI, CIN@CLE, DAL@DEN, DET@GB, HOU@IND, KC@LRD,
    // STL@MIA, MIN@NE, NO@NYG, NYJ@PHI, PIT@SD, SF@SEA, TB@WAS, JAC@CAR.
    // H is the home team even where the visitor's name begins with it.
    QTest::newRow("picks and guess") << 0 << "vchvghkmnvpshtj37" << 20 << "21121121121112237" << "";
    // A value that a second digit could still extend ("1" of 15) ends at
    // the next game's letter; the others move on by themselves.
    QTest::newRow("with confidence points")
        << 3 << "v1c15h14v13g12h11k10m9n8v7p6s5h4t3j2" "37" << 45 << "21121121121112237" << "1FEDCBA98765432";
}

// Carol's week typed from the opening of the dialog to OK, one key a game.
void TestPicks::oneKeyPerGame()
{
    QFETCH(int, poolSort);
    QFETCH(QString, keys);
    QFETCH(int, mostKeys);
    QFETCH(QString, picks);
    QFETCH(QString, confidence);

    startSeason(poolSort);
    f_.app.CurrentPlayer = 3;
    frmPicks dialog(f_.app, f_.platform);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    // Nothing entered yet: blank boxes, no verdicts.
    for (int g = FirstGame; g <= MaxGames && !confidence.isEmpty(); ++g) {
        QCOMPARE(points(dialog, g)->text(), QString());
        QCOMPARE(verdict(dialog, g)->text(), QString());
    }
    QVERIFY(!child<QWidget>(dialog, "lblConfPrompt")->isVisible());

    Typist t;
    t.press(Qt::Key_Tab);
    t.press(Qt::Key_Tab);
    // Both teams of game 1 are A...: the key is refused, nothing moves.
    QTest::keyClick(QApplication::focusWidget(), 'a');
    // The refused key goes past the Typist, so it is not in the key count. This one beep also has
    // to be the last: the same 1 is checked again after the save.
    QCOMPARE(f_.platform.beeps, 1);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(option(dialog, 0)));
    t.type(keys.toLatin1().constData());
    if (!confidence.isEmpty())
        QCOMPARE(verdict(dialog, 15)->text(), QString("OK"));
    QCOMPARE(QApplication::focusWidget()->objectName(), QString("txtMondayPts"));
    t.press(Qt::Key_Return);

    QVERIFY(!dialog.isVisible());
    QVERIFY2(t.keys <= mostKeys, qPrintable(QString::number(t.keys)));
    QCOMPARE(ReadIniString("PLAYER3", "Week3", "", f_.app.IniFile), picks);
    QCOMPARE(ReadIniString("PLAYER3", "Conf3", "", f_.app.IniFile), confidence);
    QCOMPARE(f_.platform.beeps, 1);
}

void TestPicks::fitsScreen_data()
{
    QTest::addColumn<QSize>("available"); // the screen less the window's frame and title
    QTest::addColumn<bool>("scrolls");

    QTest::newRow("1600x1000") << QSize(1600 - 8, 1000 - 40) << false;
    QTest::newRow("1024x700") << QSize(1024 - 8, 700 - 40) << false;
    // A scale of 2 halves the screen in the pixels the dialog works in, 1600x1000 to 800x500.
    QTest::newRow("1600x1000 at scale 2") << QSize(800 - 8, 500 - 40) << true;
    // The 504 pixels left here are less than the dialog's usual 521, so the width has to give way
    // too, not just the height.
    QTest::newRow("1024x700 at scale 2") << QSize(512 - 8, 350 - 40) << true;
}

// The rows scroll, the guess and the buttons stay in the dialog, and the
// game the keyboard reaches is in view.
void TestPicks::fitsScreen()
{
    QFETCH(QSize, available);
    QFETCH(bool, scrolls);

    frmPicks dialog(f_.app, f_.platform);
    dialog.FitToScreen(available);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    QVERIFY(dialog.height() <= available.height());
    QVERIFY(dialog.width() <= available.width());
    for (const char* name : {"txtMondayPts", "cmdOK", "cmdCancel", "cmdConfidence_2", "lblConfValid_1"}) {
        const QRect r = child<QWidget>(dialog, name)->geometry();
        QVERIFY2(r.bottom() < dialog.height() && r.right() < dialog.width(), name);
    }
    auto* area = child<QScrollArea>(dialog, "scrGames");
    QCOMPARE(area->verticalScrollBar()->maximum() > 0, scrolls);

    Typist t;
    t.press(Qt::Key_Tab);
    t.press(Qt::Key_Tab);
    // The first v picks game 1 and lands in its confidence box; each v typed there picks the next
    // game. Fourteen of them end in the box of game 14, and one more reaches the last game.
    t.type("vvvvvvvvvvvvvv");
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(points(dialog, 14)));
    t.type("v");
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(points(dialog, 15)));
    const QRect shown = area->viewport()->rect();
    // The frame is mapped to the viewport's coordinates, where the scroll position is already
    // taken in; the last row has to lie inside completely, not just touch the visible part.
    const QRect last(frame(dialog, 15)->mapTo(area->viewport(), QPoint(0, 0)), frame(dialog, 15)->size());
    QVERIFY(shown.contains(last));
}

} // namespace kestrel::test

// The moc output is included after the class because Q_OBJECT stands in a source file here rather
// than in a header.
KESTREL_TEST_MAIN(kestrel::test::TestPicks)
#include "test_picks_dialog.moc"
