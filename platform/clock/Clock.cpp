#include "platform/clock/Clock.h"

#include <algorithm>

namespace clk {

TimerId Clock::start(int intervalMs, Tick tick) {
    const Micros period = Micros{std::max(intervalMs, kResolutionMs)} * 1000;
    const TimerId id = m_nextId++;
    // Inside a tick handler, the count starts from the tick's due time plus the
    // time the program's code has worked, so neither the event loop's lateness
    // in delivering the tick nor the runtime's window building is carried down
    // a chain of timers that start each other.
    const Micros origin = now() - m_tickLateness - m_runtimeWork;
    m_timers.emplace(id,
                     Entry{period, origin + period, std::move(tick), intervalMs < kResolutionMs});
    if (m_holding) {
        m_held.push_back(id);
    }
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

Clock::RuntimeWork::~RuntimeWork() {
    if (m_clock.m_firing) {
        m_clock.m_runtimeWork += m_clock.now() - m_startedAt;
    }
}

Clock::StartsCountFromEnd::StartsCountFromEnd(Clock& clock)
    : m_clock(clock), m_holding(!clock.m_firing && !clock.m_holding) {
    m_clock.m_holding = m_clock.m_holding || m_holding;
}

Clock::StartsCountFromEnd::~StartsCountFromEnd() {
    if (!m_holding) {
        return;
    }
    m_clock.m_holding = false;
    const Micros end = m_clock.now();
    for (TimerId id : m_clock.m_held) {
        if (auto it = m_clock.m_timers.find(id); it != m_clock.m_timers.end()) {
            it->second.due = end + it->second.period;
        }
    }
    m_clock.m_held.clear();
    m_clock.rearm();
}

void Clock::fireDue() {
    m_firing = true;
    m_otherFired = false;
    // A round has two passes: the ticks due when it starts, then those that
    // fell due while their handlers worked. So a long hand-over does not hold
    // back a window's closing behind the first paint of the windows it opened,
    // and a handler slower than its own period still lets the event loop in.
    firePass();
    firePass();
    firePolls();
    m_firing = false;
    rearm();
}

void Clock::firePass() {
    const Micros at = now();
    std::vector<std::pair<Micros, TimerId>> due;
    for (const auto& [id, entry] : m_timers) {
        if (entry.due <= at) {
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
        m_otherFired = m_otherFired || !entry.polls;
        fire(id, when);
    }
}

// A timer of 1 or 2 ms polls for what other handlers signal; it would have
// seen their signal within a millisecond, so after they ran it looks at once
// instead of a whole resolution period later. Its count then starts again
// from this wake-up, which it shares, rather than waking the loop again a
// few milliseconds on.
void Clock::firePolls() {
    if (!m_otherFired) {
        return;
    }
    std::vector<TimerId> polls;
    for (const auto& [id, entry] : m_timers) {
        if (entry.polls) {
            polls.push_back(id);
        }
    }
    for (TimerId id : polls) {
        if (auto it = m_timers.find(id); it != m_timers.end()) {
            it->second.due = now() + it->second.period;
            fire(id, now());
        }
    }
}

void Clock::fire(TimerId id, Micros when) {
    Tick tick = m_timers.at(id).tick;  // the handler may stop this very timer
    m_tickLateness = std::max<Micros>(0, now() - when);
    m_runtimeWork = 0;
    tick();
    m_tickLateness = 0;
    m_runtimeWork = 0;
}

void Clock::rearm() {
    if (m_firing || m_holding) {
        return;
    }
    wakeAt(nextDue());
}

}  // namespace clk
