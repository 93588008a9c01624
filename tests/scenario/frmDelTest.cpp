/*
 * Tests for the deleting dialog: show sets Terminate::gFolderName and then shows and focuses
 * frmDel through the runtime's dispatch, so the form reads the name when it loads. The tests then
 * move the virtual clock and check which forms are loaded.
 */
#include <QAbstractButton>

#include "forms/deletion/mAVICtrlState.h"
#include "platform/forms/FormWindow.h"
#include "tests/scenario/ScenarioTest.h"

namespace {

using namespace forms;

class DeletingDialog : public ScenarioTest {
protected:
    void show(const QString& folder) {
        Terminate::gFolderName = folder;
        runtime().dispatch([] {
            frmDel->Show();
            frmDel->SetFocus();
        });
    }
};

TEST_F(DeletingDialog, NamesTheFolderAndOpensAtItsDesignPlace) {
    show("etc");
    EXPECT_EQ(frmDel->Label1.Caption(), "Deleting etc and all its contents");
    const QPoint client = frmDel->window()->mapToGlobal(frmDel->window()->clientOffset());
    // The expected client origin is the design position divided by 15: 630 / 15 = 42 and 1005 / 15
    // = 67.
    EXPECT_EQ(client, QPoint(630 / 15, 1005 / 15));
    EXPECT_NE(mAVICtrl::state().mAnimWindow, 0u);
}

TEST_F(DeletingDialog, AnEmptyFolderNameLeavesTwoBlanksInARow) {
    show("");
    EXPECT_EQ(frmDel->Label1.Caption(), "Deleting  and all its contents");
}

TEST_F(DeletingDialog, CancelAndCloseRequestsDoNothing) {
    show("etc");
    frmDel->Command1.widget()->setFocus();
    runtime().dispatch([] { static_cast<QAbstractButton*>(frmDel->Command1.widget())->click(); });
    frmDel->window()->close();
    runtime().dispatch([] { Unload(*frmDel); });
    // A full second passes after the refused requests, so any close still queued has had time to
    // run.
    clock.advance(1000);
    EXPECT_EQ(loaded(), "frmDel");
}

TEST_F(DeletingDialog, WithoutTheSignalItStaysAndPlays) {
    show("etc");
    clock.advance(60000);
    EXPECT_EQ(loaded(), "frmDel");
}

TEST_F(DeletingDialog, TheBlankSignalClosesItAtItsNextPoll) {
    show("etc");
    clock.advance(10);
    frmDel->lblGo.Caption = "";
    EXPECT_EQ(loaded(), "frmDel");
    // The dialog only notices the blank caption at its next poll, so one step of the clock's
    // resolution passes before the hand-over to the shutdown scene.
    clock.advance(clk::Clock::kResolutionMs);
    EXPECT_EQ(loaded(), "frmShutDown frmBlack");
    EXPECT_TRUE(frmShutDown->Visible());
    EXPECT_TRUE(frmBlack->Visible());
}

}  // namespace
