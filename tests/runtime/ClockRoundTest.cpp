#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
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

// What one case does before the clock is woken: it starts timers, and its
// handlers note when they run and may work (spend time) around what they start.
struct Story {
    const char* name;
    std::function<void(Round&)> begin;
    std::vector<double> wakeUps;  // ms, one round each
    std::vector<std::string> log;
    Micros nextWakeUp;
};

void PrintTo(const Story& story, std::ostream* out) {
    *out << story.name;
}

class Rounds : public Round, public testing::WithParamInterface<Story> {};

TEST_P(Rounds, FireWhatIsDueAndCountEachTimerFromItsStart) {
    const Story& story = GetParam();
    story.begin(*this);
    for (double ms : story.wakeUps) {
        clock.setMs(ms);
        clock.fire();
    }
    EXPECT_EQ(log, story.log);
    EXPECT_EQ(clock.wokenFor(), story.nextWakeUp);
}

// A tick at 100 whose handler works `before` ms, starts a 1000-ms timer, then
// works `after` ms: the new count runs from the moment it was set.
std::function<void(Round&)> startsOneSecond(double before, double after) {
    return [=](Round& r) {
        auto starter = std::make_shared<clk::TimerId>();
        *starter = r.clock.start(100, [&r, starter, before, after] {
            r.clock.stop(*starter);
            r.note("starter");
            r.clock.spend(before);
            r.clock.start(1000, [&r] { r.note("second"); });
            r.clock.spend(after);
        });
    };
}

// A 1-ms poll started at 0 (due at 10, 20, ...) beside another timer.
std::function<void(Round&)> pollBeside(int otherMs) {
    return [=](Round& r) {
        r.clock.start(1, [&r] { r.note("poll"); });
        r.clock.start(otherMs, [&r] { r.note("other"); });
    };
}

INSTANTIATE_TEST_SUITE_P(
    Stories, Rounds,
    testing::Values(
        Story{"SetInATickOnTime", startsOneSecond(0, 0), {100}, {"starter@100"}, 1'100'000},
        Story{"SetInALateTick", startsOneSecond(0, 0), {103}, {"starter@103"}, 1'103'000},
        Story{"SetAfterLongWindowWork", startsOneSecond(40, 0), {100}, {"starter@100"}, 1'140'000},
        Story{"WorkAfterSettingDoesNotDelayIt",
              startsOneSecond(0, 40),
              {100},
              {"starter@100"},
              1'100'000},
        Story{"SetByAHandlerOutsideATick",
              [](Round& r) {
                  r.clock.setMs(50);
                  r.clock.start(100, [&r] { r.note("timer"); });
                  r.clock.spend(30);  // the windows it showed are built
              },
              {150},
              {"timer@150"},
              250'000},
        Story{"PollStartedInARoundWaitsForTheNext",
              [](Round& r) {
                  r.clock.start(100, [&r] {
                      r.note("starter");
                      r.clock.start(1, [&r] { r.note("poll"); });
                      r.clock.spend(15);  // due at 110, inside this round
                  });
              },
              {100, 120},
              {"starter@100", "poll@120"},
              130'000},
        Story{"PollStartedOutsideWaitsTheResolution",
              [](Round& r) {
                  r.clock.setMs(5);
                  r.clock.start(2, [&r] { r.note("poll"); });
              },
              {7, 14, 15},
              {"poll@15"},
              25'000},
        Story{"PollNotDueWaitsForItsOwnWakeUp",
              pollBeside(25),
              {10, 20, 25, 30},
              {"poll@10", "poll@20", "other@25", "poll@30"},
              40'000},
        Story{"PollDueWithAnotherTimerSharesItsWakeUp",
              pollBeside(20),
              {10, 20},
              {"poll@10", "poll@20", "other@20"},
              30'000},
        Story{"PollsAloneLookOnce",
              [](Round& r) {
                  r.clock.start(1, [&r] { r.note("a"); });
                  r.clock.start(2, [&r] { r.note("b"); });
              },
              {10},
              {"a@10", "b@10"},
              20'000},
        Story{"MissedPeriodsCollapseAndKeepThePhase",
              pollBeside(1000),
              {10, 47, 50},
              {"poll@10", "poll@47", "poll@50"},
              60'000}),
    [](const auto& info) { return info.param.name; });

}  // namespace
