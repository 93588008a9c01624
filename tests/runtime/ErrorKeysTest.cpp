/*
 * Drives a small form through the runtime test harness to check how an untrapped run-time error
 * ends the program and where key presses go. The Waiting form has two buttons with access keys, a
 * disabled text box stacked with a frame, and a timer whose handler throws. Key tests show the
 * form, activate its window and send key clicks with QTest. They then read what the handlers
 * recorded in clicks, typed and released.
 */
#include <QTest>

#include "platform/forms/FormWindow.h"
#include "platform/forms/Forms.h"
#include "tests/support/RuntimeTest.h"

using namespace forms;

namespace {

// A form whose timer can raise an untrapped run-time error, and whose hidden
// text box ends it once enabled, as the waiting screens do.
class Waiting final : public Form {
public:
    Waiting()
        : Form({.Caption = "Waiting",
                .BorderStyle = Border::FixedSingle,
                .ClientWidth = 3000,
                .ClientHeight = 2000}) {
        // Orders Frame1 and Text1 in the stack in the order given.
        stackTopFirst({&Frame1, &Text1});
    }

    // Default, so Enter clicks it. The &Y in its caption gives the Alt+Y access key that the
    // ButtonKeys cases use.
    CommandButton Command1{*this,
                           {.Caption = "&Yes",
                            .Left = 120,
                            .Top = 120,
                            .Width = 1200,
                            .Height = 375,
                            .Default = true,
                            .TabIndex = 0},
                           {.Click = [this] { clicks.push_back("Yes"); }}};
    CommandButton Command2{
        *this,
        {.Caption = "&No", .Left = 1440, .Top = 120, .Width = 1200, .Height = 375, .TabIndex = 1},
        {.Click = [this] { clicks.push_back("No"); }}};
    // Lies under Text1's rectangle: Text1 at 960,840 falls inside the frame's 840..2175 by
    // 720..1215.
    Frame Frame1{*this, {.Left = 840, .Top = 720, .Width = 1335, .Height = 495, .BorderStyle = 0}};
    // Starts disabled. KeyPress records the character code and KeyUp the key code, each in arrival
    // order.
    TextBox Text1{
        *this,
        {.Left = 960, .Top = 840, .Width = 855, .Height = 285, .Enabled = false, .TabIndex = 2},
        {.KeyPress = [this](int& KeyAscii) { typed.push_back(KeyAscii); },
         .KeyUp = [this](int& KeyCode, int) { released.push_back(KeyCode); }}};
    // Interval 0 keeps the timer idle until a test sets it; its handler raises error 5.
    Timer Timer1{*this, {.Interval = 0}, [] { throw RuntimeError::invalidCall(); }};

    std::vector<std::string> clicks;
    std::vector<int> typed;
    std::vector<int> released;
};

FormRef<Waiting> waiting;

class RunTimeErrors : public testing_support::RuntimeTest {};

TEST_F(RunTimeErrors, AnUntrappedErrorNamesItselfAndEndsWithStatusOne) {
    waiting->Show();
    waiting->Timer1.Interval = 10;
    // Advancing 10 ms fires the timer. The throw becomes a message box of style 16 and ends the
    // runtime with exit code 1.
    clock.advance(10);
    ASSERT_EQ(messageBoxes.size(), 1u);
    EXPECT_EQ(messageBoxes[0].prompt, "Run-time error '5':\n\nInvalid procedure call or argument");
    EXPECT_EQ(messageBoxes[0].style, 16);
    EXPECT_TRUE(runtime().ended());
    EXPECT_EQ(runtime().exitCode(), 1);
    // Once settled, no window is visible and no timer is left active.
    settle();
    EXPECT_EQ(visibleWindows(), 0);
    EXPECT_EQ(clock.activeCount(), 0u);
}

TEST_F(RunTimeErrors, SetFocusOnAHiddenFormIsAnError) {
    // The form was never shown, so SetFocus fails inside the dispatched call and ends the runtime
    // like any untrapped error.
    runtime().dispatch([] { waiting->SetFocus(); });
    EXPECT_TRUE(runtime().ended());
    EXPECT_EQ(runtime().exitCode(), 1);
}

class Keys : public testing_support::RuntimeTest {
protected:
    // Keys arrive as the window system delivers them: to the active window's
    // focus widget.
    Waiting& active() {
        Waiting& form = waiting.get();
        form.Show();
        // Activation plus processEvents lets the window take focus before any key click is sent.
        form.window()->activateWindow();
        QCoreApplication::processEvents();
        return form;
    }
};

TEST_F(Keys, KeysBeforeTheTextBoxIsEnabledAreLost) {
    Waiting& form = active();
    // With both buttons and the text box disabled, no control takes the key, so neither list gets
    // an entry.
    form.Command1.Enabled = false;
    form.Command2.Enabled = false;
    QTest::keyClick(form.window()->windowHandle(), Qt::Key_A);
    EXPECT_TRUE(form.typed.empty());
    EXPECT_TRUE(form.released.empty());
}

struct KeyCase {
    const char* name;
    Qt::Key key;
    std::vector<int> typed;
    int released;
};

class KeysReachTheSoleTextBox : public Keys, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(KeysReachTheSoleTextBox, OnceEnabled) {
    Waiting& form = active();
    form.Command1.Enabled = false;
    form.Command2.Enabled = false;
    form.Text1.Enabled = true;
    // Text1 is now the only enabled control, so the key goes to it.
    QTest::keyClick(form.window()->windowHandle(), GetParam().key);
    EXPECT_EQ(form.typed, GetParam().typed);
    EXPECT_EQ(form.released, std::vector<int>{GetParam().released});
}

// Printable keys give one KeyPress with their character. Shift, Left and F5 give only a KeyUp with
// key codes 16, 37 and 116. Enter gives 13 for both.
INSTANTIATE_TEST_SUITE_P(Keys, KeysReachTheSoleTextBox,
                         ::testing::Values(KeyCase{"Letter", Qt::Key_A, {'a'}, 65},
                                           KeyCase{"Space", Qt::Key_Space, {' '}, 32},
                                           KeyCase{"Enter", Qt::Key_Return, {13}, 13},
                                           KeyCase{"Shift", Qt::Key_Shift, {}, 16},
                                           KeyCase{"Arrow", Qt::Key_Left, {}, 37},
                                           KeyCase{"FunctionKey", Qt::Key_F5, {}, 116}),
                         [](const auto& info) { return info.param.name; });

struct ButtonKey {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    const char* clicked;
};

class ButtonKeys : public Keys, public ::testing::WithParamInterface<ButtonKey> {};

TEST_P(ButtonKeys, EnterAndAccessKeysPressTheirButton) {
    Waiting& form = active();
    // Here the buttons stay enabled. Enter reaches the default button, and Alt plus a caption's
    // underlined letter reaches that button.
    QTest::keyClick(form.window()->windowHandle(), GetParam().key, GetParam().modifiers);
    ASSERT_EQ(form.clicks.size(), 1u);
    EXPECT_EQ(form.clicks[0], GetParam().clicked);
}

INSTANTIATE_TEST_SUITE_P(Buttons, ButtonKeys,
                         ::testing::Values(ButtonKey{"EnterPressesTheDefault", Qt::Key_Return,
                                                     Qt::NoModifier, "Yes"},
                                           ButtonKey{"AltY", Qt::Key_Y, Qt::AltModifier, "Yes"},
                                           ButtonKey{"AltN", Qt::Key_N, Qt::AltModifier, "No"}),
                         [](const auto& info) { return info.param.name; });

}  // namespace
