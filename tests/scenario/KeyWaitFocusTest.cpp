#include <QTest>
#include <QWidget>
#include <functional>

#include "platform/forms/KeyWaitFocus.h"
#include "tests/scenario/FailureScene.h"

// The full-screen pages that wait for a key take the keyboard back from
// another program's window, as the shutdown dialog takes it back every
// 900 ms, and never sooner.
namespace {

using scenario::FailureScene;
using scenario::keyTarget;

// The black screen's times, as in its own tests: "go" seen at the clock's
// resolution, the typing 5 s later, 29 letter ticks, the prompt 100 ms on.
constexpr double kTypingStarts = clk::Clock::kResolutionMs + 5000;
constexpr double kPromptBlinks = kTypingStarts + 29 * 150 + 100;
constexpr double kReclaim = forms::KeyWaitFocus::kReclaimMs;

struct LossCase {
    const char* name;
    // Which page, brought up from nothing at 0 ms.
    bool awareness;
    double lostAt;
    // When the page has the focus again: the first 900-ms mark after the loss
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
    EXPECT_EQ(activeWindow(), &m_other) << "fought for the focus more often than every 900 ms";
    clock.advanceTo(GetParam().backAt + kReclaim);
    EXPECT_EQ(activeWindow(), windowOf(page()));
}

INSTANTIATE_TEST_SUITE_P(
    Pages, PageLosesTheFocus,
    ::testing::Values(
        LossCase{"AwarenessArmed", true, 2100, 2100 + kReclaim},
        // Ticks at 1400 (still locked) and 2300 (armed at 2000).
        LossCase{"AwarenessLocked", true, 500, 500 + 2 * kReclaim},
        LossCase{"BlackBlinking", false, kPromptBlinks + 300, kPromptBlinks + 300 + kReclaim},
        // Five ticks through the typing; the prompt blinks before the fifth.
        LossCase{"BlackTyping", false, kTypingStarts + 100, kTypingStarts + 100 + 5 * kReclaim}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FailureScene, TheDimmedScreenLeavesTheFocusWhereItIs) {
    QWidget other;
    inHandler([] { frmBlack->Show(); });
    other.show();
    other.activateWindow();
    ASSERT_EQ(activeWindow(), &other);
    clock.advanceTo(5000);
    EXPECT_EQ(activeWindow(), &other) << "the black screen took the focus while translucent";
    other.hide();
}

TEST_F(FailureScene, AKeyEndsTheAwarenessPageItTookTheFocusBackFor) {
    QWidget other;
    inHandler([] { frmAbt->Show(); });
    clock.advanceTo(2500);
    other.show();
    other.activateWindow();
    ASSERT_EQ(activeWindow(), &other);
    clock.advanceTo(2500 + kReclaim);
    ASSERT_EQ(activeWindow(), windowOf(frmAbt));
    QTest::keyPress(keyTarget(frmAbt), Qt::Key_Space);
    QTest::keyRelease(keyTarget(frmAbt), Qt::Key_Space);
    settle();
    other.hide();
    EXPECT_TRUE(runtime().ended());
    EXPECT_EQ(runtime().exitCode(), 0);
}

}  // namespace
