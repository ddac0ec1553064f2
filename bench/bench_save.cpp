// What a save costs, against what a read costs, on seasons of 1,000 and
// 10,000 players; and the peak memory of kestrel-cli export against the
// size of the file it exports. Every operation starts from a cold cache, as
// a kestrel-cli run does. Prints the median of the runs of each.
//   bench_save [runs] [path of kestrel-cli]

#include "storage/ini_file.h"
#include "season/loaders.h"
#include "season_maker.h"
#include "season/settings_access.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/resource.h>
#include <time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

using namespace kestrel;

namespace {

double cpuMs()
{
    timespec t {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// The median wall-clock time of the runs; cpu gets the median processor
// time, the steadier figure on a shared machine (it leaves out waiting for the disk).
template <typename F>
double medianMs(int runs, F&& f, double* cpu = nullptr)
{
    std::vector<double> times, cpus;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        const double c0 = cpuMs();
        timer.start();
        f(i);
        times.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
        cpus.push_back(cpuMs() - c0);
    }
    std::sort(times.begin(), times.end());
    std::sort(cpus.begin(), cpus.end());
    if (cpu)
        *cpu = cpus[cpus.size() / 2];
    return times[times.size() / 2];
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Runs commands and measures their peak resident memory. It is started
// before the benchmark allocates anything: a process's peak counts what it
// held before exec, so the commands are started from this small process.
class Spawner {
public:
    Spawner()
    {
        if (::pipe(request_) != 0 || ::pipe(reply_) != 0)
            return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(request_[1]);
            ::close(reply_[0]);
            serve();
        }
        ::close(request_[0]);
        ::close(reply_[1]);
    }
    ~Spawner()
    {
        ::close(request_[1]);
        ::close(reply_[0]);
        if (pid_ > 0)
            ::waitpid(pid_, nullptr, 0);
    }
    // The peak resident memory of one run of the command, in bytes; -1 when it failed.
    long long peakMemory(const QStringList& command)
    {
        QByteArray line;
        for (const QString& a : command)
            line += QFile::encodeName(a) + '\0';
        const auto size = static_cast<std::uint32_t>(line.size());
        long long peak = -1;
        if (::write(request_[1], &size, sizeof size) != sizeof size || ::write(request_[1], line.constData(), size) != size
            || ::read(reply_[0], &peak, sizeof peak) != sizeof peak)
            return -1;
        return peak;
    }

private:
    [[noreturn]] void serve()
    {
        std::uint32_t size = 0;
        while (::read(request_[0], &size, sizeof size) == sizeof size) {
            std::vector<char> buffer(size);
            if (::read(request_[0], buffer.data(), size) != static_cast<ssize_t>(size))
                break;
            std::vector<char*> argv;
            for (std::size_t i = 0; i < size; i += std::strlen(buffer.data() + i) + 1)
                argv.push_back(buffer.data() + i);
            argv.push_back(nullptr);
            long long peak = -1;
            const pid_t child = ::fork();
            if (child == 0) {
                const int null = ::open("/dev/null", O_WRONLY);
                ::dup2(null, 1);
                ::execv(argv[0], argv.data());
                ::_exit(127);
            }
            int status = 0;
            struct rusage usage {};
            if (child > 0 && ::wait4(child, &status, 0, &usage) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0)
                peak = static_cast<long long>(usage.ru_maxrss) * 1024;
            if (::write(reply_[1], &peak, sizeof peak) != sizeof peak)
                break;
        }
        ::_exit(0);
    }

    int request_[2] = {-1, -1};
    int reply_[2] = {-1, -1};
    pid_t pid_ = -1;
};

} // namespace

int main(int argc, char** argv)
{
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 11;
    const QString cli = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
    Spawner spawner;
    QTemporaryDir dir;

    // A dialog's batch against one key set from the shell, 1,000 players.
    {
        const QString path = dir.filePath(QStringLiteral("KESTREL.INI"));
        if (!writeFile(path, makeSeason(1000, BuiltInLeague().DefaultMaxWeeks)))
            return 1;
        const double set = medianMs(runs, [&](int i) {
            ForgetIniFile(path);
            if (!WriteIniInt(QStringLiteral("GENERAL"), QStringLiteral("CurrentWeek"), 1 + i % 9, path))
                std::exit(1);
        });
        const double batch = medianMs(runs, [&](int i) {
            ForgetIniFile(path);
            IniBatch b(path);
            for (int p = 1; p <= 1000; ++p)
                b.write(QStringLiteral("PLAYER%1").arg(p), QStringLiteral("Week%1").arg(1 + i % 21),
                        QStringLiteral("1212121212121210%1").arg(i % 10));
            if (!b.commit())
                std::exit(1);
        });
        std::printf("1,000 players (%lld bytes): ini set %.2f ms, batch of 1,000 records %.2f ms, ratio %.2f\n",
                    static_cast<long long>(QFileInfo(path).size()), set, batch, batch / set);
    }

    // One key read against one key written, 10,000 players.
    {
        const QString path = dir.filePath(QStringLiteral("KES2010.INI"));
        if (!writeFile(path, makeSeason(10000, BuiltInLeague().DefaultMaxWeeks)))
            return 1;
        double getCpu = 0, setCpu = 0;
        const double get = medianMs(runs, [&](int) {
            ForgetIniFile(path);
            if (ReadIniInt(QStringLiteral("GENERAL"), QStringLiteral("MaxWeeks"), 0, path) != BuiltInLeague().DefaultMaxWeeks)
                std::exit(1);
        }, &getCpu);
        const double set = medianMs(runs, [&](int i) {
            ForgetIniFile(path);
            if (!WriteIniInt(QStringLiteral("GENERAL"), QStringLiteral("CurrentWeek"), 1 + i % 9, path))
                std::exit(1);
        }, &setCpu);
        std::printf("10,000 players (%lld bytes): ini get %.2f ms, ini set %.2f ms, ratio %.2f; "
                    "processor time %.2f and %.2f ms, ratio %.2f\n",
                    static_cast<long long>(QFileInfo(path).size()), get, set, set / get, getCpu, setCpu, setCpu / getCpu);

        // A small file that names a great many players.
        const QString sparse = dir.filePath(QStringLiteral("KES2011.INI"));
        if (!writeFile(sparse, "[GENERAL]\r\nMaxPlayers=30007\r\n[PLAYER9]\r\nName=Nine\r\n"))
            return 1;
        const double load = medianMs(runs, [&](int) {
            Season s;
            SilentSink messages;
            LoadWholeSeason(s, IniFile::load(sparse), true, messages);
        });
        std::printf("MaxPlayers=30007 in %lld bytes: full load %.2f ms\n",
                    static_cast<long long>(QFileInfo(sparse).size()), load);

        if (!cli.isEmpty()) {
            const QString big = dir.filePath(QStringLiteral("KES2012.INI"));
            if (!writeFile(big, makeSeason(50000, BuiltInLeague().DefaultMaxWeeks)))
                return 1;
            const double size = static_cast<double>(QFileInfo(big).size());
            const long long small = spawner.peakMemory({cli, QStringLiteral("--version")});
            const long long peak = spawner.peakMemory({cli, QStringLiteral("--season"), big, QStringLiteral("export")});
            std::printf("export of 50,000 players (%.0f MB): peak %.0f MB (%.2f x the file); the program alone %.0f MB\n",
                        size / 1e6, static_cast<double>(peak) / 1e6, static_cast<double>(peak) / size,
                        static_cast<double>(small) / 1e6);
        }
    }
    return 0;
}
