#pragma once

// Timing shared by the benchmark programs.

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <functional>
#include <vector>

namespace kestrel {

inline double Median(std::vector<double> times)
{
    std::nth_element(times.begin(), times.begin() + static_cast<std::ptrdiff_t>(times.size() / 2), times.end());
    return times[times.size() / 2];
}

// Wall time of one call, in milliseconds.
template <class F>
double TimeMs(F&& f)
{
    const auto start = std::chrono::steady_clock::now();
    f();
    const auto stop = std::chrono::steady_clock::now();
    return std::chrono::duration<double, std::milli>(stop - start).count();
}

struct TurnTimes {
    std::vector<double> large, small;
};

// A large and a small case take turns, so a busy moment of the machine
// weighs on both; the first rounds only warm up.
inline TurnTimes TakeTurns(const std::function<double()>& large, const std::function<double()>& small,
                           int rounds = 400, int warmup = 40, int smallPerRound = 10)
{
    TurnTimes t;
    for (int round = 0; round < rounds + warmup; ++round) {
        const double l = large();
        if (round >= warmup)
            t.large.push_back(l);
        for (int i = 0; i < smallPerRound; ++i) {
            const double s = small();
            if (round >= warmup)
                t.small.push_back(s);
        }
    }
    return t;
}

// One case on its own, the same number of rounds.
inline std::vector<double> Repeat(const std::function<double()>& f, int rounds = 400, int warmup = 40)
{
    std::vector<double> times;
    for (int round = 0; round < rounds + warmup; ++round) {
        const double t = f();
        if (round >= warmup)
            times.push_back(t);
    }
    return times;
}

// The figures of a pool benchmark: a 1,000- and a 100-player pool of the
// built-in league taking turns, then a 1,000-player pool of the modern league
// on its own. Each case gives the time of one run and sets count to what it
// produced (unit: "rows", "lines").
inline void ReportPoolSizes(const char* title, const char* modernTitle, const char* unit,
                            const std::function<double(std::size_t&)>& large,
                            const std::function<double(std::size_t&)>& small,
                            const std::function<double(std::size_t&)>& modern)
{
    std::size_t largeCount = 0, smallCount = 0, modernCount = 0;
    const TurnTimes t = TakeTurns([&] { return large(largeCount); }, [&] { return small(smallCount); });
    const double largeMs = Median(t.large), smallMs = Median(t.small);
    std::printf("%s\n", title);
    std::printf("  1000 players: %8.3f ms (median of %zu runs, %zu %s)\n", largeMs, t.large.size(), largeCount, unit);
    std::printf("   100 players: %8.3f ms (median of %zu runs, %zu %s)\n", smallMs, t.small.size(), smallCount, unit);
    std::printf("  ratio 1000/100: %.1f\n", largeMs / smallMs);
    const std::vector<double> m = Repeat([&] { return modern(modernCount); });
    std::printf("%s\n", modernTitle);
    std::printf("  1000 players: %8.3f ms (median of %zu runs, %zu %s)\n", Median(m), m.size(), modernCount, unit);
}

} // namespace kestrel
