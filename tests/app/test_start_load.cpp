// The start shows the main window before the players' picks are read; every
// way into the season must still find it whole, on the 1995 season.
#include "file_bytes.h"
#include "main_window_kit.h"
#include "scripted_platform.h"
#include "season/loaders.h"
#include "season/merged_save.h"
#include "season_window_kit.h"
#include "storage/ini_file.h"
#include "widgets/dialog_helpers.h"
#include "widgets/window_setup.h"
#include "window_test_kit.h"

#include <QAction>
#include <QLabel>
#include <QSettings>
#include <QFileInfo>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace kestrel;
using namespace kestrel::test;

namespace {

// Alice's first record in the 1995 file: game 1 picked 1, the tie-break 47.
const QByteArray AliceWeek1 = "Week1=11222211112222247";
const QByteArray AliceWeek1Changed = "Week1=21222211112222247";

// The players' rows of the checked-in pick summary, as its list shows them.
QStringList PickSummaryRows(const QString& name)
{
    const QStringList lines = ReadText(QStringLiteral(KESTREL_FIXTURES "/pool/") + name).split(u'\n');
    QStringList rows;
    bool inRows = false;
    for (const QString& line : lines) {
        if (inRows && !line.isEmpty())
            rows << line.mid(2);
        inRows = inRows || line.startsWith(QStringLiteral("  Players ("));
    }
    return rows;
}

// The season's picks as a whole load of the file makes them.
Season WholeLoad(const QString& path)
{
    Season s;
    ScriptedPlatform quiet;
    LoadWholeSeason(s, IniFile::load(path), true, quiet);
    return s;
}

bool SamePicks(const Season& a, const Season& b)
{
    return a.Picks == b.Picks && a.Confidence == b.Confidence && a.MissingGameSlots == b.MissingGameSlots;
}

} // namespace

class TestStartLoad : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void openers_seeTheWholeSeason_data();
    void openers_seeTheWholeSeason();
    void pickSummary_showsEveryPlayer();
    void goneFile_saveAsWritesEveryPlayersPicks();
    void outsideChange_data();
    void outsideChange();
    void afterTheStart_data();
    void afterTheStart();

private:
    QString ini() const { return dir_->filePath(QStringLiteral("KESTREL.INI")); }
    void start();

    std::unique_ptr<QTemporaryDir> dir_;
    QByteArray bytes_;
    ScriptedPlatform platform_;
    AppState state_;
    std::unique_ptr<frmKestrel> window_;
};

void TestStartLoad::init()
{
    dir_ = std::make_unique<QTemporaryDir>();
    bytes_ = ReadAll(Season1995);
    QVERIFY(bytes_.count(AliceWeek1) == 1);
    WriteAll(ini(), bytes_);
}

void TestStartLoad::cleanup()
{
    window_.reset();
    platform_ = ScriptedPlatform();
    state_ = AppState();
}

void TestStartLoad::start()
{
    window_ = StartMainWindow(state_, platform_, dir_->path());
    // The window is up and the picks are not read yet: the case under test.
    QVERIFY(window_->SeasonLoadPending());
    QVERIFY(state_.season.Picks.empty());
    QCOMPARE(state_.season.MaxPlayers, 12);
}

// Each window opened straight after the start is given the picks a whole load
// of the file gives, and the file as it was read for a save of the whole season.
void TestStartLoad::openers_seeTheWholeSeason_data()
{
    QTest::addColumn<QString>("item");
    QTest::newRow("picks") << "mnuEditPicks";
    QTest::newRow("week picks") << "mnuEditWeekPicks";
    QTest::newRow("results") << "mnuEditResults";
    QTest::newRow("schedule") << "mnuEditSchedule";
    QTest::newRow("spread") << "mnuEditSpread";
    QTest::newRow("player list") << "mnuEditPlayerlist";
    QTest::newRow("team details") << "mnuEditTeamdetails";
    QTest::newRow("pick summary") << "mnuViewPickSummary";
    QTest::newRow("standings") << "mnuViewPoolStandings";
    QTest::newRow("history") << "mnuViewPoolHistory";
    QTest::newRow("net results") << "mnuViewNetResults";
    QTest::newRow("tables") << "mnuViewTables";
    QTest::newRow("league statistics") << "mnuViewNFLStats";
    QTest::newRow("team statistics") << "mnuViewTeamStats";
    QTest::newRow("options") << "mnuToolsOptions";
    QTest::newRow("open season") << "mnuFileOpen";
    QTest::newRow("new season") << "mnuFileNew";
    QTest::newRow("import") << "mnuFileImport";
    QTest::newRow("pick sheets") << "mnuFilePrint";
}

void TestStartLoad::openers_seeTheWholeSeason()
{
    QFETCH(QString, item);
    const Season whole = WholeLoad(ini());
    QCOMPARE(whole.Picks[1][1][1], std::int16_t(1)); // as the file's record says
    start();
    bool sawWhole = false, sawFile = false;
    const NextModal look([&](QWidget&) {
        sawWhole = SamePicks(state_.season, whole);
        sawFile = state_.SeasonRead && state_.SeasonRead->bytes() == bytes_;
    });
    child<QAction>(*window_, item)->trigger();
    QVERIFY(look.ran());
    QVERIFY(sawWhole);
    QVERIFY(sawFile);
    QVERIFY(!window_->SeasonLoadPending());
    QCOMPARE(platform_.busyDepth, 0);
}

// What the window shows, against the checked-in report of the same week.
void TestStartLoad::pickSummary_showsEveryPlayer()
{
    start();
    QStringList shown;
    const NextModal look([&](QWidget& w) { shown = ListTexts(*child<QListWidget>(w, "lbxPicks")); });
    child<QAction>(*window_, "mnuViewPickSummary")->trigger();
    QVERIFY(look.ran());
    QCOMPARE(shown, PickSummaryRows(QStringLiteral("pick_summary_1995_week9.txt")));
}

// The file goes before any window opened: the first save puts the whole
// season, every player's picks with it, where the user says, then its change.
void TestStartLoad::goneFile_saveAsWritesEveryPlayersPicks()
{
    start();
    QVERIFY(QFile::rename(ini(), ini() + QStringLiteral(".moved")));
    const QString target = dir_->filePath(QStringLiteral("SAVED.INI"));
    platform_.answerNext(MsgAnswer::Ok);
    platform_.fileReplies.push_back(target);
    bool saved = false;
    window_->SetOpener(MenuCommand::EditPicks, [&](CommandContext& c) {
        const FieldChange change{QStringLiteral("PLAYER1"), QStringLiteral("Week1"),
                                 QStringLiteral("11222211112222247"), QStringLiteral("21222211112222247"),
                                 {}, {}, {}, false};
        saved = SaveChanges(c.state, c.platform, QStringLiteral("The Picks"),
                            [change](const IniFile&) { return std::vector<FieldChange>{change}; }, {});
    });
    window_->RunCommand(MenuCommand::EditPicks);
    QVERIFY2(saved, qPrintable(platform_.messageTexts().join(u'|')));
    QByteArray want = bytes_;
    want.replace(AliceWeek1, AliceWeek1Changed);
    QCOMPARE(ReadAll(target), want);
}

// The file changes after the start read it, before the picks are taken in:
// the season stays one version of the file, and the next window gets the new one.
void TestStartLoad::outsideChange_data()
{
    QTest::addColumn<bool>("picksReadFirst");
    QTest::newRow("before the picks are read") << false;
    QTest::newRow("while they are read") << true;
}

void TestStartLoad::outsideChange()
{
    QFETCH(bool, picksReadFirst);
    start();
    QByteArray changed = bytes_;
    changed.replace(AliceWeek1, AliceWeek1Changed);
    changed.prepend("; changed by another program\r\n");
    WriteAll(ini(), changed);
    if (picksReadFirst) {
        // The picks thread finds the new file; the season keeps the one it started from.
        QTRY_VERIFY(!window_->SeasonLoadPending());
        QCOMPARE(state_.season.Picks[1][1][1], std::int16_t(1));
        QCOMPARE(state_.SeasonRead->bytes(), bytes_);
    }
    std::int16_t seen = 0;
    QByteArray seenFile;
    window_->SetOpener(MenuCommand::ViewPickSummary, [&](CommandContext& c) {
        seen = c.state.season.Picks[1][1][1];
        seenFile = c.state.SeasonRead ? c.state.SeasonRead->bytes() : QByteArray();
    });
    window_->RunCommand(MenuCommand::ViewPickSummary);
    QCOMPARE(seen, std::int16_t(2));
    QCOMPARE(seenFile, changed);
    QVERIFY(SamePicks(state_.season, WholeLoad(ini())));
}

// What the start leaves for after its first frame still happens: the status
// bar tells of the picks until they are in, and the season goes on the list of
// recent seasons in the program's settings file, also when the window closes first.
void TestStartLoad::afterTheStart_data()
{
    QTest::addColumn<bool>("closedAtOnce");
    QTest::newRow("the window stays") << false;
    QTest::newRow("closed before its first frame") << true;
}

void TestStartLoad::afterTheStart()
{
    QFETCH(bool, closedAtOnce);
    QTemporaryDir config;
    const QString settingsFile = config.filePath(QStringLiteral("kestrel/desktop.conf"));
    SetWindowMemoryFile(settingsFile);
    start();
    const auto* loading = child<QLabel>(*window_, "lblStatusPicks");
    QVERIFY(loading->isVisible());
    QCOMPARE(loading->text(), QStringLiteral("Loading picks..."));
    if (closedAtOnce) {
        window_->close();
        window_.reset();
    } else {
        QTRY_VERIFY(!window_->SeasonLoadPending());
        QVERIFY(!loading->isVisible());
        QVERIFY(SamePicks(state_.season, WholeLoad(ini())));
    }
    const QStringList listed = QSettings(settingsFile, QSettings::IniFormat).value(QStringLiteral("RecentSeasons/files")).toStringList();
    SetWindowMemoryFile({});
    QCOMPARE(listed, QStringList{QFileInfo(ini()).absoluteFilePath()});
}

KESTREL_TEST_MAIN(TestStartLoad)
#include "test_start_load.moc"
