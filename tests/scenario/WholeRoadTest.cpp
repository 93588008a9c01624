#include <QTest>

#include "platform/forms/FormWindow.h"
#include "tests/scenario/ScenarioTest.h"

namespace {

namespace timeline = scenario_timeline;

// A moment just before a hand-over, where the screen before it still stands.
constexpr double kJustBefore = 0.1;

struct Moment {
    double at;
    const char* loaded;
};

// Without any input every screen hands over on its own timer; the two keys at
// the end are the only things a person must do.
// Windows built ahead, as the program does while the splash is up, or on
// demand: the same road.
class WholeRoad : public ScenarioTest {};
class Road : public ScenarioTest, public ::testing::WithParamInterface<bool> {};

TEST_P(Road, EveryScreenComesAndGoesAtItsNominalMillisecond) {
    const timeline::Moments& due = timeline::moments();
    const std::vector<Moment> moments = {
        {0, "frmMain"},
        {due.questionShown - kJustBefore, "frmMain"},
        {due.questionShown, "frmDelAsk"},
        {due.viewShown - kJustBefore, "frmDelAsk"},
        {due.viewShown, "frmDelShow"},
        {due.deletingShown, "frmDelShow frmDel"},
        {due.sceneShown - kJustBefore, "frmDelShow frmDel"},
        // The last bar tick unloads the folder view and brings up the shutdown
        // scene; the dialog's first poll after it lets "Deleting..." go.
        {due.sceneShown, "frmDel frmShutDown frmBlack"},
        {due.sceneShown + clk::Clock::kResolutionMs, "frmShutDown frmBlack"},
        {due.signalled - kJustBefore, "frmShutDown frmBlack"},
        {due.signalled, "frmBlack"},
        // With no key the black screen stays, long after its prompt.
        {2 * timeline::promptShown(due.signalled, 0), "frmBlack"},
    };
    start();
    if (GetParam()) {
        runtime().prepareFormsAhead();
        settle();
    }
    for (const Moment& moment : moments) {
        clock.advanceTo(moment.at);
        EXPECT_EQ(loaded(), moment.loaded) << "at " << moment.at << " ms";
    }
    EXPECT_EQ(Terminate::gFolderName, "etc");
    EXPECT_FALSE(runtime().ended());
}

INSTANTIATE_TEST_SUITE_P(Windows, Road, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "BuiltAhead" : "OnDemand"; });

// The dialog's timeout writes the signal, which the black screen sees at once.
TEST_F(WholeRoad, TheTypingStartsAfterTheWaitForGoAndTheBlinkFollowsTheCount) {
    const double signalSeen = timeline::moments().signalled;
    start();
    clock.advanceTo(timeline::letterTick(signalSeen, 1) - kJustBefore);
    EXPECT_EQ(typedSoFar(), "");
    clock.advanceTo(timeline::letterTick(signalSeen, 1));
    EXPECT_EQ(typedSoFar(), timeline::message().left(1));
    clock.advanceTo(timeline::letterTick(signalSeen, timeline::timers().typingTicks));
    EXPECT_EQ(typedSoFar(), timeline::message());
    EXPECT_FALSE(frmBlack->lblnxt.Visible());
    clock.advanceTo(timeline::promptShown(signalSeen, 0));
    EXPECT_TRUE(frmBlack->lblnxt.Visible());
    EXPECT_TRUE(frmBlack->Text1.Enabled());
}

TEST_F(WholeRoad, TwoKeysEndTheProgram) {
    start();
    clock.advanceTo(timeline::promptShown(timeline::moments().signalled, 0));
    frmBlack->window()->activateWindow();
    QCoreApplication::processEvents();
    QTest::keyClick(frmBlack->window()->windowHandle(), Qt::Key_Space);
    EXPECT_EQ(loaded(), "frmAbt");
    clock.advance(timeline::timers().keyGuardMs);
    frmAbt->window()->activateWindow();
    QCoreApplication::processEvents();
    QTest::keyClick(frmAbt->window()->windowHandle(), Qt::Key_Space);
    EXPECT_EQ(loaded(), "");
    EXPECT_TRUE(runtime().ended());
    EXPECT_EQ(runtime().exitCode(), 0);
}

}  // namespace
