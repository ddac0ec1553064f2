// Picks of the Week, driven through its table on a small season.
#include "entry/week_grid_dialog.h"

#include "dialog_test_kit.h"
#include "window_test_kit.h"

#include <QApplication>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

using namespace kestrel;

namespace kestrel::test {

namespace {

// Week 2: Buffalo at Dallas, Houston at Miami, NY Giants at NY Jets.
// Ann has picked; the two Bobs and Cy have not.
constexpr const char* SeasonText = "[GENERAL]\r\nMaxPlayers=4\r\nMaxWeeks=3\r\nPoolSort=3\r\nCurrentWeek=2\r\n"
                                   "\r\n[SCHEDULES]\r\nWeek2=030711162021000000000000000000\r\n"
                                   "\r\n[PLAYER1]\r\nName=Ann\r\nWeek2=21000000000000007\r\nConf2=312111111111111\r\n"
                                   "\r\n[PLAYER2]\r\nName=Bob\r\n"
                                   "\r\n[PLAYER3]\r\nName=Bob\r\n"
                                   "\r\n[PLAYER4]\r\nName=Cy\r\n";

QTableWidget* table(QWidget& d) { return child<QTableWidget>(d, "tblPicks"); }

// Every cell of the row must have an item, because item() gives null for a cell that was never
// filled.
QStringList RowTexts(QTableWidget* t, int row)
{
    QStringList texts;
    for (int column = 0; column < t->columnCount(); ++column)
        texts << t->item(row, column)->text();
    return texts;
}

QStringList Headings(QTableWidget* t, Qt::Orientation o)
{
    QStringList texts;
    const int n = o == Qt::Horizontal ? t->columnCount() : t->rowCount();
    for (int i = 0; i < n; ++i)
        texts << (o == Qt::Horizontal ? t->horizontalHeaderItem(i) : t->verticalHeaderItem(i))->text();
    return texts;
}

// Looks at the first cell only and takes it for the whole row. An item without a background of its
// own has the style NoBrush.
bool Highlighted(QTableWidget* t, int row)
{
    return t->item(row, 0)->background().style() != Qt::NoBrush;
}

} // namespace

class TestWeekGridDialog : public QObject {
    Q_OBJECT

private slots:
    void init();
    void opening();
    void openingPicksWithoutConfidence();
    void typedLikeASpreadsheet();
    void pastedBlock_data();
    void pastedBlock();
    void failedSaveStaysOpen();
    void brokenRowOnAWideWeek();

private:
    SeasonFolder f_;
};

// Qt Test runs this before each test function and each data row, so what one of them saves or
// breaks is gone for the next.
void TestWeekGridDialog::init()
{
    f_.start(SeasonText);
    f_.app.CurrentWeek = 2;
}

void TestWeekGridDialog::opening()
{
    // The table is filled by the constructor, so its contents can be checked without showing the
    // dialog.
    frmWeekGrid dialog(f_.app, f_.platform);
    QTableWidget* t = table(dialog);
    QCOMPARE(Headings(t, Qt::Horizontal), (QStringList{"Buf@Dal", "Hou@Mia", "NYG@NYJ", "Guess", "Problem"}));
    QCOMPARE(Headings(t, Qt::Vertical), (QStringList{"Ann", "Bob (2)", "Bob (3)", "Cy"}));
    // Ann's record is 15 pick digits and a two-digit guess: 2, 1 and 0 give V, H and no pick, and
    // 07 is shown as 7. Her points are 3, 1 and 2, so the third cell shows the 2 alone.
    QCOMPARE(RowTexts(t, 0), (QStringList{"V 3", "H 1", "2", "7", ""}));
    // Nothing entered: blank, not a row of duplicate 1s.
    QCOMPARE(RowTexts(t, 3), (QStringList{"", "", "", "", ""}));
    for (int row = 0; row < t->rowCount(); ++row)
        QVERIFY(!Highlighted(t, row));
}

// Ann's picks were entered before the pool kept confidence points: no
// row of duplicate 1s, just her picks, and nothing saved unasked.
void TestWeekGridDialog::openingPicksWithoutConfidence()
{
    // Starts the folder again from the same season without Ann's points, in place of the one
    // init() made. The week has to be set again after that.
    f_.start(QByteArray(SeasonText).replace("Conf2=312111111111111\r\n", ""));
    f_.app.CurrentWeek = 2;
    auto dialog = ShowDialog<frmWeekGrid>(f_.app, f_.platform);
    QTableWidget* t = table(*dialog);
    QCOMPARE(RowTexts(t, 0).mid(0, 4), (QStringList{"V", "H", "", "7"}));
    // Nothing was edited, so OK closes the dialog and the file must be the same byte for byte.
    click(child<QPushButton>(*dialog, "cmdOK"));
    QVERIFY(!dialog->isVisible());
    QCOMPARE(ReadAll(f_.app.IniFile), f_.original);
}

// Cy's week typed cell by cell, Tab between them, as in a spreadsheet;
// Delete empties Ann's guess.
void TestWeekGridDialog::typedLikeASpreadsheet()
{
    auto dialog = ShowDialog<frmWeekGrid>(f_.app, f_.platform);
    QTableWidget* t = table(*dialog);
    t->setFocus();
    t->setCurrentCell(0, 3);
    QTest::keyClick(t, Qt::Key_Delete);
    QCOMPARE(t->item(0, 3)->text(), QString());
    t->setCurrentCell(3, 0);
    for (const char* cell : {"v 1", "h 2", "nyj 3", "42"}) {
        // The keys go to whatever has the focus, not to the table: the first one opens the cell's
        // editor, which then takes the rest. Tab ends the edit and moves on to the next cell.
        for (const char* c = cell; *c; ++c)
            QTest::keyClick(QApplication::focusWidget(), *c);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    QCOMPARE(RowTexts(t, 3), (QStringList{"v 1", "h 2", "nyj 3", "42", ""}));
    click(child<QPushButton>(*dialog, "cmdOK"));

    QVERIFY(!dialog->isVisible());
    QVERIFY(f_.platform.messages.empty());
    // Ann's guess 07 becomes 00, and her points are not written again. Cy's v, h and nyj give 2,
    // 1, 1 and then the guess 42; his points are 1, 2, 3, with 1 for the games the week does not
    // have.
    QCOMPARE(ReadAll(f_.app.IniFile), f_.expectedAfter({"PLAYER1/Week2=21000000000000000", "PLAYER4/Week2=21100000000000042",
                                                        "PLAYER4/Conf2=123111111111111"}));
    // Reads the file afresh, to show that the season in memory and the saved one agree.
    QCOMPARE(f_.reloaded().Picks, f_.app.season.Picks);
    QCOMPARE(f_.reloaded().Confidence, f_.app.season.Confidence);
}

void TestWeekGridDialog::pastedBlock_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("saved");

    QTest::newRow("save the rows that keep the rules") << int(MsgAnswer::Yes) << true;
    QTest::newRow("stay to mend them") << int(MsgAnswer::No) << false;
}

// One good row among three that break a rule: those three are shown with
// their reasons and never saved.
void TestWeekGridDialog::pastedBlock()
{
    QFETCH(int, answer);
    QFETCH(bool, saved);

    auto dialog = ShowDialog<frmWeekGrid>(f_.app, f_.platform);
    QTableWidget* t = table(*dialog);
    // Four kinds of row: a label that names one of the Bobs, a name both share, a player with
    // points used twice, and an unknown name.
    f_.platform.clipboard = QStringLiteral("Bob (3)\tbuf 3\thou 2\tnyg 1\t10\r\n"
                                           "Bob\tv\r\n"
                                           "Cy\tv 1\tv 1\tv 2\t5\r\n"
                                           "Zed\th\r\n");
    click(child<QPushButton>(*dialog, "cmdPaste"));

    // Rows that match no single player are added below the players, so their cells are not lost.
    // The others go into the rows already there.
    QCOMPARE(Headings(t, Qt::Vertical), (QStringList{"Ann", "Bob (2)", "Bob (3)", "Cy", "Bob", "Zed"}));
    QCOMPARE(RowTexts(t, 2), (QStringList{"buf 3", "hou 2", "nyg 1", "10", ""}));
    QCOMPARE(t->item(3, 4)->text(), QString("Confidence 1 is used twice"));
    QCOMPARE(t->item(4, 4)->text(), QString("More than one player is named \"Bob\": add the number"));
    QCOMPARE(t->item(5, 4)->text(), QString("No player is named \"Zed\""));
    for (int row = 0; row < t->rowCount(); ++row)
        QCOMPARE(Highlighted(t, row), row >= 3);

    // The answer has to be set before the click, since the question is asked while OK is being
    // handled.
    f_.platform.answerNext(MsgAnswer(answer));
    click(child<QPushButton>(*dialog, "cmdOK"));
    QCOMPARE(f_.platform.messages.size(), std::size_t(1));
    QCOMPARE(f_.platform.messages[0].text,
             QString("3 rows break the picks rules; they are highlighted and will not be saved:\r\n"
                     "Cy: Confidence 1 is used twice\r\n"
                     "Bob: More than one player is named \"Bob\": add the number\r\n"
                     "Zed: No player is named \"Zed\"\r\n\r\nSave the other rows?"));
    QCOMPARE(dialog->isVisible(), !saved);
    // Bob (3) picked three visitors, hence 222 and the guess 10, with points 3, 2, 1. After No,
    // not even this good row is written.
    QCOMPARE(ReadAll(f_.app.IniFile),
             saved ? f_.expectedAfter({"PLAYER3/Week2=22200000000000010", "PLAYER3/Conf2=321111111111111"})
                   : f_.original);
}

void TestWeekGridDialog::failedSaveStaysOpen()
{
    auto dialog = ShowDialog<frmWeekGrid>(f_.app, f_.platform);
    // A copy from before the edit, to show that a failed save leaves the picks in memory as they
    // were.
    const Season before = f_.app.season;
    table(*dialog)->item(0, 0)->setText("h 3");
    // The folder goes only after the dialog is open and edited, so it is the save that fails and
    // not the loading.
    f_.removeFolder();
    click(child<QPushButton>(*dialog, "cmdOK"));
    QVERIFY(dialog->isVisible());
    VerifySaveFailure(f_.platform, "The Picks", f_.app.IniFile, "does not exist");
    QCOMPARE(f_.app.season.Picks, before.Picks);

    f_.restoreFolder();
    // The second OK works without typing again, because the table kept the edit. Ann's first pick
    // turns from 2 to 1 and the rest of her record stays.
    click(child<QPushButton>(*dialog, "cmdOK"));
    QVERIFY(!dialog->isVisible());
    QCOMPARE(ReadIniString("PLAYER1", "Week2", "", f_.app.IniFile), QString("11000000000000007"));
}

// Sixteen games push the reasons' column beyond the table's right edge:
// OK brings the broken row's reason into view, and the question names it.
void TestWeekGridDialog::brokenRowOnAWideWeek()
{
    f_.start(ReadAll(QStringLiteral(KESTREL_FIXTURES "/modern/KESTREL.INI")));
    f_.app.CurrentWeek = 1;
    auto dialog = ShowDialog<frmWeekGrid>(f_.app, f_.platform);
    QTableWidget* t = table(*dialog);
    // Sixteen games, the guess and the problem column, which makes 17 the index of the reasons.
    QCOMPARE(t->columnCount(), 18);
    f_.platform.clipboard = QStringLiteral("Zed\th\r\n");
    click(child<QPushButton>(*dialog, "cmdPaste"));
    // An unknown name is added at the end, so its row is the last one.
    const int zed = t->rowCount() - 1;
    QTableWidgetItem* reason = t->item(zed, 17);
    QCOMPARE(reason->text(), QString("No player is named \"Zed\""));
    QVERIFY(!t->viewport()->rect().contains(t->visualItemRect(reason))); // out of sight at first

    f_.platform.answerNext(MsgAnswer::No);
    click(child<QPushButton>(*dialog, "cmdOK"));
    QCOMPARE(f_.platform.messages.size(), std::size_t(1));
    // No other row has changes to save, so the question is whether to close without saving, not
    // whether to save the rest. One broken row also gets the singular wording.
    QCOMPARE(f_.platform.messages[0].text,
             QString("1 row breaks the picks rules; it is highlighted and will not be saved:\r\n"
                     "Zed: No player is named \"Zed\"\r\n\r\nClose without saving?"));
    QVERIFY(dialog->isVisible());
    // Part of the reason being in view is enough, as its text may be wider than the space the
    // table has.
    QVERIFY(t->viewport()->rect().intersects(t->visualItemRect(reason)));
    QCOMPARE(ReadAll(f_.app.IniFile), f_.original);
}

} // namespace kestrel::test

KESTREL_TEST_MAIN(kestrel::test::TestWeekGridDialog)
#include "test_week_grid_dialog.moc"
