// Times kestrel-cli publish of a whole season's site, as an organiser runs
// it: a 1,000-player season of 21 weeks (30 teams) and of 22 weeks (32
// teams), every week's pages. Prints the median of several runs.
// Usage: bench_publish [runs]

#include "bench_timing.h"
#include "season_maker.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdlib>

using namespace kestrel;

// Writes one generated season file per league size into a temporary folder, then runs the
// command-line program on it as a child process, so each time includes process start and loading.
// The runs of one size share a site folder, so later runs find the earlier output in place. A
// failed write or run ends the benchmark with 1.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Text that is not a number gives 0 and so one run; Median needs at least one time.
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    QTemporaryDir dir;
    std::printf("%-22s %7s %12s\n", "season", "pages", "publish ms");
    for (const int teams : {BuiltInLeague().Teams, ModernLeagueTeams}) {
        const QString path = dir.filePath(QStringLiteral("KES%1.INI").arg(teams));
        QFile f(path);
        const int weeks = teams == ModernLeagueTeams ? ModernLeague().DefaultMaxWeeks : BuiltInLeague().DefaultMaxWeeks;
        const QByteArray content = makeSeason(1000, weeks, teams);
        // The flush brings out write errors still held in the buffer, before the child reads the
        // file.
        if (!f.open(QIODevice::WriteOnly) || f.write(content) != content.size() || !f.flush())
            return 1;
        f.close();
        const QString site = dir.filePath(QStringLiteral("site%1").arg(teams));
        std::vector<double> times;
        int pages = 0;
        for (int run = 0; run < runs; ++run) {
            int status = -1;
            times.push_back(TimeMs([&] {
                status = QProcess::execute(QStringLiteral(KESTREL_CLI),
                                           {QStringLiteral("--season"), path, QStringLiteral("publish"),
                                            QStringLiteral("--out"), site, QStringLiteral("--week"),
                                            QString::number(weeks)});
            }));
            if (status != 0)
                return 1;
        }
        // Counts newlines in the list the last run left; 0 if it cannot be opened.
        QFile list(QDir(site).filePath(QStringLiteral(".kestrel-site")));
        if (list.open(QIODevice::ReadOnly))
            pages = static_cast<int>(list.readAll().count('\n'));
        // With 4 runs, Median takes index 2, the third fastest.
        std::printf("1000 players, %d teams %7d %12.1f\n", teams, pages, Median(times));
    }
    return 0;
}
