// Runs kestrel-cli as a user does, one process per command, on generated
// seasons of 100, 1,000, 10,000 and 30,000 players, and prints:
//   - the peak memory of `standings` above the program's own base (the same
//     command on the 1995 sample), as a multiple of the file's size;
//   - the time of `export` against one bare libinih parse of the same file;
//   - the time of the league reports at 10,000 players against 100.
// Every file is loaded first to check that it holds the players it claims.
// Runs take turns (paired), and the medians count. Pin it to one core:
//   taskset -c 2 bench_cli [path/to/kestrel-cli] [rounds] [folder]
// With a folder the seasons are written there and kept, for a profiler.

#include "bench_timing.h"
#include "storage/ini_file.h"
#include "season/loaders.h"
#include "season/season_keys.h"
#include "season_maker.h"
#include "season/settings_access.h"

#include <ini.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

using namespace kestrel;

namespace {

struct Run {
    double ms = 0;
    double peakMb = 0;
    int status = -1;
};

// One child process with stdout to /dev/null; wall time and peak resident size.
Run runCli(const std::string& cli, const std::vector<std::string>& args)
{
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(cli.c_str()));
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    Run r;
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, 1);
        ::execv(cli.c_str(), argv.data());
        ::_exit(127);
    }
    int status = 0;
    rusage usage {};
    ::wait4(pid, &status, 0, &usage);
    r.ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    r.peakMb = static_cast<double>(usage.ru_maxrss) / 1024.0;
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

struct Case {
    int players;
    QString path;
    double mb;
};

// The file as the program loads it: the players it was made with, each named.
bool holdsWhatItClaims(const Case& c)
{
    const IniFile doc = IniFile::load(c.path);
    Season s;
    LoadSettings(s, doc, true);
    const std::vector<QString> names = ReadPlayerNames(doc, s.MaxPlayers);
    int named = 0;
    for (const QString& n : names)
        named += n.isEmpty() ? 0 : 1;
    std::printf("%6d players: %8.2f MB, loads MaxPlayers=%d with %d named\n", c.players, c.mb, s.MaxPlayers, named);
    return s.MaxPlayers == c.players && named == c.players;
}

int ignore(void*, const char*, const char*, const char*) { return 1; }

std::vector<std::string> report(const Case& c, std::vector<std::string> command)
{
    std::vector<std::string> a{"--season", QFile::encodeName(c.path).toStdString()};
    a.insert(a.end(), command.begin(), command.end());
    return a;
}

double medianOf(const std::vector<Run>& runs, double Run::*field)
{
    std::vector<double> v;
    for (const Run& r : runs)
        v.push_back(r.*field);
    return Median(v);
}

} // namespace

int main(int argc, char** argv)
{
    const std::string cli = argc > 1 ? argv[1]
                                     : QDir(QFileInfo(QString::fromLocal8Bit(argv[0])).absolutePath())
                                           .filePath(QStringLiteral("../src/cli/kestrel-cli"))
                                           .toStdString();
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 11;
    if (::access(cli.c_str(), X_OK) != 0) {
        std::fprintf(stderr, "no kestrel-cli at %s\n", cli.c_str());
        return 1;
    }
    QTemporaryDir temporary;
    const QDir dir(argc > 3 ? QString::fromLocal8Bit(argv[3]) : temporary.path());
    if (!temporary.isValid() || !dir.exists()) {
        std::fprintf(stderr, "no folder to write the seasons in\n");
        return 1;
    }
    std::vector<Case> cases;
    for (int players : {100, 1000, 10000, 30000}) {
        const QString path = dir.filePath(QStringLiteral("KES%1.INI").arg(players));
        QFile f(path);
        const QByteArray content = makeSeason(players, BuiltInLeague().DefaultMaxWeeks);
        if (!f.open(QIODevice::WriteOnly) || f.write(content) != content.size() || !f.flush()) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
        f.close();
        cases.push_back({players, path, static_cast<double>(content.size()) / (1024.0 * 1024.0)});
        if (!holdsWhatItClaims(cases.back())) {
            std::fprintf(stderr, "the %d-player file does not load as %d players\n", players, players);
            return 1;
        }
    }
    const Case sample{0, QStringLiteral(KESTREL_SOURCE_DIR "/examples/season-1995/KESTREL.INI"), 0};
    const Case& p100 = cases[0];
    const Case& p10k = cases[2];

    // Memory: standings To Date at the last week.
    const std::vector<std::string> standings{"standings", "--week", "21", "--period", "to-date"};
    std::vector<Run> base;
    std::vector<std::vector<Run>> peak(cases.size());
    for (int r = 0; r < rounds; ++r) {
        base.push_back(runCli(cli, report(sample, standings)));
        for (std::size_t i = 0; i < cases.size(); ++i)
            peak[i].push_back(runCli(cli, report(cases[i], standings)));
    }
    const double baseMb = medianOf(base, &Run::peakMb);
    std::printf("\nstandings --period to-date, peak resident memory (base: the 1995 sample, %.1f MB)\n", baseMb);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const double mb = medianOf(peak[i], &Run::peakMb);
        std::printf("%6d players: %7.1f MB, %.2f x the file above the base, %7.1f ms (exit %d)\n", cases[i].players, mb,
                    (mb - baseMb) / cases[i].mb, medianOf(peak[i], &Run::ms), peak[i].front().status);
    }

    // Export against one bare libinih parse, taking turns.
    std::printf("\nexport against a bare libinih parse of the same file\n");
    for (const Case& c : cases) {
        const QByteArray name = QFile::encodeName(c.path);
        std::vector<Run> exports;
        std::vector<double> parses;
        long long sink = 0;
        for (int r = 0; r < rounds; ++r) {
            exports.push_back(runCli(cli, report(c, {"export"})));
            parses.push_back(TimeMs([&] { sink += ini_parse(name.constData(), ignore, nullptr); }));
        }
        const double e = medianOf(exports, &Run::ms), p = Median(parses);
        std::printf("%6d players: export %8.1f ms, peak %7.1f MB (%.2f x the file); libinih %8.1f ms; ratio %.2f (exit %d)%s\n",
                    c.players, e, medianOf(exports, &Run::peakMb), medianOf(exports, &Run::peakMb) / c.mb, p, e / p,
                    exports.front().status, sink == -1 ? "?" : "");
    }

    // League reports: 10,000 players against 100, taking turns.
    std::printf("\nleague reports, 10,000 players against 100\n");
    const std::vector<std::vector<std::string>> league{
        {"tables", "--week", "21"}, {"league-stats", "--week", "21"}, {"team-stats", "--team", "5"}};
    for (const auto& command : league) {
        std::vector<Run> large, small;
        for (int r = 0; r < rounds; ++r) {
            large.push_back(runCli(cli, report(p10k, command)));
            small.push_back(runCli(cli, report(p100, command)));
        }
        const double l = medianOf(large, &Run::ms), s = medianOf(small, &Run::ms);
        std::printf("%-13s %8.1f ms against %8.1f ms: %.2f (exit %d, %d)\n", command.front().c_str(), l, s, l / s,
                    large.front().status, small.front().status);
    }
    return 0;
}
