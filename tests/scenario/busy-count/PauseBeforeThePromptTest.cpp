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
    // The signal is seen at the first poll; the letter timer's last tick puts
    // the last dot up.
    const double lastDot = scenario_timeline::letterTick(clk::Clock::kResolutionMs,
                                                         scenario_timeline::timers().typingTicks);
    const QString message = scenario_timeline::message();
    clock.advanceTo(lastDot - 1);
    ASSERT_EQ(typedSoFar(), message.chopped(1));
    clock.advanceTo(lastDot);
    ASSERT_EQ(typedSoFar(), message);
    EXPECT_DOUBLE_EQ(clock.nowMs(), lastDot + kCount) << "the last tick was not busy counting";
    const double blink = scenario_timeline::timers().blinkMs;
    clock.advanceTo(lastDot + kCount + blink - 0.1);
    EXPECT_FALSE(frmBlack->lblnxt.Visible);
    EXPECT_FALSE(frmBlack->Text1.Enabled);
    clock.advanceTo(lastDot + kCount + blink);
    EXPECT_TRUE(frmBlack->lblnxt.Visible);
    EXPECT_TRUE(frmBlack->Text1.Enabled);
}

}  // namespace
