#include <vector>

#include "platform/forms/Forms.h"
#include "tests/support/RuntimeTest.h"

using namespace forms;

namespace {

// A form with one timer that notes the virtual time of each tick.
class Ticking final : public Form {
public:
    Ticking() : Form({.Caption = "Ticking", .ClientWidth = 1000, .ClientHeight = 1000}) {}

    Timer Timer1{*this, {.Interval = 100}, [this] { Timer1_Timer(); }};
    Timer Idle{*this, {.Interval = 0}, [this] { ticks.push_back(-1); }};

    std::vector<double> ticks;
    std::function<void()> onTick;

private:
    void Timer1_Timer() {
        ticks.push_back(static_cast<double>(Runtime::instance().clock().now()) / 1000.0);
        if (onTick) {
            onTick();
        }
    }
};

FormRef<Ticking> ticking;
FormRef<Ticking> keeper;

class Timers : public testing_support::RuntimeTest {
protected:
    Ticking& shown() {
        Ticking& form = ticking.get();
        form.Show();
        return form;
    }
};

using Ms = std::vector<double>;

TEST_F(Timers, ADesignIntervalStartsAtLoadAndAZeroOneWaits) {
    Ticking& form = shown();
    clock.advance(350);
    EXPECT_EQ(form.ticks, (Ms{100, 200, 300}));
}

struct IntervalChange {
    const char* name;
    double at;
    int interval;
    Ms expected;
};

class IntervalChanges : public Timers, public ::testing::WithParamInterface<IntervalChange> {};

TEST_P(IntervalChanges, SettingTheIntervalStopsOrRestartsTheCount) {
    const IntervalChange& c = GetParam();
    Ticking& form = shown();
    clock.advanceTo(c.at);
    form.Timer1.Interval = c.interval;
    clock.advanceTo(500);
    EXPECT_EQ(form.ticks, c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Intervals, IntervalChanges,
    ::testing::Values(IntervalChange{"ZeroStops", 150, 0, {100}},
                      IntervalChange{"SameValueRestartsTheCount", 150, 100, {100, 250, 350, 450}},
                      IntervalChange{"NewPeriod", 120, 200, {100, 320}}),
    [](const auto& info) { return info.param.name; });

// A click or a key runs a handler outside any tick: the count it starts runs
// from the moment the interval is set, not from when the handler is done.
TEST_F(Timers, AnIntervalSetByAHandlerCountsFromTheMomentItIsSet) {
    Ticking& form = shown();
    clock.advanceTo(50);
    runtime().dispatch([&] {
        form.Timer1.Interval = 100;
        clock.spend(30);  // the handler works on
    });
    clock.advanceTo(400);
    EXPECT_EQ(form.ticks, (Ms{150, 250, 350}));
}

TEST_F(Timers, IntervalsBelowTheResolutionTickAtTheResolution) {
    Ticking& form = shown();
    clock.advanceTo(450);
    form.Timer1.Interval = 1;
    clock.advanceTo(500);
    Ms expected{100, 200, 300, 400};
    for (double at = 450 + clk::Clock::kResolutionMs; at <= 500; at += clk::Clock::kResolutionMs) {
        expected.push_back(at);
    }
    EXPECT_EQ(form.ticks, expected);
}

TEST_F(Timers, NoTickReachesAnUnloadedForm) {
    keeper->Show();
    Ticking& form = shown();
    clock.advance(150);
    runtime().dispatch([&] { Unload(form); });
    clock.advance(1000);
    EXPECT_EQ(form.ticks, (Ms{100}));
    EXPECT_FALSE(form.Timer1.isCounting());
}

TEST_F(Timers, ATickDueDuringABusyHandlerComesOnceAfterIt) {
    Ticking& form = shown();
    bool busy = true;
    form.onTick = [&] {
        if (busy) {
            busy = false;
            clock.spend(350);  // three more periods fall due meanwhile
        }
    };
    clock.advanceTo(800);
    // 100 runs to 450; the ticks due at 200, 300 and 400 come as one at 450,
    // then the period keeps its phase.
    EXPECT_EQ(form.ticks, (Ms{100, 450, 500, 600, 700, 800}));
}

TEST_F(Timers, TimersOfSeveralFormsInterleaveByDueTime) {
    Ticking& a = shown();
    Ticking& b = keeper.get();
    clock.advanceTo(50);
    b.Show();
    b.Timer1.Interval = 70;
    std::vector<char> order;
    a.onTick = [&] { order.push_back('a'); };
    b.onTick = [&] { order.push_back('b'); };
    clock.advanceTo(260);
    // a at 100 and 200; b restarted at 50 with 70 ms: 120, 190, 260.
    EXPECT_EQ(order, (std::vector<char>{'a', 'b', 'b', 'a', 'b'}));
}

}  // namespace
