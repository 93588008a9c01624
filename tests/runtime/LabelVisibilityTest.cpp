#include <QImage>
#include <QTest>

#include "platform/forms/FormWindow.h"
#include "platform/forms/Forms.h"
#include "tests/support/RuntimeTest.h"

using namespace forms;

namespace {

constexpr OleColor kFormColour = 0x0000FF00;   // green
constexpr OleColor kLabelColour = 0x000000FF;  // red

// An opaque label on a form of another colour, over a button-less client
// area: what the pointer and the eye find at the label's place tells whether
// it is shown.
class Board final : public Form {
public:
    Board()
        : Form({.Caption = "Board",
                .BorderStyle = Border::FixedSingle,
                .ClientWidth = 3000,
                .ClientHeight = 1500,
                .BackColor = kFormColour}) {}

    Label Label1{*this,
                 {.Caption = "",
                  .Left = 600,
                  .Top = 300,
                  .Width = 1500,
                  .Height = 600,
                  .BackColor = kLabelColour,
                  .Visible = false},
                 {.Click = [this] { ++clicks; }}};
    int clicks{0};
};

FormRef<Board> board;

class LabelVisibility : public testing_support::RuntimeTest {
protected:
    Board& shown() {
        Board& form = board.get();
        form.Show();
        settle();
        return form;
    }

    // The label's centre in the client area's pixels.
    static QPoint centre(Board& form) { return form.Label1.widget()->geometry().center(); }

    static QColor colourAtLabel(Board& form) {
        QWidget* client = form.window()->client();
        return client->grab().toImage().pixelColor(centre(form));
    }

    static void click(Board& form) {
        QWidget* client = form.window()->client();
        const QPoint at = client->mapTo(form.window(), centre(form));
        QTest::mouseClick(form.window()->windowHandle(), Qt::LeftButton, {}, at);
        settle();
    }
};

struct Step {
    const char* name;
    std::vector<bool> visibleInTurn;  // set one after the other, after the design's hidden
    bool seen;
};

class LabelVisibilitySteps : public LabelVisibility, public ::testing::WithParamInterface<Step> {};

// Hidden, a label paints nothing and lets the pointer through to the form;
// shown, both find it again. Only the last setting counts.
TEST_P(LabelVisibilitySteps, TheEyeAndThePointerFollowTheLastSetting) {
    Board& form = shown();
    for (const bool visible : GetParam().visibleInTurn) {
        form.Label1.Visible = visible;
    }
    settle();
    EXPECT_EQ(form.Label1.Visible(), GetParam().seen);
    EXPECT_EQ(colourAtLabel(form), toQColor(GetParam().seen ? kLabelColour : kFormColour));
    click(form);
    EXPECT_EQ(form.clicks, GetParam().seen ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Steps, LabelVisibilitySteps,
    ::testing::Values(Step{"AsDesigned", {}, false}, Step{"Shown", {true}, true},
                      Step{"ShownThenHidden", {true, false}, false},
                      Step{"HiddenAgainAndShown", {false, true, false, true}, true}),
    [](const auto& info) { return std::string(info.param.name); });

// A reload starts again from the design, hidden, however it was left.
TEST_F(LabelVisibility, AReloadHidesItAgain) {
    Board& form = shown();
    form.Label1.Visible = true;
    Unload(form);
    settle();
    Board& again = shown();
    EXPECT_FALSE(again.Label1.Visible());
    EXPECT_EQ(colourAtLabel(again), toQColor(kFormColour));
}

}  // namespace
