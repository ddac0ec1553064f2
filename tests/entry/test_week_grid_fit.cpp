// Picks of the Week on a wide screen: a week of sixteen games opens with
// every column in view, the reasons' column too.
#include "entry/week_grid_dialog.h"

#include "screen_fit_kit.h"
#include "dialog_test_kit.h"
#include "window_test_kit.h"

#include <QApplication>
#include <QFile>
#include <QHeaderView>
#include <QScreen>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>

using namespace kestrel;
using namespace kestrel::test;

// Checks that the grid dialog opens with its whole picks table visible on a 1600 by 1000 screen.
// main hands the class to RunOnScreen with that size, and the first slot confirms it, so that a
// failure in the second slot points to the layout and not to the screen.
class TestWeekGridFit : public QObject {
    Q_OBJECT

private slots:
    void screenIsWide()
    {
        QCOMPARE(QGuiApplication::primaryScreen()->availableGeometry().size(), QSize(1600, 1000));
    }

    void everyColumnInView()
    {
        SeasonFolder f;
        f.start(ReadAll(QStringLiteral(KESTREL_FIXTURES "/modern/KESTREL.INI")));
        f.app.CurrentWeek = 1;
        QWidget main;
        // Takes 200 pixels off each side, so the parent is 1200 by 600, smaller than the screen
        // the dialog may use.
        main.setGeometry(QGuiApplication::primaryScreen()->availableGeometry().adjusted(200, 200, -200, -200));
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        frmWeekGrid dialog(f.app, f.platform, &main);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));

        auto* t = child<QTableWidget>(dialog, "tblPicks");
        QCOMPARE(t->columnCount(), 18);
        QVERIFY(dialog.screen()->availableGeometry().contains(dialog.frameGeometry()));
        QCOMPARE(t->horizontalScrollBar()->maximum(), 0);
        // Index 17 of 18 columns. Its left edge plus its width must not pass the viewport's right
        // edge.
        const int problem = t->columnCount() - 1;
        QVERIFY(t->horizontalHeader()->sectionViewportPosition(problem) + t->columnWidth(problem)
                <= t->viewport()->width());
    }
};

int main(int argc, char** argv)
{
    return kestrel::test::RunOnScreen<TestWeekGridFit>(argc, argv, 1600, 1000, 1);
}

#include "test_week_grid_fit.moc"
