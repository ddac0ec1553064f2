#pragma once

// What the league window tests share: the 1995 season loaded as the program
// loads it, widget lookup, clicks as a user makes them, the next modal window,
// and printing to the clipboard through the print dialog.

#include "app_state.h"
#include "ini_file.h"
#include "loaders.h"
#include "scripted_platform.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <functional>

namespace kestrel::test {

inline const QString Season1995 = QStringLiteral(KESTREL_EXAMPLES "/season-1995/KESTREL.INI");

template <class W>
W* child(QWidget& window, const QString& name)
{
    W* w = window.findChild<W*>(name);
    if (!w)
        qWarning("no child %s", qPrintable(name));
    return w;
}

inline void click(QAbstractButton* b)
{
    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2));
}

// Acts in the next modal window once it is showing.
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

// The checked-in document of kestrel-cli for the same choices.
inline QString Golden(const QString& name)
{
    return ReadText(QStringLiteral(KESTREL_FIXTURES "/league/") + name);
}

// The 1995 season as the current season, loaded as the program loads it.
inline void Load1995(AppState& app, Platform& platform)
{
    app.DefaultIniFile = app.IniFile = Season1995;
    ForgetIniFile(app.IniFile);
    LoadWholeSeason(app.season, *CachedIniFile(app.IniFile), true, platform);
}

// Print, choose the clipboard in the print dialog, OK; the clipboard text
// with LF line ends, its date line (when dateLine >= 0) masked as the golden
// documents have it.
inline QString PrintToClipboard(QWidget& window, test::ScriptedPlatform& platform, int dateLine,
                                const QString& expectedDate)
{
    const NextModal panel([](QWidget& p) {
        QCOMPARE(p.windowTitle(), QString("Print"));
        click(child<QRadioButton>(p, "opt3dPrintDest_1"));
        QTest::mouseClick(child<QPushButton>(p, "cmdOK"), Qt::LeftButton);
    });
    click(child<QPushButton>(window, "cmdPrint"));
    if (!panel.ran())
        qWarning("no print dialog");
    QString text = platform.clipboard;
    if (text.contains(u'\n') && !text.contains(QStringLiteral("\r\n")))
        qWarning("clipboard without CR LF line ends");
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (dateLine >= 0) {
        QStringList lines = text.split(u'\n');
        if (lines.size() > dateLine && lines[dateLine] == expectedDate)
            lines[dateLine] = QStringLiteral("<date>");
        text = lines.join(u'\n');
    }
    return text;
}

} // namespace kestrel::test
