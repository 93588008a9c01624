#include "platform/x11/ScreenSample.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using x11::ScreenSample;

const QRgb kDesktop = qRgb(200, 100, 50);
const QRgb kPage = qRgb(255, 255, 255);
const QRgb kPanel = qRgb(30, 30, 30);

// What the screen shows at each point of a window's sample, in the order taken.
enum class Shows { Before, Window, Panel, WindowRoundedOff };

struct Row {
    const char* name;
    QRgb before;
    QRgb window;
    int alpha;
    std::vector<Shows> now;
    bool shown;
};

class ScreenSampleRows : public ::testing::TestWithParam<Row> {};

TEST_P(ScreenSampleRows, TellsAFrameWithTheWindowFromOneWithout) {
    const Row& row = GetParam();
    std::vector<ScreenSample::Point> points;
    for (std::size_t i = 0; i < row.now.size(); ++i) {
        points.push_back({QPoint(static_cast<int>(i), 0), row.before,
                          ScreenSample::blend(row.window, row.before, row.alpha)});
    }
    const auto telling = ScreenSample::telling(points);
    ASSERT_EQ(telling.size(), points.size()) << "the window differs from the screen before it";
    std::vector<QRgb> now;
    for (const Shows shows : row.now) {
        const QRgb expected = telling.front().expected;
        switch (shows) {
            case Shows::Before:
                now.push_back(row.before);
                break;
            case Shows::Window:
                now.push_back(expected);
                break;
            case Shows::Panel:
                now.push_back(kPanel);
                break;
            case Shows::WindowRoundedOff:
                now.push_back(qRgb(qRed(expected) + 3, qGreen(expected) - 2, qBlue(expected) + 1));
                break;
        }
    }
    EXPECT_EQ(ScreenSample::mostShow(telling, now), row.shown);
}

using enum Shows;

INSTANTIATE_TEST_SUITE_P(
    Frames, ScreenSampleRows,
    ::testing::Values(
        // A busy compositor reports a frame it composed before it took the
        // window on: the changes cover the window, its pixels are not there.
        Row{"FrameFromBeforeTheWindow",
            kDesktop,
            kPage,
            255,
            {Before, Before, Before, Before},
            false},
        Row{"WindowDrawn", kDesktop, kPage, 255, {Window, Window, Window, Window}, true},
        // Windows kept above part of it, ours that go or a panel: a quarter
        // at most; a frame presented down to its middle is not the window.
        Row{"OtherWindowsOverAQuarter",
            kDesktop,
            kPage,
            255,
            {Window, Window, Panel, Window},
            true},
        Row{"OtherWindowsOverAThird",
            kDesktop,
            kPage,
            255,
            {Window, Window, Panel, Window, Window, Panel},
            false},
        Row{"PresentedDownToItsMiddle",
            kDesktop,
            kPage,
            255,
            {Window, Window, Before, Before},
            false},
        Row{"OnlyATopStripDrawn", kDesktop, kPage, 255, {Window, Before, Before, Before}, false},
        // The dim: black at 122 of 255 over the screen, as compositors round it.
        Row{"DimBlended", kDesktop, qRgb(0, 0, 0), 122, {WindowRoundedOff, WindowRoundedOff}, true},
        Row{"DimNotYetDrawn", kDesktop, qRgb(0, 0, 0), 122, {Before, Before}, false}),
    [](const ::testing::TestParamInfo<Row>& info) { return std::string(info.param.name); });

// The folder view stood over part of the dim; the dialog comes once the
// screen shows something else at each such point.
struct GoneRow {
    const char* name;
    std::vector<QRgb> now;
    bool gone;
};

class CoveringWindowsGone : public ::testing::TestWithParam<GoneRow> {};

TEST_P(CoveringWindowsGone, OnceEveryPointTheyCoveredChanged) {
    const std::vector<ScreenSample::Seen> covered{{QPoint(0, 0), kPage}, {QPoint(1, 0), kPanel}};
    EXPECT_EQ(ScreenSample::allChanged(covered, GetParam().now), GetParam().gone);
}

const QRgb kDimmedDesktop = qRgb(104, 52, 26);

INSTANTIATE_TEST_SUITE_P(
    Frames, CoveringWindowsGone,
    ::testing::Values(GoneRow{"StillThere", {kPage, kPanel}, false},
                      GoneRow{"OneGone", {kDimmedDesktop, kPanel}, false},
                      GoneRow{"BothGone", {kDimmedDesktop, kDimmedDesktop}, true},
                      // A compositor's rounding is not a change.
                      GoneRow{"RoundedOff", {qRgb(253, 255, 252), kDimmedDesktop}, false}),
    [](const ::testing::TestParamInfo<GoneRow>& info) { return std::string(info.param.name); });

TEST(ScreenSample, BlendsAsACompositorDoes) {
    // Measured under picom: black at 122 over (200,100,50) showed (104,52,26)
    // or (105,53,26).
    const QRgb dimmed = ScreenSample::blend(qRgb(0, 0, 0), kDesktop, 122);
    EXPECT_NEAR(qRed(dimmed), 104, 1);
    EXPECT_NEAR(qGreen(dimmed), 52, 1);
    EXPECT_NEAR(qBlue(dimmed), 26, 1);
}

TEST(ScreenSample, PointsWhereTheWindowLooksLikeTheScreenTellNothing) {
    // The page's white text over white, the black screen over black: a frame
    // with or without the window looks the same there.
    const std::vector<ScreenSample::Point> points{
        {QPoint(0, 0), kPage, kPage},
        {QPoint(1, 0), qRgb(0, 0, 0), qRgb(10, 10, 10)},
        {QPoint(2, 0), kDesktop, kPage},
    };
    const auto telling = ScreenSample::telling(points);
    ASSERT_EQ(telling.size(), 1U);
    EXPECT_EQ(telling.front().onScreen, QPoint(2, 0));
}

}  // namespace
