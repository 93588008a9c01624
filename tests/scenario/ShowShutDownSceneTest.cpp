#include "tests/scenario/ScenarioTest.h"

namespace {

// Counts Load, QueryUnload and Unload of every form through their visible effects:
// a second run must change nothing but the dialog's activation.
class ShutDownScene : public ScenarioTest {};

TEST_F(ShutDownScene, FormsNeverMadeAreMadeButNotLoaded) {
    runtime().dispatch([] {
        frmMain->Show();  // keeps the program running
        Terminate::ShowShutDownScene();
    });
    ASSERT_NE(frmDel.existing(), nullptr);
    ASSERT_NE(frmDelAsk.existing(), nullptr);
    ASSERT_NE(frmDelShow.existing(), nullptr);
    EXPECT_EQ(loaded(), "frmMain frmShutDown frmBlack");
}

TEST_F(ShutDownScene, ASecondRunLoadsAndUnloadsNothing) {
    runtime().dispatch([] {
        frmMain->Show();
        Terminate::ShowShutDownScene();
    });
    frmBlack->lblGame.Caption = "";
    const QString firstRun = loaded();
    const bool auth = frmShutDown->auth;
    runtime().dispatch([] { Terminate::ShowShutDownScene(); });
    EXPECT_EQ(loaded(), firstRun);
    EXPECT_EQ(frmShutDown->auth, auth);
    EXPECT_TRUE(frmShutDown->Visible());
    EXPECT_TRUE(frmBlack->Visible());
    EXPECT_TRUE(messageBoxes.empty());
}

TEST_F(ShutDownScene, TheDeletingDialogRefusesTheFirstRunAndClosesOnItsNextTick) {
    runtime().dispatch([] {
        frmDel->Show();
        Terminate::ShowShutDownScene();
    });
    EXPECT_EQ(loaded(), "frmDel frmShutDown frmBlack");
    frmDel->lblGo.Caption = "";
    clock.advance(clk::Clock::kResolutionMs);
    EXPECT_EQ(loaded(), "frmShutDown frmBlack");
}

}  // namespace
