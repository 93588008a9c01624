#pragma once

#include <cstdint>
#include <functional>
#include <map>

namespace clk {

using Micros = std::int64_t;
using TimerId = int;

// The one clock behind every timer of the runtime. It keeps the active timers
// and fires those that are due; subclasses say what "now" is and arrange to be
// woken at the next due time. A timer counts from the moment it is started. A
// tick that falls due while a handler is busy is fired once when the handler
// returns, and the period keeps its phase, so late ticks never accumulate
// drift.
class Clock {
public:
    using Tick = std::function<void()>;

    // Intervals below this tick at this period: polling at 1 ms would cost CPU
    // for nothing a person can see. Such a poll never ticks in the round of
    // ticks that started it.
    static constexpr int kResolutionMs = 10;

    virtual ~Clock() = default;

    virtual Micros now() const = 0;

    TimerId start(int intervalMs, Tick tick);
    void stop(TimerId id);
    std::size_t activeCount() const { return m_timers.size(); }

    // Due time of the earliest active timer, or -1 when none is active.
    Micros nextDue() const;

protected:
    // One round: fires every timer due at now(), in order of due time, then
    // those that fell due meanwhile.
    void fireDue();
    virtual void wakeAt(Micros due) = 0;

private:
    struct Entry {
        Micros period;
        Micros due;
        Tick tick;
        bool polls;           // asked for less than the resolution
        std::uint64_t round;  // the round it was started in
    };
    void firePass();
    bool firesInThisRound(const Entry& entry) const;
    void rearm();

    std::map<TimerId, Entry> m_timers;
    TimerId m_nextId{1};
    bool m_firing{false};
    std::uint64_t m_round{0};  // counts rounds; the one firing, or the last one
};

}  // namespace clk
