// A control a window test looks for and does not find fails that test
// function alone: the program goes on with the next one.
#include <QProcess>
#include <QtTest>

// Runs the program named by LOOKUP_PROBE as a child process and judges it by how it ended and by
// the QtTest log it printed. The log must hold one failure for each missing control and a pass on
// either side of them, which shows that a miss ends its own test function and nothing more.
class TestLookupFailure : public QObject {
    Q_OBJECT

private slots:
    void eachMissFailsItsOwnFunction()
    {
        QProcess probe;
        // QtTest messages and stray error output come back in one stream, so one readAll() gets
        // both.
        probe.setProcessChannelMode(QProcess::MergedChannels);
        probe.start(QStringLiteral(LOOKUP_PROBE), QStringList{});
        QVERIFY(probe.waitForFinished(30000));
        const QString out = QString::fromUtf8(probe.readAll());
        QCOMPARE(probe.exitStatus(), QProcess::NormalExit);
        // A failed QtTest run exits normally with a non-zero code; a crash was ruled out above.
        QVERIFY2(probe.exitCode() != 0, qPrintable(out));

        QVERIFY2(out.contains(QStringLiteral("PASS   : LookupFailureProbe::before()")), qPrintable(out));
        QVERIFY2(out.contains(QStringLiteral("FAIL!  : LookupFailureProbe::missingButton() no QPushButton named "
                                             "\"cmdMissing\" in QWidget \"probeWindow\"")),
                 qPrintable(out));
        // The failure names the test's own line, not the kit's.
        QVERIFY2(out.contains(QStringLiteral("lookup_failure_probe.cpp(20)")), qPrintable(out));
        QVERIFY2(!out.contains(QStringLiteral("went on after the failed lookup")), qPrintable(out));
        QVERIFY2(out.contains(QStringLiteral("FAIL!  : LookupFailureProbe::missingInModal() no QPushButton named "
                                             "\"cmdAbsent\" in QDialog \"probeDialog\"")),
                 qPrintable(out));
        QVERIFY2(out.contains(QStringLiteral("FAIL!  : LookupFailureProbe::rows(missing) no QPushButton named "
                                             "\"cmdNone\"")),
                 qPrintable(out));
        QVERIFY2(out.contains(QStringLiteral("PASS   : LookupFailureProbe::after()")), qPrintable(out));
        QVERIFY2(out.contains(QStringLiteral("PASS   : LookupFailureProbe::cleanupTestCase()")), qPrintable(out));
    }
};

// The widgets live in the probe's process, so this side needs no GUI application.
QTEST_GUILESS_MAIN(TestLookupFailure)

#include "test_lookup_failure.moc"
