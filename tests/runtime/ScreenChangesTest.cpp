/*
 * Tests two pure helpers of the X11 layer through tables of cases, each named with SCOPED_TRACE.
 * planCovers compares the covers that exist with the monitors now present and returns which covers
 * to drop, add and refit, so that every monitor except the primary one has one cover of its size.
 * backdropOf builds the picture that a translucent window dims: the earlier picture where it
 * reaches, and a cut from the screen grab for the rest, all in device pixels.
 */
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QPainter>
#include <string>
#include <vector>

#include "platform/x11/BackdropPicture.h"
#include "platform/x11/CoverPlan.h"

using x11::CoverChanges;
using x11::MonitorArea;
using x11::MonitorKey;

namespace {

// Arbitrary keys for three monitors: two of 1024x768 side by side, and a 1280x960 one below them.
constexpr MonitorKey kLeft = 1;
constexpr MonitorKey kRight = 2;
constexpr MonitorKey kBelow = 3;

const QRect kLeftArea(0, 0, 1024, 768);
const QRect kRightArea(1024, 0, 1024, 768);
const QRect kBelowArea(0, 768, 1280, 960);

// covered holds the covers before the change and monitors the state now; drop, add and refit are
// the expected results.
struct PlanCase {
    std::string what;
    std::vector<MonitorArea> covered;
    std::vector<MonitorArea> monitors;
    MonitorKey primary;
    std::vector<MonitorKey> drop;
    std::vector<MonitorArea> add;
    std::vector<MonitorArea> refit;
};

// Every monitor but the primary one has one cover as large as it, whatever
// the change that came before.
TEST(CoverPlan, EveryMonitorButThePrimaryHasOneCoverOfItsSize) {
    // For example, in "a monitor moved" right keeps its size but starts at x 1280, which gives a
    // refit, not a drop and an add; an empty area counts as no monitor, so right's cover is
    // dropped and below gets none.
    const std::vector<PlanCase> cases{
        {"first show: the others get covers, the primary none",
         {},
         {{kLeft, kLeftArea}, {kRight, kRightArea}, {kBelow, kBelowArea}},
         kLeft,
         {},
         {{kRight, kRightArea}, {kBelow, kBelowArea}},
         {}},
        {"nothing changed",
         {{kRight, kRightArea}},
         {{kLeft, kLeftArea}, {kRight, kRightArea}},
         kLeft,
         {},
         {},
         {}},
        {"a monitor plugged in",
         {{kRight, kRightArea}},
         {{kLeft, kLeftArea}, {kRight, kRightArea}, {kBelow, kBelowArea}},
         kLeft,
         {},
         {{kBelow, kBelowArea}},
         {}},
        {"a monitor taken away",
         {{kRight, kRightArea}, {kBelow, kBelowArea}},
         {{kLeft, kLeftArea}, {kBelow, kBelowArea}},
         kLeft,
         {kRight},
         {},
         {}},
        {"a monitor's resolution grew",
         {{kRight, kRightArea}},
         {{kLeft, kLeftArea}, {kRight, {1024, 0, 1280, 960}}},
         kLeft,
         {},
         {},
         {{kRight, {1024, 0, 1280, 960}}}},
        {"a monitor moved",
         {{kRight, kRightArea}},
         {{kLeft, kLeftArea}, {kRight, {1280, 0, 1024, 768}}},
         kLeft,
         {},
         {},
         {{kRight, {1280, 0, 1024, 768}}}},
        {"another monitor became the primary one: covers change places",
         {{kRight, kRightArea}},
         {{kLeft, kLeftArea}, {kRight, kRightArea}},
         kRight,
         {kRight},
         {{kLeft, kLeftArea}},
         {}},
        {"a monitor of no size is no monitor",
         {{kRight, kRightArea}},
         {{kLeft, kLeftArea}, {kRight, {}}, {kBelow, {}}},
         kLeft,
         {kRight},
         {},
         {}},
        {"the last other monitor went",
         {{kRight, kRightArea}},
         {{kLeft, kLeftArea}},
         kLeft,
         {kRight},
         {},
         {}},
    };
    for (const PlanCase& c : cases) {
        SCOPED_TRACE(c.what);
        const CoverChanges changes = x11::planCovers(c.covered, c.monitors, c.primary);
        // The vectors are compared in order, so for instance add must list right before below, as
        // the monitors come.
        EXPECT_EQ(changes.drop, c.drop);
        EXPECT_EQ(changes.add, c.add);
        EXPECT_EQ(changes.refit, c.refit);
    }
}

// The ratio is only metadata: the image is size pixels large, and callers pass sizes that are
// already scaled.
QImage filled(QSize size, QColor colour, qreal ratio = 1.0) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    image.setDevicePixelRatio(ratio);
    return image;
}

// Two distinct colours show whether each backdrop pixel came from the earlier picture or from the
// screen.
const QColor kEarlier(10, 20, 30);
const QColor kNow(200, 100, 50);

struct BackdropCase {
    std::string what;
    qreal ratio;
    QRect area;
    QRect earlier;  // where the earlier picture lay; null for none
    // Pixels of the result (the server's) and the colour each must have.
    std::vector<std::pair<QPoint, QColor>> expected;
};

// The picture a translucent window dims without a compositor: what the
// screen shows under its new place, except where its earlier picture
// reaches, as the screen there shows the window itself.
TEST(BackdropPicture, KeepsTheEarlierPictureAndTakesTheRestFromTheScreen) {
    // For instance, in "moved right by half" the earlier picture covers screen x 0 to 1023 and the
    // area starts at 512, so backdrop columns 0 to 511 keep the earlier picture and columns 512
    // onward come from the screen.
    const std::vector<BackdropCase> cases{
        {"first picture: the screen under the area",
         1.0,
         {1024, 0, 1024, 768},
         {},
         {{{0, 0}, kNow}, {{1023, 767}, kNow}}},
        {"the monitor grew right and down",
         1.0,
         {0, 0, 1280, 960},
         {0, 0, 1024, 768},
         {{{0, 0}, kEarlier},
          {{1023, 767}, kEarlier},
          {{1024, 0}, kNow},
          {{0, 768}, kNow},
          {{1279, 959}, kNow}}},
        {"the monitor moved right by half",
         1.0,
         {512, 0, 1024, 768},
         {0, 0, 1024, 768},
         {{{0, 0}, kEarlier}, {{511, 767}, kEarlier}, {{512, 0}, kNow}, {{1023, 767}, kNow}}},
        {"the monitor shrank: only the earlier picture",
         1.0,
         {0, 0, 800, 600},
         {0, 0, 1024, 768},
         {{{0, 0}, kEarlier}, {{799, 599}, kEarlier}}},
        {"a screen of two server pixels to Qt's one",
         2.0,
         {0, 0, 1280, 960},
         {0, 0, 1024, 768},
         {{{2047, 1535}, kEarlier}, {{2048, 0}, kNow}, {{2559, 1919}, kNow}}},
    };
    for (const BackdropCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The screen is sized in device pixels: 2560x1920 at ratio 1 and 5120x3840 at ratio 2.
        QImage screen = filled(QSize(2560, 1920) * c.ratio, kNow);
        // A mark where the area starts on the screen: the cut must begin there.
        screen.setPixelColor(c.area.topLeft() * c.ratio + QPoint(1, 1), Qt::white);
        // An earlier picture of 1024x768 at ratio 2 has 2048x1536 pixels, so in the ratio 2 case
        // pixel (2047, 1535) is still kEarlier and (2048, 0) is not.
        const QImage earlier =
            c.earlier.isNull() ? QImage() : filled(c.earlier.size() * c.ratio, kEarlier, c.ratio);
        const QImage backdrop =
            x11::backdropOf(screen, c.ratio, c.area, earlier, c.earlier.topLeft());
        // For example, an area of 1280x960 at ratio 2 must give a 2560x1920 image that carries
        // ratio 2.
        EXPECT_EQ(backdrop.size(), c.area.size() * c.ratio);
        EXPECT_EQ(backdrop.devicePixelRatio(), c.ratio);
        for (const auto& [at, colour] : c.expected) {
            EXPECT_EQ(backdrop.pixelColor(at), colour) << at.x() << "," << at.y();
        }
        // Only without an earlier picture is backdrop pixel (1, 1) taken from the screen, so only
        // then must it be the white mark.
        if (earlier.isNull()) {
            EXPECT_EQ(backdrop.pixelColor(1, 1), QColor(Qt::white));
        }
    }
}

}  // namespace
