// Times a full season load (every loader) against one bare parse of the same
// file by libinih, the floor any INI reader has to pay. Prints the fastest of
// the runs of each.
//   bench_load [runs]

#include "bench_timing.h"
#include "storage/ini_file.h"
#include "season/loaders.h"
#include "season_maker.h"

#include <ini.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <random>
#include <utility>
#include <vector>

using namespace kestrel;

namespace {

int ignore(void*, const char*, const char*, const char*) { return 1; }

struct Figures {
    qint64 bytes;
    double load, parse;
};

Figures measure(const QString& path, int runs)
{
    // The two alternate, and the fastest run of each counts: on a shared
    // machine every slower run is some other program's time.
    long long sink = 0;
    const QByteArray name = QFile::encodeName(path);
    double load = 1e9, parse = 1e9;
    for (int i = 0; i < runs; ++i) {
        load = std::min(load, TimeMs([&] {
            Season s;
            SilentSink messages;
            LoadWholeSeason(s, IniFile::load(path), true, messages);
            sink += s.Picks.back().back()[1];
        }));
        parse = std::min(parse, TimeMs([&] { sink += ini_parse(name.constData(), ignore, nullptr); }));
    }
    if (sink == -1)
        std::puts("");
    return {QFileInfo(path).size(), load, parse};
}

} // namespace

int main(int argc, char** argv)
{
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 31;
    QTemporaryDir dir;
    std::printf("%-12s %10s %12s %14s %7s\n", "season", "bytes", "load ms", "libinih ms", "ratio");
    std::vector<Figures> all;
    // The built-in league's 21 weeks, then a 32-team season of 22 weeks.
    for (const auto& [players, teams] : {std::pair{30, 30}, std::pair{1000, 30}, std::pair{1000, 32}}) {
        const QString path = dir.filePath(QStringLiteral("KES%1_%2.INI").arg(players).arg(teams));
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly))
            return 1;
        const int weeks = LeagueForTeams(teams).DefaultMaxWeeks;
        const QByteArray content = makeSeason(players, weeks, teams);
        if (f.write(content) != content.size())
            return 1;
        f.close();
        const Figures r = measure(path, runs);
        all.push_back(r);
        std::printf("%4d players %d teams %10lld %12.3f %14.3f %7.2f\n", players, teams, static_cast<long long>(r.bytes), r.load,
                    r.parse, r.load / r.parse);
    }
    const double perByteSmall = all[0].load / static_cast<double>(all[0].bytes);
    const double perByteLarge = all[1].load / static_cast<double>(all[1].bytes);
    std::printf("load time per byte, 1000 players / 30 players: %.2f (1.00 = linear)\n", perByteLarge / perByteSmall);
    return 0;
}
