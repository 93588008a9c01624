#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

namespace clk {

using Micros = std::int64_t;
using TimerId = int;

// The one clock behind every timer of the runtime. It keeps the active timers
// and fires those that are due; subclasses say what "now" is and arrange to be
// woken at the next due time. A tick that falls due while a handler is busy is
// fired once when the handler returns, and the period keeps its phase, so
// late ticks never accumulate drift.
class Clock {
public:
    using Tick = std::function<void()>;

    // Intervals below this tick at this period: polling at 1 ms would cost CPU
    // for nothing a person can see.
    static constexpr int kResolutionMs = 10;

    virtual ~Clock() = default;

    virtual Micros now() const = 0;

    TimerId start(int intervalMs, Tick tick);
    void stop(TimerId id);
    std::size_t activeCount() const { return m_timers.size(); }

    // Due time of the earliest active timer, or -1 when none is active.
    Micros nextDue() const;

    // The runtime's own work of building and showing a form's window is no
    // time of the program's: inside a tick, a timer started after it counts as
    // if it had taken none, so a hand-over's later screens keep their times.
    class RuntimeWork {
    public:
        explicit RuntimeWork(Clock& clock) : m_clock(clock), m_startedAt(clock.now()) {}
        ~RuntimeWork();
        RuntimeWork(const RuntimeWork&) = delete;
        RuntimeWork& operator=(const RuntimeWork&) = delete;

    private:
        Clock& m_clock;
        Micros m_startedAt;
    };

    // Held by a handler that no tick started (start-up, a click, a key): the
    // timers it starts count from its end, when the windows it showed are
    // ready, not from the moment it asked for them. Inside a tick it does
    // nothing: there the tick's due time is the origin.
    class StartsCountFromEnd {
    public:
        explicit StartsCountFromEnd(Clock& clock);
        ~StartsCountFromEnd();
        StartsCountFromEnd(const StartsCountFromEnd&) = delete;
        StartsCountFromEnd& operator=(const StartsCountFromEnd&) = delete;

    private:
        Clock& m_clock;
        bool m_holding;
    };

protected:
    // Fires every timer due at now(), in order of due time, then those that
    // fell due meanwhile.
    void fireDue();
    virtual void wakeAt(Micros due) = 0;

private:
    struct Entry {
        Micros period;
        Micros due;
        Tick tick;
        bool polls;  // asked for less than the resolution
    };
    void firePass();
    void firePolls();
    void fire(TimerId id, Micros when);
    void rearm();

    std::map<TimerId, Entry> m_timers;
    TimerId m_nextId{1};
    bool m_firing{false};
    bool m_otherFired{false};  // a timer that does not poll fired in this round
    Micros m_tickLateness{0};  // how late the tick being handled was delivered
    Micros m_runtimeWork{0};   // the runtime's work inside the tick being handled
    bool m_holding{false};
    std::vector<TimerId> m_held;
};

}  // namespace clk
