#pragma once

// What dialog tests share: a season file in a folder of its own, loaded as
// the program loads it, and the dialog shown on it.

#include "app_state.h"
#include "file_bytes.h"
#include "ini_file.h"
#include "loaders.h"
#include "platform.h"

#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace kestrel::test {

// Writes bytes as KESTREL.INI into dir and makes it the season of app.
inline void StartSeason(AppState& app, const QTemporaryDir& dir, const QByteArray& bytes)
{
    app = AppState();
    app.DefaultIniFile = app.IniFile = dir.filePath(QStringLiteral("KESTREL.INI"));
    WriteAll(app.IniFile, bytes);
    SilentSink sink;
    LoadWholeSeason(app.season, IniFile::load(app.IniFile), true, sink);
}

// A dialog built as Dialog(AppState&, Platform&), shown and on the screen.
template <class Dialog>
std::unique_ptr<Dialog> ShowDialog(AppState& app, Platform& platform)
{
    auto d = std::make_unique<Dialog>(app, platform);
    d->show();
    if (!QTest::qWaitForWindowExposed(d.get()))
        QTest::qFail("the dialog did not show", __FILE__, __LINE__);
    return d;
}

} // namespace kestrel::test
