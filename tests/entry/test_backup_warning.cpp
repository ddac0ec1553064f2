// A backup that fails while the save itself succeeds is told after the save:
// by the time the user reads the warning, the new value is in the file and
// the season lock is free for every other writer.
// A program of its own: the warning is given once per run.

#include "entry/results_dialog.h"
#include "week_entry_fixture.h"

#include <QPushButton>
#include <QTemporaryDir>

using namespace kestrel;
using namespace kestrel::test;

class TestBackupWarning : public QObject {
    Q_OBJECT
private slots:
    void warningAfterTheSave();
};

void TestBackupWarning::warningAfterTheSave()
{
    // A file where the state folder should be: no backup can be made.
    QTemporaryDir state;
    QVERIFY(state.isValid());
    const QString blocked = state.filePath(QStringLiteral("not-a-folder"));
    QFile file(blocked);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    qputenv("XDG_STATE_HOME", QFile::encodeName(blocked));

    SeasonFixture f;
    f.start();
    frmResults dialog(f.app, f.platform);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));

    bool lockFree = false;
    QByteArray fileWhileShown;
    f.platform.whileShown = [&](const RecordedMessage&) {
        const SeasonLock other(f.app.IniFile, std::chrono::milliseconds(0));
        lockFree = static_cast<bool>(other);
        fileWhileShown = ReadAll(f.app.IniFile);
    };
    type(points(dialog, 0), "24");
    click(child<QPushButton>(dialog, "cmdOK"));

    QVERIFY(!dialog.isVisible());
    QCOMPARE(f.platform.messages.size(), std::size_t(1));
    QVERIFY2(f.platform.messages[0].text.contains(QStringLiteral("The season was saved")),
             qPrintable(f.platform.messages[0].text));
    QVERIFY(lockFree);
    QVERIFY(fileWhileShown.contains("Week3=2413"));
    QCOMPARE(ReadAll(f.app.IniFile), fileWhileShown);
}

KESTREL_TEST_MAIN(TestBackupWarning)
#include "test_backup_warning.moc"
