#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/clock/Clock.h"

namespace {

using clk::Micros;

// A clock woken by hand: one call of fire() is one wake-up of the event loop,
// so what a single round fires can be told apart from what waits for the next.
class HandWokenClock final : public clk::Clock {
public:
    Micros now() const override { return m_now; }
    void setMs(double ms) { m_now = static_cast<Micros>(ms * 1000); }
    void spend(double ms) { m_now += static_cast<Micros>(ms * 1000); }
    void fire() { fireDue(); }
    Micros wokenFor() const { return m_wake; }

protected:
    void wakeAt(Micros due) override { m_wake = due; }

private:
    Micros m_now{0};
    Micros m_wake{-1};
};

struct Round : testing::Test {
    HandWokenClock clock;
    std::vector<std::string> log;
    void note(const char* what) {
        log.push_back(what + std::string("@") + std::to_string(clock.now() / 1000));
    }
};

TEST_F(Round, ATickThatFallsDueDuringALongHandlerComesInTheSameRound) {
    clock.start(100, [&] {
        note("scene");
        clock.spend(17);  // a hand-over that shows two windows
    });
    clock.setMs(5);
    clock.start(10, [&] { note("poll"); });  // due at 15, 25, ...
    clock.setMs(100);
    clock.fire();
    // The poll due at 15..95 collapses into one tick at 100, then the scene
    // works until 117; the poll due at 105 and 115 fires before the loop
    // gets back to paint.
    EXPECT_EQ(log, (std::vector<std::string>{"poll@100", "scene@100", "poll@117"}));
}

TEST_F(Round, AHandlerSlowerThanItsPeriodLetsTheEventLoopInAfterTwoTicks) {
    int ticks = 0;
    clock.start(10, [&] {
        ++ticks;
        clock.spend(35);
    });
    clock.setMs(10);
    clock.fire();
    EXPECT_EQ(ticks, 2);  // at 10, and at 45 for the periods missed meanwhile
    // Back to the loop at 80; the next tick keeps the phase.
    EXPECT_EQ(clock.now(), 80'000);
    EXPECT_EQ(clock.wokenFor(), 50'000);
}

TEST_F(Round, ATimerStartedInARoundWaitsForItsOwnPeriod) {
    clock.start(10, [&] {
        if (log.empty()) {
            clock.start(10, [&] { note("new"); });
        }
        note("old");
    });
    clock.setMs(10);
    clock.fire();
    EXPECT_EQ(log, (std::vector<std::string>{"old@10"}));
    clock.setMs(20);
    clock.fire();
    EXPECT_EQ(log, (std::vector<std::string>{"old@10", "old@20", "new@20"}));
}

}  // namespace
