#include <QTest>
#include <QWidget>
#include <cmath>
#include <functional>

#include "platform/forms/KeyWaitFocus.h"
#include "tests/scenario/FailureScene.h"

// The full-screen pages that wait for a key take the keyboard back from
// another program's window at the pace the shutdown dialog takes it back,
// and never sooner.
namespace {

using scenario::FailureScene;
using scenario::keyTarget;

namespace timeline = scenario_timeline;

// The black screen's times, as in its own tests: "go" seen at the clock's
// resolution, the typing after the wait, the prompt after the last letter.
constexpr double kSignalSeen = clk::Clock::kResolutionMs;
constexpr double kReclaim = forms::KeyWaitFocus::kReclaimMs;

// A page that lost the focus at lostAt takes it back at the first reclaim
// mark, counted from the loss, at which it waits for its key (from armedAt).
double firstReclaimOnceArmed(double lostAt, double armedAt) {
    return lostAt + std::max(1.0, std::ceil((armedAt - lostAt) / kReclaim)) * kReclaim;
}

struct LossCase {
    const char* name;
    // Which page, brought up from nothing at 0 ms.
    bool awareness;
    double lostAt;
    // When the page has the focus again: the first reclaim mark after the loss
    // at which it waits for its key.
    double backAt;
};

void PrintTo(const LossCase& c, std::ostream* out) {
    *out << c.name;
}

class PageLosesTheFocus : public FailureScene, public ::testing::WithParamInterface<LossCase> {
protected:
    void SetUp() override {
        FailureScene::SetUp();
        m_other.setWindowTitle("another program");
        m_other.resize(200, 100);
    }
    void TearDown() override {
        m_other.hide();
        FailureScene::TearDown();
    }

    forms::Form& page() {
        if (GetParam().awareness) {
            return *frmAbt;
        }
        return *frmBlack;
    }
    void bringUpPage() {
        if (GetParam().awareness) {
            inHandler([] { frmAbt->Show(); });
        } else {
            inHandler([] { frmBlack->Show(); });
            writeSignal("go");
        }
    }
    void takeFocusAway() {
        m_other.show();
        m_other.activateWindow();
        ASSERT_EQ(activeWindow(), &m_other);
    }

    QWidget m_other;
};

TEST_P(PageLosesTheFocus, TakesItBackOnceItWaitsForItsKeyAndNoSooner) {
    bringUpPage();
    clock.advanceTo(GetParam().lostAt);
    ASSERT_EQ(activeWindow(), windowOf(page()));
    takeFocusAway();
    clock.advanceTo(GetParam().backAt - 1);
    EXPECT_EQ(activeWindow(), &m_other) << "taken back before " << GetParam().backAt << " ms";
    clock.advanceTo(GetParam().backAt);
    EXPECT_EQ(activeWindow(), windowOf(page())) << "not taken back at " << GetParam().backAt;

    // Lost again at once: the next recapture comes a whole interval later.
    takeFocusAway();
    clock.advanceTo(GetParam().backAt + kReclaim - 1);
    EXPECT_EQ(activeWindow(), &m_other) << "fought for the focus between two reclaims";
    clock.advanceTo(GetParam().backAt + kReclaim);
    EXPECT_EQ(activeWindow(), windowOf(page()));
}

// Each loss in the middle of its phase.
std::vector<LossCase> losses() {
    const double keyGuard = timeline::timers().keyGuardMs;
    const double typingStarts = timeline::letterTick(kSignalSeen, 0);
    const double promptBlinks = timeline::promptShown(kSignalSeen, 0);
    const double letterMs = timeline::timers().letterMs;
    return {
        LossCase{"AwarenessArmed", true, keyGuard + kReclaim / 9,
                 firstReclaimOnceArmed(keyGuard + kReclaim / 9, keyGuard)},
        LossCase{"AwarenessLocked", true, keyGuard / 4,
                 firstReclaimOnceArmed(keyGuard / 4, keyGuard)},
        LossCase{"BlackBlinking", false, promptBlinks + kReclaim / 3,
                 firstReclaimOnceArmed(promptBlinks + kReclaim / 3, promptBlinks)},
        LossCase{"BlackTyping", false, typingStarts + letterMs / 2,
                 firstReclaimOnceArmed(typingStarts + letterMs / 2, promptBlinks)},
    };
}

INSTANTIATE_TEST_SUITE_P(Pages, PageLosesTheFocus, ::testing::ValuesIn(losses()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FailureScene, TheDimmedScreenLeavesTheFocusWhereItIs) {
    QWidget other;
    inHandler([] { frmBlack->Show(); });
    other.show();
    other.activateWindow();
    ASSERT_EQ(activeWindow(), &other);
    clock.advanceTo(timeline::timers().shutDownMs / 2.0);
    EXPECT_EQ(activeWindow(), &other) << "the black screen took the focus while translucent";
    other.hide();
}

TEST_F(FailureScene, AKeyEndsTheAwarenessPageItTookTheFocusBackFor) {
    QWidget other;
    inHandler([] { frmAbt->Show(); });
    const double lostAt = timeline::timers().keyGuardMs + kReclaim / 2;
    clock.advanceTo(lostAt);
    other.show();
    other.activateWindow();
    ASSERT_EQ(activeWindow(), &other);
    clock.advanceTo(lostAt + kReclaim);
    ASSERT_EQ(activeWindow(), windowOf(frmAbt));
    QTest::keyPress(keyTarget(frmAbt), Qt::Key_Space);
    QTest::keyRelease(keyTarget(frmAbt), Qt::Key_Space);
    settle();
    other.hide();
    EXPECT_TRUE(runtime().ended());
    EXPECT_EQ(runtime().exitCode(), 0);
}

}  // namespace
