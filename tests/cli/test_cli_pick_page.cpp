// kestrel-cli pick-links and serve, run as a shell would run them.

#include "cli_run.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <arpa/inet.h>
#include <csignal>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace kestrel::test;

namespace {

// Players 1, 3 and 5 have names; 2 and 4 do not.
const QByteArray Season = "[GENERAL]\r\nTeams=32\r\nMaxPlayers=5\r\nCurrentWeek=1\r\n\r\n"
                          "[PLAYER1]\r\nName=Ann Lee\r\n\r\n"
                          "[PLAYER3]\r\nName=Cy <b>&amp;\r\n\r\n"
                          "[PLAYER5]\r\nName=Dee\r\n\r\n";

const QString Secret = QStringLiteral("[A-Za-z0-9_-]{43}");

QString LinksFile(const QString& season) { return season + QStringLiteral(".pick-links"); }

QProcessEnvironment StateIn(const QString& folder)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_STATE_HOME"), folder);
    return env;
}

// Player number -> link, from pick-links' lines.
std::map<int, QString> Links(const QString& out)
{
    std::map<int, QString> links;
    for (const QString& line : out.split(u'\n', Qt::SkipEmptyParts))
        links[line.section(u'\t', 0, 0).toInt()] = line.section(u'\t', 2);
    return links;
}

// The status of a GET of url's path from 127.0.0.1:port; -1 without an answer.
int GetStatus(int port, const QString& url)
{
    const QString path = QStringLiteral("/") + url.section(u'/', 3);
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(uint16_t(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    QByteArray answer;
    if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0) {
        const QByteArray request = "GET " + path.toLatin1() + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n";
        if (::send(fd, request.constData(), size_t(request.size()), MSG_NOSIGNAL) == request.size()) {
            char buf[4096];
            pollfd p{fd, POLLIN, 0};
            ssize_t n;
            while (::poll(&p, 1, 5000) == 1 && (n = ::recv(fd, buf, sizeof buf, 0)) > 0)
                answer.append(buf, int(n));
        }
    }
    ::close(fd);
    return answer.startsWith("HTTP/1.1 ") ? answer.mid(9, 3).toInt() : -1;
}

// kestrel-cli serve, running until stopped.
struct Serving {
    QProcess p;
    QString out, err;
    QString baseUrl;
    int port = 0;

    // Whether it said it is serving, within a few seconds.
    bool Start(const QStringList& args, const QProcessEnvironment& env)
    {
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(KESTREL_CLI), QStringList{"serve"} + args);
        QElapsedTimer t;
        t.start();
        while (!out.contains(QLatin1String("Press Ctrl+C to stop.\n")) && t.elapsed() < 10000) {
            if (!p.waitForReadyRead(200) && p.state() == QProcess::NotRunning)
                break;
            out += QString::fromUtf8(p.readAllStandardOutput());
        }
        static const QRegularExpression at(QStringLiteral("^Pick page at (https?://[^\\s]+:(\\d+))$"),
                                           QRegularExpression::MultilineOption);
        const auto m = at.match(out);
        baseUrl = m.captured(1);
        port = m.captured(2).toInt();
        return m.hasMatch();
    }
    // Sends the signal; the exit status (-1: did not exit normally in time).
    int Stop(int signal)
    {
        ::kill(pid_t(p.processId()), signal);
        if (!p.waitForFinished(10000) || p.exitStatus() != QProcess::NormalExit)
            return -1;
        out += QString::fromUtf8(p.readAllStandardOutput());
        err += QString::fromUtf8(p.readAllStandardError());
        return p.exitCode();
    }
    ~Serving()
    {
        if (p.state() != QProcess::NotRunning) {
            p.kill();
            p.waitForFinished(5000);
        }
    }
};

} // namespace

class TestCliPickPage : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    QString season_;

private slots:
    void init()
    {
        QVERIFY(dir_.isValid());
        QFile::remove(LinksFile(dir_.filePath(QStringLiteral("KESTREL.INI"))));
        season_ = WriteSeason(dir_, Season);
        QVERIFY(!season_.isEmpty());
    }

    void pickLinks_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QStringList>("lines"); // patterns, Secret for the secret

        const QString local = QStringLiteral("http://127\\.0\\.0\\.1:8080/p/");
        QTest::newRow("every named player")
            << QStringList{}
            << QStringList{"1\tAnn Lee\t" + local + Secret, "3\tCy <b>&amp;\t" + local + Secret,
                           "5\tDee\t" + local + Secret};
        QTest::newRow("one player") << QStringList{"--player", "5"} << QStringList{"5\tDee\t" + local + Secret};
        QTest::newRow("a base given")
            << QStringList{"--url", "https://pool.example:8443/", "--player", "1"}
            << QStringList{"1\tAnn Lee\thttps://pool\\.example:8443/p/" + Secret};
    }
    void pickLinks()
    {
        QFETCH(QStringList, args);
        QFETCH(QStringList, lines);
        const CliRun r = RunCli(QStringList{"pick-links", "--season", season_} + args);
        QCOMPARE(r.err, QString());
        QCOMPARE(r.exitCode, 0);
        QVERIFY(r.out.endsWith(u'\n') && !r.out.contains(u'\r'));
        const QStringList got = r.out.split(u'\n', Qt::SkipEmptyParts);
        QCOMPARE(got.size(), lines.size());
        for (qsizetype i = 0; i < got.size(); ++i)
            QVERIFY2(QRegularExpression(u'^' + lines[i] + u'$').match(got[i]).hasMatch(), qPrintable(got[i]));
        struct stat st {};
        QCOMPARE(::stat(QFile::encodeName(LinksFile(season_)).constData(), &st), 0);
        QVERIFY(S_ISREG(st.st_mode));
        QCOMPARE(st.st_mode & 07777, mode_t(0600));
        // The next run prints the same links.
        const CliRun again = RunCli(QStringList{"pick-links", "--season", season_} + args);
        QCOMPARE(again.out, r.out);
    }

    void regenerated_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QList<int>>("changed");
        QTest::newRow("one player") << QStringList{"--player", "3", "--regenerate"} << QList<int>{3};
        QTest::newRow("every player") << QStringList{"--regenerate"} << QList<int>{1, 3, 5};
    }
    // A new link replaces the old at once, on a page that is being served.
    void regenerated()
    {
        QFETCH(QStringList, args);
        QFETCH(QList<int>, changed);
        Serving s;
        QVERIFY2(s.Start({"--season", season_, "--listen", "127.0.0.1:0"}, StateIn(dir_.filePath("state"))),
                 qPrintable(s.out + s.p.readAllStandardError()));
        const auto before = Links(RunCli({"pick-links", "--season", season_}).out);
        QCOMPARE(before.size(), size_t(3));
        for (const auto& [player, link] : before) {
            QVERIFY2(link.startsWith(s.baseUrl + QStringLiteral("/p/")), qPrintable(link));
            QCOMPARE(GetStatus(s.port, link), 200);
        }
        const CliRun r = RunCli(QStringList{"pick-links", "--season", season_} + args);
        QCOMPARE(r.exitCode, 0);
        const auto after = Links(RunCli({"pick-links", "--season", season_}).out);
        for (const auto& [player, link] : before) {
            const bool isNew = changed.contains(player);
            QCOMPARE(after.at(player) != link, isNew);
            QCOMPARE(GetStatus(s.port, link), isNew ? 403 : 200);
            QCOMPARE(GetStatus(s.port, after.at(player)), 200);
        }
        QCOMPARE(s.Stop(SIGTERM), 0);
    }

    void linksRefused_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        QTest::newRow("readable by the group") << QStringLiteral("group") << 1
                                               << QStringLiteral("may be read or changed by others (mode 0640)");
        QTest::newRow("a folder in its place") << QStringLiteral("folder") << 1 << QStringLiteral("pick-links");
        QTest::newRow("no such player") << QStringLiteral("player") << 2 << QStringLiteral("the season has no player 2");
        QTest::newRow("not an address") << QStringLiteral("url") << 2 << QStringLiteral("--url needs an address");
        QTest::newRow("no season file") << QStringLiteral("season") << 2 << QStringLiteral("no season file");
    }
    void linksRefused()
    {
        QFETCH(QString, setup);
        QFETCH(int, status);
        QFETCH(QString, message);
        const QString links = LinksFile(season_);
        QStringList args{"pick-links", "--season", season_};
        if (setup == QLatin1String("group")) {
            QCOMPARE(RunCli(args).exitCode, 0);
            QVERIFY(::chmod(QFile::encodeName(links).constData(), 0640) == 0);
        } else if (setup == QLatin1String("folder")) {
            QVERIFY(QDir().mkdir(links));
        } else if (setup == QLatin1String("player")) {
            args << "--player" << "2";
        } else if (setup == QLatin1String("url")) {
            args << "--url" << "192.168.1.20:8443";
        } else {
            args[2] = dir_.filePath(QStringLiteral("KES1888.INI"));
        }
        const CliRun r = RunCli(args);
        if (setup == QLatin1String("folder"))
            QDir(links).removeRecursively();
        QCOMPARE(r.exitCode, status);
        QCOMPARE(r.out, QString());
        QVERIFY2(r.err.startsWith(QLatin1String("kestrel-cli: pick-links: ")), qPrintable(r.err));
        QVERIFY2(r.err.contains(message), qPrintable(r.err));
    }

    void linksNotWrittenOut()
    {
        QVERIFY2(QFileInfo::exists(QStringLiteral("/dev/full")), "needs /dev/full");
        const CliRun r = RunCli({"pick-links", "--season", season_}, QStringLiteral("/dev/full"));
        QCOMPARE(r.exitCode, 1);
        QCOMPARE(r.err, QStringLiteral("kestrel-cli: cannot write the output: No space left on device\n"));
    }

    void serveStarts_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("scheme");
        QTest::addColumn<QString>("warning");
        QTest::addColumn<int>("signal");
        QTest::newRow("loopback, stopped by SIGTERM")
            << QStringList{"--listen", "127.0.0.1:0"} << QStringLiteral("http") << QString() << int(SIGTERM);
        QTest::newRow("loopback, stopped by Ctrl+C")
            << QStringList{"--listen", "127.0.0.1:0"} << QStringLiteral("http") << QString() << int(SIGINT);
        QTest::newRow("every address, plain HTTP by name")
            << QStringList{"--listen", "0.0.0.0:0", "--insecure-http"} << QStringLiteral("http")
            << QStringLiteral("kestrel-cli: serve: Plain HTTP on 0.0.0.0:0: anyone on the network can read the "
                              "players' links and picks.\n")
            << int(SIGTERM);
        QTest::newRow("every address, TLS") << QStringList{"--listen", "0.0.0.0:0"} << QStringLiteral("https")
                                            << QStringLiteral("self-signed") << int(SIGTERM);
    }
    void serveStarts()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, scheme);
        QFETCH(QString, warning);
        QFETCH(int, signal);
        Serving s;
        QVERIFY2(s.Start(QStringList{"--season", season_} + args, StateIn(dir_.filePath("state"))), qPrintable(s.out));
        QVERIFY2(s.baseUrl.startsWith(scheme + QStringLiteral("://")), qPrintable(s.baseUrl));
        static const QRegularExpression fingerprint(
            QStringLiteral("^Certificate SHA-256 fingerprint: ([0-9A-F]{2}:){31}[0-9A-F]{2}$"),
            QRegularExpression::MultilineOption);
        QCOMPARE(fingerprint.match(s.out).hasMatch(), scheme == QLatin1String("https"));
        QVERIFY(s.out.endsWith(QLatin1String("\nPress Ctrl+C to stop.\n")));
        // The links point at the server, which knows them.
        const auto links = Links(RunCli({"pick-links", "--season", season_}).out);
        QCOMPARE(links.size(), size_t(3));
        QVERIFY2(links.at(1).startsWith(s.baseUrl + QStringLiteral("/p/")), qPrintable(links.at(1)));
        if (scheme == QLatin1String("http"))
            QCOMPARE(GetStatus(s.port, links.at(1)), 200);
        QCOMPARE(s.Stop(signal), 0);
        QVERIFY2(warning.isEmpty() ? !s.err.contains(QLatin1String("warn")) : s.err.contains(warning), qPrintable(s.err));
        QVERIFY2(s.err.endsWith(QStringLiteral("kestrel-cli: serve: stopped by SIG%1\n")
                                    .arg(signal == SIGINT ? QStringLiteral("INT") : QStringLiteral("TERM"))),
                 qPrintable(s.err));
    }

    void serveRefuses_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<bool>("stateUnusable");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        QTest::newRow("plain HTTP on every address, not asked for")
            << QStringList{"--listen", "0.0.0.0:0"} << true << 1 << QStringLiteral("Plain HTTP on 0.0.0.0:0 is refused");
        QTest::newRow("port in use") << QStringList{"--listen", "127.0.0.1:PORT"} << false << 1
                                     << QStringLiteral("Address already in use");
        QTest::newRow("a certificate that is not there")
            << QStringList{"--listen", "0.0.0.0:0", "--cert", "/nonexistent/cert.pem", "--key", "/nonexistent/key.pem"}
            << false << 1 << QStringLiteral("Cannot read the certificate /nonexistent/cert.pem: ");
        QTest::newRow("a certificate without its key") << QStringList{"--cert", "cert.pem"} << false << 2
                                                       << QStringLiteral("--cert and --key go together");
        QTest::newRow("not an address") << QStringList{"--listen", "8080"} << false << 1
                                        << QStringLiteral("give the address as ADDRESS:PORT");
    }
    void serveRefuses()
    {
        QFETCH(QStringList, args);
        QFETCH(bool, stateUnusable);
        QFETCH(int, status);
        QFETCH(QString, message);
        // A file where the state folder would be: no certificate can be made.
        const QString blocker = dir_.filePath(QStringLiteral("blocker"));
        QVERIFY(WriteBytes(blocker, "x"));
        Serving holder;
        if (args.contains(QLatin1String("127.0.0.1:PORT"))) {
            QVERIFY(holder.Start({"--season", season_, "--listen", "127.0.0.1:0"}, StateIn(dir_.filePath("state"))));
            args.replaceInStrings(QStringLiteral("PORT"), QString::number(holder.port));
        }
        const CliRun r = RunCli(QStringList{"serve", "--season", season_} + args, {},
                                StateIn(stateUnusable ? blocker : dir_.filePath("state")));
        QCOMPARE(r.exitCode, status);
        QCOMPARE(r.out, QString());
        QVERIFY2(r.err.startsWith(QLatin1String("kestrel-cli: serve: ")), qPrintable(r.err));
        QVERIFY2(r.err.contains(message), qPrintable(r.err));
    }
};

QTEST_GUILESS_MAIN(TestCliPickPage)
#include "test_cli_pick_page.moc"
