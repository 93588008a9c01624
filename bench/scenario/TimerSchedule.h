#pragma once

#include <vector>

namespace bench {

// The timers the scenario runs when no one touches it but for the two keys,
// from the splash's map on: what a program that only kept its time would
// have to wake for. Intervals of 1 or 2 ms tick at the runtime's 10 ms.
struct ScheduledTimer {
    const char* what;
    double fromMs;  // negative: so many ms after the first key (-1 = at it)
    double toMs;    // negative: at the first key (-1) or the second (-2)
    int intervalMs;
};

inline const std::vector<ScheduledTimer>& scenarioTimers() {
    static const std::vector<ScheduledTimer> timers = {
        {"splash", 0, 1500, 1500},
        {"question's pointer check", 1500, 1510, 10},
        {"question's time-out", 1500, 6500, 5000},
        {"folder view's bars", 6500, 10500, 100},
        {"Deleting...'s poll", 6600, 10500, 10},
        {"Deleting...'s clip (15 frames a second)", 6600, 10500, 67},
        {"shutdown dialog's time-out", 10500, 20500, 10000},
        {"shutdown dialog's focus", 10500, 20500, 900},
        {"black screen's poll", 10500, 20500, 10},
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

// How many times the scheduled timers demand that the program wake.
inline long demandedWakeUps(double key1Ms, double key2Ms) {
    long ticks = 0;
    for (const ScheduledTimer& t : scenarioTimers()) {
        const double from = scheduledAt(t.fromMs, key1Ms, key2Ms);
        const double to = scheduledAt(t.toMs, key1Ms, key2Ms);
        ticks += static_cast<long>((to - from) / t.intervalMs);
    }
    return ticks;
}

}  // namespace bench
