// A report reads its season from a mapping of the file. When another program
// cuts a mapped file short in place, what the process read of it is not the
// file, so the command fails and its --output file is left as it was.
// In-process, because the cut has to fall while the command runs.

#include "cli/command_line.h"
#include "storage/ini_file.h"
#include "storage/ini_file_map.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace kestrel::test {

class TestCliCutSeason : public QObject {
    Q_OBJECT

    QTemporaryDir dir;

    int tables(const QString& output)
    {
        return cli::RunCommandLine({QStringLiteral("--season"), QStringLiteral(KESTREL_EXAMPLES "/season-1995/KESTREL.INI"),
                                    QStringLiteral("tables"), QStringLiteral("--week"), QStringLiteral("3"),
                                    QStringLiteral("--output"), output},
                                   dir.path());
    }

private slots:
    void failsOnceAFileWasCutShort()
    {
        const QString before = dir.filePath(QStringLiteral("before.txt"));
        QCOMPARE(tables(before), 0);
        QVERIFY(QFile(before).size() > 0);

        // Another season of this process, cut short while mapped.
        const QString other = dir.filePath(QStringLiteral("KES1994.INI"));
        QByteArray content = "[GENERAL]\r\nMaxPlayers=1\r\n[PLAYER1]\r\nName=" + QByteArray(20000, 'n') + "\r\n[SPREAD]\r\n";
        QFile f(other);
        QVERIFY(f.open(QIODevice::WriteOnly) && f.write(content) == content.size());
        f.close();
        const IniFile doc = IniFile::loadReadOnly(other, "PLAYER");
        QVERIFY(QFile::resize(other, 0));
        QVERIFY(!doc.value(u"SPREAD", u"Week1"));
        QVERIFY(AnyFileMappingCutShort());

        const QString after = dir.filePath(QStringLiteral("after.txt"));
        QCOMPARE(tables(after), 1);
        QVERIFY(!QFile::exists(after));
    }
};

} // namespace kestrel::test

QTEST_GUILESS_MAIN(kestrel::test::TestCliCutSeason)
#include "test_cli_cut_season.moc"
