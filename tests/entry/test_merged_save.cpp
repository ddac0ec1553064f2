// Saves that merge the fields a window changed into the season file as it
// is now: what another window or program wrote meanwhile survives, a field
// changed on both sides is asked about, and a vanished file is never
// replaced by one window's records.

#include "season/merged_save.h"
#include "entry/picks_dialog.h"
#include "entry/players_dialog.h"
#include "entry/results_dialog.h"
#include "entry/spread_dialog.h"
#include "week_entry_fixture.h"

#include <QAbstractButton>
#include <QPushButton>

#include <sys/stat.h>

using namespace kestrel;
using namespace kestrel::test;

namespace {

// Week 3 of the fixture with game 1 ended 10-13 and the other games as given.
QString ResultsWeek3(const QString& afterGame1)
{
    return QStringLiteral("1013") + afterGame1 + Zeros(56 - static_cast<int>(afterGame1.size()));
}

const QString Player = QStringLiteral("[PLAYER1]\r\nName=Ann\r\n");

} // namespace

class TestMergedSave : public QObject {
    Q_OBJECT
private slots:
    void init() { f_.start(); }
    void mergeFields_data();
    void mergeFields();
    void outsideChangesSurvive_data();
    void outsideChangesSurvive();
    void sameFieldAsked_data();
    void sameFieldAsked();
    void twoPlayerLists_nextFreeNumber();
    void renamedOnBothSides_data();
    void renamedOnBothSides();
    void vanishedFile_savesWholeSeasonFirst_data();
    void vanishedFile_savesWholeSeasonFirst();
    void freshAccount_makesFolder();
    void vanishedFolder_saveAsOpensNearby();

private:
    SeasonFixture f_;
};

// One record of two 2-character fields, or one whole value, merged into the
// file's value: base is what the window opened with, mine what it holds.
void TestMergedSave::mergeFields_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("base");
    QTest::addColumn<QString>("mine");
    QTest::addColumn<bool>("record");
    QTest::addColumn<int>("answer"); // -1 none, 0 keep the file's, 1 keep mine; for the file's value answerFor
    QTest::addColumn<QString>("answerFor");
    QTest::addColumn<QString>("expected"); // the value after; "-" no key
    QTest::addColumn<QStringList>("conflicts");

    const QByteArray head = "[S]\r\n";
    QTest::newRow("other field changed outside, kept") << head + "K=0109\r\n" << "0102" << "0502" << true << -1 << "" << "0509" << QStringList{};
    QTest::newRow("same value on both sides") << head + "K=0502\r\n" << "0102" << "0502" << true << -1 << "" << "0502" << QStringList{};
    QTest::newRow("same field: asked, file kept") << head + "K=0802\r\n" << "0102" << "0502" << true << -1 << "" << "0802" << QStringList{"first"};
    QTest::newRow("same field: answered mine") << head + "K=0802\r\n" << "0102" << "0502" << true << 1 << "08" << "0502" << QStringList{};
    QTest::newRow("same field: answered the file's") << head + "K=0802\r\n" << "0102" << "0502" << true << 0 << "08" << "0802" << QStringList{};
    QTest::newRow("answer for an older file value asks again") << head + "K=0902\r\n" << "0102" << "0502" << true << 1 << "08" << "0902" << QStringList{"first"};
    QTest::newRow("short record reads as zeros") << head + "K=07\r\n" << "0000" << "0003" << true << -1 << "" << "0703" << QStringList{};
    QTest::newRow("no key yet") << head << "0000" << "0003" << true << -1 << "" << "0003" << QStringList{};
    QTest::newRow("all zeros drops the key") << head + "K=0100\r\n" << "0100" << "0000" << true << -1 << "" << "-" << QStringList{};
    QTest::newRow("name changed outside, unchanged here") << head + "K=Gus\r\n" << "Fran" << "Fran" << false << -1 << "" << "Gus" << QStringList{};
    QTest::newRow("name changed on both sides") << head + "K=Gus\r\n" << "" << "Fran" << false << -1 << "" << "Gus" << QStringList{"Player 7 Name"};
    QTest::newRow("name answered mine") << head + "K=Gus\r\n" << "" << "Fran" << false << 1 << "Gus" << "Fran" << QStringList{};
}

void TestMergedSave::mergeFields()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, base);
    QFETCH(QString, mine);
    QFETCH(bool, record);
    QFETCH(int, answer);
    QFETCH(QString, answerFor);
    QFETCH(QString, expected);
    QFETCH(QStringList, conflicts);

    const IniFile now = IniFile::fromBytes(QStringLiteral("x.ini"), file);
    FieldChange c{QStringLiteral("S"), QStringLiteral("K"), base, mine, {}, QStringLiteral("Player 7 Name"), {}, false};
    if (record) {
        c.fields = {{0, 2, QStringLiteral("first")}, {2, 2, QStringLiteral("second")}};
        c.missing = QStringLiteral("0000");
        c.dropWhenEmpty = true;
    }
    std::vector<MergeAnswer> answers;
    if (answer >= 0)
        answers.push_back({{c.section, c.key, record ? 0 : -1, record ? QStringLiteral("first") : c.name, answerFor}, answer == 1});
    std::vector<MergeConflict> found;
    IniFile after = now;
    QVERIFY(after.apply(MergeChanges(now, {c}, answers, found)).ok);
    QStringList names;
    for (const MergeConflict& m : found)
        names << m.name;
    QCOMPARE(names, conflicts);
    QCOMPARE(after.value(QStringLiteral("S"), QStringLiteral("K")).value_or(QStringLiteral("-")), expected);
}

// A window open on week 3 while another program writes: the user's one
// change is merged into the file as it is at OK.
void TestMergedSave::outsideChangesSurvive_data()
{
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QStringList>("outside"); // SECTION/Key=value written while the dialog is open
    QTest::addColumn<QStringList>("expected"); // the file then holds these too
    // Thirteen results imported for games 2 .. 14; the user types game 1's visitor score.
    QString imported;
    for (int game = 2; game <= 14; ++game)
        imported += QString::number(10 + game) + QStringLiteral("07");
    QTest::newRow("results: 13 imported, one typed")
        << "results" << QStringList{"RESULTS/Week3=" + ResultsWeek3(imported)}
        << QStringList{"RESULTS/Week3=2413" + imported + Zeros(4)};
    QTest::newRow("results: game 2 outside, game 1 here")
        << "results" << QStringList{"RESULTS/Week3=" + ResultsWeek3("2017")}
        << QStringList{"RESULTS/Week3=2413" + QStringLiteral("2017") + Zeros(52)};
    // Game 2's spread changed to 10 outside; game 3's home team +6½ typed here.
    QTest::newRow("spread: game 2 outside, game 3 here")
        << "spread" << QStringList{"SPREAD/Week3=000035100" + Zeros(81)}
        << QStringList{"SPREAD/Week3=000035100000000065" + Zeros(72)};
    QTest::newRow("picks: game 2 outside, game 1 here")
        << "picks" << QStringList{"PLAYER1/Week3=01" + Zeros(13) + "00"}
        << QStringList{"PLAYER1/Week3=21" + Zeros(13) + "00"};
}

void TestMergedSave::outsideChangesSurvive()
{
    QFETCH(QString, dialog);
    QFETCH(QStringList, outside);
    QFETCH(QStringList, expected);
    f_.SeasonFolder::start(SeasonText() + Player.toUtf8());
    f_.app.CurrentWeek = 3;

    std::unique_ptr<QDialog> d;
    if (dialog == "results")
        d = std::make_unique<frmResults>(f_.app, f_.platform);
    else if (dialog == "spread")
        d = std::make_unique<frmSpread>(f_.app, f_.platform);
    else
        d = std::make_unique<frmPicks>(f_.app, f_.platform);
    d->show();
    QVERIFY(QTest::qWaitForWindowExposed(d.get()));
    for (const QString& e : outside)
        QVERIFY(WriteIniString(e.section(u'/', 0, 0), e.section(u'/', 1).section(u'=', 0, 0), e.section(u'=', 1), f_.app.IniFile).ok);
    const QByteArray want = f_.expectedAfter(outside + expected);
    if (dialog == "results")
        type(points(*d, 0), "24");
    else if (dialog == "spread")
        type(points(*d, 5), "6.5");
    else
        click(child<QAbstractButton>(*d, QStringLiteral("optGame_0"))); // game 1, the visitor
    click(child<QPushButton>(*d, "cmdOK"));

    QVERIFY(!d->isVisible());
    QCOMPARE(ReadAll(f_.app.IniFile), want);
    QVERIFY(f_.platform.messages.empty());
}

// Game 1's score changed outside and here: the user is told which field and chooses.
void TestMergedSave::sameFieldAsked_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("game1");
    QTest::addColumn<bool>("closed");
    QTest::newRow("keep this window's") << int(MsgAnswer::Yes) << "2413" << true;
    QTest::newRow("keep the file's") << int(MsgAnswer::No) << "3013" << true;
    QTest::newRow("cancel") << int(MsgAnswer::Cancel) << "3013" << false;
}

void TestMergedSave::sameFieldAsked()
{
    QFETCH(int, answer);
    QFETCH(QString, game1);
    QFETCH(bool, closed);
    frmResults d(f_.app, f_.platform);
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    // Game 1 and game 2 outside; game 1 and game 3 here.
    QVERIFY(WriteIniString("RESULTS", "Week3", QStringLiteral("3013") + QStringLiteral("2017") + Zeros(52), f_.app.IniFile).ok);
    type(points(d, 0), "24");
    type(points(d, 4), "9");
    f_.platform.answerNext(static_cast<MsgAnswer>(answer));
    click(child<QPushButton>(d, "cmdOK"));

    QCOMPARE(f_.platform.messages.size(), std::size_t(1));
    QVERIFY2(f_.platform.messages[0].text.contains("\r\n\r\nWeek 3, game 1 score\r\n\r\n"), qPrintable(f_.platform.messages[0].text));
    QVERIFY(!f_.platform.messages[0].text.contains("game 3"));
    QCOMPARE(d.isVisible(), !closed);
    const QString game3 = closed ? QStringLiteral("0900") : Zeros(4);
    QCOMPARE(ReadIniString("RESULTS", "Week3", "", f_.app.IniFile), game1 + QStringLiteral("2017") + game3 + Zeros(48));
}

// Two Player Lists on one file: the second OK finds number 1 taken and
// gives its new player the next free number, and says so.
void TestMergedSave::twoPlayerLists_nextFreeNumber()
{
    frmPlayers first(f_.app, f_.platform);
    first.show();
    QVERIFY(QTest::qWaitForWindowExposed(&first));
    f_.platform.replyNext("Fran");
    click(child<QPushButton>(first, "cmdAdd"));

    AppState other = f_.app;
    ScriptedPlatform otherPlatform;
    {
        frmPlayers second(other, otherPlatform);
        second.show();
        QVERIFY(QTest::qWaitForWindowExposed(&second));
        otherPlatform.replyNext("Gus");
        click(child<QPushButton>(second, "cmdAdd"));
        click(child<QPushButton>(second, "cmdOK"));
    }
    QCOMPARE(ReadIniString("PLAYER1", "Name", "", f_.app.IniFile), QString("Gus"));

    click(child<QPushButton>(first, "cmdOK"));
    QVERIFY(!first.isVisible());
    QCOMPARE(ReadIniString("PLAYER1", "Name", "", f_.app.IniFile), QString("Gus"));
    QCOMPARE(ReadIniString("PLAYER2", "Name", "", f_.app.IniFile), QString("Fran"));
    QCOMPARE(ReadIniInt("GENERAL", "MaxPlayers", 0, f_.app.IniFile), std::int16_t(2));
    QCOMPARE(f_.platform.messages.size(), std::size_t(1));
    QCOMPARE(f_.platform.messages[0].text,
             QString("Player number 1 was taken in the season file meanwhile, so 'Fran' is player number 2."));
}

// Ann is renamed here to Bea and outside to Cy: the question names
// "Player 1 Name"; the answer decides which name the file keeps.
void TestMergedSave::renamedOnBothSides_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("name");
    QTest::newRow("keep this window's") << int(MsgAnswer::Yes) << "Bea";
    QTest::newRow("keep the file's") << int(MsgAnswer::No) << "Cy";
}

void TestMergedSave::renamedOnBothSides()
{
    QFETCH(int, answer);
    QFETCH(QString, name);
    f_.SeasonFolder::start(SeasonText() + Player.toUtf8());
    frmPlayers d(f_.app, f_.platform);
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    ClickRow(*child<QListWidget>(d, "lbxPlayers"), "Ann");
    f_.platform.replyNext("Bea");
    click(child<QPushButton>(d, "cmdEdit"));
    QVERIFY(WriteIniString("PLAYER1", "Name", "Cy", f_.app.IniFile).ok);
    f_.platform.answerNext(static_cast<MsgAnswer>(answer));
    click(child<QPushButton>(d, "cmdOK"));

    QVERIFY(!d.isVisible());
    QCOMPARE(f_.platform.messages.size(), std::size_t(1));
    QVERIFY2(f_.platform.messages[0].text.contains("\r\n\r\nPlayer 1 Name\r\n\r\n"), qPrintable(f_.platform.messages[0].text));
    QCOMPARE(ReadIniString("PLAYER1", "Name", "", f_.app.IniFile), name);
}

// The file is moved away while Enter Results is open. OK first saves the
// whole season as last read where the user says, then the typed score.
void TestMergedSave::vanishedFile_savesWholeSeasonFirst_data()
{
    QTest::addColumn<bool>("saveAs");
    QTest::addColumn<bool>("writable");
    QTest::newRow("saved where it was") << true << true;
    QTest::newRow("Save As cancelled") << false << true;
    QTest::newRow("Save As to a folder that cannot be made") << true << false;
}

void TestMergedSave::vanishedFile_savesWholeSeasonFirst()
{
    QFETCH(bool, saveAs);
    QFETCH(bool, writable);
    f_.app.SeasonRead = std::make_shared<const IniFile>(IniFile::load(f_.app.IniFile));
    frmResults d(f_.app, f_.platform);
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    QVERIFY(QFile::rename(f_.app.IniFile, f_.app.IniFile + ".moved"));
    type(points(d, 0), "24");
    f_.platform.answerNext(MsgAnswer::Ok);
    // A file where the chosen folder should be: it cannot be made.
    const QString blocked = f_.folder + QStringLiteral("/blocked");
    WriteAll(blocked, QByteArray());
    const QString target = writable ? f_.app.IniFile : blocked + QStringLiteral("/KESTREL.INI");
    if (saveAs)
        f_.platform.fileReplies.push_back(target);
    const QByteArray want = f_.expectedAfter({"RESULTS/Week3=2413" + Zeros(56)});
    click(child<QPushButton>(d, "cmdOK"));

    QVERIFY(f_.platform.messages.size() >= 1);
    QVERIFY2(f_.platform.messages[0].text.contains("is no longer there"), qPrintable(f_.platform.messages[0].text));
    QCOMPARE(f_.platform.saveSuggestions, QStringList{f_.app.IniFile});
    QCOMPARE(d.isVisible(), !saveAs || !writable);
    if (saveAs && writable)
        QCOMPARE(ReadAll(f_.app.IniFile), want);
    else
        QVERIFY(!QFile::exists(f_.app.IniFile));
    if (!writable)
        VerifySaveFailure(f_.platform, "The season", target, "could not be created");
}

// No season read yet, no folder: the first save makes the folder with the
// user's usual permissions and writes the player.
void TestMergedSave::freshAccount_makesFolder()
{
    QVERIFY(QDir(f_.folder).removeRecursively());
    f_.app.season = Season();
    f_.app.DefaultIniFile = f_.app.IniFile = f_.folder + QStringLiteral("/deeper/KESTREL.INI");
    frmPlayers d(f_.app, f_.platform);
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    f_.platform.replyNext("Ann");
    click(child<QPushButton>(d, "cmdAdd"));
    click(child<QPushButton>(d, "cmdOK"));

    QVERIFY(!d.isVisible());
    QVERIFY2(f_.platform.messages.empty(), qPrintable(f_.platform.messageTexts().join("|")));
    QCOMPARE(ReadIniString("PLAYER1", "Name", "", f_.app.IniFile), QString("Ann"));
    const mode_t mask = ::umask(0);
    ::umask(mask);
    struct stat st {};
    QVERIFY(::stat(QFile::encodeName(f_.folder + "/deeper").constData(), &st) == 0);
    QCOMPARE(st.st_mode & 0777, 0777 & ~mask);
}

// The season's folder is gone, not just its file: Save As opens in the
// nearest folder still there (the file dialog would otherwise show the
// working folder), and what is chosen there gets the whole season.
void TestMergedSave::vanishedFolder_saveAsOpensNearby()
{
    f_.app.SeasonRead = std::make_shared<const IniFile>(IniFile::load(f_.app.IniFile));
    frmResults d(f_.app, f_.platform);
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    const QString parent = QFileInfo(f_.folder).absolutePath();
    QVERIFY(QDir(f_.folder).removeRecursively());
    type(points(d, 0), "24");
    f_.platform.answerNext(MsgAnswer::Ok);
    const QString target = parent + QStringLiteral("/KES2024.INI");
    f_.platform.fileReplies.push_back(target);
    const QByteArray want = f_.expectedAfter({"RESULTS/Week3=2413" + Zeros(56)});
    click(child<QPushButton>(d, "cmdOK"));

    QCOMPARE(f_.platform.saveSuggestions, QStringList{parent + QStringLiteral("/KESTREL.INI")});
    QVERIFY(!d.isVisible());
    QCOMPARE(ReadAll(target), want);
    QCOMPARE(f_.app.IniFile, target);
}

KESTREL_TEST_MAIN(TestMergedSave)
#include "test_merged_save.moc"
