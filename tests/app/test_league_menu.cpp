// The View menu's league windows and the helmets' way into team statistics,
// through the main window with every window registered.
#include "widgets/helmet.h"
#include "main_window_kit.h"
#include "scripted_platform.h"
#include "widget_lookup.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

using namespace kestrel;
using kestrel::test::ScriptedPlatform;
using kestrel::test::child;
using kestrel::test::StartMainWindow;

namespace {

// Runs act on each modal window as it shows, in order.
class ModalScript {
public:
    // The watch has to be running before the modal window opens, because the call that opens it
    // blocks. The window's own event loop keeps the timer firing every 10 ms.
    explicit ModalScript(std::vector<std::function<void(QWidget&)>> acts) : acts_(std::move(acts))
    {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            // A window still in front is not acted on twice. One that comes back after another was
            // in front differs from last_ and uses up a further act.
            if (!modal || modal == last_ || next_ >= acts_.size())
                return;
            last_ = modal;
            // Run from a timer of its own: an act that opens a modal window
            // of its own must not hold up the watch for that window.
            auto& act = acts_[next_++];
            // With modal as context the call is dropped if the window is destroyed first. The
            // reference to act holds because acts_ does not change after construction.
            QTimer::singleShot(0, modal, [&act, modal] { act(*modal); });
        });
        timer_.start(10);
    }
    // Counts acts handed out; the last one may still be waiting for its timer.
    std::size_t ran() const { return next_; }

private:
    std::vector<std::function<void(QWidget&)>> acts_;
    QTimer timer_;
    // Compared by address and not dereferenced, so it may outlive its window.
    QWidget* last_ = nullptr;
    std::size_t next_ = 0;
};

void CloseWith(QWidget& window, const char* button)
{
    QTest::mouseClick(child<QPushButton>(window, QString::fromLatin1(button)), Qt::LeftButton);
}

} // namespace

class TestLeagueMenu : public QObject {
    Q_OBJECT

private slots:
    void init();
    void menuOpensEachView_data();
    void menuOpensEachView();
    void helmetOpensThatTeamsStatistics();
    void tablesLeadIntoTeamStatistics();

private:
    // One folder for all tests of the class, which is why init has to replace the season file.
    QTemporaryDir dir_;
    ScriptedPlatform platform_;
    AppState state_;
    // Declared last and so destroyed first, while the state and platform it works with still
    // exist.
    std::unique_ptr<frmKestrel> window_;
};

void TestLeagueMenu::init()
{
    platform_ = ScriptedPlatform();
    state_ = AppState();
    const QString ini = dir_.filePath(QStringLiteral("KESTREL.INI"));
    // QFile::copy does not overwrite, so the file of the test before has to go first.
    QFile::remove(ini);
    QVERIFY(QFile::copy(QStringLiteral(KESTREL_EXAMPLES "/season-1995/KESTREL.INI"), ini));
    // The copy takes over the permissions of its source, which may be read-only.
    QFile::setPermissions(ini, QFile::ReadOwner | QFile::WriteOwner);
    window_ = StartMainWindow(state_, platform_, dir_.path());
    QVERIFY(platform_.messages.empty());
}

void TestLeagueMenu::menuOpensEachView_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("caption");
    QTest::newRow("tables") << "mnuViewTables" << "NFL Tables - Current";
    QTest::newRow("league statistics") << "mnuViewNFLStats" << "League Statistics - Current";
    QTest::newRow("team statistics") << "mnuViewTeamStats" << "Team Statistics - Current";
}

void TestLeagueMenu::menuOpensEachView()
{
    QFETCH(QString, action);
    QFETCH(QString, caption);
    QAction* item = child<QAction>(*window_, action);
    QVERIFY(item->isEnabled());
    QString shown;
    // Stays 0 for a window without a week list, as with the team statistics.
    int week = 0;
    const ModalScript script({[&](QWidget& view) {
        shown = view.windowTitle();
        // Rows count from 0, so row 8 is week 9.
        if (auto* weeks = view.findChild<QListWidget*>(QStringLiteral("lbxWeek")))
            week = weeks->currentRow() + 1;
        CloseWith(view, "cmdOk");
    }});
    // Returns once the script has closed the window; the values captured by reference are set by
    // then.
    item->trigger();
    QCOMPARE(script.ran(), std::size_t(1));
    QCOMPARE(shown, caption);
    if (action != QLatin1String("mnuViewTeamStats"))
        QCOMPARE(week, 9); // CurrentWeek of the season file
    QCOMPARE(platform_.busyDepth, 0);
}

void TestLeagueMenu::helmetOpensThatTeamsStatistics()
{
    QString team;
    int picture = -1;
    const ModalScript script({[&](QWidget& view) {
        team = child<QComboBox>(view, "ddlTeam")->currentText();
        picture = child<HelmetView>(view, "imgHelmet")->picture();
        CloseWith(view, "cmdOk");
    }});
    QTest::mouseDClick(child<QWidget>(*window_, "imgHelmet_10"), Qt::LeftButton);
    QCOMPARE(script.ran(), std::size_t(1));
    QCOMPARE(team, QString("Green Bay"));
    // The statistics window shows the same helmet picture as the main window, alternatives
    // included.
    QCOMPARE(picture, window_->HelmetPictureShown(10));
    QCOMPARE(state_.SelectedTeam, 10);
}

void TestLeagueMenu::tablesLeadIntoTeamStatistics()
{
    QString team;
    const ModalScript script({[&](QWidget& tables) {
                                  auto* list = child<QListWidget>(tables, "lbxDivision_5");
                                  // visualItemRect answers in viewport coordinates, so the mouse
                                  // events go to the viewport and not to the list.
                                  const QPoint at = list->visualItemRect(list->item(0)).center();
                                  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
                                  // The team window opens from inside this act, which goes on to
                                  // the release after that window has closed.
                                  QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
                                  QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, at);
                              },
                              [&](QWidget& teamStats) {
                                  team = child<QComboBox>(teamStats, "ddlTeam")->currentText();
                                  CloseWith(teamStats, "cmdOk");
                              },
                              [&](QWidget&) {}});
    // With the team window gone the tables are in front again and take the third, empty act. This
    // timer closes them instead.
    QTimer closeTables;
    QObject::connect(&closeTables, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        // The name is checked because the team window is modal too once two acts are handed out,
        // and has to be left to its own act.
        if (script.ran() >= 2 && modal && modal->objectName() == QLatin1String("frmTables"))
            CloseWith(*modal, "cmdOk");
    });
    closeTables.start(20);
    child<QAction>(*window_, "mnuViewTables")->trigger();
    // Two or three, depending on whether the script or closeTables sees the returning tables
    // first.
    QVERIFY(script.ran() >= 2);
    QCOMPARE(team, QString("San Francisco")); // first in the NFC West at week 9 of 1995
    QCOMPARE(state_.SelectedTeam, 25);
}

KESTREL_TEST_MAIN(TestLeagueMenu)
#include "test_league_menu.moc"
