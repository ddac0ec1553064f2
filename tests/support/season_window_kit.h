#pragma once

// What tests of the view windows share: a season file in a folder of its
// own, loaded through the file cache as the program loads it, the window
// shown on it, the platform left idle, and printing through the print dialog.

#include "season/app_state.h"
#include "file_bytes.h"
#include "storage/ini_file.h"
#include "season/loaders.h"
#include "scripted_platform.h"
#include "window_test_kit.h"

#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <utility>

namespace kestrel::test {

inline const QString Season1995 = QStringLiteral(KESTREL_EXAMPLES "/season-1995/KESTREL.INI");

// A test class takes this as a base, calls reset() in init() and
// verifyIdle() in cleanup().
class SeasonWindowFixture {
protected:
    void reset()
    {
        dir_ = std::make_unique<QTemporaryDir>();
        app_ = AppState();
        platform_ = ScriptedPlatform();
    }

    // No busy cursor and no idle wait left behind.
    void verifyIdle() const
    {
        QCOMPARE(platform_.busyDepth, 0);
        QCOMPARE(platform_.unmatchedIdles, 0);
    }

    // text as the season file named name; KESTREL.INI of the same folder
    // stays the program's own file.
    void loadSeason(const QByteArray& text, const QString& name = QStringLiteral("KESTREL.INI"))
    {
        app_.DefaultIniFile = dir_->filePath(QStringLiteral("KESTREL.INI"));
        app_.IniFile = dir_->filePath(name);
        WriteAll(app_.IniFile, text);
        loadIniFile();
    }

    // The season file at path, where it is, as the program's own file.
    void loadInPlace(const QString& path)
    {
        app_.DefaultIniFile = app_.IniFile = path;
        loadIniFile();
    }

    // A window built as Window(AppState&, Platform&, rest...), on the screen.
    template <class Window, class... Rest>
    std::unique_ptr<Window> show(Rest&&... rest)
    {
        auto w = std::make_unique<Window>(app_, platform_, std::forward<Rest>(rest)...);
        w->show();
        if (!QTest::qWaitForWindowExposed(w.get()))
            qWarning("window not exposed");
        return w;
    }

    std::unique_ptr<QTemporaryDir> dir_;
    AppState app_;
    ScriptedPlatform platform_;
private:
    void loadIniFile()
    {
        ForgetIniFile(app_.IniFile);
        LoadWholeSeason(app_.season, *CachedIniFile(app_.IniFile), true, platform_);
        QVERIFY(platform_.messages.empty());
    }
};

// Print, then in the print dialog the destination (0 the printer, 1 the
// clipboard) and OK. No print dialog fails the test.
inline void PrintThroughPanel(QWidget& window, int destination,
                              const char* file = KESTREL_CALLER_FILE, int line = KESTREL_CALLER_LINE)
{
    const NextModal panel([destination](QWidget& p) {
        // A report, not pick sheets, whatever the last job was.
        QCOMPARE(p.windowTitle(), QString("Print"));
        click(child<QRadioButton>(p, QStringLiteral("opt3dPrintDest_%1").arg(destination)));
        QTest::mouseClick(child<QPushButton>(p, "cmdOK"), Qt::LeftButton);
    });
    click(child<QPushButton>(window, "cmdPrint"));
    if (!panel.ran())
        QTest::qFail("the print dialog did not open", file, line);
}

// What Print to the clipboard put there.
inline QString PrintToClipboard(QWidget& window, const ScriptedPlatform& platform,
                                const char* file = KESTREL_CALLER_FILE, int line = KESTREL_CALLER_LINE)
{
    PrintThroughPanel(window, 1, file, line);
    return platform.clipboard;
}

// The document Print put on the clipboard as the checked-in documents have
// it: LF line ends, as the clipboard holds them too, and in line dateLine
// (when it is 0 or more) the date text written "<date>".
inline QString PrintedDocument(QWidget& window, const ScriptedPlatform& platform, int dateLine,
                               const QString& date, const char* file = KESTREL_CALLER_FILE, int line = KESTREL_CALLER_LINE)
{
    QString text = PrintToClipboard(window, platform, file, line);
    if (text.contains(u'\r'))
        QTest::qFail("clipboard with CR line ends", file, line);
    if (dateLine < 0)
        return text;
    QStringList lines = text.split(u'\n');
    if (lines.size() > dateLine)
        lines[dateLine].replace(date, QStringLiteral("<date>"));
    return lines.join(u'\n');
}

// Print, the clipboard in the print dialog, Cancel: the clipboard is left
// alone.
inline void VerifyCancelledPrint(QWidget& window, ScriptedPlatform& platform)
{
    platform.clipboard = QStringLiteral("kept");
    const NextModal cancel([](QWidget& panel) {
        click(child<QRadioButton>(panel, "opt3dPrintDest_1"));
        QTest::mouseClick(child<QPushButton>(panel, "cmdCancel"), Qt::LeftButton);
    });
    click(child<QPushButton>(window, "cmdPrint"));
    QVERIFY(cancel.ran());
    QCOMPARE(platform.clipboard, QString("kept"));
    QCOMPARE(platform.clipboardWrites, 0);
}

} // namespace kestrel::test
