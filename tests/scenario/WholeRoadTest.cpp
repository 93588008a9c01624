#include <QTest>

#include "platform/forms/FormWindow.h"
#include "tests/scenario/ScenarioTest.h"

namespace {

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
    const std::vector<Moment> timeline = {
        {0, "frmMain"},
        {1499.9, "frmMain"},
        {1500, "frmDelAsk"},
        {6499.9, "frmDelAsk"},
        {6500, "frmDelShow"},
        {6600, "frmDelShow frmDel"},
        {10499.9, "frmDelShow frmDel"},
        // The last bar tick unloads the folder view and brings up the shutdown
        // scene; the dialog's first poll after it lets "Deleting..." go.
        {10500, "frmDel frmShutDown frmBlack"},
        {10500 + clk::Clock::kResolutionMs, "frmShutDown frmBlack"},
        {20499.9, "frmShutDown frmBlack"},
        {20500, "frmBlack"},
        {40000, "frmBlack"},
    };
    start();
    if (GetParam()) {
        runtime().prepareFormsAhead();
        settle();
    }
    for (const Moment& moment : timeline) {
        clock.advanceTo(moment.at);
        EXPECT_EQ(loaded(), moment.loaded) << "at " << moment.at << " ms";
    }
    EXPECT_EQ(Terminate::gFolderName, "etc");
    EXPECT_FALSE(runtime().ended());
}

INSTANTIATE_TEST_SUITE_P(Windows, Road, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "BuiltAhead" : "OnDemand"; });

TEST_F(WholeRoad, TheTypingStartsFiveSecondsAfterGoAndTheBlinkFollowsTheCount) {
    start();
    clock.advanceTo(25500);
    EXPECT_FALSE(frmBlack->Label1.Visible());
    clock.advanceTo(25650);
    EXPECT_TRUE(frmBlack->Label1.Visible());
    EXPECT_FALSE(frmBlack->Label2.Visible());
    clock.advanceTo(25500 + 29 * 150);
    EXPECT_TRUE(frmBlack->Label26.Visible());
    EXPECT_FALSE(frmBlack->lblnxt.Visible());
    clock.advance(100);
    EXPECT_TRUE(frmBlack->lblnxt.Visible());
    EXPECT_TRUE(frmBlack->Text1.Enabled());
}

TEST_F(WholeRoad, TwoKeysEndTheProgram) {
    start();
    clock.advanceTo(30000);
    frmBlack->window()->activateWindow();
    QCoreApplication::processEvents();
    QTest::keyClick(frmBlack->window()->windowHandle(), Qt::Key_Space);
    EXPECT_EQ(loaded(), "frmAbt");
    clock.advance(2000);
    frmAbt->window()->activateWindow();
    QCoreApplication::processEvents();
    QTest::keyClick(frmAbt->window()->windowHandle(), Qt::Key_Space);
    EXPECT_EQ(loaded(), "");
    EXPECT_TRUE(runtime().ended());
    EXPECT_EQ(runtime().exitCode(), 0);
}

}  // namespace
