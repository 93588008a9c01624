#include "tests/scenario/ScenarioTest.h"

// The program stopped for 10 s (a debugger, a suspended session, a loaded
// machine) and continued: what fell due meanwhile happens once, late, and
// every screen after that stands its full interval, since a timer counts
// from the moment its interval is set.
namespace {

namespace timeline = scenario_timeline;

// As long as a debugger or a suspended session might hold the program.
constexpr double kStall = 10000;
constexpr double kPoll = clk::Clock::kResolutionMs;
constexpr double kJustBefore = 0.1;

struct Moment {
    double at;
    const char* loaded;
};

struct StallCase {
    const char* name;
    double stalledAt;
    std::vector<Moment> after;
};

void PrintTo(const StallCase& c, std::ostream* out) {
    *out << c.name;
}

class Stall : public ScenarioTest, public ::testing::WithParamInterface<StallCase> {};

TEST_P(Stall, EveryLaterScreenStandsItsFullInterval) {
    start();
    clock.advanceTo(GetParam().stalledAt);
    // Nothing runs while the program is stopped; the clock jumps.
    clock.spend(kStall);
    clock.advance(0);
    for (const Moment& moment : GetParam().after) {
        clock.advanceTo(moment.at);
        EXPECT_EQ(loaded(), moment.loaded) << "at " << moment.at << " ms";
    }
}

// Resumed at R, the screen that was due meanwhile goes at R; the times after
// it are those of the whole road counted from R.
std::vector<StallCase> stalls() {
    const timeline::Timers& t = timeline::timers();
    const timeline::Moments& due = timeline::moments();
    const double bars = (t.fileBarTicks + t.folderBarTicks) * t.barTickMs;
    // From the folder view's show on, with no input.
    const auto fromTheView = [&](double view) -> std::vector<Moment> {
        return {{view, "frmDelShow"},
                {view + t.barTickMs, "frmDelShow frmDel"},
                {view + bars - kJustBefore, "frmDelShow frmDel"},
                {view + bars + kPoll, "frmShutDown frmBlack"},
                {view + bars + t.shutDownMs - kJustBefore, "frmShutDown frmBlack"},
                {view + bars + t.shutDownMs + kPoll, "frmBlack"}};
    };
    const double inTheSplash = due.questionShown / 3;
    const double inTheQuestion = due.questionShown + t.questionMs * 0.3;
    const double inTheDim = due.sceneShown + t.shutDownMs * 0.45;
    std::vector<Moment> afterTheSplash{
        {inTheSplash + kStall, "frmDelAsk"},
        {inTheSplash + kStall + t.questionMs - kJustBefore, "frmDelAsk"}};
    for (const Moment& m : fromTheView(inTheSplash + kStall + t.questionMs)) {
        afterTheSplash.push_back(m);
    }
    return {
        StallCase{"DuringTheSplash", inTheSplash, afterTheSplash},
        StallCase{"DuringTheQuestion", inTheQuestion, fromTheView(inTheQuestion + kStall)},
        StallCase{"DuringTheDim",
                  inTheDim,
                  {{inTheDim + kStall + kPoll, "frmBlack"}, {inTheDim + 2.5 * kStall, "frmBlack"}}},
    };
}

INSTANTIATE_TEST_SUITE_P(Scenario, Stall, ::testing::ValuesIn(stalls()),
                         [](const auto& info) { return std::string(info.param.name); });

// After a stall in the dim, the black screen still waits its time before
// typing, and types at its pace.
TEST_F(ScenarioTest, AfterAStallInTheDimTheMessageKeepsItsPace) {
    const double inTheDim = timeline::moments().sceneShown + timeline::timers().shutDownMs * 0.45;
    start();
    clock.advanceTo(inTheDim);
    clock.spend(kStall);
    clock.advance(0);
    clock.advanceTo(inTheDim + kStall + kPoll);
    ASSERT_EQ(loaded(), "frmBlack");
    const double go = clock.nowMs();
    clock.advanceTo(timeline::letterTick(go, 1) - kJustBefore);
    EXPECT_EQ(typedSoFar(), "") << "typed before the wait and one interval";
    clock.advanceTo(timeline::letterTick(go, 1) + kPoll);
    EXPECT_EQ(typedSoFar(), timeline::message().left(1));
    clock.advanceTo(timeline::letterTick(go, 2) + kPoll);
    EXPECT_EQ(typedSoFar(), timeline::message().left(2));
}

}  // namespace
