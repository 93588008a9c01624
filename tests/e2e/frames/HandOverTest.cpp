/*
 * Draws 1024x768 screens for each Look, feeds them with fixed window events into a HandOver and
 * checks what judge() finds: the count of bad frames and the first bad frame's faults, or how many
 * frames carry limits under shownAsMapped. The drawn frame and caption follow the geometry
 * HandOver samples, so the caption colour read there sits on the gradient it expects.
 */
#include <gtest/gtest.h>

#include <QPainter>
#include <algorithm>
#include <string>
#include <vector>

#include "HandOver.h"

// How the frame check judges the frames of the shutdown scene's hand-over:
// drawn here as the screen would show them, one look a frame.
namespace {

const QColor kBackground(0xC8, 0x64, 0x32);
// The background as HandOver::dimmed() derives it: 200, 100, 50 become 104, 52, 26.
const QColor kDimmed(0x68, 0x34, 0x1A);
// Wholly inside the old screen's rect, so its overlap yields bare spots of its own too.
const QRect kDialog(380, 300, 334, 205);
// Outside the dialog and the old screen's white rect, so only the background or its dim shows.
const QPoint kCorner(30, 738);

enum class Look {
    OldScreen,      // the folder view still up, nothing dimmed
    Dim,            // the dimmed screen, the dialog not yet drawn
    ActiveOnDim,    // the dialog, active, on the dimmed screen
    InactiveOnDim,  // the dialog, inactive, on the dimmed screen
    ActiveOnBare,   // the dialog, active, on the undimmed desktop
    ActiveOnOld,    // the dialog, active, over the old screen, nothing dimmed
    Bare,           // the bare desktop where the old screen stood
    HalfPresented,  // ActiveOnDim above, OldScreen below: a look between two strips
};

// Grey body over the dialog, then an 18-high band inset 3, shaded from x 383 to 711: the span over
// which judge() computes its shade.
void drawCaption(QImage& image, QColor left, QColor right) {
    QPainter painter(&image);
    QLinearGradient shade(kDialog.left() + 3, 0, kDialog.right() - 2, 0);
    shade.setColorAt(0, left);
    shade.setColorAt(1, right);
    painter.fillRect(kDialog, QColor(0xD4, 0xD0, 0xC8));
    painter.fillRect(QRect(kDialog.left() + 3, kDialog.top() + 3, kDialog.width() - 6, 18), shade);
}

QImage screen(Look look) {
    if (look == Look::HalfPresented) {
        QImage image = screen(Look::OldScreen);
        const QImage above = screen(Look::ActiveOnDim);
        // The top 400 rows hold the dim and the caption at y 312; the corner at y 738 stays
        // undimmed, so onItsWay() holds.
        QPainter(&image).drawImage(QPoint(0, 0), above, QRect(0, 0, 1024, 400));
        return image;
    }
    QImage image(1024, 768, QImage::Format_RGB32);
    const bool dimmed =
        look == Look::Dim || look == Look::ActiveOnDim || look == Look::InactiveOnDim;
    image.fill(dimmed ? kDimmed : kBackground);
    if (look == Look::OldScreen || look == Look::ActiveOnOld) {
        // The unmapped window's rect, so the first frame covers every bare spot.
        QPainter(&image).fillRect(QRect(200, 150, 600, 450), Qt::white);
    }
    if (look == Look::ActiveOnDim || look == Look::ActiveOnBare || look == Look::ActiveOnOld) {
        drawCaption(image, QColor(0x0A, 0x24, 0x6A), QColor(0xA6, 0xCA, 0xF0));
    } else if (look == Look::InactiveOnDim) {
        drawCaption(image, QColor(0x80, 0x80, 0x80), QColor(0xC0, 0xC0, 0xC0));
    }
    return image;
}

struct Shown {
    int atMs;
    Look look;
};

struct Case {
    const char* name;
    std::vector<Shown> frames;
    int badFrames;
    const char* fault;  // part of the first bad frame's fault, or empty
    bool composited{false};
};

HandOver shutdownScene(const std::vector<Shown>& frames, bool composited = false,
                       bool shownAsMapped = false) {
    HandOver handOver(3,
                      Looks{kBackground, "Shut Down Windows", kCorner, composited, shownAsMapped});
    // Fields in the order ProgramWindows passes them: time, mapped, moved, window, title, rect.
    // The unmap at 70 ms against both maps gives the bare spots.
    handOver.add(WindowEvent{0, true, false, 1, "Shut Down Windows", kDialog});
    handOver.add(WindowEvent{15'000, true, false, 2, "Form1", QRect(0, 0, 1024, 768)});
    handOver.add(WindowEvent{70'000, false, false, 3, "C:\\etc", QRect(200, 150, 600, 450)});
    for (const Shown& shown : frames) {
        handOver.add(Frame{shown.atMs * Micros{1000}, screen(shown.look), {}, false, false, {}});
    }
    handOver.judge();
    return handOver;
}

// Joins all faults, as a frame can carry several: ActiveOnBare also shows the old screen's corners
// bare.
std::string firstFault(const HandOver& handOver) {
    for (const Frame& frame : handOver.frames()) {
        if (!frame.faults.isEmpty()) {
            return frame.faults.join("; ").toStdString();
        }
    }
    return {};
}

class ShutdownSceneFrames : public testing::TestWithParam<Case> {};

TEST_P(ShutdownSceneFrames, AreJudged) {
    const Case& c = GetParam();
    const HandOver handOver = shutdownScene(c.frames, c.composited);
    EXPECT_EQ(handOver.badFrames(), c.badFrames) << firstFault(handOver);
    // Finding an empty string returns 0, so cases with an empty fault check only the count.
    EXPECT_NE(firstFault(handOver).find(c.fault), std::string::npos) << firstFault(handOver);
}

using enum Look;

// Without a compositor a half-presented look is judged as it stands. ComposedInStripsThatStop has
// two bad frames as presentedDimmed() runs off the end from both; in ComposedOnAnUndimmedScreen
// the strip frame becomes the undimmed one, so both fail.
INSTANTIATE_TEST_SUITE_P(
    HandOver, ShutdownSceneFrames,
    testing::Values(
        Case{"WholeAndActive", {{0, OldScreen}, {40, ActiveOnDim}, {600, ActiveOnDim}}, 0, ""},
        Case{"DimFirst", {{0, OldScreen}, {30, Dim}, {45, ActiveOnDim}}, 0, ""},
        Case{"ActiveSoonEnough",
             {{0, OldScreen}, {40, InactiveOnDim}, {120, ActiveOnDim}, {900, ActiveOnDim}},
             0,
             ""},
        Case{"ActiveTooLate",
             {{0, OldScreen}, {40, InactiveOnDim}, {300, ActiveOnDim}},
             1,
             "inactive for 260.0 ms"},
        Case{"NeverActive",
             {{0, OldScreen}, {40, InactiveOnDim}, {400, InactiveOnDim}},
             1,
             "inactive for 360.0 ms"},
        Case{"TurnsInactiveLater",
             {{0, OldScreen}, {40, ActiveOnDim}, {500, InactiveOnDim}, {900, ActiveOnDim}},
             1,
             "turned inactive"},
        Case{"OnAnUndimmedScreen",
             {{0, OldScreen}, {40, ActiveOnBare}, {60, ActiveOnDim}},
             1,
             "on an undimmed screen"},
        Case{"BareBetweenScreens",
             {{0, OldScreen}, {30, Bare}, {60, ActiveOnDim}},
             1,
             "bare desktop"},
        Case{"ComposedInStrips",
             {{0, OldScreen}, {40, HalfPresented}, {50, HalfPresented}, {60, ActiveOnDim}},
             0,
             "",
             true},
        Case{"ComposedInStripsThatStop",
             {{0, OldScreen}, {40, HalfPresented}, {600, HalfPresented}},
             2,
             "on an undimmed screen",
             true},
        Case{"ComposedOnAnUndimmedScreen",
             {{0, OldScreen}, {40, HalfPresented}, {50, ActiveOnBare}, {60, ActiveOnDim}},
             2,
             "on an undimmed screen",
             true},
        Case{"DrawnInStripsByTheProgram",
             {{0, OldScreen}, {40, HalfPresented}, {60, ActiveOnDim}},
             1,
             "on an undimmed screen"}),
    [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// On XWayland the program can keep no window back: the dialog before its dim
// or its focus is counted as a limit of that server; what the program still
// orders fails as anywhere.
struct AsMappedCase {
    const char* name;
    std::vector<Shown> frames;
    int badFrames;
    int limitFrames;
};

class ShownAsMapped : public testing::TestWithParam<AsMappedCase> {};

TEST_P(ShownAsMapped, CountsWhatTheServerShowsAndFailsTheRest) {
    const AsMappedCase& c = GetParam();
    // Composited and shownAsMapped: undimmed and late-focus findings become limits, bare desktop
    // and turning inactive stay bad.
    const HandOver handOver = shutdownScene(c.frames, true, true);
    EXPECT_EQ(handOver.badFrames(), c.badFrames) << firstFault(handOver);
    const auto limits = std::count_if(handOver.frames().begin(), handOver.frames().end(),
                                      [](const Frame& f) { return !f.limits.isEmpty(); });
    EXPECT_EQ(limits, c.limitFrames);
}

// In DialogBeforeItsDim the corner's column holds no dim, so the frame at 40 ms is not on its way
// and takes the one limit; ActiveLate's 260 ms wait puts one on the frame at 300 ms.
INSTANTIATE_TEST_SUITE_P(
    HandOver, ShownAsMapped,
    testing::Values(
        AsMappedCase{
            "DialogBeforeItsDim", {{0, OldScreen}, {40, ActiveOnOld}, {60, ActiveOnDim}}, 0, 1},
        AsMappedCase{"ActiveLate", {{0, OldScreen}, {40, InactiveOnDim}, {300, ActiveOnDim}}, 0, 1},
        AsMappedCase{"TurnsInactiveLater",
                     {{0, OldScreen}, {40, ActiveOnDim}, {500, InactiveOnDim}, {900, ActiveOnDim}},
                     1,
                     0},
        AsMappedCase{"BareBetweenScreens", {{0, OldScreen}, {30, Bare}, {60, ActiveOnDim}}, 1, 0}),
    [](const testing::TestParamInfo<AsMappedCase>& info) { return std::string(info.param.name); });

TEST(HandOverSummary, SaysHowLongTheDialogTurnedInactive) {
    const HandOver handOver = shutdownScene(
        {{0, OldScreen}, {40, ActiveOnDim}, {500, InactiveOnDim}, {900, ActiveOnDim}});
    // Active in the first frame that shows it, so no initial wait; 500 to 900 ms gives 400000
    // microseconds.
    EXPECT_EQ(handOver.dialogInactive(), 0);
    EXPECT_EQ(handOver.dialogTurnedInactive(), 400'000);
    EXPECT_TRUE(handOver.summary().contains("then again for 400.0 ms"))
        << qPrintable(handOver.summary());
}

}  // namespace
