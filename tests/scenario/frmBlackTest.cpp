#include <QTest>
#include <array>
#include <functional>

#include "forms/Centring.h"
#include "forms/failure/BusyCount.h"
#include "tests/scenario/FailureScene.h"

namespace {

using scenario::FailureScene;
using scenario::keyTarget;

// The black screen on its own, shown at 0 ms; "go" written at 0 ms is seen by
// the first poll of its 1-ms timer, which the clock ticks at its resolution.
constexpr double kSignalSeen = clk::Clock::kResolutionMs;
constexpr double kTypingStarts = kSignalSeen + 5000;
constexpr double kLetterInterval = 150;
constexpr double tickTime(int tick) {
    return kTypingStarts + tick * kLetterInterval;
}
constexpr int kLastTick = 29;

class BlackScreen : public FailureScene {
protected:
    void SetUp() override {
        FailureScene::SetUp();
        inHandler([] { frmBlack->Show(); });
    }

    void signalAndWaitFor(double ms) {
        writeSignal("go");
        clock.advanceTo(ms);
        settle();
    }

    forms::Label& letter(int number) {
        std::array<forms::Label*, 26> letters{
            &frmBlack->Label1,  &frmBlack->Label2,  &frmBlack->Label3,  &frmBlack->Label4,
            &frmBlack->Label5,  &frmBlack->Label6,  &frmBlack->Label7,  &frmBlack->Label8,
            &frmBlack->Label9,  &frmBlack->Label10, &frmBlack->Label11, &frmBlack->Label12,
            &frmBlack->Label13, &frmBlack->Label14, &frmBlack->Label15, &frmBlack->Label16,
            &frmBlack->Label17, &frmBlack->Label18, &frmBlack->Label19, &frmBlack->Label20,
            &frmBlack->Label21, &frmBlack->Label22, &frmBlack->Label23, &frmBlack->Label24,
            &frmBlack->Label25, &frmBlack->Label26};
        return *letters[static_cast<std::size_t>(number - 1)];
    }

    int visibleLetters() {
        int count = 0;
        for (int n = 1; n <= 26; ++n) {
            count += letter(n).Visible ? 1 : 0;
        }
        return count;
    }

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

TEST_P(SignalLabel, OnlyTheExactWordEndsTheWaiting) {
    writeSignal(GetParam().caption);
    clock.advance(50);
    settle();
    if (GetParam().accepted) {
        EXPECT_FALSE(frmBlack->Timer1.isCounting());
        EXPECT_EQ(frmBlack->Timer4.Interval(), 5000);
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
    clock.advance(20000);
    EXPECT_TRUE(stillWaiting()) << "moved on without the signal";
    EXPECT_EQ(visibleLetters(), 0);
}

// Each letter: its label, where it sits, and the letter-timer step that shows it.
struct LetterCase {
    int number;
    const char* caption;
    float left;
    int step;
};

void PrintTo(const LetterCase& c, std::ostream* out) {
    *out << "Label" << c.number << " '" << c.caption << "'";
}

class TypedLetter : public BlackScreen, public ::testing::WithParamInterface<LetterCase> {};

TEST_P(TypedLetter, AppearsAtItsOwnTick) {
    const LetterCase& c = GetParam();
    forms::Label& label = letter(c.number);
    EXPECT_EQ(label.Caption(), c.caption);
    EXPECT_FLOAT_EQ(label.Left(), c.left);
    EXPECT_FLOAT_EQ(label.Top(), 0);
    EXPECT_FLOAT_EQ(label.Width(), 375);
    EXPECT_FLOAT_EQ(label.Height(), 735);
    EXPECT_EQ(label.ForeColor(), 0x0000FF00u);
    EXPECT_EQ(label.tabIndex(), 31 - c.number);
    EXPECT_EQ(&label.container(), static_cast<forms::Container*>(&frmBlack->frmMain));

    const double shownAt = tickTime(c.step + 1);
    signalAndWaitFor(shownAt - 1);
    EXPECT_FALSE(label.Visible) << "shown before " << shownAt << " ms";
    clock.advanceTo(shownAt);
    EXPECT_TRUE(label.Visible) << "not shown at " << shownAt << " ms";
}

INSTANTIATE_TEST_SUITE_P(
    Black, TypedLetter,
    ::testing::Values(
        LetterCase{1, "T", 0, 0}, LetterCase{2, "h", 315, 1}, LetterCase{3, "a", 570, 2},
        LetterCase{4, "n", 840, 3}, LetterCase{5, "k", 1080, 4}, LetterCase{6, "G", 1680, 5},
        LetterCase{7, "o", 2055, 6}, LetterCase{8, "d", 2355, 7}, LetterCase{9, "t", 2880, 8},
        LetterCase{10, "h", 3045, 9}, LetterCase{11, "i", 3315, 10}, LetterCase{12, "s", 3435, 11},
        LetterCase{13, "i", 3960, 12}, LetterCase{14, "s", 4065, 13}, LetterCase{15, "o", 4560, 14},
        LetterCase{16, "n", 4830, 15}, LetterCase{17, "l", 5085, 16}, LetterCase{18, "y", 5205, 17},
        LetterCase{19, "a", 5760, 18}, LetterCase{20, "g", 6435, 19}, LetterCase{21, "a", 6690, 20},
        LetterCase{22, "m", 6960, 21}, LetterCase{23, "e", 7335, 22}, LetterCase{24, ".", 7680, 24},
        LetterCase{25, ".", 7800, 26}, LetterCase{26, ".", 7920, 28}),
    [](const auto& info) { return "Label" + std::to_string(info.param.number); });

TEST_F(BlackScreen, PausesOneTickBeforeEachDot) {
    // Letters visible after each tick of the letter timer, ticks 1 to 29.
    constexpr std::array<int, kLastTick> kShownAfterTick{1,  2,  3,  4,  5,  6,  7,  8,  9,  10,
                                                         11, 12, 13, 14, 15, 16, 17, 18, 19, 20,
                                                         21, 22, 23, 23, 24, 24, 25, 25, 26};
    signalAndWaitFor(tickTime(1) - 1);
    EXPECT_EQ(visibleLetters(), 0) << "typing started before 5 s and one interval";
    for (int tick = 1; tick <= kLastTick; ++tick) {
        clock.advanceTo(tickTime(tick));
        EXPECT_EQ(visibleLetters(), kShownAfterTick[static_cast<std::size_t>(tick - 1)])
            << "after tick " << tick;
    }
    clock.advanceTo(tickTime(kLastTick + 5));
    EXPECT_EQ(visibleLetters(), 26);
    EXPECT_FALSE(frmBlack->Timer2.isCounting()) << "the letter timer runs on after the last dot";
}

TEST_F(BlackScreen, TheBusyCountEndsTheTypingThenTheBlinkStarts) {
    signalAndWaitFor(tickTime(kLastTick) - 1);
    EXPECT_FALSE(frmBlack->Timer3.isCounting());
    clock.advanceTo(tickTime(kLastTick));
    EXPECT_FALSE(frmBlack->Timer2.isCounting());
    EXPECT_EQ(frmBlack->Timer3.Interval(), 100);
    EXPECT_FALSE(frmBlack->lblnxt.Visible) << "the prompt is shown before the first blink";
    EXPECT_FALSE(frmBlack->Text1.Enabled);
}

TEST(BusyCount, CountsThroughDecimalTextToTheTarget) {
    struct Case {
        double target;
        long tests;
        long increments;
    };
    for (const Case c : {Case{0, 1, 0}, Case{1, 2, 1}, Case{9, 10, 9}, Case{10, 11, 10},
                         Case{50000, 50001, 50000}}) {
        const BusyCount done = countThroughText(c.target);
        EXPECT_EQ(done.tests, c.tests) << "target " << c.target;
        EXPECT_EQ(done.increments, c.increments) << "target " << c.target;
    }
}

TEST_F(BlackScreen, ThePromptBlinksEvery100MsOnceTheTextBoxIsEnabled) {
    const double blinkStarts = tickTime(kLastTick) + 100;
    signalAndWaitFor(blinkStarts - 1);
    EXPECT_FALSE(frmBlack->Text1.Enabled);
    EXPECT_FALSE(frmBlack->lblnxt.Visible);
    for (int blink = 0; blink < 6; ++blink) {
        clock.advanceTo(blinkStarts + blink * 100);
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

const Stage kStages[] = {
    {"Translucent", -1},
    {"Signalled", kSignalSeen + 100},
    {"Typing", tickTime(10) + 20},
    {"AfterTheBusyCount", tickTime(kLastTick) + 50},
    {"Blinking", tickTime(kLastTick) + 350},
};

void PrintTo(const Stage& s, std::ostream* out) {
    *out << s.name;
}

class AtStage : public BlackScreen, public ::testing::WithParamInterface<Stage> {
protected:
    void reachStage() {
        if (GetParam().at < 0) {
            clock.advance(300);
            settle();
        } else {
            signalAndWaitFor(GetParam().at);
        }
    }
    bool keysAreTaken() const { return GetParam().at > tickTime(kLastTick) + 100; }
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
        clock.advanceTo(tickTime(kLastTick) + 1000);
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
    EXPECT_EQ(clock.activeCount(), 1u) << "only the awareness page's timer may run";
}

INSTANTIATE_TEST_SUITE_P(Black, AtStage, ::testing::ValuesIn(kStages),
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
    signalAndWaitFor(tickTime(kLastTick) + 150);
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
        EXPECT_EQ(centredOffset(c.screen, c.frame), c.offset) << c.screen << " - " << c.frame;
    }
}

TEST_F(BlackScreen, ASecondShowResetsNothing) {
    signalAndWaitFor(tickTime(3));
    ASSERT_EQ(visibleLetters(), 3);
    inHandler([] { frmBlack->Show(); });
    EXPECT_EQ(alphaOf(frmBlack), 255) << "the opacity went back to the load's";
    EXPECT_EQ(visibleLetters(), 3);
    clock.advanceTo(tickTime(4));
    EXPECT_EQ(visibleLetters(), 4);
    EXPECT_TRUE(letter(4).Visible) << "the step counter started again";
}

TEST_F(BlackScreen, TheLetterTimerStaysStoppedUntilFiveSecondsAfterTheSignal) {
    signalAndWaitFor(kTypingStarts - 1);
    EXPECT_FALSE(frmBlack->Timer2.isCounting());
    clock.advanceTo(kTypingStarts);
    EXPECT_EQ(frmBlack->Timer2.Interval(), 150);
    EXPECT_FALSE(frmBlack->Timer4.isCounting()) << "the 5-second delay repeats";
}

}  // namespace
