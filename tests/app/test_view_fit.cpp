// The pool and league views on a 1024 x 700 screen at scale 2 (512 x 350
// points), the 32-team season: each view stays on the screen with its
// buttons wholly in view, and its lists show. Built as well for a
// 1600 x 1000 screen at scale 1, where every view keeps its own layout.
#include "pool/net_results_window.h"
#include "pool/pick_summary_window.h"
#include "pool/pool_history_window.h"
#include "pool/standings_window.h"
#include "league/stats_window.h"
#include "pool/still_alive_window.h"
#include "league/tables_window.h"
#include "league/team_stats_window.h"

#include "screen_fit_kit.h"
#include "dialog_test_kit.h"
#include "window_test_kit.h"

#include <QApplication>
#include <QFile>
#include <QScreen>
#include <QScrollArea>
#include <QTest>

#include <functional>
#include <memory>

using namespace kestrel;
using namespace kestrel::test;

namespace {

#ifdef KESTREL_LARGE_SCREEN
constexpr int ScreenWidth = 1600, ScreenHeight = 1000, Scale = 1;
#else
constexpr int ScreenWidth = 1024, ScreenHeight = 700, Scale = 2;
#endif

template <class View>
MakeDialog MakeView()
{
    if constexpr (std::is_constructible_v<View, AppState&, Platform&, const WindowLinks&, QWidget*>)
        return [](AppState& s, Platform& p, QWidget* parent) { return std::make_unique<View>(s, p, WindowLinks{}, parent); };
    else
        return [](AppState& s, Platform& p, QWidget* parent) { return std::make_unique<View>(s, p, parent); };
}

MakeDialog StillAlive()
{
    return [](AppState& s, Platform& p, QWidget* parent) {
        return std::make_unique<frmStillAlive>(s, p, 1, StandingsPeriod::OneWeek, parent);
    };
}


QString Describe(const QRect& r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

} // namespace

class TestViewFit : public QObject {
    Q_OBJECT

private slots:
    void screenIsAsSetUp()
    {
        QCOMPARE(QGuiApplication::primaryScreen()->availableGeometry().size(),
                 QSize(ScreenWidth / Scale, ScreenHeight / Scale));
    }

    void fitsScreen_data()
    {
        QTest::addColumn<MakeDialog>("make");
        QTest::addColumn<QStringList>("buttons"); // and a week picker among them
        QTest::addColumn<QStringList>("lists");
        QTest::addColumn<QString>("option"); // clicked after opening: the view changes its face
        const QStringList printOk{"cmdPrint", "cmdOk"};
        QTest::newRow("standings") << MakeView<frmStandings>() << QStringList{"cmdPrint", "cmdStillAlive", "cmdOk"}
                                   << QStringList{"lbxStandings"} << "opt3dWeekType_1";
        QTest::newRow("pick summary") << MakeView<frmPickSummary>() << printOk << QStringList{"lbxPicks"}
                                      << "opt3dPickType_1";
        QTest::newRow("net results") << MakeView<frmViewResults>() << QStringList{"lbxWeek", "cmdPrint", "cmdOK"} << QStringList{}
                                     << "";
        QTest::newRow("who can still win") << StillAlive() << printOk << QStringList{"lbxStillAlive"} << "";
        QTest::newRow("pool history") << MakeView<frmPoolHistory>() << printOk
                                      << QStringList{"lbxSeasons", "lbxPlayers"} << "";
        QTest::newRow("tables") << MakeView<frmTables>() << printOk
                                << QStringList{"lbxDivision_3", "lbxPlayoff_0"} << "opt3dDivType_1";
        QTest::newRow("league statistics") << MakeView<frmStats>() << printOk << QStringList{"lbxStats"}
                                           << "opt3dDivType_1";
        QTest::newRow("team statistics") << MakeView<frmTeamStats>() << printOk << QStringList{"lbxTeamStats"} << "";
    }

    void fitsScreen()
    {
        QFETCH(MakeDialog, make);
        QFETCH(QStringList, buttons);
        QFETCH(QStringList, lists);
        QFETCH(QString, option);
        SeasonFolder f;
        f.start(ReadAll(QStringLiteral(KESTREL_FIXTURES "/modern/KESTREL.INI")));
        f.app.CurrentWeek = 1;
        // Opened from a main window that fills the screen, as the program opens it.
        QWidget main;
        main.setGeometry(QGuiApplication::primaryScreen()->availableGeometry().adjusted(4, 30, -4, -4));
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        const std::unique_ptr<QDialog> view = make(f.app, f.platform, &main);
        view->show();
        QVERIFY(QTest::qWaitForWindowExposed(view.get()));
        QCoreApplication::processEvents(); // the scroll area settles

        const auto verifyFits = [&] {
            // Where the view fits, it is laid out as it always was.
            QCOMPARE(view->findChild<QScrollArea*>(QStringLiteral("scrView")) == nullptr, Scale == 1);
            const QRect screen = view->screen()->availableGeometry();
            QVERIFY2(screen.contains(view->frameGeometry()), qPrintable(Describe(view->frameGeometry())));
            for (const QString& name : buttons)
                QVERIFY2(WhollyShown(*child<QWidget>(*view, name)), qPrintable(name));
            // A list may be cut at the edge of what shows, or scrolled to.
            for (const QString& name : lists) {
                auto* list = child<QListWidget>(*view, name);
                QVERIFY2(list->isVisible(), qPrintable(name));
                for (QWidget* w = list->parentWidget(); w && w != view.get(); w = w->parentWidget())
                    if (auto* area = qobject_cast<QScrollArea*>(w))
                        area->ensureWidgetVisible(list, 0, 0);
                QVERIFY2(!list->viewport()->visibleRegion().isEmpty(), qPrintable(name));
            }
        };
        verifyFits();
        if (QTest::currentTestFailed() || option.isEmpty())
            return;
        click(child<QAbstractButton>(*view, option));
        QCoreApplication::processEvents();
        verifyFits();
    }
};

int main(int argc, char** argv)
{
    return kestrel::test::RunOnScreen<TestViewFit>(argc, argv, ScreenWidth, ScreenHeight, Scale);
}

#include "test_view_fit.moc"
