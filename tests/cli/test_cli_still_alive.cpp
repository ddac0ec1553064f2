// kestrel-cli still-alive: its lines, worked out by hand, and its refusals.

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const QString Fixture = QStringLiteral(KESTREL_FIXTURES "/pool/KES1999.INI");

struct Run {
    int exitCode = -1;
    QString out;
    QString err;
};

Run RunCli(const QStringList& args)
{
    QProcess p;
    p.start(QStringLiteral(KESTREL_CLI), args);
    Run r;
    if (!p.waitForFinished(30000))
        return r;
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

QByteArray ReadBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

} // namespace

class TestCliStillAlive : public QObject {
    Q_OBJECT

private slots:
    void lines_data();
    void lines();
    void refused_data();
    void refused();
    void tieBreakPoolRefused();
    void tooManyScenarios();
};

void TestCliStillAlive::lines_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("expected");
    const QString header = QStringLiteral("player\tname\tstatus\tbest\tworst\n");
    // Week 3: game 2 can end three ways, game 15 (half a point) two.
    QTest::newRow("week 3, one week") << QStringList{"--week", "3"}
                                      << header + "1\tAnn Arbor\tout\t3\t5\n"
                                                  "2\tBob\talive\t1\t5\n"
                                                  "4\tChristopher Columbus-Smith\talive\t1\t1\n"
                                                  "5\tDee\talive\t1\t4\n"
                                                  "6\tEve\talive\t1\t5\n";
    // Week 4 has no game: only today's figures, and no one has a pick.
    QTest::newRow("week 4, one week") << QStringList{"--period", "one-week", "--week", "4"} << header;
    // Every game of week 2 is played: Ann and Christopher are level on top.
    QTest::newRow("week 2, to date") << QStringList{"--week", "2", "--period", "to-date"}
                                     << header + "1\tAnn Arbor\talive\t1\t1\n"
                                                 "2\tBob\tout\t3\t3\n"
                                                 "4\tChristopher Columbus-Smith\talive\t1\t1\n";
}

void TestCliStillAlive::lines()
{
    QFETCH(QStringList, args);
    QFETCH(QString, expected);
    const Run r = RunCli(QStringList{"--season", Fixture, "still-alive"} + args);
    QCOMPARE(r.err, QString());
    QCOMPARE(r.exitCode, 0);
    QCOMPARE(r.out, expected);
}

void TestCliStillAlive::refused_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("message");
    const QString missing = QStringLiteral(KESTREL_FIXTURES "/pool/KES1888.INI");
    QTest::newRow("missing file") << QStringList{"--season", missing, "still-alive", "--week", "1"} << "no season file at";
    QTest::newRow("week 0") << QStringList{"--season", Fixture, "still-alive", "--week", "0"}
                            << "week 0 is outside 1 to 21";
    QTest::newRow("week 22") << QStringList{"--season", Fixture, "still-alive", "--week", "22"}
                             << "week 22 is outside 1 to 21";
    QTest::newRow("postseason in week 17")
        << QStringList{"--season", Fixture, "still-alive", "--week", "17", "--period", "postseason"}
        << "postseason standings need a week after 17";
    QTest::newRow("no week") << QStringList{"--season", Fixture, "still-alive"} << "--week is required";
    QTest::newRow("unknown period") << QStringList{"--season", Fixture, "still-alive", "--week", "3", "--period", "x"}
                                    << "unknown period \"x\"";
    QTest::newRow("unknown option") << QStringList{"--season", Fixture, "still-alive", "--week", "3", "--if", "home"}
                                    << "unknown option --if";
}

void TestCliStillAlive::refused()
{
    QFETCH(QStringList, args);
    QFETCH(QString, message);
    const Run r = RunCli(args);
    QCOMPARE(r.exitCode, 2);
    QCOMPARE(r.out, QString());
    QVERIFY2(r.err.contains(message), qPrintable(r.err));
    QCOMPARE(r.err.count(u'\n') <= 2, true); // the reason, and for a usage fault the usage line
}

void TestCliStillAlive::tieBreakPoolRefused()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("KESTREL.INI"));
    QVERIFY(WriteBytes(path, ReadBytes(Fixture).replace("PoolSort=0", "PoolSort=2")));
    const Run r = RunCli({"--season", path, "still-alive", "--week", "3"});
    QCOMPARE(r.exitCode, 2);
    QCOMPARE(r.out, QString());
    QCOMPARE(r.err, QString("kestrel-cli: still-alive: a pool ranked by Tie Break has no key that picks decide\n"));
}

void TestCliStillAlive::tooManyScenarios()
{
    // Thirty players and fifteen open games without spreads: 3^15 scenarios.
    QByteArray text = "[GENERAL]\r\nMaxPlayers=30\r\nMaxWeeks=21\r\n[SCHEDULES]\r\nWeek1=";
    for (int t = 1; t <= 30; ++t)
        text += QByteArray::number(t).rightJustified(2, '0');
    text += "\r\n";
    for (int p = 1; p <= 30; ++p)
        text += "[PLAYER" + QByteArray::number(p) + "]\r\nName=P" + QByteArray::number(p)
                + "\r\nWeek1=12121212121212100\r\n";
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("KESTREL.INI"));
    QVERIFY(WriteBytes(path, text));
    const Run r = RunCli({"--season", path, "still-alive", "--week", "1"});
    QCOMPARE(r.exitCode, 3);
    QCOMPARE(r.out, QString());
    QCOMPARE(r.err, QString("kestrel-cli: still-alive: 14348907 scenarios for 30 players are too many to go "
                            "through now; ask again once fewer games remain\n"));
}

QTEST_GUILESS_MAIN(TestCliStillAlive)
#include "test_cli_still_alive.moc"
