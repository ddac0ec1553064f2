#pragma once

// Timing shared by the benchmark programs.

#include <algorithm>
#include <chrono>
#include <cstddef>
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

} // namespace kestrel
