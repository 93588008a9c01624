#include "tests/scenario/FailureScene.h"
#include "tests/scenario/busy-count/CountInVirtualTime.h"

namespace {

// The black screen counts to 50000 after the last dot, and only then arms the
// blink of its prompt: on a machine that counts a step a microsecond, the
// prompt comes 50 ms later than the blink timer alone would bring it.
class PauseBeforeThePrompt : public scenario::FailureScene {};

TEST_F(PauseBeforeThePrompt, LastsTheCountOfFiftyThousandSteps) {
    constexpr double kCount = 50000 * kVirtualMsPerCountStep;
    inHandler([] { frmBlack->Show(); });
    writeSignal("go");
    // The signal is seen at the first poll; the letters start 5 s later, one
    // each 150 ms, and the 29th tick puts the last dot up.
    const double lastDot = clk::Clock::kResolutionMs + 5000 + 29 * 150;
    clock.advanceTo(lastDot - 1);
    ASSERT_FALSE(frmBlack->Label26.Visible);
    clock.advanceTo(lastDot);
    ASSERT_TRUE(frmBlack->Label26.Visible);
    EXPECT_DOUBLE_EQ(clock.nowMs(), lastDot + kCount) << "the last tick was not busy counting";
    clock.advanceTo(lastDot + kCount + 99.9);
    EXPECT_FALSE(frmBlack->lblnxt.Visible);
    EXPECT_FALSE(frmBlack->Text1.Enabled);
    clock.advanceTo(lastDot + kCount + 100);
    EXPECT_TRUE(frmBlack->lblnxt.Visible);
    EXPECT_TRUE(frmBlack->Text1.Enabled);
}

}  // namespace
