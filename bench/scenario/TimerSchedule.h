#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace bench {

// The timers the scenario runs when no one touches it but for the two keys,
// from the splash's map on: what a program that only kept its time would
// have to wake for. Intervals of 1 or 2 ms are polls, which tick at the
// runtime's 10 ms.
struct ScheduledTimer {
    const char* what;
    double fromMs;  // negative: so many ms after the first key (-1 = at it)
    double toMs;    // negative: at the first key (-1) or the second (-2)
    int intervalMs;
    bool poll{false};
};

inline const std::vector<ScheduledTimer>& scenarioTimers() {
    static const std::vector<ScheduledTimer> timers = {
        {"splash", 0, 1500, 1500},
        {"question's pointer check", 1500, 1510, 10, true},
        {"question's time-out", 1500, 6500, 5000},
        {"folder view's bars", 6500, 10500, 100},
        {"Deleting...'s poll", 6600, 10500, 10, true},
        {"Deleting...'s clip (15 frames a second)", 6600, 10500, 67},
        {"shutdown dialog's time-out", 10500, 20500, 10000},
        {"shutdown dialog's focus", 10500, 20500, 900},
        {"black screen's poll", 10500, 20500, 10, true},
        {"black screen's pause", 20500, 25500, 5000},
        {"typing", 25500, 29850, 150},
        {"blinking", 29850, -1, 100},
        {"awareness page's key guard", -1, -2, 2000},
    };
    return timers;
}

// Resolves the key-relative ends of a timer against the keys' times.
inline double scheduledAt(double ms, double key1Ms, double key2Ms) {
    if (ms == -1) {
        return key1Ms;
    }
    if (ms == -2) {
        return key2Ms;
    }
    return ms;
}

// How many times the scheduled timers demand that the program wake: while a
// poll runs, its 100 a second, which every other timer's tick can share;
// otherwise the sum of the running timers' ticks.
inline long demandedWakeUps(double key1Ms, double key2Ms) {
    std::vector<double> bounds;
    for (const ScheduledTimer& t : scenarioTimers()) {
        bounds.push_back(scheduledAt(t.fromMs, key1Ms, key2Ms));
        bounds.push_back(scheduledAt(t.toMs, key1Ms, key2Ms));
    }
    std::sort(bounds.begin(), bounds.end());
    double ticks = 0;
    for (std::size_t i = 0; i + 1 < bounds.size(); ++i) {
        const double from = bounds[i];
        const double to = bounds[i + 1];
        double polled = 0;
        double all = 0;
        for (const ScheduledTimer& t : scenarioTimers()) {
            if (scheduledAt(t.fromMs, key1Ms, key2Ms) <= from &&
                to <= scheduledAt(t.toMs, key1Ms, key2Ms)) {
                const double own = (to - from) / t.intervalMs;
                polled = t.poll ? std::max(polled, own) : polled;
                all += own;
            }
        }
        ticks += polled > 0 ? polled : all;
    }
    return std::lround(ticks);
}

}  // namespace bench
