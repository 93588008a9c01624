/*
 * Tests the black screen on the failure scene's virtual clock. The screen waits translucent until
 * a label reads exactly "go". After a further wait it types its message one letter per timer tick,
 * pausing one tick before each dot, then arms a blink that shows the prompt and enables the text
 * box. Helper functions derive every tick time from the scenario timeline, counting from the
 * moment the signal is seen at the first 1 ms poll. The BlackScreen fixture shows the form at 0
 * ms. Parametrised suites cover the signal text, a key or a close at each stage, and which keys
 * end the blinking screen. Further tests cover letter layout, centring arithmetic, busy-count step
 * counts and a second Show.
 */
#include <QTest>
#include <functional>
#include <vector>

#include "forms/Centring.h"
#include "forms/failure/BusyCount.h"
#include "tests/scenario/FailureScene.h"

namespace {

using scenario::FailureScene;
using scenario::keyTarget;

namespace timeline = scenario_timeline;

// The black screen on its own, shown at 0 ms; "go" written at 0 ms is seen by
// the first poll of its 1-ms timer, which the clock ticks at its resolution.
constexpr double kSignalSeen = clk::Clock::kResolutionMs;
// When the letter timer's tick comes (1 the first letter; 0 its start).
double tickTime(int tick) {
    // Tick 0 is the letter timer's start, when the wait after the signal ends; tick n is n letter
    // intervals after that.
    return timeline::letterTick(kSignalSeen, tick);
}
int lastTick() {
    // This count must equal the number of entries typedAfterEachTick yields; the typing test
    // asserts it.
    return timeline::timers().typingTicks;
}
double blinkMs() {
    return timeline::timers().blinkMs;
}

// What the screen shows of its message after each tick of the letter timer:
// a letter more each tick, but for the one-tick pause before each dot.
std::vector<QString> typedAfterEachTick() {
    // For a message "Hi." the entries are "H", "Hi", "Hi" (the pause before the dot), then "Hi.":
    // four ticks for three characters. Each dot adds one tick.
    const QString message = timeline::message();
    std::vector<QString> shown;
    for (qsizetype n = 0; n < message.size(); ++n) {
        if (message[n] == '.') {
            shown.push_back(message.left(n));
        }
        shown.push_back(message.left(n + 1));
    }
    return shown;
}

class BlackScreen : public FailureScene {
protected:
    void SetUp() override {
        FailureScene::SetUp();
        inHandler([] { frmBlack->Show(); });
    }

    // "go" is written at the current time, the clock is moved to ms, and settle lets queued events
    // run so the checks see what the handlers did.
    void signalAndWaitFor(double ms) {
        writeSignal("go");
        clock.advanceTo(ms);
        settle();
    }

    static qsizetype visibleLetters() { return typedSoFar().size(); }

    // Waiting means the form is loaded, the poll timer Timer1 runs, the wait timer Timer4 has not
    // started, and the opacity is still the 122 set at load.
    bool stillWaiting() {
        return frmBlack->isLoaded() && frmBlack->Timer1.isCounting() &&
               !frmBlack->Timer4.isCounting() && alphaOf(frmBlack) == 122;
    }
};

// Only "go", exactly, is the signal.
struct SignalCase {
    const char* name;
    const char* caption;
    bool accepted;
};

void PrintTo(const SignalCase& c, std::ostream* out) {
    *out << '"' << c.caption << '"';
}

class SignalLabel : public BlackScreen, public ::testing::WithParamInterface<SignalCase> {};

// 50 ms is far more than the first poll needs. Accepted: polling stops, Timer4 takes the wait
// interval, the form turns opaque and is kept above. Any other caption leaves every waiting
// condition true, so case and blanks count.
TEST_P(SignalLabel, OnlyTheExactWordEndsTheWaiting) {
    writeSignal(GetParam().caption);
    clock.advance(50);
    settle();
    if (GetParam().accepted) {
        EXPECT_FALSE(frmBlack->Timer1.isCounting());
        EXPECT_EQ(frmBlack->Timer4.Interval(), timeline::timers().waitBeforeTypingMs);
        EXPECT_EQ(alphaOf(frmBlack), 255);
        EXPECT_TRUE(isKeptAbove(frmBlack));
    } else {
        EXPECT_TRUE(stillWaiting());
        EXPECT_FALSE(isKeptAbove(frmBlack));
    }
}

INSTANTIATE_TEST_SUITE_P(Black, SignalLabel,
                         ::testing::Values(SignalCase{"Go", "go", true},
                                           SignalCase{"Empty", "", false},
                                           SignalCase{"Capitalised", "Go", false},
                                           SignalCase{"TrailingBlank", "go ", false},
                                           SignalCase{"LeadingBlank", " go", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BlackScreen, ReachesOverTheWholeScreenTranslucentAndUntyped) {
    EXPECT_EQ(windowOf(frmBlack)->geometry(), QGuiApplication::primaryScreen()->geometry());
    EXPECT_EQ(alphaOf(frmBlack), 122);
    EXPECT_EQ(visibleLetters(), 0);
    EXPECT_FALSE(frmBlack->lblnxt.Visible);
    EXPECT_FALSE(frmBlack->Text1.Enabled);
    // Twenty seconds without the signal type nothing and leave the waiting state intact.
    clock.advance(20000);
    EXPECT_TRUE(stillWaiting()) << "moved on without the signal";
    EXPECT_EQ(visibleLetters(), 0);
}

// The letters share their look; read left to right, each next one is typed
// later and comes earlier in the tab order.
TEST_F(BlackScreen, EveryLetterIsAGreenCharacterOfOneSizeInTheMessageFrame) {
    // The leftmost letter has tab index 30, and each letter to its right has one less; the third
    // from the left has 28. All letters start hidden.
    const std::vector<const forms::Label*> letters = timeline::letterLabels(*frmBlack);
    ASSERT_FALSE(letters.empty());
    for (std::size_t i = 0; i < letters.size(); ++i) {
        const forms::Label& label = *letters[i];
        const std::string which = "letter " + std::to_string(i + 1) + " from the left";
        EXPECT_EQ(label.Caption().size(), 1) << which;
        EXPECT_FLOAT_EQ(label.Top(), 0) << which;
        EXPECT_FLOAT_EQ(label.Width(), 375) << which;
        EXPECT_FLOAT_EQ(label.Height(), 735) << which;
        EXPECT_EQ(label.ForeColor(), 0x0000FF00u) << which;
        EXPECT_EQ(label.tabIndex(), 30 - static_cast<int>(i)) << which;
        EXPECT_FALSE(label.Visible()) << which;
        if (i > 0) {
            EXPECT_LT(letters[i - 1]->Left(), label.Left()) << which;
        }
    }
}

// At 1 ms before each tick the previous entry shows; at the tick, this one. Five ticks past the
// last add nothing, and Timer2 has stopped.
TEST_F(BlackScreen, TypesTheMessageLeftToRightWithAPauseBeforeEachDot) {
    const std::vector<QString> shown = typedAfterEachTick();
    ASSERT_EQ(static_cast<int>(shown.size()), lastTick());
    signalAndWaitFor(tickTime(1) - 1);
    EXPECT_EQ(typedSoFar(), "") << "typing started before the wait and one interval";
    for (int tick = 1; tick <= lastTick(); ++tick) {
        const auto at = static_cast<std::size_t>(tick - 1);
        clock.advanceTo(tickTime(tick) - 1);
        EXPECT_EQ(typedSoFar(), at == 0 ? QString() : shown[at - 1]) << "before tick " << tick;
        clock.advanceTo(tickTime(tick));
        EXPECT_EQ(typedSoFar(), shown[at]) << "after tick " << tick;
    }
    clock.advanceTo(tickTime(lastTick() + 5));
    EXPECT_EQ(typedSoFar(), timeline::message());
    EXPECT_FALSE(frmBlack->Timer2.isCounting()) << "the letter timer runs on after the last dot";
}

// Just before the last tick the blink timer is idle. At the last tick the letter timer stops and
// Timer3 takes the blink interval, but prompt and text box stay off until its first tick.
TEST_F(BlackScreen, TheBusyCountEndsTheTypingThenTheBlinkStarts) {
    signalAndWaitFor(tickTime(lastTick()) - 1);
    EXPECT_FALSE(frmBlack->Timer3.isCounting());
    clock.advanceTo(tickTime(lastTick()));
    EXPECT_FALSE(frmBlack->Timer2.isCounting());
    EXPECT_EQ(frmBlack->Timer3.Interval(), blinkMs());
    EXPECT_FALSE(frmBlack->lblnxt.Visible) << "the prompt is shown before the first blink";
    EXPECT_FALSE(frmBlack->Text1.Enabled);
}

TEST(BusyCount, CountsThroughDecimalTextToTheTarget) {
    struct Case {
        double target;
        long tests;
        long increments;
    };
    // tests is always target + 1 and increments target: for 9 they are 10 and 9. The cases 9 and
    // 10 straddle the step from one decimal digit to two.
    for (const Case c : {Case{0, 1, 0}, Case{1, 2, 1}, Case{9, 10, 9}, Case{10, 11, 10},
                         Case{50000, 50001, 50000}}) {
        const BusyCount done = countThroughText(c.target);
        EXPECT_EQ(done.tests, c.tests) << "target " << c.target;
        EXPECT_EQ(done.increments, c.increments) << "target " << c.target;
    }
}

TEST_F(BlackScreen, ThePromptBlinksOnceTheTextBoxIsEnabled) {
    // The first blink tick comes one blink interval after the last letter tick.
    const double blinkStarts = tickTime(lastTick()) + blinkMs();
    signalAndWaitFor(blinkStarts - 1);
    EXPECT_FALSE(frmBlack->Text1.Enabled);
    EXPECT_FALSE(frmBlack->lblnxt.Visible);
    for (int blink = 0; blink < 6; ++blink) {
        // Each blink tick toggles the prompt: visible at even blinks 0, 2 and 4, hidden at odd
        // ones, while the text box stays enabled throughout.
        clock.advanceTo(blinkStarts + blink * blinkMs());
        EXPECT_TRUE(frmBlack->Text1.Enabled);
        EXPECT_EQ(frmBlack->lblnxt.Visible(), blink % 2 == 0) << "blink " << blink;
    }
    EXPECT_EQ(frmBlack->lblnxt.Caption(), "Press any key to continue...");
    EXPECT_EQ(frmBlack->lblnxt.ForeColor(), 0x000000FFu);
}

// The stages the screen goes through, each reached by time alone.
struct Stage {
    const char* name;
    double at;  // ms; below 0: no signal at all
};

// Each stage in the middle of its phase.
std::vector<Stage> stages() {
    // Each stage is placed inside its phase, away from edges: "Signalled" halfway to tick 1;
    // "Blinking" at 3.5 intervals, between two toggles.
    return {
        {"Translucent", -1},
        {"Signalled", (kSignalSeen + tickTime(1)) / 2},
        {"Typing", (tickTime(1) + tickTime(lastTick())) / 2},
        {"AfterTheBusyCount", tickTime(lastTick()) + blinkMs() / 2},
        {"Blinking", tickTime(lastTick()) + blinkMs() * 3.5},
    };
}

void PrintTo(const Stage& s, std::ostream* out) {
    *out << s.name;
}

class AtStage : public BlackScreen, public ::testing::WithParamInterface<Stage> {
protected:
    void reachStage() {
        // A negative time means no signal: 300 ms simply pass.
        if (GetParam().at < 0) {
            clock.advance(300);
            settle();
        } else {
            signalAndWaitFor(GetParam().at);
        }
    }
    // Keys count only after the first blink tick. Of the listed stages that holds for "Blinking"
    // alone, since "AfterTheBusyCount" sits half an interval after the last tick.
    bool keysAreTaken() const { return GetParam().at > tickTime(lastTick()) + blinkMs(); }
};

TEST_P(AtStage, ACharacterKeyEndsTheScreenOnlyOnceTheTextBoxIsEnabled) {
    reachStage();
    QTest::keyClick(keyTarget(frmBlack), Qt::Key_A);
    settle();
    if (keysAreTaken()) {
        EXPECT_FALSE(frmBlack->isLoaded());
        EXPECT_TRUE(frmAbt->isLoaded());
        EXPECT_TRUE(windowOf(frmAbt)->isVisible());
    } else {
        EXPECT_TRUE(frmBlack->isLoaded()) << "a key was taken before the text box was enabled";
        EXPECT_FALSE(frmAbt->isLoaded());
        // A lost key stays lost: it does not end the screen later either.
        clock.advanceTo(tickTime(lastTick()) + 10 * blinkMs());
        EXPECT_TRUE(frmBlack->isLoaded());
    }
    EXPECT_FALSE(runtime().ended());
}

TEST_P(AtStage, ClosingTheScreenShowsTheAwarenessPage) {
    reachStage();
    windowOf(frmBlack)->close();
    settle();
    EXPECT_FALSE(frmBlack->isLoaded());
    EXPECT_TRUE(frmAbt->isLoaded());
    EXPECT_TRUE(windowOf(frmAbt)->isVisible());
    EXPECT_FALSE(runtime().ended());
    // One active timer after the close means none of the black screen's timers is left running.
    EXPECT_EQ(clock.activeCount(), 1u) << "only the awareness page's timer may run";
}

INSTANTIATE_TEST_SUITE_P(Black, AtStage, ::testing::ValuesIn(stages()),
                         [](const auto& info) { return std::string(info.param.name); });

// Keys on the blinking screen: those that type a character end it.
struct KeyCase {
    const char* name;
    Qt::Key key;
    bool endsTheScreen;
};

void PrintTo(const KeyCase& c, std::ostream* out) {
    *out << c.name;
}

class KeyOnThePrompt : public BlackScreen, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(KeyOnThePrompt, EndsTheScreenOnlyWhenItTypesACharacter) {
    // At 1.5 intervals the text box is enabled and the prompt is between toggles. Keys that type a
    // character end the screen, Escape and Enter included; modifiers, arrows and function keys do
    // not.
    signalAndWaitFor(tickTime(lastTick()) + blinkMs() * 1.5);
    ASSERT_TRUE(frmBlack->Text1.Enabled);
    QTest::keyClick(keyTarget(frmBlack), GetParam().key);
    settle();
    EXPECT_EQ(frmBlack->isLoaded(), !GetParam().endsTheScreen);
    EXPECT_EQ(frmAbt->isLoaded(), GetParam().endsTheScreen);
}

INSTANTIATE_TEST_SUITE_P(
    Black, KeyOnThePrompt,
    ::testing::Values(KeyCase{"Letter", Qt::Key_Q, true}, KeyCase{"Digit", Qt::Key_7, true},
                      KeyCase{"Space", Qt::Key_Space, true}, KeyCase{"Enter", Qt::Key_Return, true},
                      KeyCase{"Escape", Qt::Key_Escape, true},
                      KeyCase{"Shift", Qt::Key_Shift, false},
                      KeyCase{"Control", Qt::Key_Control, false},
                      KeyCase{"LeftArrow", Qt::Key_Left, false},
                      KeyCase{"DownArrow", Qt::Key_Down, false}, KeyCase{"F1", Qt::Key_F1, false},
                      KeyCase{"F12", Qt::Key_F12, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BlackScreen, CentresItsContentOnTheScreen) {
    const float screenWidth = forms::Screen.Width();
    const float screenHeight = forms::Screen.Height();
    // Each offset is (screen - frame) / 2 for the 8175 by 1335 twip frame, whose size itself must
    // stay unchanged.
    EXPECT_FLOAT_EQ(frmBlack->frmMain.Left(), (screenWidth - 8175.0f) / 2);
    EXPECT_FLOAT_EQ(frmBlack->frmMain.Top(), (screenHeight - 1335.0f) / 2);
    EXPECT_FLOAT_EQ(frmBlack->frmMain.Width(), 8175);
    EXPECT_FLOAT_EQ(frmBlack->frmMain.Height(), 1335);
}

TEST(FullScreenCentring, KeepsHalfTwipsAndGoesNegativeOnSmallScreens) {
    struct Case {
        float screen;
        float frame;
        float offset;
    };
    for (const Case c :
         {Case{12000, 8175, 1912.5f}, Case{9000, 1335, 3832.5f}, Case{12000, 12015, -7.5f},
          Case{9000, 9015, -7.5f}, Case{6000, 8175, -1087.5f}}) {
        // 12000 - 8175 = 3825, half is 1912.5; 6000 - 8175 = -2175, half is -1087.5. Halves are
        // exact in float, so EXPECT_EQ can compare them exactly.
        EXPECT_EQ(centredOffset(c.screen, c.frame), c.offset) << c.screen << " - " << c.frame;
    }
}

TEST_F(BlackScreen, ASecondShowResetsNothing) {
    // Three ticks after tick 0 three letters show, which presumes no dot among the first three
    // characters, since each dot costs an extra tick.
    signalAndWaitFor(tickTime(3));
    ASSERT_EQ(visibleLetters(), 3);
    // The second Show keeps the opacity at 255 and the letters shown, and the next tick adds the
    // fourth letter, so the step counter was not reset.
    inHandler([] { frmBlack->Show(); });
    EXPECT_EQ(alphaOf(frmBlack), 255) << "the opacity went back to the load's";
    EXPECT_EQ(visibleLetters(), 3);
    clock.advanceTo(tickTime(4));
    EXPECT_EQ(typedSoFar(), timeline::message().left(4)) << "the step counter started again";
}

TEST_F(BlackScreen, TheLetterTimerStaysStoppedUntilTheWaitAfterTheSignal) {
    // The letter timer must stay stopped for the whole wait after the signal. At tick 0 it takes
    // letterMs and Timer4 stops, so the wait runs once.
    signalAndWaitFor(tickTime(0) - 1);
    EXPECT_FALSE(frmBlack->Timer2.isCounting());
    clock.advanceTo(tickTime(0));
    EXPECT_EQ(frmBlack->Timer2.Interval(), timeline::timers().letterMs);
    EXPECT_FALSE(frmBlack->Timer4.isCounting()) << "the wait repeats";
}

}  // namespace
