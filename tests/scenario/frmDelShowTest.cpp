#include <cmath>

#include "platform/forms/FormWindow.h"
#include "tests/scenario/ScenarioTest.h"

namespace {

using namespace forms;

// The folder view from the moment the dialog hands over, at t = 0.
class FolderView : public ScenarioTest {
protected:
    void SetUp() override {
        ScenarioTest::SetUp();
        Terminate::gFolderName = "etc";
        runtime().dispatch([] {
            frmDelShow->Show();
            frmDelShow->Timer1.Interval = 100;
        });
    }
    static double rounded(float value) { return std::round(value * 1000.0) / 1000.0; }
};

struct BarMoment {
    int ticks;  // of the bar's timer
    const char* step;
    double width;
    double top;
    double height;
};

class BarOne : public FolderView, public ::testing::WithParamInterface<BarMoment> {};

TEST_P(BarOne, GrowsUpwardsOverTheFileListKeepingItsBottomEdge) {
    const BarMoment& m = GetParam();
    clock.advanceTo(100.0 * m.ticks);
    EXPECT_EQ(frmDelShow->step(), m.step);
    EXPECT_EQ(rounded(frmDelShow->Frame1.Width), m.width);
    EXPECT_EQ(rounded(frmDelShow->Frame1.Top), m.top);
    EXPECT_EQ(rounded(frmDelShow->Frame1.Height), m.height);
    if (m.ticks > 0) {
        EXPECT_NEAR(frmDelShow->Frame1.Top + frmDelShow->Frame1.Height, 4294.762, 0.001);
    }
}

INSTANTIATE_TEST_SUITE_P(Ticks, BarOne,
                         ::testing::Values(BarMoment{0, "", 3075, 4080, 50},
                                           BarMoment{1, "2", 3045, 3905.238, 389.524},
                                           BarMoment{2, "3", 3045, 3710.476, 584.286},
                                           BarMoment{20, "21", 3045, 204.761, 4090.001},
                                           BarMoment{21, "1", 3045, 204.761, 4090.001}));

class BarTwo : public FolderView, public ::testing::WithParamInterface<BarMoment> {};

TEST_P(BarTwo, GrowsOverTheFolderTreeAndTakesAShortLastStep) {
    const BarMoment& m = GetParam();
    clock.advanceTo(2100.0 + 100.0 * m.ticks);
    EXPECT_EQ(rounded(frmDelShow->Frame2.Top), m.top);
    EXPECT_EQ(rounded(frmDelShow->Frame2.Height), m.height);
    EXPECT_EQ(frmDelShow->step(), m.step);
}

INSTANTIATE_TEST_SUITE_P(Ticks, BarTwo,
                         ::testing::Values(BarMoment{0, "1", 1870, 4035, 194.762},
                                           BarMoment{1, "2", 1870, 3840.238, 389.524},
                                           BarMoment{18, "19", 1870, 529.285, 3700.477}));

TEST_F(FolderView, TheLastTickSignalsBeforeItGoesAndRunsTheShutdownJump) {
    clock.advanceTo(2100 + 1800);
    EXPECT_EQ(frmDel->lblGo.Caption(), "go");
    EXPECT_EQ(rounded(frmDelShow->Frame2.Top), 529.285);
    clock.advanceTo(2100 + 1900);
    // Signal blanked, view gone, shutdown scene up; "Deleting..." closes at its next poll.
    EXPECT_EQ(frmDel->lblGo.Caption(), "");
    EXPECT_EQ(loaded(), "frmDel frmShutDown frmBlack");
}

TEST_F(FolderView, ItListsTheFolderAndNamesItInTheTitle) {
    EXPECT_EQ(frmDelShow->Caption(), "C:\\etc");
    EXPECT_EQ(frmDelShow->File1.Path(), "C:\\etc");
    EXPECT_EQ(frmDelShow->Dir1.Path(), "C:\\etc");
}

TEST_F(FolderView, CloseRequestsAreRefusedWhileTheBarsRun) {
    clock.advanceTo(150);
    frmDelShow->window()->close();
    runtime().dispatch([] { Unload(*frmDelShow); });
    EXPECT_EQ(loaded(), "frmDelShow frmDel");
    clock.advanceTo(4000);
    EXPECT_EQ(loaded(), "frmDel frmShutDown frmBlack");
}

struct Restart {
    const char* name;
    double clickAt;
    double checkAt;
    const char* loadedAfter;
    double width;
};

class Command1Restarts : public FolderView, public ::testing::WithParamInterface<Restart> {};

TEST_P(Command1Restarts, BarOneFromItsStartWithTheNarrowerWidth) {
    const Restart& r = GetParam();
    clock.advanceTo(r.clickAt);
    runtime().dispatch([] { frmDelShow->Command1_Click(); });
    EXPECT_EQ(rounded(frmDelShow->Frame1.Height), 194.762);
    clock.advanceTo(r.checkAt);
    EXPECT_EQ(loaded(), r.loadedAfter);
    EXPECT_EQ(frmDelShow->Frame1.Width(), r.width);
}

INSTANTIATE_TEST_SUITE_P(Clicks, Command1Restarts,
                         ::testing::Values(
                             // Before the first tick: the step is "1", so no tick initialises and
                             // "Deleting..." is never shown by the view.
                             Restart{"BeforeTheFirstTick", 50, 150, "frmDelShow", 2955},
                             // During bar 1: a plain restart, 20 more growing ticks and a switch.
                             Restart{"DuringBarOne", 1050, 1050 + 2000, "frmDelShow frmDel", 2955}),
                         [](const auto& info) { return info.param.name; });

TEST_F(FolderView, ACommandOneClickDuringBarTwoRunsBothTimersOnOneCounter) {
    clock.advanceTo(2100 + 500);  // bar 2 at step "6"
    runtime().dispatch([] { frmDelShow->Command1_Click(); });
    // Both timers add one to the same counter; bar 2 finishes when it first
    // finds 20 or more, and its unload ends bar 1 with the form.
    clock.advanceTo(2100 + 500 + 1000);
    EXPECT_EQ(loaded(), "frmDel frmShutDown frmBlack");
}

}  // namespace
