// Picks of the Week on a wide screen: a week of sixteen games opens with
// every column in view, the reasons' column too.
#include "entry/week_grid_dialog.h"

#include "dialog_test_kit.h"
#include "window_test_kit.h"

#include <QApplication>
#include <QFile>
#include <QHeaderView>
#include <QScreen>
#include <QScrollBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

using namespace kestrel;
using namespace kestrel::test;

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
        const int problem = t->columnCount() - 1;
        QVERIFY(t->horizontalHeader()->sectionViewportPosition(problem) + t->columnWidth(problem)
                <= t->viewport()->width());
    }
};

// The wide screen is set up before the application starts.
int main(int argc, char** argv)
{
    QTemporaryDir dir;
    const QString config = dir.filePath(QStringLiteral("screen.json"));
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly)
        || file.write(R"({"screens": [{"name": "wide", "x": 0, "y": 0, "width": 1600, "height": 1000,)"
                      R"( "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})")
               < 0
        || !file.flush())
        return 2;
    file.close();
    qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + config).toLocal8Bit());
    QApplication app(argc, argv);
    TestWeekGridFit test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_week_grid_fit.moc"
