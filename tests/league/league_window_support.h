#pragma once

// What the league window tests share: the 1995 season loaded as the program
// loads it and printing to the clipboard through the print dialog.

#include "app_state.h"
#include "window_test_kit.h"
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
