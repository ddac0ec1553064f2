// The week entry dialogs on a small screen: a 1024 x 700 screen at scale 2
// leaves 512 x 350 points, too few for sixteen game rows. Each dialog
// stays on the screen with OK in view, and the last game is reached by Tab.
#include "entry/results_dialog.h"
#include "entry/schedule_dialog.h"
#include "entry/spread_dialog.h"

#include "week_entry_fixture.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>

#include <functional>
#include <memory>

using namespace kestrel;
using namespace kestrel::test;

namespace {

using MakeDialog = std::function<std::unique_ptr<QDialog>(AppState&, Platform&, QWidget*)>;

template <class Dialog>
MakeDialog Make()
{
    return [](AppState& s, Platform& p, QWidget* parent) { return std::make_unique<Dialog>(s, p, parent); };
}

// Whether the whole of w is inside the part of the dialog that shows: inside
// every widget that holds it (a scroll area's viewport clips its rows).
bool WhollyShown(QWidget& w)
{
    if (!w.isVisible())
        return false;
    for (QWidget* holder = w.parentWidget(); holder; holder = holder->parentWidget()) {
        if (!holder->rect().contains(QRect(w.mapTo(holder, QPoint(0, 0)), w.size())))
            return false;
        if (holder->isWindow())
            break;
    }
    return true;
}

} // namespace

class TestEntryFit : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        f_.start(ReadAll(QStringLiteral(KESTREL_FIXTURES "/modern/KESTREL.INI")));
        QVERIFY(!f_.original.isEmpty());
        f_.app.CurrentWeek = 1;
    }

    void screenIsSmall()
    {
        QCOMPARE(QGuiApplication::primaryScreen()->availableGeometry().size(), QSize(512, 350));
    }

    void fitsSmallScreen_data()
    {
        QTest::addColumn<MakeDialog>("make");
        QTest::addColumn<QString>("lastGame"); // the last control of game 16
        QTest::addColumn<QString>("beforeIt");
        QTest::newRow("schedule") << Make<frmSchedule>() << "ddlTeam_31" << "ddlTeam_30";
        QTest::newRow("spread") << Make<frmSpread>() << "txtPoints_31" << "txtPoints_30";
        QTest::newRow("results") << Make<frmResults>() << "chk3DOvertime_16" << "txtPoints_31";
    }

    void fitsSmallScreen()
    {
        QFETCH(MakeDialog, make);
        QFETCH(QString, lastGame);
        QFETCH(QString, beforeIt);
        // Opened from a main window that fills the screen, as the program opens it.
        QWidget main;
        main.setGeometry(QGuiApplication::primaryScreen()->availableGeometry().adjusted(4, 30, -4, -4));
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        const std::unique_ptr<QDialog> dialog = make(f_.app, f_.platform, &main);
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));

        const QRect screen = dialog->screen()->availableGeometry();
        QVERIFY2(screen.contains(dialog->frameGeometry()),
                 qPrintable(QStringLiteral("%1,%2 %3x%4").arg(dialog->frameGeometry().x()).arg(dialog->frameGeometry().y()).arg(dialog->frameGeometry().width()).arg(dialog->frameGeometry().height())));
        for (const char* name : {"cmdOK", "cmdCancel", "lbxWeek"})
            QVERIFY2(WhollyShown(*child<QWidget>(*dialog, name)), name);

        QWidget* last = child<QWidget>(*dialog, lastGame);
        QVERIFY(!WhollyShown(*last)); // below the fold at first
        child<QWidget>(*dialog, beforeIt)->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), last);
        QTRY_VERIFY(WhollyShown(*last));
        QVERIFY(WhollyShown(*child<QWidget>(*dialog, "cmdOK")));
    }

private:
    SeasonFolder f_;
};

// The small screen is set up before the application starts.
int main(int argc, char** argv)
{
    QTemporaryDir dir;
    const QString config = dir.filePath(QStringLiteral("screen.json"));
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly)
        || file.write(R"({"screens": [{"name": "small", "x": 0, "y": 0, "width": 1024, "height": 700,)"
                      R"( "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})")
               < 0
        || !file.flush())
        return 2;
    file.close();
    qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + config).toLocal8Bit());
    qputenv("QT_SCALE_FACTOR", "2");
    kestrel::test::TestApplication app(argc, argv);
    TestEntryFit test;
    return kestrel::test::RunWindowTest(test, app.arguments());
}

#include "test_entry_fit.moc"
