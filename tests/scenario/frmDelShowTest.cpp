#include <cmath>
#include <optional>

#include "platform/forms/FormWindow.h"
#include "tests/scenario/ScenarioTest.h"

namespace {

using namespace forms;

// When the given tick of a bar's timer comes, counted from its start.
double tick(double n) {
    return n * scenario_timeline::timers().barTickMs;
}
// Bar 2's timer starts at bar 1's last tick.
double barTwoStarts() {
    return tick(scenario_timeline::timers().fileBarTicks);
}

// The folder view from the moment the dialog hands over, at t = 0.
class FolderView : public ScenarioTest {
protected:
    void SetUp() override {
        ScenarioTest::SetUp();
        Terminate::gFolderName = "etc";
        runtime().dispatch([] {
            frmDelShow->Show();
            frmDelShow->Timer1.Interval = scenario_timeline::timers().barTickMs;
        });
    }
    static double rounded(float value) { return std::round(value * 1000.0) / 1000.0; }
};

struct BarMoment {
    int ticks;  // of the bar's timer
    QString step;
    double width;
    double top;
    double height;
};

void PrintTo(const BarMoment& m, std::ostream* out) {
    *out << "tick " << m.ticks;
}

class BarOne : public FolderView, public ::testing::WithParamInterface<BarMoment> {};

TEST_P(BarOne, GrowsUpwardsOverTheFileListKeepingItsBottomEdge) {
    const BarMoment& m = GetParam();
    clock.advanceTo(tick(m.ticks));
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

class BarTwo : public FolderView, public ::testing::WithParamInterface<BarMoment> {
protected:
    static constexpr int kFinishingTick = 19;

    // Bar 2 after the given tick of its timer. The finishing tick unloads the
    // view, so its geometry is read where the view's unload brings up the
    // shutdown scene: after that, reading it would load the view afresh.
    BarMoment after(int ticks) {
        std::optional<BarMoment> atHandOver;
        runtime().setLifeWatch([&atHandOver](Form& form, FormLife life) {
            if (&form == frmShutDown.existing() && life == FormLife::Loaded) {
                atHandOver = now(kFinishingTick);
            }
        });
        clock.advanceTo(barTwoStarts() + tick(ticks));
        if (ticks < kFinishingTick) {
            return now(ticks);
        }
        EXPECT_TRUE(atHandOver.has_value()) << "the view finished without the shutdown scene";
        EXPECT_FALSE(frmDelShow->isLoaded());
        return atHandOver.value_or(BarMoment{});
    }

private:
    static BarMoment now(int ticks) {
        return {ticks, frmDelShow->step(), rounded(frmDelShow->Frame2.Width),
                rounded(frmDelShow->Frame2.Top), rounded(frmDelShow->Frame2.Height)};
    }
};

TEST_P(BarTwo, GrowsOverTheFolderTreeAndTakesAShortLastStep) {
    const BarMoment& m = GetParam();
    const BarMoment seen = after(m.ticks);
    EXPECT_EQ(seen.step.toStdString(), m.step.toStdString());
    EXPECT_EQ(seen.width, m.width);
    EXPECT_EQ(seen.top, m.top);
    EXPECT_EQ(seen.height, m.height);
    EXPECT_NEAR(seen.top + seen.height, 4229.762, 0.001) << "the bottom edge moved";
}

INSTANTIATE_TEST_SUITE_P(Ticks, BarTwo,
                         ::testing::Values(BarMoment{0, "1", 1870, 4035, 194.762},
                                           BarMoment{1, "2", 1870, 3840.238, 389.524},
                                           BarMoment{18, "19", 1870, 529.285, 3700.477},
                                           BarMoment{19, "20", 1870, 358.523, 3871.239}));

TEST_F(FolderView, TheLastTickSignalsBeforeItGoesAndRunsTheShutdownJump) {
    clock.advanceTo(barTwoStarts() + tick(18));
    EXPECT_EQ(frmDel->lblGo.Caption(), "go");
    EXPECT_EQ(rounded(frmDelShow->Frame2.Top), 529.285);
    clock.advanceTo(barTwoStarts() + tick(19));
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
    clock.advanceTo(tick(1.5));
    frmDelShow->window()->close();
    runtime().dispatch([] { Unload(*frmDelShow); });
    EXPECT_EQ(loaded(), "frmDelShow frmDel");
    clock.advanceTo(scenario_timeline::moments().sceneShown -
                    scenario_timeline::moments().viewShown);
    EXPECT_EQ(loaded(), "frmDel frmShutDown frmBlack");
}

// Command1 puts bar 1 back to its start with the narrower width, sets the step
// to "1" and starts its timer's interval afresh: the first tick after a click
// grows the bar, twenty grow it in all, and the twenty-first switches to bar 2.
struct Restart {
    const char* name;
    double clickAt;
    const char* loadedAfter;
};

void PrintTo(const Restart& r, std::ostream* out) {
    *out << r.name;
}

class Command1Restarts : public FolderView, public ::testing::WithParamInterface<Restart> {
protected:
    void expectBarOne(const char* step, double top, double height) {
        EXPECT_EQ(frmDelShow->step().toStdString(), step);
        EXPECT_EQ(frmDelShow->Frame1.Width(), 2955);
        EXPECT_EQ(rounded(frmDelShow->Frame1.Top), top);
        EXPECT_EQ(rounded(frmDelShow->Frame1.Height), height);
    }
};

TEST_P(Command1Restarts, BarOneFromItsStartWithTheNarrowerWidth) {
    const Restart& r = GetParam();
    clock.advanceTo(r.clickAt);
    runtime().dispatch([] { frmDelShow->Command1_Click(); });
    expectBarOne("1", 4100, 194.762);
    clock.advanceTo(r.clickAt + tick(1) - 0.1);
    expectBarOne("1", 4100, 194.762);
    clock.advanceTo(r.clickAt + tick(1));
    expectBarOne("2", 3905.238, 389.524);
    clock.advanceTo(r.clickAt + tick(20));
    expectBarOne("21", 204.761, 4090.001);
    EXPECT_FALSE(frmDelShow->Timer2.isCounting());
    clock.advanceTo(r.clickAt + tick(21));
    EXPECT_EQ(frmDelShow->step(), "1");
    EXPECT_FALSE(frmDelShow->Timer1.isCounting());
    EXPECT_EQ(frmDelShow->Timer2.Interval(), scenario_timeline::timers().barTickMs);
    EXPECT_EQ(rounded(frmDelShow->Frame2.Top), 4035);
    EXPECT_EQ(loaded(), r.loadedAfter);
}

INSTANTIATE_TEST_SUITE_P(Clicks, Command1Restarts,
                         ::testing::Values(
                             // Before the first tick: the step is "1", so no tick initialises and
                             // "Deleting..." is never shown by the view.
                             Restart{"BeforeTheFirstTick", tick(0.5), "frmDelShow"},
                             // During bar 1, between two of its ticks.
                             Restart{"DuringBarOne", tick(10.5), "frmDelShow frmDel"}),
                         [](const auto& info) { return info.param.name; });

TEST_F(FolderView, ACommandOneClickDuringBarTwoRunsBothTimersOnOneCounter) {
    const double clickAt = barTwoStarts() + tick(5);  // bar 2 at step "6"
    clock.advanceTo(clickAt);
    ASSERT_FALSE(frmDelShow->Timer1.isCounting());
    runtime().dispatch([] { frmDelShow->Command1_Click(); });
    EXPECT_EQ(frmDelShow->step(), "1");
    EXPECT_EQ(frmDelShow->Timer1.Interval(), scenario_timeline::timers().barTickMs);
    // Both timers add one to the same counter, so it climbs by two each
    // tick: bar 2 finds 19 or 20 ten ticks on, and its unload ends bar 1
    // with the form.
    clock.advanceTo(clickAt + tick(1));
    EXPECT_EQ(frmDelShow->step(), "3");
    EXPECT_EQ(rounded(frmDelShow->Frame1.Height), 389.524) << "bar 1 grows anew from its start";
    clock.advanceTo(clickAt + tick(10) - 0.1);
    EXPECT_EQ(loaded(), "frmDelShow frmDel");
    clock.advanceTo(clickAt + tick(10));
    EXPECT_EQ(loaded(), "frmDel frmShutDown frmBlack");
}

}  // namespace
