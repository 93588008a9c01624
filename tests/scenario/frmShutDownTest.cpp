/*
 * Tests for the shutdown dialog shown over the dimmed black screen. Each test starts from
 * FailureScene with the scene already up, then clicks, presses keys or asks for a close while it
 * moves the virtual clock. Yes, Enter or the dialog's own timeout writes "go" into the black
 * screen's lblGame. The black screen sees that at its next poll: it turns opaque and topmost,
 * stops Timer1 and sets Timer4's interval to the wait before typing. Every other close request
 * leaves the dialog loaded and the screen at alpha 122.
 */
#include <QAbstractButton>
#include <QTest>
#include <functional>

#include "tests/scenario/FailureScene.h"

namespace {

using scenario::FailureScene;
using scenario::keyTarget;

class ShutDownDialog : public FailureScene {
protected:
    // Every test in this file starts with the dialog and the dimmed black screen already on
    // screen.
    void SetUp() override {
        FailureScene::SetUp();
        bringUpShutDownScene();
    }
};

// The ways the dialog can be left, and when the black screen reacts.
struct LeaveCase {
    const char* name;
    double at;  // ms after the scene came up
    // The step that leaves the dialog, run at time at; in the timeout case it does nothing, so the
    // dialog's own timer has to leave it.
    std::function<void()> act;
    double quietUntil;     // the dialog is still up then; below 0: nothing to check
    double blackReactsBy;  // its polling timer ticks at the clock's resolution
};

void PrintTo(const LeaveCase& c, std::ostream* out) {
    *out << c.name;
}

class LeavingTheDialog : public ShutDownDialog, public ::testing::WithParamInterface<LeaveCase> {};

// With quietUntil at 0 or above, the test first checks that the dialog is still up and the screen
// still dimmed just before the deadline. The timeout case checks at shutDownMs - 1 and expects the
// hand-over by shutDownMs + 1.
TEST_P(LeavingTheDialog, SignalsTheBlackScreenWhichTurnsOpaqueAndClosesTheDialog) {
    const LeaveCase& leave = GetParam();
    clock.advanceTo(leave.at);
    leave.act();
    settle();
    if (leave.quietUntil >= 0) {
        clock.advanceTo(leave.quietUntil);
        settle();
        EXPECT_TRUE(frmShutDown->isLoaded()) << "closed before its time";
        EXPECT_EQ(alphaOf(frmBlack), 122);
    }

    clock.advanceTo(leave.blackReactsBy);
    settle();
    EXPECT_FALSE(frmShutDown->isLoaded());
    EXPECT_TRUE(frmShutDown->auth);
    EXPECT_EQ(frmBlack->lblGame.Caption(), "go");
    EXPECT_EQ(alphaOf(frmBlack), 255);
    EXPECT_TRUE(isKeptAbove(frmBlack));
    EXPECT_FALSE(frmBlack->Timer1.isCounting()) << "the polling goes on after the signal";
    EXPECT_EQ(frmBlack->Timer4.Interval(), scenario_timeline::timers().waitBeforeTypingMs);
    // gtest only evaluates the streamed prompt when the check fails, and it fails only when at
    // least one box was recorded, so front() is never read from an empty list.
    EXPECT_TRUE(messageBoxes.empty()) << messageBoxes.front().prompt.toStdString();
}

// The input cases expect the hand-over one resolution step after the input. For example, Yes at
// 1200 ms must be seen by 1200 + kResolutionMs. They pass -1 to skip the quiet check.
INSTANTIATE_TEST_SUITE_P(
    ShutDown, LeavingTheDialog,
    ::testing::Values(
        LeaveCase{"YesClicked", 1200,
                  [] { QTest::mouseClick(frmShutDown->Command1.widget(), Qt::LeftButton); }, -1,
                  1200 + clk::Clock::kResolutionMs},
        LeaveCase{"EnterPressed", 3000,
                  [] { QTest::keyClick(keyTarget(frmShutDown), Qt::Key_Return); }, -1,
                  3000 + clk::Clock::kResolutionMs},
        LeaveCase{"EnterPressedOnTheChosenOption", 3000,
                  [] {
                      // Enter comes after Option1 has been chosen, and it must still leave the
                      // dialog the same way Yes does.
                      QTest::mouseClick(frmShutDown->Option1.widget(), Qt::LeftButton);
                      QTest::keyClick(keyTarget(frmShutDown), Qt::Key_Return);
                  },
                  -1, 3000 + clk::Clock::kResolutionMs},
        LeaveCase{"NoInputUntilTheTimeout", 0, [] {}, scenario_timeline::timers().shutDownMs - 1.0,
                  scenario_timeline::timers().shutDownMs + 1.0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ShutDownDialog, YesWritesTheSignalOnItsWayOut) {
    // The handler is called directly, not through a widget click, and its effects must show
    // without the clock moving.
    inHandler([] { frmShutDown->Command1_Click(); });
    EXPECT_FALSE(frmShutDown->isLoaded());
    EXPECT_EQ(frmBlack->lblGame.Caption(), "go");
}

TEST_F(ShutDownDialog, TheBlackScreensLaterUnloadAfterYesBringsNothingBack) {
    inHandler([] { frmShutDown->Command1_Click(); });
    // 20 ms lets the black screen's polling run after the signal; the dialog must not be loaded
    // again by that, and only one window stays visible.
    clock.advance(20);
    settle();
    EXPECT_FALSE(frmShutDown->isLoaded()) << "the dialog was loaded again";
    EXPECT_EQ(visibleWindows(), 1);
}

// Close requests of every kind, before "&Yes": the dialog stays.
struct RefusedClose {
    const char* name;
    std::function<void()> request;
};

void PrintTo(const RefusedClose& c, std::ostream* out) {
    *out << c.name;
}

class RefusingToClose : public ShutDownDialog,
                        public ::testing::WithParamInterface<RefusedClose> {};

TEST_P(RefusingToClose, KeepsTheDialogUpAndSendsNoSignal) {
    // The request comes 500 ms into the scene. The 100 ms that follow check that the screen stays
    // dimmed, so no signal got through.
    clock.advance(500);
    GetParam().request();
    settle();
    EXPECT_TRUE(frmShutDown->isLoaded());
    EXPECT_TRUE(frmShutDown->window()->isVisible());
    EXPECT_EQ(frmBlack->lblGame.Caption(), "");
    clock.advance(100);
    EXPECT_EQ(alphaOf(frmBlack), 122);
}

INSTANTIATE_TEST_SUITE_P(
    ShutDown, RefusingToClose,
    ::testing::Values(RefusedClose{"CloseBoxClicked",
                                   [] {
                                       forms::FormWindow* window = frmShutDown->window();
                                       // The click lands at the centre of the title bar's close
                                       // box, the path a user takes, while the next case sends
                                       // close() straight to the window.
                                       QTest::mouseClick(window, Qt::LeftButton, {},
                                                         window->closeBoxRect().center());
                                   }},
                      RefusedClose{"WindowManagerClose", [] { frmShutDown->window()->close(); }},
                      RefusedClose{"UnloadFromCode",
                                   [] {
                                       // Unload runs inside the runtime's dispatch, the way the
                                       // forms' own code calls it.
                                       forms::Runtime::instance().dispatch(
                                           [] { forms::Unload(frmShutDown); });
                                   }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ShutDownDialog, OnlyTheFirstOptionAndYesCanBeUsed) {
    EXPECT_TRUE(frmShutDown->Option1.Enabled);
    EXPECT_TRUE(frmShutDown->Command1.Enabled);
    // One loop over base-class pointers covers the locked options and buttons. Both the form's
    // Enabled flag and the Qt widget's state must be off, so the two cannot disagree.
    for (forms::Control* locked : {static_cast<forms::Control*>(&frmShutDown->Option2),
                                   static_cast<forms::Control*>(&frmShutDown->Option3),
                                   static_cast<forms::Control*>(&frmShutDown->Command2),
                                   static_cast<forms::Control*>(&frmShutDown->Command3)}) {
        EXPECT_FALSE(locked->Enabled);
        EXPECT_FALSE(locked->widget()->isEnabled());
    }
}

TEST_F(ShutDownDialog, ClickingTheOptionsChangesOnlyTheFirstOne) {
    for (forms::OptionButton* option :
         {&frmShutDown->Option2, &frmShutDown->Option3, &frmShutDown->Option1}) {
        QTest::mouseClick(option->widget(), Qt::LeftButton);
    }
    // Command2 and Command3 are disabled, so their clicks must neither send the signal nor open
    // the help message box.
    QTest::mouseClick(frmShutDown->Command2.widget(), Qt::LeftButton);
    QTest::mouseClick(frmShutDown->Command3.widget(), Qt::LeftButton);
    settle();
    EXPECT_TRUE(frmShutDown->Option1.Value);
    EXPECT_FALSE(frmShutDown->Option2.Value);
    EXPECT_FALSE(frmShutDown->Option3.Value);
    EXPECT_TRUE(frmShutDown->isLoaded());
    EXPECT_EQ(frmBlack->lblGame.Caption(), "");
    EXPECT_TRUE(messageBoxes.empty()) << "the disabled Help button was pressed";
}

TEST_F(ShutDownDialog, TakesTheFocusBackAtEachTickOfItsFocusTimer) {
    const double every = scenario_timeline::timers().focusMs;
    ASSERT_EQ(activeWindow(), windowOf(frmShutDown));
    // For each of the first three ticks, the black screen takes the focus half a period earlier.
    // The dialog must still lack it at tick - 1 and have it back exactly at the tick.
    for (const double tick : {every, 2 * every, 3 * every}) {
        clock.advanceTo(tick - every / 2);
        windowOf(frmBlack)->activateWindow();
        ASSERT_EQ(activeWindow(), windowOf(frmBlack));
        clock.advanceTo(tick - 1);
        EXPECT_EQ(activeWindow(), windowOf(frmBlack)) << "taken back early, before " << tick;
        clock.advanceTo(tick);
        EXPECT_EQ(activeWindow(), windowOf(frmShutDown)) << "not taken back at " << tick;
    }
}

TEST_F(ShutDownDialog, HelpShowsTheVendorMessage) {
    inHandler([] { frmShutDown->Command3_Click(); });
    ASSERT_EQ(messageBoxes.size(), 1u);
    EXPECT_EQ(messageBoxes[0].prompt,
              "There is no Help Topic associated with this issue. Please contact you software "
              "vendor for details.");
    EXPECT_EQ(messageBoxes[0].title, "Shut Down Windows");
    EXPECT_EQ(messageBoxes[0].style, 48);
    EXPECT_TRUE(frmShutDown->isLoaded());
}

TEST_F(ShutDownDialog, IsTopmostInFrontOfTheDimmedScreen) {
    EXPECT_TRUE(isKeptAbove(frmShutDown));
    EXPECT_FALSE(isKeptAbove(frmBlack));
    // Alpha 122 is the dimmed state before the signal; the leaving tests expect 255 after it.
    EXPECT_EQ(alphaOf(frmBlack), 122);
    EXPECT_EQ(frmShutDown->Caption(), "Shut Down Windows");
}

}  // namespace
