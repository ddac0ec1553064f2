// The pick page under load on loopback: a 1,000-player season with
// confidence points, 200 players' phones at once (keep-alive connections)
// submitting 10,000 times in all, while the organiser's desktop saves the
// same file every second. Prints the submissions' throughput and latency,
// and fails when the file lost an accepted submission or a request went
// unanswered.
//   bench_pick_page [clients] [submissions]

#include "pick_client.h"

#include "pickpage/pick_log.h"
#include "pickpage/pick_page.h"
#include "pickpage/pick_secrets.h"
#include "pickpage/pick_server.h"
#include "season/merged_save.h"
#include "storage/ini_file.h"

#include <QCoreApplication>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <map>
#include <mutex>
#include <numeric>
#include <thread>
#include <vector>

using namespace kestrel;
using namespace kestrel::picktest;
using namespace std::chrono_literals;

namespace {

constexpr int Players = 1000;
// The week that is submitted and checked. The generated players have picks for weeks 1 up to this
// one.
constexpr int Week = 2;

// The 32-team fixture's league and week 2 (its first game kicked off), with
// a thousand players who have picked week 1 and week 2.
QByteArray MakeSeason(const QByteArray& fixture, std::map<int, WeekPicks>& stored)
{
    // The fixture is copied up to its first player section, and whatever follows is dropped.
    // Splitting at the line feed leaves the carriage return on each line, so the replaced
    // MaxPlayers line has to bring its own.
    QByteArray out;
    for (const QByteArray& line : fixture.split('\n')) {
        if (line.startsWith("[PLAYER"))
            break;
        out += line.startsWith("MaxPlayers=") ? "MaxPlayers=" + QByteArray::number(Players) + "\r" : line;
        out += '\n';
    }
    // A fixed seed, so every run starts from the same stored picks.
    QRandomGenerator rng(1000);
    for (int p = 1; p <= Players; ++p) {
        out += "[PLAYER" + QByteArray::number(p) + "]\r\nName=Player " + QByteArray::number(p) + "\r\n";
        for (int w = 1; w <= Week; ++w) {
            WeekPicks picks;
            // Shuffling 1 to WeekGames gives each game a different confidence value, with none
            // left out.
            std::vector<int> values(WeekGames);
            std::iota(values.begin(), values.end(), 1);
            std::shuffle(values.begin(), values.end(), rng);
            // Games count from 1 in WeekPicks but the shuffled values from 0, so game 1 takes
            // values[0].
            for (int g = 1; g <= WeekGames; ++g) {
                picks.pick[static_cast<std::size_t>(g)] = 1 + static_cast<int>(rng.bounded(2));
                picks.confidence[static_cast<std::size_t>(g)] = values[static_cast<std::size_t>(g - 1)];
            }
            picks.guess = static_cast<int>(rng.bounded(100));
            // The records come from the same two methods that the final check compares with, so a
            // player who never submits still matches.
            out += "Week" + QByteArray::number(w) + "=" + picks.PickRecord().toLatin1() + "\r\nConf" + QByteArray::number(w)
                   + "=" + picks.ConfidenceRecord().toLatin1() + "\r\n";
            // Earlier weeks are written to the file but not remembered, since the submissions and
            // the final check concern this week alone.
            if (w == Week)
                stored[p] = picks;
        }
        out += "\r\n";
    }
    return out;
}



// Sorts its own copy and takes the value at index q times the count, rounded down. With 200
// values, 0.5 gives index 100; 1.0 gives 200, which is held to 199, the largest value. An empty
// list gives 0.
double Percentile(std::vector<double> v, double q)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<std::size_t>(q * static_cast<double>(v.size())))];
}

double Ms(std::chrono::steady_clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

} // namespace

// Runs in three stages that share one season file: the handler called directly, then the clients
// against the server while the desktop thread saves, then a comparison of the file with what was
// accepted. The picks accepted in one stage are the starting point of the next, so the order
// matters.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int clients = argc > 1 ? std::atoi(argv[1]) : 200;
    const int submissions = argc > 2 ? std::atoi(argv[2]) : 10000;
    QTemporaryDir dir;
    QFile fixture(QStringLiteral(KESTREL_FIXTURES "/pickpage/KESTREL.INI"));
    if (!dir.isValid() || !fixture.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "bench_pick_page: no folder or no fixture\n");
        return 1;
    }
    // The saves' backups of a season thrown away go with it, not into the user's state.
    qputenv("XDG_STATE_HOME", QFile::encodeName(dir.filePath(QStringLiteral("state"))));
    // What the file should hold for each player's week before the clients start. The client
    // threads read it without a lock, so nothing may change it while they run.
    std::map<int, WeekPicks> stored;
    const QString seasonPath = dir.filePath(QStringLiteral("KESTREL.INI"));
    {
        QFile season(seasonPath);
        const QByteArray bytes = MakeSeason(fixture.readAll(), stored);
        if (!season.open(QIODevice::WriteOnly) || season.write(bytes) != bytes.size() || !season.flush()) {
            std::fprintf(stderr, "bench_pick_page: the season could not be written\n");
            return 1;
        }
    }
    // Every player from 1 to Players needs a secret, because the page addresses below are built
    // from them with at(), which throws for a missing player.
    std::vector<int> everyone(Players);
    std::iota(everyone.begin(), everyone.end(), 1);
    const SecretsResult secrets = UpdatePickSecrets(PickSecretsPath(seasonPath), everyone);
    if (!secrets.secrets) {
        std::fprintf(stderr, "bench_pick_page: %s\n", qPrintable(secrets.error));
        return 1;
    }

    PickPageOptions options;
    options.seasonPath = seasonPath;
    // This must be the file the secrets were just written to, or the addresses built from them
    // would not match the page's.
    options.secretsPath = PickSecretsPath(seasonPath);
    options.log = std::make_shared<PickLog>(dir.filePath(QStringLiteral("pick-page.log")));
    PickPage page(options);
    PickServer server;
    const int port = FreePort();
    ServeOptions serve;
    serve.listen = QStringLiteral("127.0.0.1:%1").arg(port);
    // Start answers with an empty string on success and with the reason otherwise.
    if (const QString why = server.Start(serve, page); !why.isEmpty()) {
        std::fprintf(stderr, "bench_pick_page: the server did not start: %s\n", qPrintable(why));
        return 1;
    }
    const QString origin = QStringLiteral("http://127.0.0.1:%1").arg(port);
    // The games a submission may change. Those up to ClosedGame are left out of the overrides.
    std::vector<int> openGames;
    for (int g = ClosedGame + 1; g <= WeekGames; ++g)
        openGames.push_back(g);

    // The handler alone, one player after another, without a socket: what
    // the page itself costs, apart from the connection's.
    std::vector<double> handleGetMs, handlePostMs;
    {
        QRandomGenerator rng(99);
        for (int p = 1; p <= 200; ++p) {
            PageRequest get;
            get.method = "GET";
            get.target = "/p/" + secrets.secrets->byPlayer.at(p);
            get.host = origin.mid(7).toLatin1();
            get.peer = QStringLiteral("127.0.0.1");
            PageResponse shown;
            // The lambda is called on the spot and returns the time taken, so the handler's work
            // is measured but not the growth of the list.
            handleGetMs.push_back(Ms([&] {
                const auto t0 = std::chrono::steady_clock::now();
                shown = page.Handle(get);
                return std::chrono::steady_clock::now() - t0;
            }()));
            // The submission is built from the form in the page just shown, as a browser would do,
            // so a page without a form ends the run.
            const auto form = ReadForm(QString::fromUtf8(shown.body));
            if (!form) {
                std::fprintf(stderr, "bench_pick_page: the page gave no form (%d)\n", shown.status);
                return 1;
            }
            const WeekPicks w = RandomPicks(stored.at(p), rng);
            // The copy keeps the target, host and peer of the page request. The origin has the
            // scheme in front, unlike the host.
            PageRequest post = get;
            post.method = "POST";
            post.origin = origin.toLatin1();
            post.contentType = "application/x-www-form-urlencoded";
            post.body = form->Body(PickOverrides(w, openGames));
            PageResponse answer;
            handlePostMs.push_back(Ms([&] {
                const auto t0 = std::chrono::steady_clock::now();
                answer = page.Handle(post);
                return std::chrono::steady_clock::now() - t0;
            }()));
            if (answer.status != 200) {
                std::fprintf(stderr, "bench_pick_page: a submission was refused (%d)\n", answer.status);
                return 1;
            }
            // Kept up to date because the file has changed: the clients build on these picks, and
            // the final check expects them of a player with no later accepted submission.
            stored[p] = w;
        }
    }

    // The desktop saves another key every second, as the organiser typing a comment would.
    std::atomic<bool> running{true};
    // The mutex and the signal let the desktop thread be woken from its one-second wait as soon as
    // the clients are done.
    std::mutex stopMutex;
    std::condition_variable stopSignal;
    // The desktop thread alone writes these and lastComment, and main reads them after joining it,
    // so they need no lock.
    int desktopSaves = 0, desktopFailures = 0;
    QString lastComment;
    std::thread desktop([&] {
        for (int n = 1;; ++n) {
            {
                std::unique_lock lock(stopMutex);
                // The wait returns true once running is false and false when a second has passed,
                // so the first save comes after a second. The lock is released before the save,
                // which may take a while.
                if (stopSignal.wait_for(lock, 1s, [&] { return !running.load(); }))
                    return;
            }
            const QString comment = QStringLiteral("Desktop save %1").arg(n);
            const MergedSave s = SaveMerged(
                seasonPath,
                [&](const IniFile& now) {
                    // The edit touches one key outside the player sections, so the final check can
                    // tell a lost desktop save from a lost submission.
                    return ForcedChanges(now, {WriteEdit(QStringLiteral("GENERAL"), QStringLiteral("Comment"), comment)});
                },
                {}, true);
            if (s.status == MergedSave::Status::Saved) {
                ++desktopSaves;
                // Remembered after a successful save only, since a failed one need not be in the
                // file.
                lastComment = comment;
            } else {
                ++desktopFailures;
                std::fprintf(stderr, "desktop save failed: %s\n", qPrintable(s.result.error));
            }
        }
    });

    // Each client looks after its own players, so one player's submissions
    // follow each other and the last accepted one is well defined.
    std::atomic<int> left{submissions};
    std::mutex m;
    std::vector<double> postMs, getMs, visitMs;
    // The clients' player lists do not overlap, so merging them in any order cannot replace a
    // newer submission with an older one.
    std::map<int, WeekPicks> lastAccepted;
    int unanswered = 0, refused = 0;
    QString firstRefusal;
    const auto start = std::chrono::steady_clock::now();
    std::vector<std::thread> threads;
    for (int c = 0; c < clients; ++c) {
        // The client number is captured by value, because the loop changes it while the threads
        // run.
        threads.emplace_back([&, c] {
            QRandomGenerator rng(static_cast<quint32>(c + 1));
            httplib::Client client("127.0.0.1", port);
            client.set_keep_alive(true);
            // A phone's stack sends a small request at once, as does this one.
            client.set_tcp_nodelay(true);
            client.set_read_timeout(30);
            // Figures are gathered per thread and merged once at the end, so that clients do not
            // wait for each other's lock while being timed.
            std::vector<double> myPost, myGet, myVisit;
            std::map<int, WeekPicks> myAccepted;
            int myUnanswered = 0, myRefused = 0;
            QString myRefusal;
            std::vector<int> mine;
            // With 200 clients, client 0 has players 1, 201, 401, 601 and 801. With more clients
            // than players, the surplus ones have none.
            for (int p = c + 1; p <= Players; p += clients)
                mine.push_back(p);
            // The empty list is tested first, so a client without players takes nothing from the
            // budget and never reaches the remainder by zero below.
            for (int turn = 0; !mine.empty() && left.fetch_sub(1) > 0; ++turn) {
                const int player = mine[static_cast<std::size_t>(turn) % mine.size()];
                const QString path = QStringLiteral("/p/") + QString::fromLatin1(secrets.secrets->byPlayer.at(player));
                const auto t0 = std::chrono::steady_clock::now();
                const Answer shown = Get(client, path);
                const auto t1 = std::chrono::steady_clock::now();
                myGet.push_back(Ms(t1 - t0));
                // A page with another status, or one without a form, counts as unanswered. Its GET
                // time stays in the figures, but there is no submission or visit to add.
                const auto form = shown.status == 200 ? ReadForm(shown.body) : std::nullopt;
                if (!form) {
                    ++myUnanswered;
                    continue;
                }
                // Builds on the player's last accepted picks, not the last sent, so a refused
                // submission does not shift the base.
                const WeekPicks& base = myAccepted.count(player) ? myAccepted[player] : stored.at(player);
                const WeekPicks w = RandomPicks(base, rng);
                const auto t2 = std::chrono::steady_clock::now();
                const Answer a = Post(client, origin, path, *form, PickOverrides(w, openGames));
                const auto t3 = std::chrono::steady_clock::now();
                myPost.push_back(Ms(t3 - t2));
                myVisit.push_back(Ms(t3 - t0));
                // Status 0 counts as no answer. A submission is expected in the file only if the
                // reply is a receipt for a save; anything else is a refusal, and the text of the
                // first is kept for the report.
                if (a.status == 0)
                    ++myUnanswered;
                else if (SavedReceipt(a))
                    myAccepted[player] = w;
                else if (++myRefused == 1)
                    myRefusal = QStringLiteral("%1 %2").arg(a.status).arg(a.body.left(400));
            }
            const std::lock_guard lock(m);
            postMs.insert(postMs.end(), myPost.begin(), myPost.end());
            getMs.insert(getMs.end(), myGet.begin(), myGet.end());
            visitMs.insert(visitMs.end(), myVisit.begin(), myVisit.end());
            for (const auto& [p, w] : myAccepted)
                lastAccepted[p] = w;
            unanswered += myUnanswered;
            refused += myRefused;
            if (firstRefusal.isEmpty())
                firstRefusal = myRefusal;
        });
    }
    for (std::thread& t : threads)
        t.join();
    // Taken before the desktop thread is stopped, so a save still in progress does not lower the
    // throughput.
    const double wallMs = Ms(std::chrono::steady_clock::now() - start);
    {
        // Changing the flag under the mutex keeps the signal from falling between the desktop
        // thread's test and its sleep, which would cost up to a second more.
        const std::lock_guard lock(stopMutex);
        running = false;
    }
    stopSignal.notify_all();
    desktop.join();
    // Both are stopped, and the desktop thread has ended, before the file is read for the check.
    server.Stop();
    page.Stop();

    std::printf("pick page: %d clients, %zu submissions on a %d-player season (confidence points)\n", clients,
                postMs.size(), Players);
    // Counts every submission sent, refused ones too: 10,000 in 20,000 ms are 500 a second.
    std::printf("  submissions: %8.1f a second (%.1f s in all)\n", 1000.0 * static_cast<double>(postMs.size()) / wallMs,
                wallMs / 1000);
    std::printf("  submission (POST) latency: p50 %7.2f ms  p99 %7.2f ms  max %7.2f ms\n", Percentile(postMs, 0.5),
                Percentile(postMs, 0.99), Percentile(postMs, 1.0));
    std::printf("  page (GET) latency:        p50 %7.2f ms  p99 %7.2f ms  max %7.2f ms\n", Percentile(getMs, 0.5),
                Percentile(getMs, 0.99), Percentile(getMs, 1.0));
    std::printf("  a visit (GET and POST):    p50 %7.2f ms  p99 %7.2f ms  max %7.2f ms\n", Percentile(visitMs, 0.5),
                Percentile(visitMs, 0.99), Percentile(visitMs, 1.0));
    std::printf("  the handler alone, one player at a time: page p50 %.2f ms p99 %.2f ms, submission p50 %.2f ms p99 %.2f ms\n",
                Percentile(handleGetMs, 0.5), Percentile(handleGetMs, 0.99), Percentile(handlePostMs, 0.5),
                Percentile(handlePostMs, 0.99));
    std::printf("  desktop saves meanwhile: %d (%d failed)\n", desktopSaves, desktopFailures);
    std::printf("  refused: %d, unanswered: %d\n", refused, unanswered);
    if (!firstRefusal.isEmpty())
        std::printf("  first refusal: %s\n", qPrintable(firstRefusal.simplified()));

    // What the file holds afterwards.
    int failures = 0;
    // A file that is missing or does not parse ends the run here, as the comparisons below would
    // mean nothing.
    const IniFile doc = IniFile::load(seasonPath);
    if (!doc.existed() || !doc.loadError().isEmpty()) {
        std::printf("FAIL: the season does not parse: %s\n", qPrintable(doc.loadError()));
        return 1;
    }
    int lost = 0;
    for (int p = 1; p <= Players; ++p) {
        // A player without an accepted submission from the clients must still have the picks from
        // before they started.
        const WeekPicks& expect = lastAccepted.count(p) ? lastAccepted[p] : stored[p];
        const QString section = QStringLiteral("PLAYER%1").arg(p);
        // Both records must match exactly. A player with both wrong counts once, so this is a
        // number of players.
        if (doc.value(section, QStringLiteral("Week%1").arg(Week)) != expect.PickRecord()
            || doc.value(section, QStringLiteral("Conf%1").arg(Week)) != expect.ConfidenceRecord())
            ++lost;
    }
    if (lost) {
        std::printf("FAIL: %d players' files do not hold their last accepted submission\n", lost);
        ++failures;
    }
    // A run that ends within the first second has no desktop save, and then there is nothing to
    // compare.
    if (!lastComment.isEmpty() && doc.value(QStringLiteral("GENERAL"), QStringLiteral("Comment")) != lastComment) {
        std::printf("FAIL: the desktop's last save is lost\n");
        ++failures;
    }
    // Refusals are printed above but do not fail the run.
    if (unanswered || desktopFailures) {
        std::printf("FAIL: %d requests went unanswered, %d desktop saves failed\n", unanswered, desktopFailures);
        ++failures;
    }
    std::printf("  file: %s\n", failures ? "FAILED" : "holds every player's last accepted submission and the desktop's last save");
    // A slow result is reported without changing the exit code, which depends on the checks of the
    // file, the answers and the desktop saves.
    if (Percentile(postMs, 0.99) >= 100)
        std::printf("  p99 is over the 100 ms target\n");
    return failures ? 1 : 0;
}
