/*
 * Tests how the forms layer stores positions in twips as single-precision floats, turns them into
 * pixel rectangles, and maps stored colour values to Qt colours. The Bars form supplies one
 * borderless frame whose Top and Height are written and read back. The pixel cases assume the
 * offscreen screen's 96 logical dots per inch, which their fixture checks before each case; that
 * gives 15 twips a pixel.
 */
#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <cmath>

#include "platform/forms/Colour.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Twips.h"
#include "tests/support/RuntimeTest.h"

using namespace forms;

namespace {

class Bars final : public Form {
public:
    Bars() : Form({.Caption = "Bars", .ClientWidth = 5880, .ClientHeight = 4395}) {}
    // This design rectangle is the one the rectangle test converts by hand: 163, 272, 205 by 3
    // pixels.
    Frame Frame1{*this, {.Left = 2450, .Top = 4080, .Width = 3075, .Height = 50, .BorderStyle = 0}};
};

FormRef<Bars> bars;

class TwipsRoundTrip : public testing_support::RuntimeTest,
                       public ::testing::WithParamInterface<float> {};

TEST_P(TwipsRoundTrip, ValuesReadBackExactlyAsWritten) {
    const float value = GetParam();
    // Both a position and a size are written. Reading back an equal float shows that neither is
    // rounded to pixels or to whole twips on the way.
    bars->Frame1.Top = value;
    bars->Frame1.Height = value;
    EXPECT_EQ(bars->Frame1.Top(), value);
    EXPECT_EQ(bars->Frame1.Height(), value);
}

INSTANTIATE_TEST_SUITE_P(Fractions, TwipsRoundTrip,
                         ::testing::Values(1912.5f, -7.5f, 194.7619f, 3905.2380952f, 0.001f,
                                           4090.001f, 1e6f));

class SinglePrecision : public testing_support::RuntimeTest {};

TEST_F(SinglePrecision, AStepAddsInDoubleAndStoresASingle) {
    constexpr double step = 194.761904761905;
    // 194.7619 stored as a single is 194.76190185546875. Each later step adds the double step to
    // that single and stores the sum as a single again.
    bars->Frame1.Height = 194.7619;
    EXPECT_EQ(bars->Frame1.Height(), 194.76190185546875f);
    for (int k = 1; k <= 20; ++k) {
        const float before = bars->Frame1.Height;
        bars->Frame1.Height = bars->Frame1.Height + step;
        EXPECT_EQ(bars->Frame1.Height(), static_cast<float>(static_cast<double>(before) + step));
    }
    // After twenty steps the single-precision roundings leave the height near 4090.001, not the
    // exact sum of about 4090.000.
    EXPECT_NEAR(bars->Frame1.Height(), 4090.001, 0.0005);
}

TEST_F(SinglePrecision, PixelEdgesRoundSoTheBottomEdgeStays) {
    // Both placements put the bottom at 4294.762 twips. The bottom pixel row stays the same even
    // though the top and the height change.
    bars->Frame1.Top = 3905.238f;
    bars->Frame1.Height = 389.524f;
    const QRect first = bars->Frame1.widget()->geometry();
    bars->Frame1.Top = 3710.476f;
    bars->Frame1.Height = 584.286f;
    const QRect second = bars->Frame1.widget()->geometry();
    EXPECT_EQ(first.bottom(), second.bottom());
    EXPECT_EQ(second.top(), std::lround(3710.476 / 15));
}

struct ColourCase {
    OleColor stored;
    QColor expected;
};

class Colours : public ::testing::TestWithParam<ColourCase> {};

TEST_P(Colours, StoredColoursMapToTheClassicPalette) {
    EXPECT_EQ(toQColor(GetParam().stored), GetParam().expected) << std::hex << GetParam().stored;
}

// The first three cases show the low byte as red, the next as green and the third as blue. Values
// with the top bit set map to fixed colours, and the last, above the others, gives black.
INSTANTIATE_TEST_SUITE_P(Palette, Colours,
                         ::testing::Values(ColourCase{0x0000FF00, QColor(0, 255, 0)},
                                           ColourCase{0x000000FF, QColor(255, 0, 0)},
                                           ColourCase{0x00FF0000, QColor(0, 0, 255)},
                                           ColourCase{rgb(1, 2, 3), QColor(1, 2, 3)},
                                           ColourCase{0x80000007, QColor(0, 0, 0)},
                                           ColourCase{0x80000008, QColor(0, 0, 0)},
                                           ColourCase{0x80000009, QColor(255, 255, 255)},
                                           ColourCase{0x8000000E, QColor(255, 255, 255)},
                                           ColourCase{0x8000000F, QColor(212, 208, 200)},
                                           ColourCase{0x80000012, QColor(0, 0, 0)},
                                           ColourCase{0x800000FF, QColor(0, 0, 0)}));

// Pixels for twips at 96 logical dots per inch, the offscreen screen's: 15
// twips a pixel, halves rounded away from zero.
struct PixelCase {
    float twips;
    int pixels;
};

void PrintTo(const PixelCase& c, std::ostream* out) {
    *out << c.twips << " twips";
}

class TwipsAtNinetySixDots : public ::testing::TestWithParam<PixelCase> {
protected:
    void SetUp() override {
        // ASSERT in SetUp stops the case before any pixel check, since every expected count
        // assumes 15 twips a pixel.
        ASSERT_EQ(QGuiApplication::primaryScreen()->logicalDotsPerInchX(), 96);
        ASSERT_EQ(QGuiApplication::primaryScreen()->logicalDotsPerInchY(), 96);
    }
};

TEST_P(TwipsAtNinetySixDots, MapToKnownPixels) {
    EXPECT_EQ(Twips::toPixelsX(GetParam().twips), GetParam().pixels);
    EXPECT_EQ(Twips::toPixelsY(GetParam().twips), GetParam().pixels);
}

// Halves show the rounding: 7.5 twips is half a pixel and goes to 1, -7.5 goes to -1, 22.5 goes to
// 2 while 22.4 stays 1, and 1912.5 (127.5 pixels) goes to 128.
INSTANTIATE_TEST_SUITE_P(Pairs, TwipsAtNinetySixDots,
                         ::testing::Values(PixelCase{0, 0}, PixelCase{7, 0}, PixelCase{7.5f, 1},
                                           PixelCase{15, 1}, PixelCase{22.4f, 1},
                                           PixelCase{22.5f, 2}, PixelCase{-7.5f, -1},
                                           PixelCase{-7, 0}, PixelCase{1912.5f, 128},
                                           PixelCase{2450, 163}, PixelCase{3905.238f, 260},
                                           PixelCase{12000, 800}));

TEST_F(TwipsAtNinetySixDots, RectanglesRoundTheirEdgesAndPixelsComeBackAsTwips) {
    // Bar 1 at its design place: 163.3 to 368.3 across, 272 to 275.3 down.
    EXPECT_EQ(Twips::toPixels(2450, 4080, 3075, 50), QRect(163, 272, 205, 3));
    // Sizes of 7 twips round to nothing or to a pixel, depending on where they start.
    EXPECT_EQ(Twips::toPixels(0, 0, 7, 7), QRect(0, 0, 0, 0));
    // Here the left edge, 4/15, rounds to 0 and the right edge, 11/15, rounds to 1, so the same 7
    // twips cover one pixel.
    EXPECT_EQ(Twips::toPixels(4, 4, 7, 7), QRect(0, 0, 1, 1));
    EXPECT_EQ(Twips::fromPixelsX(800), 12000.0f);
    EXPECT_EQ(Twips::fromPixelsY(1), 15.0f);
}

}  // namespace
