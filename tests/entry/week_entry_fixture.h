#pragma once

// A small season and the widget helpers the schedule, spread and results
// dialog tests share.

#include "app_state.h"
#include "file_bytes.h"
#include "loaders.h"
#include "scripted_platform.h"
#include "widget_lookup.h"
#include "settings_access.h"

#include <QAbstractButton>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <memory>

namespace kestrel::test {

// Week 1: team 1 at team 2 only. Week 3: fifteen games, team 2g-1 at team
// 2g, Atlanta (home, game 1) +3½ and Buffalo (visitor, game 2) +7, game 1
// ended 10-13, game 15 went to overtime. Week 4: week 3 without game 4's
// home team. Week 6: a short record written by hand.
inline QString FullWeek(int emptySlot = -1)
{
    QString record;
    for (int slot = FirstSlot; slot <= LastSlot; ++slot)
        record += slot == emptySlot ? QStringLiteral("00") : QString::number(slot + 1).rightJustified(2, u'0');
    return record;
}

struct SeasonOptions {
    int spreadEntry = 0;
    bool team12NotInUse = false;
};

inline QByteArray SeasonText(const SeasonOptions& o = {})
{
    QString text = QStringLiteral("[GENERAL]\nMaxPlayers=5\nMaxWeeks=6\nSpreadEntry=%1\n\n").arg(o.spreadEntry);
    if (o.team12NotInUse)
        text += QStringLiteral("[TEAM]\nLocation12=<NotUsed>\n\n");
    text += QStringLiteral("[SCHEDULES]\nWeek1=0102%1\nWeek3=%2\nWeek4=%3\nweek6 = 0506\n\n")
                .arg(QString(56, u'0'), FullWeek(), FullWeek(7));
    text += QStringLiteral("[SPREAD]\nWeek3=000035070%1\n\n").arg(QString(81, u'0'));
    text += QStringLiteral("[RESULTS]\nWeek3=1013%1\n\n[OVERTIME]\nWeek3=%2\n")
                .arg(QString(56, u'0'), QString(14, u'0') + QStringLiteral("1"));
    text.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    return text.toUtf8();
}

// A season folder of its own for each test function.
class SeasonFixture {
public:
    void start(const SeasonOptions& options = {})
    {
        dir_ = std::make_unique<QTemporaryDir>();
        folder = dir_->filePath(QStringLiteral("season"));
        QVERIFY(QDir().mkpath(folder));
        platform = test::ScriptedPlatform();
        app = AppState();
        app.DefaultIniFile = app.IniFile = folder + QStringLiteral("/KESTREL.INI");
        original = SeasonText(options);
        WriteAll(app.IniFile, original);
        app.season = reloaded();
        app.CurrentWeek = 3;
    }

    // The file before the dialog with the listed edits made one key at a
    // time: "SECTION/Key=value" writes, "SECTION/Key" deletes.
    QByteArray expectedAfter(const QStringList& edits) const
    {
        const QString path = dir_->filePath(QStringLiteral("expected.ini"));
        WriteAll(path, original);
        for (const QString& e : edits) {
            const QString section = e.section(u'/', 0, 0);
            const QString rest = e.section(u'/', 1);
            const bool ok = rest.contains(u'=')
                                ? WriteIniString(section, rest.section(u'=', 0, 0), rest.section(u'=', 1), path).ok
                                : DeleteIniKey(section, rest, path).ok;
            if (!ok)
                qWarning("could not prepare the expected file");
        }
        return ReadAll(path);
    }

    Season reloaded() const
    {
        Season s;
        SilentSink sink;
        LoadWholeSeason(s, IniFile::load(app.IniFile), true, sink);
        return s;
    }

    QString folder;
    AppState app;
    test::ScriptedPlatform platform;
    QByteArray original;

private:
    std::unique_ptr<QTemporaryDir> dir_;
};

inline QString Indexed(const char* name, int index)
{
    return QStringLiteral("%1_%2").arg(QLatin1String(name)).arg(index);
}

inline void click(QAbstractButton* b)
{
    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2));
}

inline void clickSpin(QWidget& dialog, const char* arrow)
{
    QWidget* spin = child<QWidget>(dialog, QStringLiteral("spnWeek"));
    QToolButton* button = spin->findChild<QToolButton*>(QLatin1String(arrow));
    QVERIFY(button);
    QTest::mouseClick(button, Qt::LeftButton);
}

inline void chooseWeek(QWidget& dialog, int week)
{
    child<QListWidget>(dialog, QStringLiteral("lbxWeek"))->setCurrentRow(week - 1);
}

// Replaces a box's text keystroke by keystroke, as a user who entered the box does.
inline void type(QLineEdit* box, const QString& text)
{
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, text);
}

} // namespace kestrel::test
