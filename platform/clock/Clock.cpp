#include "platform/clock/Clock.h"

#include <algorithm>
#include <vector>

namespace clk {

TimerId Clock::start(int intervalMs, Tick tick) {
    const Micros period = Micros{std::max(intervalMs, kResolutionMs)} * 1000;
    const TimerId id = m_nextId++;
    m_timers.emplace(
        id, Entry{period, now() + period, std::move(tick), intervalMs < kResolutionMs, m_round});
    rearm();
    return id;
}

void Clock::stop(TimerId id) {
    if (m_timers.erase(id) > 0) {
        rearm();
    }
}

Micros Clock::nextDue() const {
    Micros best = -1;
    for (const auto& [id, entry] : m_timers) {
        if (best < 0 || entry.due < best) {
            best = entry.due;
        }
    }
    return best;
}

void Clock::fireDue() {
    m_firing = true;
    ++m_round;
    // A round has two passes: the ticks due when it starts, then those that
    // fell due while their handlers worked. So a long hand-over does not hold
    // back a window's closing behind the first paint of the windows it opened,
    // and a handler slower than its own period still lets the event loop in.
    firePass();
    firePass();
    m_firing = false;
    rearm();
}

// A poll looks for what happened since the event loop last ran, so a poll
// started in this round looks no sooner than the next one: what its starter
// showed has reached the screen by then.
bool Clock::firesInThisRound(const Entry& entry) const {
    return !entry.polls || entry.round != m_round;
}

void Clock::firePass() {
    const Micros at = now();
    std::vector<std::pair<Micros, TimerId>> due;
    for (const auto& [id, entry] : m_timers) {
        if (entry.due <= at && firesInThisRound(entry)) {
            due.emplace_back(entry.due, id);
        }
    }
    std::sort(due.begin(), due.end());
    for (const auto& [when, id] : due) {
        auto it = m_timers.find(id);
        // An earlier tick in this pass may have stopped or restarted it.
        if (it == m_timers.end() || it->second.due != when) {
            continue;
        }
        Entry& entry = it->second;
        entry.due += entry.period;
        if (entry.due <= now()) {
            // Missed periods collapse into the one tick that fires now.
            const Micros behind = now() - entry.due;
            entry.due += (behind / entry.period + 1) * entry.period;
        }
        Tick tick = entry.tick;  // the handler may stop this very timer
        tick();
    }
}

void Clock::rearm() {
    if (m_firing) {
        return;
    }
    wakeAt(nextDue());
}

}  // namespace clk
