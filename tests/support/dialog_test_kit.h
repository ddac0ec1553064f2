#pragma once

// What dialog tests share: a season file in a folder of its own, loaded as
// the program loads it, the dialog shown on it, and the messages every
// editing dialog gives.

#include "season/app_state.h"
#include "file_bytes.h"
#include "storage/ini_file.h"
#include "season/loaders.h"
#include "widgets/platform.h"
#include "scripted_platform.h"
#include "season/settings_access.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace kestrel::test {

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

// A season file in a folder of its own, new for each test function: the
// folder can be taken away to make a save fail.
class SeasonFolder {
public:
    void start(const QByteArray& bytes)
    {
        dir_ = std::make_unique<QTemporaryDir>();
        folder = dir_->filePath(QStringLiteral("season"));
        QVERIFY(QDir().mkpath(folder));
        platform = ScriptedPlatform();
        app = AppState();
        app.DefaultIniFile = app.IniFile = folder + QStringLiteral("/KESTREL.INI");
        original = bytes;
        WriteAll(app.IniFile, original);
        app.season = reloaded();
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

    // The season's folder goes away and cannot be made again (a file holds
    // its name): a save fails as on a lost network drive.
    void removeFolder() const
    {
        QVERIFY(QDir(folder).removeRecursively());
        WriteAll(folder, QByteArray());
    }
    // The folder is back, with the file as it was before the test.
    void restoreFolder() const
    {
        QVERIFY(QFile::remove(folder));
        QVERIFY(QDir().mkpath(folder));
        WriteAll(app.IniFile, original);
    }

    // The season freshly loaded from the file, to compare with the model.
    Season reloaded() const
    {
        Season s;
        SilentSink sink;
        LoadWholeSeason(s, IniFile::load(app.IniFile), true, sink);
        return s;
    }

    QString folder;
    AppState app;
    ScriptedPlatform platform;
    QByteArray original;

private:
    std::unique_ptr<QTemporaryDir> dir_;
};

// The state a test of one dialog keeps: a season folder of its own and the
// dialog open on it. A test class takes it as a base and starts the season
// in init().
template <class Dialog>
class DialogFixture {
protected:
    void startSeason(const QByteArray& bytes)
    {
        dialog_.reset();
        f_.start(bytes);
    }
    std::unique_ptr<Dialog> open() { return ShowDialog<Dialog>(f_.app, f_.platform); }

    SeasonFolder f_;
    std::unique_ptr<Dialog> dialog_;
};

// The rows of a test that closes a dialog with Escape: the answer to the
// changed question (-1: nothing was changed, no question), whether the
// dialog closed, whether the change was saved.
inline void CloseQuestionData(bool unchangedRow = true)
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("closed");
    QTest::addColumn<bool>("saved");
    if (unchangedRow)
        QTest::newRow("unchanged closes at once") << -1 << true << false;
    QTest::newRow("changed, Yes saves") << int(MsgAnswer::Yes) << true << true;
    QTest::newRow("changed, No discards") << int(MsgAnswer::No) << true << false;
    QTest::newRow("changed, Cancel stays") << int(MsgAnswer::Cancel) << false << false;
}

// The only message so far is the question asked on closing a changed
// dialog; with asked false, there was no message at all.
inline void VerifyChangedQuestion(const ScriptedPlatform& platform, const QString& question, bool asked = true)
{
    if (!asked) {
        QVERIFY(platform.messages.empty());
        return;
    }
    QCOMPARE(platform.messages.size(), std::size_t(1));
    const RecordedMessage& m = platform.messages[0];
    QCOMPARE(m.text, question);
    QCOMPARE(m.buttons, MsgButtons::YesNoCancel);
    QCOMPARE(m.icon, MsgIcon::Question);
    QCOMPARE(m.shownTitle(), QString("Kestrel"));
}

// Yes on the changed question after a failed OK fails the same way: the
// question, then a second report, and the dialog stays.
inline void VerifyYesFailsAgain(QWidget& dialog, ScriptedPlatform& platform, const QString& question)
{
    platform.answerNext(MsgAnswer::Yes);
    QTest::keyClick(&dialog, Qt::Key_Escape);
    QVERIFY(dialog.isVisible());
    QCOMPARE(platform.messages.size(), std::size_t(3));
    QCOMPARE(platform.messages[1].text, question);
    QCOMPARE(platform.messages[2].icon, MsgIcon::Exclamation);
}

// The last message is the report that what could not be saved to file,
// giving reason when one is named.
inline void VerifySaveFailure(const ScriptedPlatform& platform, const QString& what, const QString& file,
                              const QString& reason = {})
{
    const RecordedMessage* m = platform.lastMessage();
    QVERIFY(m);
    QCOMPARE(m->icon, MsgIcon::Exclamation);
    QCOMPARE(m->buttons, MsgButtons::Ok);
    const QString head = what + QStringLiteral(" could not be saved to ") + QDir::toNativeSeparators(file)
                         + QStringLiteral(".\r\n\r\n");
    QVERIFY2(m->text.startsWith(head), qPrintable(m->text));
    if (!reason.isEmpty())
        QVERIFY2(m->text.contains(reason), qPrintable(m->text));
}

} // namespace kestrel::test
