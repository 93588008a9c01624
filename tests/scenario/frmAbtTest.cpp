/*
 * Tests the awareness page shown after the black screen, on the failure scene's virtual clock. The
 * AwarenessPage fixture shows the page at 0 ms inside a handler. Parametrised suites send keys
 * just before and exactly at the key guard time, and close the window before and after it, then
 * check whether the page is still loaded and whether the runtime ended with exit code 0. Other
 * tests check the page's geometry and caption, and the hand-over in which the release of the key
 * that ended the black screen lands on this page.
 */
#include <QTest>

#include "forms/Centring.h"
#include "tests/scenario/FailureScene.h"

namespace {

using scenario::FailureScene;
using scenario::keyTarget;

// The awareness page as the black screen leaves it: shown at 0 ms.
class AwarenessPage : public FailureScene {
protected:
    // Showing inside a handler at 0 ms makes every guard time below count from the page's own
    // show.
    void SetUp() override {
        FailureScene::SetUp();
        inHandler([] { frmAbt->Show(); });
    }

    // Press and release go to the same key target, then settle runs pending events so the key's
    // handler has acted before the test looks.
    void releaseKey(Qt::Key key) {
        QTest::keyPress(keyTarget(frmAbt), key);
        QTest::keyRelease(keyTarget(frmAbt), key);
        settle();
    }
};

struct KeyCase {
    const char* name;
    Qt::Key key;
};

void PrintTo(const KeyCase& c, std::ostream* out) {
    *out << c.name;
}

class KeyOnThePage : public AwarenessPage, public ::testing::WithParamInterface<KeyCase> {};

// One millisecond before the guard the key changes nothing; at exactly keyGuardMs the same key
// unloads the page and ends the runtime with code 0.
TEST_P(KeyOnThePage, IsIgnoredForItsGuardTimeThenEndsTheProgram) {
    const double guard = scenario_timeline::timers().keyGuardMs;
    clock.advanceTo(guard - 1);
    releaseKey(GetParam().key);
    EXPECT_TRUE(frmAbt->isLoaded()) << "a key ended the page within its guard time";
    EXPECT_FALSE(runtime().ended());

    clock.advanceTo(guard);
    releaseKey(GetParam().key);
    EXPECT_FALSE(frmAbt->isLoaded());
    EXPECT_TRUE(runtime().ended());
    EXPECT_EQ(runtime().exitCode(), 0);
}

// Modifier, arrow and function keys are included, so once the guard has passed any key ends the
// page, not only keys that type a character.
INSTANTIATE_TEST_SUITE_P(
    Awareness, KeyOnThePage,
    ::testing::Values(KeyCase{"Letter", Qt::Key_A}, KeyCase{"Space", Qt::Key_Space},
                      KeyCase{"Enter", Qt::Key_Return}, KeyCase{"Shift", Qt::Key_Shift},
                      KeyCase{"LeftArrow", Qt::Key_Left}, KeyCase{"F5", Qt::Key_F5}),
    [](const auto& info) { return std::string(info.param.name); });

// The page's close command, in the locked and in the armed state.
class ClosingThePage : public AwarenessPage, public ::testing::WithParamInterface<double> {};

// Closing works whether or not the guard has passed, and it raises no message box.
TEST_P(ClosingThePage, EndsTheProgramWithExitCodeZero) {
    clock.advanceTo(GetParam());
    windowOf(frmAbt)->close();
    settle();
    EXPECT_FALSE(frmAbt->isLoaded());
    EXPECT_TRUE(runtime().ended());
    EXPECT_EQ(runtime().exitCode(), 0);
    EXPECT_TRUE(messageBoxes.empty());
}

INSTANTIATE_TEST_SUITE_P(Awareness, ClosingThePage,
                         ::testing::Values(scenario_timeline::timers().keyGuardMs / 4.0,
                                           scenario_timeline::timers().keyGuardMs * 1.25),
                         [](const auto& info) {
                             // Values below the guard are named "Locked" and the rest "Armed";
                             // with a 400 ms guard, 100 ms would be Locked and 500 ms Armed.
                             return info.param < scenario_timeline::timers().keyGuardMs
                                        ? std::string("Locked")
                                        : std::string("Armed");
                         });

TEST_F(AwarenessPage, CoversTheScreenOnTopWithItsContentCentred) {
    EXPECT_EQ(windowOf(frmAbt)->geometry(), QGuiApplication::primaryScreen()->geometry());
    EXPECT_TRUE(isKeptAbove(frmAbt));
    // The frame is 12015 by 9015 twips, so on a screen 12000 wide the offset is (12000 - 12015) /
    // 2 = -7.5: negative, with the half twip kept.
    EXPECT_FLOAT_EQ(frmAbt->frmMain.Left(), (forms::Screen.Width() - 12015.0f) / 2);
    EXPECT_FLOAT_EQ(frmAbt->frmMain.Top(), (forms::Screen.Height() - 9015.0f) / 2);
    EXPECT_EQ(centredOffset(12000, 12015), -7.5f);
    EXPECT_EQ(centredOffset(9000, 9015), -7.5f);
}

TEST_F(AwarenessPage, EndsWithTheMakersAddress) {
    const QString line = frmAbt->Label6.Caption;
    EXPECT_TRUE(line.startsWith(
        "THIS IS AN ANTI-VIRUS PROMOTIONAL SOFTWARE BY TAVIX SOFTWARES. VISIT US AT "));
    EXPECT_TRUE(line.endsWith("WWW.TAVIXSOFTWARES.COM."));
}

// The full hand-over: the key press that ends the black screen is released on
// the awareness page, which must not take it as its own.
class FromTheBlackScreen : public FailureScene {};

// keyPress on the black screen unloads it and loads this page, so the matching keyRelease arrives
// here inside the guard and is ignored. A full click after keyGuardMs more ends the program.
TEST_F(FromTheBlackScreen, TheReleaseOfTheKeyThatEndedTheBlackScreenIsIgnored) {
    inHandler([] { frmBlack->Show(); });
    writeSignal("go");
    clock.advanceTo(scenario_timeline::promptShown(clk::Clock::kResolutionMs, 0));
    ASSERT_TRUE(frmBlack->Text1.Enabled);

    QTest::keyPress(keyTarget(frmBlack), Qt::Key_Space);
    settle();
    ASSERT_FALSE(frmBlack->isLoaded());
    ASSERT_TRUE(frmAbt->isLoaded());
    QTest::keyRelease(keyTarget(frmAbt), Qt::Key_Space);
    settle();
    EXPECT_TRUE(frmAbt->isLoaded());
    EXPECT_FALSE(runtime().ended());

    clock.advance(scenario_timeline::timers().keyGuardMs);
    QTest::keyClick(keyTarget(frmAbt), Qt::Key_Space);
    settle();
    EXPECT_TRUE(runtime().ended());
    EXPECT_EQ(runtime().exitCode(), 0);
}

}  // namespace
