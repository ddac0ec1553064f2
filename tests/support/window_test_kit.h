#pragma once

// What window tests share: widget lookup that fails the test when the
// control is missing, clicks as a user makes them, and acting in the next
// modal window.

#include "widget_lookup.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <functional>
#include <source_location>

namespace kestrel::test {

// Clicks as a user does; a disabled control ignores the click.
inline void click(QAbstractButton* b)
{
    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2));
}

// Replaces a box's text keystroke by keystroke, as a user who entered the box does.
inline void type(QLineEdit* box, const QString& text)
{
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, text);
}

// Clicks the "up" or "down" arrow of the spin control named spin.
inline void clickSpin(QWidget& window, const char* spin, const char* arrow)
{
    QTest::mouseClick(child<QToolButton>(*child<QWidget>(window, QLatin1String(spin)), QLatin1String(arrow)),
                      Qt::LeftButton);
}

// The week picker's arrows.
inline void clickSpin(QWidget& window, const char* arrow)
{
    clickSpin(window, "spnWeek", arrow);
}

// Acts in the next modal window once it is showing; a script left unused
// when its scope ends is dropped. A window the act left open (it failed
// half way) is closed, so that the test goes on rather than waits.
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
            if (modal->isVisible())
                modal->close();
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

// Clicks the line of list that reads text. A missing line fails the test
// and stops the program, as a missing control does.
inline void ClickRow(QListWidget& list, const QString& text,
                     std::source_location where = std::source_location::current())
{
    const auto found = list.findItems(text, Qt::MatchExactly);
    if (found.isEmpty()) {
        const QByteArray what = "no line \"" + text.toUtf8() + "\" in " + list.objectName().toUtf8();
        QTest::qFail(what.constData(), where.file_name(), static_cast<int>(where.line()));
        qFatal("%s", what.constData());
    }
    list.scrollToItem(found.first());
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualItemRect(found.first()).center());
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
