// Start-up of the desktop program: the time from starting `kestrel FILE`
// until the X server maps its main window (the MapNotify event of the
// top-level window titled "Kestrel..."), against a bare Qt window started the
// same way. Seasons of 1,000 and 10,000 players that hold what they claim.
// Runs take turns; medians count. Needs an X display (Xvfb):
//   xvfb-run -a taskset -c 2 bench_startup [path/to/kestrel] [rounds]

#include "bench_timing.h"
#include "storage/ini_file.h"
#include "season/loaders.h"
#include "season/season_keys.h"
#include "season_maker.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QWidget>

#include <xcb/xcb.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

using namespace kestrel;

namespace {

constexpr const char* BareTitle = "bare Qt window";

// The bare window: what Qt itself costs before any window of ours.
int runBareWindow(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget w;
    w.setWindowTitle(QString::fromLatin1(BareTitle));
    w.resize(640, 480);
    w.show();
    return app.exec();
}

constexpr const char* TextTitle = "text Qt window";

// The least window that shows text as ours does, with nothing of ours: a
// menu bar, a line of text and a status bar. Text is what loads the fonts,
// which the bare window never needs.
int runTextWindow(int argc, char** argv)
{
    QApplication app(argc, argv);
    QMainWindow w;
    w.setWindowTitle(QString::fromLatin1(TextTitle));
    for (const char* title : {"&File", "&Edit", "&View", "&Tools", "&Help"})
        w.menuBar()->addMenu(QString::fromLatin1(title))->addAction(QStringLiteral("&Open..."));
    w.setCentralWidget(new QLabel(QStringLiteral("Week 1")));
    w.statusBar()->showMessage(QStringLiteral("Ready"));
    w.resize(640, 480);
    w.show();
    return app.exec();
}

std::string titleOf(xcb_connection_t* c, xcb_window_t w)
{
    const auto cookie = xcb_get_property(c, 0, w, XCB_ATOM_WM_NAME, XCB_GET_PROPERTY_TYPE_ANY, 0, 256);
    xcb_get_property_reply_t* reply = xcb_get_property_reply(c, cookie, nullptr);
    std::string title;
    if (reply) {
        title.assign(static_cast<const char*>(xcb_get_property_value(reply)),
                     static_cast<std::size_t>(xcb_get_property_value_length(reply)));
        std::free(reply);
    }
    return title;
}

// Starts argv and waits for the MapNotify of a top-level window whose title
// starts with prefix; milliseconds from the start, or -1 when the program ended first.
double timeToMap(xcb_connection_t* c, xcb_window_t root, const std::vector<std::string>& args, const char* prefix)
{
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    double ms = -1;
    const int fd = xcb_get_file_descriptor(c);
    for (bool done = false; !done;) {
        xcb_generic_event_t* e = xcb_poll_for_event(c);
        if (!e) {
            int status = 0;
            if (::waitpid(pid, &status, WNOHANG) == pid)
                return -1;
            fd_set set;
            FD_ZERO(&set);
            FD_SET(fd, &set);
            timeval tick{0, 2000};
            ::select(fd + 1, &set, nullptr, nullptr, &tick);
            continue;
        }
        if ((e->response_type & 0x7F) == XCB_MAP_NOTIFY) {
            const auto* map = reinterpret_cast<const xcb_map_notify_event_t*>(e);
            if (map->event == root && titleOf(c, map->window).rfind(prefix, 0) == 0) {
                ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
                done = true;
            }
        }
        std::free(e);
    }
    ::kill(pid, SIGTERM);
    ::waitpid(pid, nullptr, 0);
    return ms;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc > 1 && std::strcmp(argv[1], "--bare") == 0)
        return runBareWindow(argc, argv);
    if (argc > 1 && std::strcmp(argv[1], "--text") == 0)
        return runTextWindow(argc, argv);
    const std::string self = QFileInfo(QString::fromLocal8Bit(argv[0])).absoluteFilePath().toStdString();
    const std::string kestrel = argc > 1 ? argv[1]
                                         : QDir(QFileInfo(QString::fromLocal8Bit(argv[0])).absolutePath())
                                               .filePath(QStringLiteral("../kestrel"))
                                               .toStdString();
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 11;
    if (::access(kestrel.c_str(), X_OK) != 0) {
        std::fprintf(stderr, "no kestrel at %s\n", kestrel.c_str());
        return 1;
    }
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        std::fprintf(stderr, "no X display; run it under xvfb-run\n");
        return 1;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(c, root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(c);

    // The program's remembered settings stay in the run's own folder.
    QTemporaryDir dir;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.filePath(QStringLiteral("config"))));
    qputenv("XDG_DATA_HOME", QFile::encodeName(dir.filePath(QStringLiteral("data"))));
    const QString runtime = dir.filePath(QStringLiteral("runtime"));
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
    std::printf("%-14s %10s %12s %12s %7s %14s %7s\n", "season", "MB", "kestrel ms", "bare Qt ms", "ratio",
                "text window ms", "ratio");
    for (int players : {1000, 10000}) {
        const QString folder = dir.filePath(QString::number(players));
        QDir().mkpath(folder);
        const QString path = folder + QStringLiteral("/KESTREL.INI");
        QFile f(path);
        const QByteArray content = makeSeason(players, BuiltInLeague().DefaultMaxWeeks);
        if (!f.open(QIODevice::WriteOnly) || f.write(content) != content.size())
            return 1;
        f.close();
        // The file holds what it claims: every player named, every week picked.
        Season s;
        const IniFile doc = IniFile::load(path);
        LoadSettings(s, doc, true);
        const std::vector<QString> names = ReadPlayerNames(doc, s.MaxPlayers);
        const auto named = std::count_if(names.begin(), names.end(), [](const QString& n) { return !n.isEmpty(); });
        std::vector<PickRow> picks;
        std::vector<ConfidenceRow> confidence;
        int missing = 0;
        const bool lastPicked = PlayerPicksReader(doc, s.MaxWeeks, s.League).Read(players, picks, confidence, missing)
                                && picks[static_cast<std::size_t>(s.MaxWeeks)][FirstGame] != 0;
        if (s.MaxPlayers != players || named != players || !lastPicked) {
            std::fprintf(stderr, "the %d-player file loads as %d players, %d named\n", players, s.MaxPlayers,
                         static_cast<int>(named));
            return 1;
        }
        std::vector<double> main, bare, text;
        for (int r = 0; r < rounds; ++r) {
            main.push_back(timeToMap(c, root, {kestrel, QFile::encodeName(path).toStdString()}, "Kestrel"));
            bare.push_back(timeToMap(c, root, {self, "--bare"}, BareTitle));
            text.push_back(timeToMap(c, root, {self, "--text"}, TextTitle));
        }
        const double m = Median(main), b = Median(bare), t = Median(text);
        std::printf("%6d players %10.2f %12.1f %12.1f %7.2f %14.1f %7.2f\n", players,
                    content.size() / (1024.0 * 1024.0), m, b, m / b, t, t / b);
    }
    xcb_disconnect(c);
    return 0;
}
