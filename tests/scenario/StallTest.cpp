#include "tests/scenario/ScenarioTest.h"

// The program stopped for 10 s (a debugger, a suspended session, a loaded
// machine) and continued: what fell due meanwhile happens once, late, and
// every screen after that stands its full interval, since a timer counts
// from the moment its interval is set.
namespace {

constexpr double kStall = 10000;
constexpr double kPoll = clk::Clock::kResolutionMs;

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
INSTANTIATE_TEST_SUITE_P(Scenario, Stall,
                         ::testing::Values(StallCase{"DuringTheSplash",
                                                     500,
                                                     {{10500, "frmDelAsk"},
                                                      {15499.9, "frmDelAsk"},
                                                      {15500, "frmDelShow"},
                                                      {15600, "frmDelShow frmDel"},
                                                      {19499.9, "frmDelShow frmDel"},
                                                      {19500 + kPoll, "frmShutDown frmBlack"},
                                                      {29499.9, "frmShutDown frmBlack"},
                                                      {29500 + kPoll, "frmBlack"}}},
                                           StallCase{"DuringTheQuestion",
                                                     3000,
                                                     {{13000, "frmDelShow"},
                                                      {13100, "frmDelShow frmDel"},
                                                      {16999.9, "frmDelShow frmDel"},
                                                      {17000 + kPoll, "frmShutDown frmBlack"},
                                                      {26999.9, "frmShutDown frmBlack"},
                                                      {27000 + kPoll, "frmBlack"}}},
                                           StallCase{
                                               "DuringTheDim",
                                               15000,
                                               {{25000 + kPoll, "frmBlack"}, {40000, "frmBlack"}}}),
                         [](const auto& info) { return std::string(info.param.name); });

// After a stall in the dim, the black screen still waits its 5 s before
// typing, and types a letter each 150 ms.
TEST_F(ScenarioTest, AfterAStallInTheDimTheMessageKeepsItsPace) {
    start();
    clock.advanceTo(15000);
    clock.spend(kStall);
    clock.advance(0);
    clock.advanceTo(25000 + kPoll);
    ASSERT_EQ(loaded(), "frmBlack");
    const double go = clock.nowMs();
    clock.advanceTo(go + 5150 - 0.1);
    EXPECT_FALSE(frmBlack->Label1.Visible()) << "typed before 5 s and one interval";
    clock.advanceTo(go + 5150 + kPoll);
    EXPECT_TRUE(frmBlack->Label1.Visible());
    EXPECT_FALSE(frmBlack->Label2.Visible());
    clock.advanceTo(go + 5300 + kPoll);
    EXPECT_TRUE(frmBlack->Label2.Visible());
}

}  // namespace
