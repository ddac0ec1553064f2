// Options and Team Details on a 1024 x 700 screen at scale 2 (512 x 350
// points): each dialog stays on the screen with OK and Cancel in view, and
// what does not fit scrolls.
#include "app/options_dialog.h"
#include "entry/team_names_dialog.h"

#include "screen_fit_kit.h"
#include "dialog_test_kit.h"
#include "window_test_kit.h"

#include <QApplication>
#include <QFile>
#include <QScreen>
#include <QTest>

#include <functional>
#include <memory>

using namespace kestrel;
using namespace kestrel::test;

namespace {



} // namespace

// Each row shows one dialog over a main window and measures it against the screen that main() sets
// up.
class TestDialogFit : public QObject {
    Q_OBJECT

private slots:
    void screenIsSmall()
    {
        // 1024 x 700 pixels at scale 2 make 512 x 350 points. If the scale did not take effect,
        // the other test would prove nothing.
        QCOMPARE(QGuiApplication::primaryScreen()->availableGeometry().size(), QSize(512, 350));
    }

    void fitsSmallScreen_data()
    {
        QTest::addColumn<MakeDialog>("make");
        QTest::addColumn<QString>("last"); // the control farthest down
        QTest::addColumn<QString>("beforeIt");
        QTest::newRow("options") << Make<frmOptions>() << "chk3dConfidenceAlways" << "chk3dIncludeTearoff";
        // Empty names leave out the scrolling part for this dialog.
        QTest::newRow("team details") << Make<frmTeamNames>() << "" << "";
    }

    void fitsSmallScreen()
    {
        QFETCH(MakeDialog, make);
        QFETCH(QString, last);
        QFETCH(QString, beforeIt);
        SeasonFolder f;
        f.start(ReadAll(QStringLiteral(KESTREL_FIXTURES "/modern/KESTREL.INI")));
        QWidget main;
        // Leaves 504 x 316 points, with room above for a title bar.
        main.setGeometry(QGuiApplication::primaryScreen()->availableGeometry().adjusted(4, 30, -4, -4));
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        const std::unique_ptr<QDialog> dialog = make(f.app, f.platform, &main);
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));

        // The frame counts, not just the contents, so a title bar off the screen fails too.
        QVERIFY(dialog->screen()->availableGeometry().contains(dialog->frameGeometry()));
        for (const char* name : {"cmdOK", "cmdCancel"})
            QVERIFY2(WhollyShown(*child<QWidget>(*dialog, name)), name);
        if (!last.isEmpty()) {
            QWidget* w = child<QWidget>(*dialog, last);
            QVERIFY(!WhollyShown(*w)); // below the fold at first
            // Moves by a real Tab key, since the dialog has to scroll to a control that gets the
            // focus this way.
            child<QWidget>(*dialog, beforeIt)->setFocus();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), w);
            // Retries, as the scrolling may come only with later events.
            QTRY_VERIFY(WhollyShown(*w));
        }
    }
};

int main(int argc, char** argv)
{
    return kestrel::test::RunOnScreen<TestDialogFit>(argc, argv, 1024, 700, 2);
}

#include "test_dialog_fit.moc"
