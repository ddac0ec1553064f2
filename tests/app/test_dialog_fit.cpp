// Options and Team Details on a 1024 x 700 screen at scale 2 (512 x 350
// points): each dialog stays on the screen with OK and Cancel in view, and
// what does not fit scrolls.
#include "app/options_dialog.h"
#include "entry/team_names_dialog.h"

#include "dialog_test_kit.h"
#include "window_test_kit.h"

#include <QApplication>
#include <QFile>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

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

// Whether the whole of w is inside every widget that holds it, up to its window.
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

class TestDialogFit : public QObject {
    Q_OBJECT

private slots:
    void screenIsSmall()
    {
        QCOMPARE(QGuiApplication::primaryScreen()->availableGeometry().size(), QSize(512, 350));
    }

    void fitsSmallScreen_data()
    {
        QTest::addColumn<MakeDialog>("make");
        QTest::addColumn<QString>("last"); // the control farthest down
        QTest::addColumn<QString>("beforeIt");
        QTest::newRow("options") << Make<frmOptions>() << "chk3dConfidenceAlways" << "chk3dIncludeTearoff";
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
        main.setGeometry(QGuiApplication::primaryScreen()->availableGeometry().adjusted(4, 30, -4, -4));
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        const std::unique_ptr<QDialog> dialog = make(f.app, f.platform, &main);
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));

        QVERIFY(dialog->screen()->availableGeometry().contains(dialog->frameGeometry()));
        for (const char* name : {"cmdOK", "cmdCancel"})
            QVERIFY2(WhollyShown(*child<QWidget>(*dialog, name)), name);
        if (!last.isEmpty()) {
            QWidget* w = child<QWidget>(*dialog, last);
            QVERIFY(!WhollyShown(*w)); // below the fold at first
            child<QWidget>(*dialog, beforeIt)->setFocus();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), w);
            QTRY_VERIFY(WhollyShown(*w));
        }
    }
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
    QApplication app(argc, argv);
    TestDialogFit test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_dialog_fit.moc"
