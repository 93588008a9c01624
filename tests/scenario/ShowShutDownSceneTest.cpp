#include "tests/scenario/ScenarioTest.h"

namespace {

// The jump to the shutdown scene runs twice in a real run: once when the
// folder view finishes, once when "Deleting..." goes. Its loads and unloads are
// counted as they happen, since a form unloaded and loaded again in one run
// looks the same afterwards.
class ShutDownScene : public ScenarioTest {};

TEST_F(ShutDownScene, FormsNeverMadeAreMadeButNotLoaded) {
    runtime().dispatch([] { frmMain->Show(); });  // keeps the program running
    watchLives();
    runtime().dispatch([] { Terminate::ShowShutDownScene(); });
    ASSERT_NE(frmDel.existing(), nullptr);
    ASSERT_NE(frmDelAsk.existing(), nullptr);
    ASSERT_NE(frmDelShow.existing(), nullptr);
    EXPECT_EQ(lives(), "+frmShutDown +frmBlack");
    EXPECT_EQ(loaded(), "frmMain frmShutDown frmBlack");
}

TEST_F(ShutDownScene, ASecondRunLoadsAndUnloadsNothing) {
    runtime().dispatch([] {
        frmMain->Show();
        Terminate::ShowShutDownScene();
    });
    frmBlack->lblGame.Caption = "";
    watchLives();
    runtime().dispatch([] { Terminate::ShowShutDownScene(); });
    EXPECT_EQ(lives(), "");
    EXPECT_EQ(loaded(), "frmMain frmShutDown frmBlack");
    EXPECT_FALSE(frmShutDown->auth);
    EXPECT_EQ(frmBlack->lblGame.Caption(), "") << "the dialog's unload ran";
    EXPECT_TRUE(frmShutDown->Visible());
    EXPECT_TRUE(frmBlack->Visible());
    EXPECT_TRUE(messageBoxes.empty());
}

TEST_F(ShutDownScene, TheDeletingDialogRefusesTheFirstRunAndClosesOnItsNextTick) {
    runtime().dispatch([] { frmDel->Show(); });
    watchLives();
    runtime().dispatch([] { Terminate::ShowShutDownScene(); });
    EXPECT_EQ(lives(), "+frmShutDown +frmBlack");
    frmDel->lblGo.Caption = "";
    clock.advance(clk::Clock::kResolutionMs);
    // Its unload runs the jump a second time, which loads nothing more.
    EXPECT_EQ(lives(), "+frmShutDown +frmBlack -frmDel");
    EXPECT_EQ(loaded(), "frmShutDown frmBlack");
}

}  // namespace
