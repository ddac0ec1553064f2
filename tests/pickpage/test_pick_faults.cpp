// The pick page's server as a process that meets the worst: killed in the
// middle of players' submissions, and saving onto a full disk. The season
// file must stay whole either way.

#include "pick_client.h"

#include "file_bytes.h"
#include "season/merged_save.h"
#include "storage/ini_file.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/inotify.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <thread>

using namespace kestrel;
using namespace kestrel::picktest;
using namespace std::chrono_literals;

namespace {

const QString Fixture = QStringLiteral(KESTREL_FIXTURES "/pickpage/KESTREL.INI");
const QString Season = QStringLiteral("KESTREL.INI");
// Lies beside the season file and is copied with it, so the secrets read once in initTestCase open
// the pages of each copy.
const QString Links = QStringLiteral("KESTREL.INI.pick-links");

// The season's folder, watched for the temporary files saves write.
struct Watch {
    // fd is -1 when either call fails, which the caller has to check. The descriptor is
    // non-blocking, so a read with no event waiting returns at once.
    explicit Watch(const QString& dir)
        : fd(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        if (fd >= 0 && ::inotify_add_watch(fd, QFile::encodeName(dir).constData(), IN_CREATE | IN_MODIFY | IN_MOVED_FROM) < 0) {
            ::close(fd);
            fd = -1;
        }
    }
    ~Watch()
    {
        if (fd >= 0)
            ::close(fd);
    }
    // The destructor closes fd, so a copy would close the same descriptor twice.
    Watch(const Watch&) = delete;
    Watch& operator=(const Watch&) = delete;
    int fd;
};

// Returns once the temporary file of a save has seen event, after skip
// such saves, or after some seconds without one.
void KillInsideSave(const Watch& watch, std::uint32_t event, int skip)
{
    // Sends no signal itself: it returns at the chosen moment and the caller kills the server
    // right after. When the time runs out it returns just the same, and the kill then falls at
    // some other point.
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    // The kernel writes inotify_event records into this buffer and they are read in place, so it
    // needs their alignment. It must also hold at least one record with the longest file name, or
    // read fails.
    alignas(inotify_event) char buffer[4096];
    while (std::chrono::steady_clock::now() < deadline) {
        // The short wait lets the loop look at its deadline even when no event comes.
        pollfd p{watch.fd, POLLIN, 0};
        if (::poll(&p, 1, 100) <= 0)
            continue;
        const ssize_t n = ::read(watch.fd, buffer, sizeof buffer);
        for (ssize_t at = 0; at < n;) {
            const auto* e = reinterpret_cast<const inotify_event*>(buffer + at);
            // Records vary in length: len counts the name with its zero padding, so the step to
            // the next one is the header plus len. After a failed read n is -1 and the loop
            // doesn't run.
            at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
            const QByteArray name = e->len ? QByteArray(e->name) : QByteArray();
            // skip goes down only on a matching event, because && stops at the first false test.
            // With skip 2, two matches pass and the third returns. It counts events, so several
            // writes to one file count one by one.
            if ((e->mask & event) && name.startsWith(".KESTREL.INI.") && name.endsWith(".tmp") && skip-- == 0)
                return;
        }
    }
}

// Only tries whether the port accepts a connection; nothing is sent, and the socket is closed
// again at once.
bool Answers(int port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(static_cast<std::uint16_t>(port));
    const bool ok = fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    if (fd >= 0)
        ::close(fd);
    return ok;
}

// Waits until the server takes connections and has said it is ready (it
// records its address in the links file after it starts listening); false
// when it quit or never did.
bool WaitUntilServing(QProcess& server, int port)
{
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    QByteArray said;
    while (std::chrono::steady_clock::now() < deadline) {
        if (server.state() == QProcess::NotRunning)
            return false;
        // Waiting here also lets QProcess take in output and notice an exit, as no event loop runs
        // during the test.
        server.waitForReadyRead(2);
        // Output is gathered over the rounds, since the awaited sentence may arrive in pieces.
        said += server.readAllStandardOutput();
        if (said.contains("Press Ctrl+C to stop.") && Answers(port))
            return true;
    }
    return false;
}

// Points XDG_STATE_HOME into the test's own folder, so state kept by that convention stays out of
// the home directory of whoever runs the test.
QProcessEnvironment ServerEnvironment(const QString& stateDir)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_STATE_HOME"), stateDir);
    return env;
}

// The season's lines with every player's week record and confidence record
// of the open week taken out: what no submission may touch.
QStringList LinesBesidesWeek(const QByteArray& bytes, int week)
{
    // The '=' right after the number keeps Week12 from matching when week is 1. The section counts
    // too: for week 2 the Week2 lines of SCHEDULES or SPREAD stay in the result, and only those
    // under a PLAYER heading are dropped.
    const QRegularExpression record(QStringLiteral("^(Week|Conf)%1=").arg(week), QRegularExpression::CaseInsensitiveOption);
    QStringList out;
    bool inPlayer = false;
    for (const QString& line : QString::fromUtf8(bytes).split(QStringLiteral("\r\n"))) {
        if (line.startsWith(u'['))
            inPlayer = line.startsWith(QLatin1String("[PLAYER"), Qt::CaseInsensitive);
        else if (inPlayer && record.match(line).hasMatch())
            continue;
        // Headings and order are kept, so a line that was lost, doubled or moved makes the
        // comparison fail.
        out << line;
    }
    return out;
}

// Both records are compared together, so picks from one submission beside confidence points from
// another match neither.
struct StoredWeek {
    QString pick, confidence;
    bool operator==(const StoredWeek&) const = default;
};

// A missing key reads as an empty string, so a player without records and one with empty records
// compare equal.
StoredWeek Stored(const IniFile& doc, int player, int week)
{
    const QString section = QStringLiteral("PLAYER%1").arg(player);
    return {doc.value(section, QStringLiteral("Week%1").arg(week)).value_or(QString()),
            doc.value(section, QStringLiteral("Conf%1").arg(week)).value_or(QString())};
}

// What the page's week and the fixture's players hold: week 2 takes picks,
// its first game has kicked off.
constexpr int OpenWeekOfFixture = 2;

// The games whose picks a submission may change; the closed game is left out of the overrides made
// from this list.
std::vector<int> OpenGames()
{
    std::vector<int> games;
    for (int g = ClosedGame + 1; g <= WeekGames; ++g)
        games.push_back(g);
    return games;
}


QString PagePath(const QByteArray& secret)
{
    return QStringLiteral("/p/") + QString::fromLatin1(secret);
}

} // namespace

// Qt Test runs initTestCase first and skips the other slots if it fails. They depend on the
// template folder, original_ and the secrets it sets up, and each works on its own copy, so
// neither sees the other's changes.
class PickFaults : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void killDuringSubmission();
    void diskFull();

private:
    // A fresh copy of the fixture and its players' links in a folder of its own.
    QString CopySeason(const QString& dir);

    // Holds the folders of all the tests and is removed with the test object.
    QTemporaryDir work_;
    // The fixture's bytes as read at the start, the measure for what a kill or a full disk may not
    // change.
    QByteArray original_;
    std::map<int, QByteArray> secret_; // player -> the secret of the link
};

void PickFaults::initTestCase()
{
    QVERIFY(work_.isValid());
    original_ = test::ReadAll(Fixture);
    QVERIFY(!original_.isEmpty());
    const QString dir = work_.filePath(QStringLiteral("template"));
    QVERIFY(QDir().mkpath(dir));
    QVERIFY(QFile::copy(Fixture, dir + u'/' + Season));
    // QFile::copy takes over the permissions of its source, so a fixture from a read-only tree
    // would give a season that can't be written.
    QFile::setPermissions(dir + u'/' + Season, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    QProcess cli;
    cli.setProcessEnvironment(ServerEnvironment(work_.filePath(QStringLiteral("state"))));
    cli.start(QStringLiteral(KESTREL_CLI), {QStringLiteral("--season"), dir + u'/' + Season, QStringLiteral("pick-links")});
    QVERIFY(cli.waitForFinished(30000));
    QCOMPARE(cli.exitCode(), 0);
    // player <tab> name <tab> link, the secret after "/p/".
    for (const QByteArray& line : cli.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> cells = line.split('\t');
        // Lines of another shape are passed over. A line "2<tab>name<tab>.../p/abc" stores "abc"
        // for player 2.
        if (cells.size() == 3 && cells[2].contains("/p/"))
            secret_[cells[0].toInt()] = cells[2].mid(cells[2].lastIndexOf("/p/") + 3);
    }
    QCOMPARE(secret_.size(), std::size_t(4));
    // Making the links must leave the season file as it was, byte for byte.
    QCOMPARE(test::ReadAll(dir + u'/' + Season), original_);
}

// Returns the path of the new season file, or an empty string when a step fails. QFile::copy
// doesn't overwrite, so dir must not hold a season yet.
QString PickFaults::CopySeason(const QString& dir)
{
    const QString from = work_.filePath(QStringLiteral("template"));
    if (!QDir().mkpath(dir) || !QFile::copy(from + u'/' + Season, dir + u'/' + Season)
        || !QFile::copy(from + u'/' + Links, dir + u'/' + Links)
        || !QFile::setPermissions(dir + u'/' + Links, QFile::ReadOwner | QFile::WriteOwner))
        return {};
    return dir + u'/' + Season;
}

// Each round starts a server on a fresh copy, lets two players post without pause, kills the
// server at a chosen moment and then compares the file with the list of what was sent.
void PickFaults::killDuringSubmission()
{
    // Players 1 and 2 have week 2 stored, each with a value on the closed game.
    const std::vector<int> players{1, 2};
    const IniFile fixture = IniFile::fromBytes(Fixture, original_);
    std::map<int, WeekPicks> stored;
    for (int p : players) {
        const StoredWeek s = Stored(fixture, p, OpenWeekOfFixture);
        const auto w = ParseRecords(s.pick, s.confidence);
        QVERIFY(w);
        stored[p] = *w;
    }
    const QStringList untouched = LinesBesidesWeek(original_, OpenWeekOfFixture);
    // A fixed seed repeats the draws from run to run; the timing of threads and server still
    // varies, so the rounds don't come out the same each time.
    QRandomGenerator rng(20261220);
    int roundsThatSaved = 0, roundsCutShort = 0, roundsLeavingTemporary = 0;
    constexpr int Rounds = 100;
    for (int round = 0; round < Rounds; ++round) {
        const QString dir = work_.filePath(QStringLiteral("kill%1").arg(round));
        const QString path = CopySeason(dir);
        QVERIFY(!path.isEmpty());
        const int port = FreePort();
        QProcess server;
        server.setProcessEnvironment(ServerEnvironment(dir + QStringLiteral("/state")));
        server.start(QStringLiteral(KESTREL_CLI), {QStringLiteral("--season"), path, QStringLiteral("serve"),
                                                   QStringLiteral("--listen"), QStringLiteral("127.0.0.1:%1").arg(port)});
        QVERIFY2(WaitUntilServing(server, port), server.readAllStandardError().constData());
        const QString origin = QStringLiteral("http://127.0.0.1:%1").arg(port);
        // Set up after the server is ready, so that files written during its start raise no events
        // here.
        const Watch watch(dir);
        QVERIFY(watch.fd >= 0);

        // Each player submits again and again; sent[p][k] is the k-th
        // submission, accepted[p] the last one the page said it saved.
        std::mutex m;
        // m guards sent and accepted while the clients run. Once the threads are joined, the
        // checks below read them without it.
        std::map<int, std::vector<WeekPicks>> sent;
        std::map<int, int> accepted;
        std::atomic<bool> posting{false}, cutShort{false};
        std::vector<std::thread> clients;
        for (int p : players) {
            const quint32 seed = rng.generate();
            // p and seed are copied because they change with each turn of the loop. The rest is
            // taken by reference and has to outlive the threads, which are joined before the round
            // ends.
            clients.emplace_back([&, p, seed] {
                QRandomGenerator mine(seed);
                httplib::Client client("127.0.0.1", port);
                client.set_keep_alive(true);
                client.set_tcp_nodelay(true);
                client.set_connection_timeout(2);
                client.set_read_timeout(5);
                for (;;) {
                    const Answer page = Get(client, PagePath(secret_[p]));
                    const auto form = page.status == 200 ? ReadForm(page.body) : std::nullopt;
                    // A page that can't be loaded ends the client without setting cutShort, which
                    // stands for a lost answer to a submission only.
                    if (!form)
                        return;
                    const WeekPicks w = RandomPicks(stored[p], mine);
                    int k = 0;
                    {
                        const std::lock_guard lock(m);
                        // Noted before it is posted: the server may save it and die before
                        // answering, and the file must then still match an entry of sent.
                        sent[p].push_back(w);
                        k = static_cast<int>(sent[p].size()) - 1;
                    }
                    posting = true;
                    const Answer a = Post(client, origin, PagePath(secret_[p]), *form, PickOverrides(w, OpenGames()));
                    if (a.status == 0) {
                        cutShort = true;
                        return;
                    }
                    // An answer without a receipt leaves accepted as it was, and the player goes
                    // on with a new page.
                    if (SavedReceipt(a)) {
                        const std::lock_guard lock(m);
                        accepted[p] = k;
                    }
                }
            });
        }
        // Even rounds kill at a random time, less than 120 ms after the first submission is about
        // to go out; odd rounds aim for the middle of a save.
        if (round % 2 == 0) {
            while (!posting && server.state() != QProcess::NotRunning)
                std::this_thread::sleep_for(100us);
            std::this_thread::sleep_for(std::chrono::microseconds(rng.bounded(120000)));
        } else {
            // Inside a save: as its temporary file appears, as it is written, or as it is renamed.
            const std::uint32_t events[] = {IN_CREATE, IN_MODIFY, IN_MOVED_FROM};
            KillInsideSave(watch, events[rng.bounded(3)], static_cast<int>(rng.bounded(3)));
        }
        ::kill(static_cast<pid_t>(server.processId()), SIGKILL);
        // The result is checked only after the joins. A failing QVERIFY returns from the function,
        // and destroying a thread that is still joinable ends the whole program.
        const bool ended = server.waitForFinished(10000);
        for (std::thread& t : clients)
            t.join();
        QVERIFY(ended);
        // Shows that the signal ended the server and that it had not quit by itself before.
        QCOMPARE(server.exitStatus(), QProcess::CrashExit);

        // Whole: it parses, nothing besides the week's records moved, and
        // each player's records are one submission's, never older than the
        // last one the page confirmed.
        const QByteArray bytes = test::ReadAll(path);
        const IniFile doc = IniFile::load(path);
        QVERIFY2(doc.existed() && doc.loadError().isEmpty(), qPrintable(doc.loadError()));
        QCOMPARE(LinesBesidesWeek(bytes, OpenWeekOfFixture), untouched);
        bool saved = false;
        for (int p : players) {
            const StoredWeek now = Stored(doc, p, OpenWeekOfFixture);
            int found = -1; // the original records
            if (now != StoredWeek{stored[p].PickRecord(), stored[p].ConfidenceRecord()}) {
                const std::vector<WeekPicks>& mine = sent[p];
                // Searches from the newest back, so if the same picks were sent twice the later
                // submission counts.
                for (int k = static_cast<int>(mine.size()) - 1; k >= 0 && found < 0; --k)
                    if (now == StoredWeek{mine[k].PickRecord(), mine[k].ConfidenceRecord()})
                        found = k;
                QVERIFY2(found >= 0, qPrintable(QStringLiteral("round %1, player %2 holds %3 / %4, never sent")
                                                    .arg(round).arg(p).arg(now.pick, now.confidence)));
                saved = true;
            }
            // With submission 3 confirmed, a file holding 3 or 4 passes, since 4 may have been
            // saved without its answer arriving; 2 fails, and so do the original records, where
            // found is -1.
            if (accepted.count(p))
                QVERIFY2(found >= accepted[p], qPrintable(QStringLiteral("round %1, player %2: submission %3 was confirmed, "
                                                                         "the file holds %4")
                                                              .arg(round).arg(p).arg(accepted[p]).arg(found)));
        }
        roundsThatSaved += saved;
        roundsCutShort += cutShort;

        // The next writer saves as usual, and what the kill left behind goes.
        roundsLeavingTemporary += !QDir(dir).entryList({QStringLiteral("*.tmp")}, QDir::Files | QDir::Hidden).isEmpty();
        const MergedSave next = SaveMerged(
            path,
            [](const IniFile& now) {
                return ForcedChanges(now, {WriteEdit(QStringLiteral("GENERAL"), QStringLiteral("Comment"),
                                                     QStringLiteral("After the kill"))});
            },
            {}, true);
        QVERIFY2(next.status == MergedSave::Status::Saved, qPrintable(next.result.error));
        // QDir::Hidden is needed because the temporary names begin with a dot and would not be
        // listed without it.
        QCOMPARE(QDir(dir).entryList({QStringLiteral("*.tmp")}, QDir::Files | QDir::Hidden), QStringList());
        QDir(dir).removeRecursively();
    }
    // Some kills must have come after saves, some before the page answered, some inside a save.
    qInfo("%d of %d rounds saved a submission before the kill, %d cut one short, %d killed a save half-way",
          roundsThatSaved, Rounds, roundsCutShort, roundsLeavingTemporary);
    // These three checks keep the test from passing without having met the cases it is meant for.
    QVERIFY2(roundsThatSaved > 0, "no round saved a submission before the kill");
    QVERIFY2(roundsCutShort > 0, "no kill came during a submission");
    QVERIFY2(roundsLeavingTemporary > 0, "no kill came inside a save");
}

// Fills the server's disk, expects a refusal that leaves the files alone, then makes room and
// expects the same picks to be saved.
void PickFaults::diskFull()
{
    // A file system of our own that we can fill: a small tmpfs in a mount
    // namespace of the server's own.
    const QString unshare = QStandardPaths::findExecutable(QStringLiteral("unshare"));
    if (unshare.isEmpty())
        QSKIP("unshare (util-linux) is not installed");
    const QString mountPoint = work_.filePath(QStringLiteral("tmpfs"));
    QVERIFY(QDir().mkpath(mountPoint));
    // Mapping the user to root inside a new user namespace allows the mount without real root
    // rights. The mount belongs to the new mount namespace and goes away with its last process.
    const QStringList inNamespace{QStringLiteral("--user"), QStringLiteral("--map-root-user"), QStringLiteral("--mount"),
                                  QStringLiteral("/bin/sh"), QStringLiteral("-c")};
    {
        QProcess probe;
        // sh -c hands the arguments after the script to it as $0, $1 and so on, so paths need no
        // quoting of their own. This trial mount ends with the probe; where it isn't allowed, the
        // test is skipped instead of failing.
        probe.start(unshare, inNamespace + QStringList{QStringLiteral("mount -t tmpfs -o size=1m tmpfs \"$0\""), mountPoint});
        if (!probe.waitForFinished(10000) || probe.exitStatus() != QProcess::NormalExit || probe.exitCode() != 0)
            QSKIP(qPrintable(QStringLiteral("cannot mount a tmpfs in a user namespace here: %1")
                                 .arg(QString::fromLocal8Bit(probe.readAllStandardError()).trimmed())));
    }
    const QString source = work_.filePath(QStringLiteral("full"));
    QVERIFY(!CopySeason(source).isEmpty());
    const int port = FreePort();
    QProcess server;
    server.setProcessEnvironment(ServerEnvironment(work_.filePath(QStringLiteral("full-state"))));
    // The order matters: the mount hides the empty folder, the season and links are copied onto
    // it, and exec replaces the shell, so that processId() is the server's own and the signal at
    // the end reaches it.
    server.start(unshare, inNamespace + QStringList{QStringLiteral("mount -t tmpfs -o size=256k,mode=0700 tmpfs \"$0\" && cp -p \"$1\"/* \"$0\"/ "
                                                                   "&& exec \"$2\" --season \"$0\"/KESTREL.INI serve --listen \"$3\""),
                                                    mountPoint, source, QStringLiteral(KESTREL_CLI),
                                                    QStringLiteral("127.0.0.1:%1").arg(port)});
    QVERIFY2(WaitUntilServing(server, port), server.readAllStandardError().constData());
    // Without --fork, unshare becomes the server: its view of the files is ours to look into.
    const QString root = QStringLiteral("/proc/%1/root%2").arg(server.processId()).arg(mountPoint);
    const QString path = root + u'/' + Season;
    const QByteArray before = test::ReadAll(path);
    QCOMPARE(before, original_);

    // Fill it up.
    const QByteArray fillPath = QFile::encodeName(root + QStringLiteral("/fill"));
    {
        const int fd = ::open(fillPath.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        QVERIFY(fd >= 0);
        const QByteArray chunk(4096, 'x');
        // Writes until the kernel takes no more; a partly written chunk just leads to another try,
        // which then fails.
        while (::write(fd, chunk.constData(), static_cast<size_t>(chunk.size())) > 0) {
        }
        // Saved before close, which may change errno. The check that follows makes sure the
        // writing stopped for lack of space and not for some other reason.
        const int why = errno;
        ::close(fd);
        QCOMPARE(why, ENOSPC);
    }

    const IniFile fixture = IniFile::fromBytes(Fixture, original_);
    const StoredWeek s = Stored(fixture, 1, OpenWeekOfFixture);
    const auto stored = ParseRecords(s.pick, s.confidence);
    QVERIFY(stored);
    QRandomGenerator rng(7);
    const WeekPicks w = RandomPicks(*stored, rng);
    const QString origin = QStringLiteral("http://127.0.0.1:%1").arg(port);
    httplib::Client client("127.0.0.1", port);
    client.set_read_timeout(10);
    // Loads the page anew for each try, so the hidden fields are current, while w stays the same.
    // If the page has no form, the page itself is returned and shows up in the failure message.
    auto submit = [&] {
        const Answer page = Get(client, PagePath(secret_[1]));
        const auto form = ReadForm(page.body);
        return form ? Post(client, origin, PagePath(secret_[1]), *form, PickOverrides(w, OpenGames())) : page;
    };
    const Answer full = submit();
    QVERIFY2(full.body.contains(QLatin1String("Not saved, try again")),
             qPrintable(QStringLiteral("%1 %2").arg(full.status).arg(full.body)));
    QVERIFY(!SavedReceipt(full));
    QCOMPARE(test::ReadAll(path), before);
    // Names the whole folder, so a temporary file left by the failed save would show. QDir sorts
    // by name without regard to case, which puts fill first.
    QCOMPARE(QDir(root).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot),
             (QStringList{QStringLiteral("fill"), Season, Links, Links + QStringLiteral(".lock")}));

    // With room again the same submission is saved: it was the disk.
    QVERIFY(::unlink(fillPath.constData()) == 0);
    const Answer roomy = submit();
    QVERIFY2(SavedReceipt(roomy), qPrintable(roomy.body));
    const IniFile after = IniFile::fromBytes(path, test::ReadAll(path));
    QCOMPARE(Stored(after, 1, OpenWeekOfFixture), (StoredWeek{w.PickRecord(), w.ConfidenceRecord()}));

    ::kill(static_cast<pid_t>(server.processId()), SIGTERM);
    QVERIFY(server.waitForFinished(10000));
    // A normal exit means that the server handled SIGTERM and ended by itself; a process that dies
    // from the signal is reported as a crash.
    QCOMPARE(server.exitStatus(), QProcess::NormalExit);
}

QTEST_GUILESS_MAIN(PickFaults)
#include "test_pick_faults.moc"
