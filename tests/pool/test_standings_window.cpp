// The Pool Standings window, driven through its widgets on the small 1999 pool.
#include "cli_document.h"
#include "season_window_kit.h"
#include "entry/picks_dialog.h"
#include "print/report_output.h"
#include "widget_lookup.h"
#include "season/settings_access.h"
#include "pool/standings_report.h"
#include "pool/standings_window.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <functional>
#include <memory>

using namespace kestrel;

namespace kestrel::test {

namespace {

const QString Fixture = QStringLiteral(KESTREL_FIXTURES "/pool/KES1999.INI");
// The two titles the possibilities frame can have; the printed possibility line begins with the
// same text.
const QString MondayNight = QStringLiteral("If the winner of the Monday Night game is...");
const QString TieBreakGame = QStringLiteral("If the winner of the TieBreak game is...");

// The standings of the fixture worked out from its games and picks (1 the
// home side, 2 the visitor; the spread goes to the side it is written for).
// Week 1: Miami at Buffalo 20-24 with Miami given 3.5 (Buffalo covers), 17-17
// in game 2, the last game 27-13 with its home side given 7.
const QStringList Week1IfTie{"  1) Christopher Columbus   1   1   0   2     2.0   .667   0.0",
                             "  2) Ann Arbor              1   1   0   2     2.0   .667   1.0    *",
                             "  3) Bob                    1   0   1   2     1.0   .333  10.0"};
// Week 2: the visitor, given 3, wins 21-14; the visitor, given 10.5, loses 10-31.
const QStringList Week2IfTie{"  1) Ann Arbor              1   2   0   1     2.5   .833   0.0",
                             "  2) Bob                    1   1   1   1     1.5   .500   6.0    *"};
// Week 3: the visitor wins game 1 28-24; game 2 and the last game not yet played.
const QStringList Week3IfTie{"  1) Christopher Columbus   1   1   0   0     1.0  1.000   0.0",
                             "  2) Bob                    1   1   0   1     1.5   .750  45.0",
                             "  3) Dee                    1   1   0   1     1.5   .750  47.0",
                             "  4) Eve                    0   0   0   1      .5   .500  35.0",
                             "  5) Ann Arbor              1   0   1   1      .5   .250  38.0"};
// Week 3 alone with its last game open. Three players are level at 1.000 and stand in order of
// player number: Bob 2, Christopher 4, Dee 5. Eve is not listed, since her one result of the week
// hangs on the last game; with that game taken as a tie she appears as 0-0-1.
const QStringList Week3{"  1) Bob                    1   1   0   0     1.0  1.000   0.0",
                        "  2) Christopher Columbus   1   1   0   0     1.0  1.000   0.0",
                        "  3) Dee                    1   1   0   0     1.0  1.000   0.0",
                        "  4) Ann Arbor              1   0   1   0      .0   .000   0.0"};
// Weeks 1 and 2 as played (week 2's last game tied with the spread), week 3's
// last game to the visitor; two weeks at least to rank above the line.
const QStringList Week3ToDateIfVisitor{"  1) Christopher Columbus   2   3   0   1     3.5   .875   0.0",
                                       "  2) Ann Arbor              3   5   1   2     6.0   .750  13.0    *",
                                       "  3) Bob                    3   2   4   2     3.0   .375  20.3    *",
                                       "--------------------- Minimum Weeks set at 2 ----------------------",
                                       "  4) Dee                    1   2   0   0     2.0  1.000  47.0",
                                       "  5) Eve                    0   0   1   0      .0   .000  35.0"};

// The list lines of a checked-in standings document: those under its header.
QStringList DocumentLines(const QString& name)
{
    QStringList lines = ReadText(QStringLiteral(KESTREL_FIXTURES "/pool/") + name).split(u'\n');
    // The header is looked up as a whole line, with its printed indent and the Bust column, so
    // this works for documents of a season with tie-break busts.
    const qsizetype header = lines.indexOf(QStringLiteral("  ") + StandingsColumnHeader(true));
    QStringList listed;
    // If the header is not found, mid() starts past the end and the result is empty, so title
    // lines can never pass for players. Skipping empty lines also drops the last piece that
    // split() makes from the final line end.
    for (const QString& line : lines.mid(header < 0 ? lines.size() : header + 1))
        if (!line.isEmpty())
            listed << line.mid(2);
    // Without the two-blank indent the lines equal the texts of the window's list.
    return listed;
}

// Each item carries its player number under Qt::UserRole, which stays the same when the ranking
// moves the player to another row. Returns -1 when the player is not listed, so callers must check
// before using the row.
int RowOfPlayer(QListWidget& list, int player)
{
    for (int row = 0; row < list.count(); ++row)
        if (list.item(row)->data(Qt::UserRole).toInt() == player)
            return row;
    return -1;
}

} // namespace

// Each test loads a season, sets the wanted week, period or player in app_, and only then opens
// the window, which starts from those values. The tests then work the real widgets, found by
// object name, and check the list, the options and what the window wrote back to app_. Radio
// button numbers are the choices: opt3dPossible_ 0 to 3 for Actual, Visitor, Home and Tie,
// opt3dWeekType_ 0 to 2 for one week, to date and postseason.
class TestStandingsWindow : public QObject, private SeasonWindowFixture {
    Q_OBJECT

private slots:
    // Qt Test calls init() and cleanup() around every data row, not just around every test
    // function.
    void init() { reset(); }
    void cleanup() { verifyIdle(); }

    void possibilityOptions_data();
    void possibilityOptions();
    void postseasonRule_data();
    void postseasonRule();
    void whatIfReturnsToActualOnWeekChange();
    void periodRememberedForTheRun();
    void clickChoosesCurrentPlayer_data();
    void clickChoosesCurrentPlayer();
    void doubleClickEditsPicksAndKeepsPlayer();
    void header_data();
    void header();
    void printToClipboardMatchesCli_data();
    void printToClipboardMatchesCli();
    void printKeepsTheOpeningWeeksTitle();
    void cancelledPrintPrintsNothing();
    void enterOnLineOpensPicks_data();
    void enterOnLineOpensPicks();
    void printerThatCannotPrint_isReported();
    void wholeLinesWithoutHorizontalScrolling();

private:
    // The season file in a fresh folder, loaded as the program loads it.
    void load(const QByteArray& text);
    void loadFixture() { load(ReadText(Fixture).toUtf8()); }
    std::unique_ptr<frmStandings> open();

    // Only the first link is filled, the one that opens frmPicks as a modal dialog. The
    // double-click and Enter tests depend on it.
    WindowLinks links_{ModalLink<frmPicks>(), {}, {}};
};

void TestStandingsWindow::load(const QByteArray& text)
{
    // The file name is the same for every season text, the generated one included.
    loadSeason(text, QStringLiteral("KES1999.INI"));
}

// The caller owns the window. Values in app_ that it should start with have to be set before this
// call.
std::unique_ptr<frmStandings> TestStandingsWindow::open()
{
    return show<frmStandings>(links_);
}

void TestStandingsWindow::possibilityOptions_data()
{
    QTest::addColumn<int>("week");
    QTest::addColumn<QStringList>("captions"); // Actual, Visitor, Home, Tie
    QTest::addColumn<bool>("whatIf");
    QTest::addColumn<QStringList>("ifTie");

    // Week 1: Miami at Buffalo 27-13, Buffalo given 7; week 2: Buffalo, given
    // 4, at Miami 20-24; week 3: Miami at Detroit not played; week 4: no last game.
    QTest::newRow("visitor covers") << 1 << QStringList{"&Actual (Miami)", "&Visitor (Miami)", "&Home (Buffalo)", "&Tie"}
                                    << true << Week1IfTie;
    // Buffalo's 20 and the 4 points it is given make 24, level with Miami's 24, so the real result
    // already counts as a tie.
    QTest::newRow("tied with the spread")
        << 2 << QStringList{"&Actual (Tied)", "&Visitor (Buffalo)", "&Home (Miami)", "&Tie"} << true << Week2IfTie;
    QTest::newRow("not yet played")
        << 3 << QStringList{"&Actual (Not Yet Played)", "&Visitor (Miami)", "&Home (Detroit)", "&Tie"} << true
        << Week3IfTie;
    // The empty list is no expectation: with whatIf false the test never compares it.
    QTest::newRow("no game") << 4 << QStringList{"&Actual (No Game)", "&Visitor", "&Home", "&Tie"} << false
                             << QStringList{};
}

void TestStandingsWindow::possibilityOptions()
{
    QFETCH(int, week);
    QFETCH(QStringList, captions);
    QFETCH(bool, whatIf);
    QFETCH(QStringList, ifTie);
    loadFixture();
    app_.CurrentWeek = week;
    auto w = open();
    QCOMPARE(w->windowTitle(), QString("Pool Standings - 1999"));
    QStringList shown;
    for (int i = 0; i < 4; ++i)
        shown << child<QRadioButton>(*w, QStringLiteral("opt3dPossible_%1").arg(i))->text();
    QCOMPARE(shown, captions);
    // The window opens on the real result, and that option stays enabled even in a week without a
    // last game.
    QVERIFY(child<QRadioButton>(*w, "opt3dPossible_0")->isChecked());
    QVERIFY(child<QRadioButton>(*w, "opt3dPossible_0")->isEnabled());
    // The three what-if outcomes are enabled or disabled together.
    for (int i = 1; i < 4; ++i)
        QCOMPARE(child<QRadioButton>(*w, QStringLiteral("opt3dPossible_%1").arg(i))->isEnabled(), whatIf);

    if (whatIf) {
        // A what-if outcome keeps the caption of the real result.
        click(child<QRadioButton>(*w, "opt3dPossible_3"));
        QVERIFY(child<QRadioButton>(*w, "opt3dPossible_3")->isChecked());
        QCOMPARE(child<QRadioButton>(*w, "opt3dPossible_0")->text(), captions[0]);
        // The click alone has to rank the list again; nothing else triggers it here.
        QCOMPARE(ListTexts(*child<QListWidget>(*w, "lbxStandings")), ifTie);
    }
}

// Two separate limits are at work. The frame title compares the opening week with the season's
// last regular week, while the postseason option is on from week 18 and off up to week 17,
// whatever the season says. A remembered postseason falls back to one week (0) where that option
// is off.
void TestStandingsWindow::postseasonRule_data()
{
    QTest::addColumn<int>("lastRegularWeek");
    QTest::addColumn<int>("remembered"); // LastStandingsPeriod when opening
    QTest::addColumn<int>("openOn");
    QTest::addColumn<int>("moveTo"); // 0: stay
    QTest::addColumn<bool>("postseason");
    QTest::addColumn<int>("period");
    QTest::addColumn<QString>("frameCaption");
    QTest::addColumn<QStringList>("lines");

    // The fixture has games in weeks 1 to 3 only: later weeks list nobody.
    const QStringList none;
    // Week 17 lies past the last regular week of 16, so the title names the TieBreak game although
    // the postseason option stays off.
    QTest::newRow("week 17 is regular whatever the setting")
        << 16 << 0 << 17 << 0 << false << 0 << TieBreakGame << none;
    // The reverse case: 18 is still within 20 regular weeks, so the title is the Monday Night one
    // while the postseason can be chosen.
    QTest::newRow("week 18 is postseason whatever the setting")
        << 20 << 0 << 18 << 0 << true << 0 << MondayNight << none;
    QTest::newRow("remembered postseason on week 19") << 17 << 2 << 19 << 0 << true << 2 << TieBreakGame << none;
    QTest::newRow("remembered postseason on week 5") << 17 << 2 << 5 << 0 << false << 0 << MondayNight << none;
    // Moving from 18 to 17 turns the postseason option off and the period from 2 to 0. The title
    // stays as it was on opening.
    QTest::newRow("postseason back to week 17, title kept")
        << 17 << 2 << 18 << 17 << false << 0 << TieBreakGame << none;
    // To date is valid in every week, so unlike the postseason it survives the move, and week 3
    // lists its players by that period.
    QTest::newRow("to date kept into the regular season")
        << 17 << 1 << 18 << 3 << false << 1 << TieBreakGame << DocumentLines("standings_week3_to_date.txt");
    QTest::newRow("into the postseason, title kept") << 17 << 0 << 3 << 18 << true << 0 << MondayNight << none;
}

void TestStandingsWindow::postseasonRule()
{
    QFETCH(int, lastRegularWeek);
    QFETCH(int, remembered);
    QFETCH(int, openOn);
    QFETCH(int, moveTo);
    QFETCH(bool, postseason);
    QFETCH(int, period);
    QFETCH(QString, frameCaption);
    QFETCH(QStringList, lines);
    loadFixture();
    // The order matters: the fixture first, then the changed settings, then open(), which reads
    // them.
    app_.season.LastRegularWeek = lastRegularWeek;
    app_.LastStandingsPeriod = remembered;
    app_.CurrentWeek = openOn;
    auto w = open();
    // Rows count from 0 and weeks from 1, so week 17 is row 16.
    if (moveTo)
        child<QListWidget>(*w, "lbxWeek")->setCurrentRow(moveTo - 1);
    const int week = moveTo ? moveTo : openOn;

    QCOMPARE(app_.CurrentWeek, week);
    QCOMPARE(child<QRadioButton>(*w, "opt3dWeekType_2")->isEnabled(), postseason);
    QVERIFY(child<QRadioButton>(*w, QStringLiteral("opt3dWeekType_%1").arg(period))->isChecked());
    // A fallback is written back as well: postseason remembered on week 5 leaves 0 here, not 2.
    QCOMPARE(app_.LastStandingsPeriod, period);
    QCOMPARE(child<QGroupBox>(*w, "fra3dPossibilities")->title(), frameCaption);
    QCOMPARE(ListTexts(*child<QListWidget>(*w, "lbxStandings")), lines);
}

void TestStandingsWindow::whatIfReturnsToActualOnWeekChange()
{
    loadFixture();
    app_.CurrentWeek = 3;
    app_.LastStandingsPeriod = 1;
    auto w = open();
    auto* list = child<QListWidget>(*w, "lbxStandings");
    auto* visitor = child<QRadioButton>(*w, "opt3dPossible_1");
    // Kept as the reference for the end of the test, when the window is back on this week.
    const QStringList actual = ListTexts(*list);
    click(visitor);
    QVERIFY(visitor->isChecked());
    const QStringList ifVisitor = ListTexts(*list);
    QCOMPARE(ifVisitor, Week3ToDateIfVisitor);
    // Makes sure that the what-if changed something; otherwise the comparison at the end would
    // prove nothing.
    QVERIFY(ifVisitor != actual);

    QWidget* spin = child<QWidget>(*w, "spnWeek");
    // Week 4 has no last game, so the what-if has to be given up here, not just hidden.
    QTest::mouseClick(child<QToolButton>(*spin, "up"), Qt::LeftButton);
    QCOMPARE(app_.CurrentWeek, 4);
    QVERIFY(child<QRadioButton>(*w, "opt3dPossible_0")->isChecked());
    QVERIFY(!visitor->isEnabled());
    QTest::mouseClick(child<QToolButton>(*spin, "down"), Qt::LeftButton);
    QCOMPARE(app_.CurrentWeek, 3);
    // Coming back to week 3 enables the visitor option again but does not choose it: the earlier
    // what-if is forgotten.
    QVERIFY(child<QRadioButton>(*w, "opt3dPossible_0")->isChecked());
    QVERIFY(visitor->isEnabled());
    QCOMPARE(ListTexts(*list), actual);
}

// The period outlives the window because it is kept in app_: the block destroys the first window,
// and the second one starts from the remembered value.
void TestStandingsWindow::periodRememberedForTheRun()
{
    loadFixture();
    app_.CurrentWeek = 3;
    {
        auto w = open();
        // One week is the period when nothing has been chosen before.
        QVERIFY(child<QRadioButton>(*w, "opt3dWeekType_0")->isChecked());
        click(child<QRadioButton>(*w, "opt3dWeekType_1"));
        QCOMPARE(app_.LastStandingsPeriod, 1);
        QCOMPARE(ListTexts(*child<QListWidget>(*w, "lbxStandings")), DocumentLines("standings_week3_to_date.txt"));
        QTest::mouseClick(child<QPushButton>(*w, "cmdOk"), Qt::LeftButton);
        QVERIFY(!w->isVisible());
    }
    auto again = open();
    QVERIFY(child<QRadioButton>(*again, "opt3dWeekType_1")->isChecked());
    QCOMPARE(ListTexts(*child<QListWidget>(*again, "lbxStandings")), DocumentLines("standings_week3_to_date.txt"));
}

void TestStandingsWindow::clickChoosesCurrentPlayer_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("player");
    // Week 3 to date with a minimum of two weeks: Christopher, Ann, Bob, the separator, Dee.
    QTest::newRow("first line") << 0 << 4;
    QTest::newRow("third line") << 2 << 2;
    // The separator belongs to no player, and a click on it sets the current player to 0.
    QTest::newRow("separator") << 3 << 0;
    // Dee is fourth in the ranking but stands in row 4, after the separator, and has player number
    // 5. Row, position and number must not be mixed up.
    QTest::newRow("below the separator") << 4 << 5;
}

void TestStandingsWindow::clickChoosesCurrentPlayer()
{
    QFETCH(int, row);
    QFETCH(int, player);
    loadFixture();
    app_.CurrentWeek = 3;
    app_.LastStandingsPeriod = 1;
    // Player 6 is the answer in none of the rows, so a click that does nothing cannot pass.
    app_.CurrentPlayer = 6;
    auto w = open();
    auto* list = child<QListWidget>(*w, "lbxStandings");
    // item(row) would be null for a row past the end.
    QVERIFY(list->count() > row);
    // Tabbing into the list chooses nobody.
    w->activateWindow();
    list->setFocus(Qt::TabFocusReason);
    QCOMPARE(app_.CurrentPlayer, 6);
    // The rectangle is in viewport coordinates, which is why the click goes to the viewport and
    // not to the list itself.
    const QRect rect = list->visualItemRect(list->item(row));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
    QCOMPARE(app_.CurrentPlayer, player);

    if (player == 0) {
        // A double click on the separator opens nothing.
        bool opened = false;
        // A modal dialog would hold up DoubleClick in its own event loop. The timer still fires
        // inside that loop, notes the dialog and closes it, so a wrong opening ends in a failed
        // check and not in a hanging test.
        QTimer probe;
        probe.setSingleShot(true);
        connect(&probe, &QTimer::timeout, [&] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                opened = true;
                modal->close();
            }
        });
        probe.start(0);
        DoubleClick(*list, row);
        // Lets the timer fire while probe and opened still exist, also when no dialog came up.
        QTest::qWait(1);
        QVERIFY(!opened);
        QCOMPARE(app_.CurrentPlayer, 0);
    }
}

void TestStandingsWindow::doubleClickEditsPicksAndKeepsPlayer()
{
    loadFixture();
    app_.CurrentWeek = 3;
    auto w = open();
    auto* list = child<QListWidget>(*w, "lbxStandings");
    // Week 3 alone: Ann picked the home side of game 1, which lost; she is last.
    QCOMPARE(ListTexts(*list), Week3);
    // Player 1 is Ann. Her row is looked up rather than fixed, because the edit below moves her.
    const int before = RowOfPlayer(*list, 1);
    QCOMPARE(before, list->count() - 1);
    QVERIFY(list->item(before)->text().contains(QStringLiteral("Ann Arbor              1   0   1")));

    // Has to exist before the double click, which does not return until the dialog is closed.
    const NextModal edit([&](QWidget& picks) {
        QCOMPARE(picks.objectName(), QString("frmPicks"));
        // Not busy while the user works in the dialog.
        QCOMPARE(platform_.busyDepth, 0);
        // The dialog must open on the player of the clicked line and on the window's week: row 2
        // is week 3.
        QCOMPARE(child<QComboBox>(picks, "lbxPlayers")->currentData().toInt(), 1);
        QCOMPARE(child<QListWidget>(picks, "lbxWeek")->currentRow(), 2);
        click(child<QRadioButton>(picks, "optGame_0")); // game 1, the visitor
        QTest::mouseClick(child<QPushButton>(picks, "cmdOK"), Qt::LeftButton);
    });
    DoubleClick(*list, before);
    // Without this, a dialog that never opened would also leave the checks above unrun and
    // unnoticed.
    QVERIFY(edit.ran());
    QVERIFY(!QApplication::activeModalWidget());

    QCOMPARE(app_.CurrentPlayer, 1);
    // Indexed by player, week and game; 2 is the visitor, the side just clicked.
    QCOMPARE(app_.season.Picks[1][3][1], std::int16_t(2));
    const int after = RowOfPlayer(*list, 1);
    // The list was ranked again after the dialog: Ann goes from row 3, the last, to row 0.
    QVERIFY(after >= 0 && after < before);
    // The selection follows the player and not the row number she had before.
    QCOMPARE(list->currentRow(), after);
    QVERIFY(list->item(after)->isSelected());
    QVERIFY(list->item(after)->text().contains(QStringLiteral("Ann Arbor              1   1   0")));
    // Ann's one game now won: four players at 1.000, by player number.
    QCOMPARE(ListTexts(*list), QStringList({"  1) Ann Arbor              1   1   0   0     1.0  1.000   0.0",
                                            "  2) Bob                    1   1   0   0     1.0  1.000   0.0",
                                            "  3) Christopher Columbus   1   1   0   0     1.0  1.000   0.0",
                                            "  4) Dee                    1   1   0   0     1.0  1.000   0.0"}));
}

// Qt reports the two keys with different codes, so handling just one of them would leave the other
// without effect.
void TestStandingsWindow::enterOnLineOpensPicks_data()
{
    QTest::addColumn<int>("key");
    QTest::newRow("Return") << int(Qt::Key_Return);
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter);
}

void TestStandingsWindow::enterOnLineOpensPicks()
{
    QFETCH(int, key);
    loadFixture();
    app_.CurrentWeek = 3;
    auto w = open();
    w->show();
    auto* list = child<QListWidget>(*w, "lbxStandings");
    QVERIFY(list);
    // Ann is player 1 and last in week 3, so her row is not the first one, where a focus that was
    // never moved might be.
    const int row = RowOfPlayer(*list, 1);
    list->setFocus();
    // The focus on Ann's line without choosing it, as moving with Ctrl and the arrows does.
    list->setCurrentRow(row, QItemSelectionModel::NoUpdate);
    QCOMPARE(list->currentRow(), row);
    // With nothing selected, the key has to go by the row that has the focus.
    QVERIFY(list->selectedItems().isEmpty());

    // No player has the number -1, so the check below also fails if the dialog never set it.
    int shownPlayer = -1;
    const NextModal picks([&](QWidget& dialog) {
        QCOMPARE(dialog.objectName(), QString("frmPicks"));
        shownPlayer = child<QComboBox>(dialog, "lbxPlayers")->currentData().toInt();
        QTest::mouseClick(child<QPushButton>(dialog, "cmdCancel"), Qt::LeftButton);
    });
    QTest::keyClick(list, Qt::Key(key));
    QVERIFY(picks.ran());
    QCOMPARE(shownPlayer, 1);
    QCOMPARE(app_.CurrentPlayer, 1);
    // The key opened the picks and did not press OK: the window stays.
    QVERIFY(w->isVisible());
    // QDialog::accept() would have made this 1.
    QCOMPARE(w->result(), 0);
    // Cancelling changed no pick, and the focus is still on Ann's line.
    QCOMPARE(list->currentRow(), RowOfPlayer(*list, 1));
}

void TestStandingsWindow::printerThatCannotPrint_isReported()
{
    loadFixture();
    // Week 9 has no games in the fixture. An empty standings report is still sent to the printer,
    // and the week can be recognised in the job name below.
    app_.CurrentWeek = 9;
    platform_.printerName = QStringLiteral("Kestrel No Such Printer 7f3c");
    auto w = open();
    PrintThroughPanel(*w, 0);
    // Exactly one message: the failure is neither swallowed nor reported twice.
    QCOMPARE(platform_.messages.size(), std::size_t(1));
    const kestrel::test::RecordedMessage& m = platform_.messages[0];
    QCOMPARE(m.icon, MsgIcon::Exclamation);
    // The message starts with a fixed sentence and a blank line; the details after it have to name
    // the printer and, in quotes, the print job.
    QVERIFY2(m.text.startsWith(QStringLiteral("The report could not be printed.\r\n\r\n")), qPrintable(m.text));
    QVERIFY2(m.text.contains(QStringLiteral("Kestrel No Such Printer 7f3c")), qPrintable(m.text));
    QVERIFY2(m.text.contains(QStringLiteral("\"Kestrel - Pool Standings - Week 9\"")), qPrintable(m.text));
}

void TestStandingsWindow::header_data()
{
    QTest::addColumn<bool>("tieBust");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("printed");
    // Written out here and not taken from StandingsColumnHeader, so a change of the columns shows
    // up in this test.
    const QString header = QStringLiteral("Pos. Player               Wks   W   L   T     Pts   Pct%   T/B");
    QTest::newRow("busts") << true << header + " Bust" << "  " + header + " Bust";
    // On screen the title keeps five blanks in place of " Bust"; on paper the line ends at "T/B".
    QTest::newRow("no busts") << false << header + "     " << "  " + header;
}

void TestStandingsWindow::header()
{
    QFETCH(bool, tieBust);
    QFETCH(QString, title);
    QFETCH(QString, printed);
    loadFixture();
    app_.season.TieBust = tieBust;
    app_.CurrentWeek = 3;
    app_.LastStandingsPeriod = 1;
    auto w = open();
    QCOMPARE(child<QGroupBox>(*w, "fraStandings")->title(), title);

    const QStringList doc = PrintToClipboard(*w, platform_).split(u'\n');
    // Matches a whole line, so blanks left at the end of the printed header would count as not
    // found. The position must be above 0, because the report's title lines come first.
    const int at = doc.indexOf(printed);
    QVERIFY2(at > 0, qPrintable(doc.join(u'\n')));
    const QStringList lines = ListTexts(*child<QListWidget>(*w, "lbxStandings"));
    QStringList indented;
    for (const QString& l : lines)
        indented << QStringLiteral("  ") + l;
    // The printed lines follow the header directly and equal the list on screen apart from the
    // indent.
    QCOMPARE(doc.mid(at + 1, lines.size()), indented);
    // The setting governs the stars too, not just the heading: with busts on, at least one line
    // has to end in a star, with busts off none may.
    bool anyBust = false;
    for (const QString& l : lines)
        anyBust = anyBust || l.endsWith(u'*');
    QCOMPARE(anyBust, tieBust);
}

void TestStandingsWindow::printToClipboardMatchesCli_data()
{
    // The documents kestrel-cli standings prints for the same choices.
    QTest::addColumn<int>("week");
    QTest::addColumn<int>("period");
    // Numbered like the opt3dPossible_ buttons, so 1 corresponds to "--if visitor" and 2 to "--if
    // home"; 0 is the real result and needs no argument.
    QTest::addColumn<int>("possibility");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QStringList>("cli");
    QTest::newRow("to date") << 3 << 1 << 0 << "standings_week3_to_date.txt"
                             << QStringList{"--week", "3", "--period", "to-date"};
    QTest::newRow("to date if home") << 3 << 1 << 2 << "standings_week3_to_date_if_home.txt"
                                     << QStringList{"--week", "3", "--period", "to-date", "--if", "home"};
    // No --period here: the command line's default has to agree with the window's period 0.
    QTest::newRow("one week") << 2 << 0 << 0 << "standings_week2.txt" << QStringList{"--week", "2"};
    QTest::newRow("one week if visitor") << 2 << 0 << 1 << "standings_week2_if_visitor.txt"
                                         << QStringList{"--week", "2", "--if", "visitor"};
    // Nobody is listed for week 18, so this row covers a document without any player lines.
    QTest::newRow("postseason") << 18 << 2 << 0 << "standings_week18_postseason.txt"
                                << QStringList{"--week", "18", "--period", "postseason"};
}

// Compares three sources of one document: the window's print, the checked-in text and the command
// line's output for the same season file.
void TestStandingsWindow::printToClipboardMatchesCli()
{
    QFETCH(int, week);
    QFETCH(int, period);
    QFETCH(int, possibility);
    QFETCH(QString, expected);
    QFETCH(QStringList, cli);
    loadFixture();
    app_.CurrentWeek = week;
    app_.LastStandingsPeriod = period;
    app_.PickSheetJob = true;
    // Text already on the clipboard must not end up in the printed document.
    platform_.clipboard = QStringLiteral("earlier text");
    auto w = open();
    // Choice 0 is what the window opens with, so it is checked without a click.
    if (possibility)
        click(child<QRadioButton>(*w, QStringLiteral("opt3dPossible_%1").arg(possibility)));
    QVERIFY(child<QRadioButton>(*w, QStringLiteral("opt3dPossible_%1").arg(possibility))->isChecked());

    // The date line is worked out from the test platform's time, so the expected text does not
    // depend on the day of the run.
    const QString printed = PrintedDocument(*w, platform_, 2, StandingsDateLine(platform_.time));
    QCOMPARE(printed, ReadText(QStringLiteral(KESTREL_FIXTURES "/pool/") + expected));
    QCOMPARE(printed, CliDocument(app_.IniFile, QStringList{"standings"} + cli, 2));
}

// Opened on a postseason week, the window titles the possibilities for the
// TieBreak game, and prints that title for an earlier week too.
void TestStandingsWindow::printKeepsTheOpeningWeeksTitle()
{
    loadFixture();
    app_.CurrentWeek = 18;
    app_.LastStandingsPeriod = 1;
    auto w = open();
    // Row 2 is week 3. To date remains valid there, so the period set above carries over.
    child<QListWidget>(*w, "lbxWeek")->setCurrentRow(2);
    click(child<QRadioButton>(*w, "opt3dPossible_2"));
    QCOMPARE(child<QGroupBox>(*w, "fra3dPossibilities")->title(), TieBreakGame);
    QString expected = ReadText(QStringLiteral(KESTREL_FIXTURES "/pool/standings_week3_to_date_if_home.txt"));
    // Guards the replacement below: if this text were not in the document, replace() would change
    // nothing and the test would no longer show the difference.
    QVERIFY(expected.contains(MondayNight + " Detroit\n"));
    // The title is the one thing that may differ from the ordinary week 3 document; all other
    // lines have to be the same.
    expected.replace(MondayNight, TieBreakGame);
    QCOMPARE(PrintedDocument(*w, platform_, 2, StandingsDateLine(platform_.time)), expected);
}

void TestStandingsWindow::cancelledPrintPrintsNothing()
{
    loadFixture();
    app_.CurrentWeek = 3;
    auto w = open();
    VerifyCancelledPrint(*w, platform_);
}

void TestStandingsWindow::wholeLinesWithoutHorizontalScrolling()
{
    // Thirty players with names of full width, each with a bust: every line
    // is 67 characters, more lines than the list shows at once.
    QByteArray ini = "[GENERAL]\r\nMaxPlayers=30\r\nTieBust=1\r\n[SCHEDULES]\r\nWeek1=" + QByteArray(56, '0')
                     + "1609\r\n[RESULTS]\r\nWeek1=" + QByteArray(56, '0') + "2017\r\n";
    // The number in the name is padded to two digits, 1 becoming "01", so all thirty names are 21
    // characters long and fill the name column. The section number stays unpadded.
    for (int p = 1; p <= 30; ++p)
        ini += QStringLiteral("[PLAYER%1]\r\nName=Bartholomew Xavier %2\r\nWeek1=00000000000000199\r\n")
                   .arg(p)
                   .arg(p, 2, 10, QLatin1Char('0'))
                   .toLatin1();
    load(ini);
    auto w = open();
    auto* list = child<QListWidget>(*w, "lbxStandings");
    QCOMPARE(list->count(), 30);
    for (const QString& line : ListTexts(*list))
        QCOMPARE(line.size(), 67);
    // The family is compared with what ResolveReportFont returns for the name, not with the name
    // itself, since a system may lack that font.
    QCOMPARE(list->font().family(), ResolveReportFont(QStringLiteral("Courier New")));
    QCOMPARE(list->font().pointSizeF(), 9.75);
    // QFontInfo describes the font really in use, not the one asked for. The columns line up only
    // if it has a fixed pitch.
    QVERIFY(QFontInfo(list->font()).fixedPitch());
    // The vertical bar takes its width from the lines, so it has to be showing for the width
    // checks below to cover the narrowest case.
    QVERIFY(list->verticalScrollBar()->isVisible());
    // A maximum of 0 leaves nothing to scroll sideways.
    QCOMPARE(list->horizontalScrollBar()->maximum(), 0);
    // One line is enough to measure: all have 67 characters in a font of fixed pitch.
    const int textWidth = list->fontMetrics().horizontalAdvance(list->item(0)->text());
    QVERIFY(list->viewport()->width() > textWidth);
}

} // namespace kestrel::test

KESTREL_TEST_MAIN(kestrel::test::TestStandingsWindow)
#include "test_standings_window.moc"
