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

// A 1-ms poll ticks at the resolution, but what another handler signals it
// sees in the same round, and from that shared wake-up it counts afresh.
TEST_F(Round, APollLooksRightAfterAnotherTimersHandlerAndSharesItsWakeUp) {
    clock.start(1, [&] { note("poll"); });  // due at 10, 20, 30, ...
    clock.setMs(5);
    clock.start(20, [&] { note("signal"); });  // due at 25, 45, ...
    for (double ms : {10, 20, 25}) {
        clock.setMs(ms);
        clock.fire();
    }
    EXPECT_EQ(log, (std::vector<std::string>{"poll@10", "poll@20", "signal@25", "poll@25"}));
    EXPECT_EQ(clock.wokenFor(), 35'000) << "no wake-up at 30 for the poll alone";
    for (double ms : {35, 45}) {
        clock.setMs(ms);
        clock.fire();
    }
    EXPECT_EQ(log, (std::vector<std::string>{"poll@10", "poll@20", "signal@25", "poll@25",
                                             "poll@35", "poll@45", "signal@45", "poll@45"}));
}

TEST_F(Round, PollsAloneDoNotLookTwice) {
    clock.start(1, [&] { note("a"); });
    clock.start(2, [&] { note("b"); });
    clock.setMs(10);
    clock.fire();
    EXPECT_EQ(log, (std::vector<std::string>{"a@10", "b@10"}));
}

// Times started in a tick, after some of the runtime's own window building
// and some of the program's work: only the program's work delays the count.
struct StartAfterWork {
    const char* name;
    double runtimeMs;
    double programMs;
    Micros due;
};

class StartsInATick : public Round, public testing::WithParamInterface<StartAfterWork> {};

TEST_P(StartsInATick, CountFromTheDueTimePlusTheProgramsWork) {
    const StartAfterWork& c = GetParam();
    clk::TimerId first = 0;
    first = clock.start(100, [&] {
        clock.stop(first);
        {
            const clk::Clock::RuntimeWork building(clock);
            clock.spend(c.runtimeMs);
        }
        clock.spend(c.programMs);
        clock.start(1000, [] {});
    });
    clock.setMs(103);  // delivered 3 ms late
    clock.fire();
    EXPECT_EQ(clock.nextDue(), c.due);
    EXPECT_EQ(clock.wokenFor(), c.due);
}

// Outside a tick (start-up, a click), a handler's timers count from its end,
// when the windows it showed are ready; inside a tick the hold does nothing.
TEST_F(Round, AHandlerFromOutsideStartsItsTimersAtItsEnd) {
    clock.setMs(50);
    {
        const clk::Clock::StartsCountFromEnd counting(clock);
        clock.start(100, [] {});
        clock.spend(30);  // the window is built and shown
        EXPECT_EQ(clock.wokenFor(), -1) << "woken before the count is known";
    }
    EXPECT_EQ(clock.nextDue(), 180'000);
    EXPECT_EQ(clock.wokenFor(), 180'000);
}

TEST_F(Round, InsideATickTheHoldChangesNothing) {
    clk::TimerId once = 0;
    once = clock.start(700, [&] {
        clock.stop(once);
        const clk::Clock::StartsCountFromEnd counting(clock);
        clock.start(1000, [] {});
        clock.spend(40);
    });
    clock.setMs(700);
    clock.fire();
    EXPECT_EQ(clock.nextDue(), 1'700'000);
}

INSTANTIATE_TEST_SUITE_P(Work, StartsInATick,
                         testing::Values(StartAfterWork{"None", 0, 0, 1'100'000},
                                         StartAfterWork{"RuntimeOnly", 12, 0, 1'100'000},
                                         StartAfterWork{"ProgramOnly", 0, 7, 1'107'000},
                                         StartAfterWork{"Both", 12, 7, 1'107'000}),
                         [](const auto& info) { return info.param.name; });

}  // namespace
