#pragma once

// What window tests share: widget lookup that fails the test when the
// control is missing, clicks as a user makes them, and acting in the next
// modal window.

#include "widget_lookup.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QListWidget>
#include <QTest>
#include <QTimer>

#include <functional>

namespace kestrel::test {

// Clicks as a user does; a disabled control ignores the click.
inline void click(QAbstractButton* b)
{
    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2));
}

// Acts in the next modal window once it is showing; a script left unused
// when its scope ends is dropped.
class NextModal {
public:
    explicit NextModal(std::function<void(QWidget&)> act) : act_(std::move(act))
    {
        timer_.setSingleShot(true);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            QVERIFY(modal);
            ran_ = true;
            act_(*modal);
        });
        timer_.start(0);
    }
    bool ran() const { return ran_; }

private:
    std::function<void(QWidget&)> act_;
    QTimer timer_;
    bool ran_ = false;
};

// Press, release, then the double click, as the window system delivers them.
inline void DoubleClick(QListWidget& list, int row)
{
    const QPoint at = list.visualItemRect(list.item(row)).center();
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, at);
    QTest::mouseRelease(list.viewport(), Qt::LeftButton, {}, at);
}

inline QStringList ListTexts(const QListWidget& list)
{
    QStringList texts;
    for (int row = 0; row < list.count(); ++row)
        texts << list.item(row)->text();
    return texts;
}

inline QString ReadText(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

} // namespace kestrel::test
