/*
 * Keeps the process-wide clock choice: a real clock is made on first use and kept for later, and a
 * chosen clock replaces it until it is cleared to null.
 */
#include "platform/clock/TimerClock.h"

#include <memory>

#include "platform/clock/RealClock.h"

namespace clk {

namespace {

struct Choice {
    std::unique_ptr<Clock> real;
    Clock* chosen{nullptr};
};

Choice& choice() {
    static Choice instance;
    return instance;
}

}  // namespace

Clock& timerClock() {
    Choice& c = choice();
    if (c.chosen == nullptr) {
        if (!c.real) {
            c.real = std::make_unique<RealClock>();
        }
        c.chosen = c.real.get();
    }
    return *c.chosen;
}

void useTimerClock(Clock* clock) {
    choice().chosen = clock;
}

}  // namespace clk
