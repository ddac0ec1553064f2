#pragma once

// What the tests of windows on a small or magnified screen share: a screen
// of a given size for the offscreen platform, set up before the application
// starts, and whether a control is wholly in view.

#include "widget_lookup.h"

#include <QDialog>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <QWidget>

#include <functional>
#include <memory>

namespace kestrel {
struct AppState;
class Platform;
} // namespace kestrel

namespace kestrel::test {

using MakeDialog = std::function<std::unique_ptr<QDialog>(AppState&, Platform&, QWidget*)>;

template <class Dialog>
MakeDialog Make()
{
    return [](AppState& s, Platform& p, QWidget* parent) { return std::make_unique<Dialog>(s, p, parent); };
}

// Whether the whole of w is inside the part of its window that shows: inside
// every widget that holds it (a scroll area's viewport clips its contents).
inline bool WhollyShown(QWidget& w)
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

// Runs the test on one offscreen screen of width x height pixels shown at
// scale; the platform reads them when the application starts.
template <class Test>
int RunOnScreen(int argc, char** argv, int width, int height, double scale)
{
    QTemporaryDir dir;
    const QString config = dir.filePath(QStringLiteral("screen.json"));
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly)
        || file.write(QStringLiteral(R"({"screens": [{"name": "test", "x": 0, "y": 0, "width": %1, "height": %2,)"
                                     R"( "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})")
                          .arg(width)
                          .arg(height)
                          .toUtf8())
               < 0
        || !file.flush())
        return 2;
    file.close();
    qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + config).toLocal8Bit());
    qputenv("QT_SCALE_FACTOR", QByteArray::number(scale));
    TestApplication app(argc, argv);
    Test test;
    return RunWindowTest(test, app.arguments());
}

} // namespace kestrel::test
