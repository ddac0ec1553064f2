// The week entry dialogs on a small screen: a 1024 x 700 screen at scale 2
// leaves 512 x 350 points, too few for sixteen game rows. Each dialog
// stays on the screen with OK in view, and the last game is reached by Tab.
#include "entry/results_dialog.h"
#include "entry/schedule_dialog.h"
#include "entry/spread_dialog.h"

#include "screen_fit_kit.h"
#include "week_entry_fixture.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QPushButton>
#include <QScreen>

#include <functional>
#include <memory>

using namespace kestrel;
using namespace kestrel::test;

namespace {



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

int main(int argc, char** argv)
{
    return kestrel::test::RunOnScreen<TestEntryFit>(argc, argv, 1024, 700, 2);
}

#include "test_entry_fit.moc"
