// The RLE8 encoder against our decoder, and the decoder's clamping of damaged data.
#include <gtest/gtest.h>

#include <random>

#include "platform/animate/avi/Rle8Decoder.h"
#include "tools/avi-writing/Rle8Encoder.h"

namespace avitest {
namespace {

using Indexes = std::vector<std::uint8_t>;

// Leaves written empty; the damage test fills it when it needs the record of painted pixels.
avi::IndexCanvas canvasOf(int width, int height, std::uint8_t fill) {
    return avi::IndexCanvas{
        width, height, Indexes(static_cast<std::size_t>(width * height), fill), {}};
}

// Pictures with long runs, short runs and noise, so every encoder branch is taken.
Indexes randomPicture(int width, int height, std::mt19937& random) {
    // Fills the picture in stretches of 1 to 400 pixels; stretches longer than 255 cannot fit in
    // one run of the one-byte count.
    Indexes picture(static_cast<std::size_t>(width * height));
    std::uniform_int_distribution<int> style{0, 3};
    std::uniform_int_distribution<int> value{0, 255};
    std::uniform_int_distribution<int> length{1, 400};
    for (std::size_t i = 0; i < picture.size();) {
        const std::size_t n =
            std::min<std::size_t>(static_cast<std::size_t>(length(random)), picture.size() - i);
        // Three stretches in four are flat, one value throughout; the rest are noise over only 0
        // to 2, which gives both short runs and literals.
        const bool flat = style(random) != 0;
        const auto v = static_cast<std::uint8_t>(value(random));
        for (std::size_t k = 0; k < n; ++k, ++i) {
            picture[i] = flat ? v : static_cast<std::uint8_t>(value(random) % 3);
        }
    }
    return picture;
}

// Takes the starting canvas by value and returns it painted, so a caller's picture stays
// unchanged.
Indexes decode(const std::vector<std::byte>& data, int width, int height, Indexes start) {
    avi::IndexCanvas canvas{width, height, std::move(start), {}};
    avi::paintRle8(data, canvas);
    return canvas.indexes;
}

struct Size {
    int width;
    int height;
};

class Rle8RoundTripTest : public testing::TestWithParam<Size> {};

TEST_P(Rle8RoundTripTest, KeyFramesDecodeToTheSource) {
    const auto [width, height] = GetParam();
    // A seed derived from the size keeps each case reproducible while giving each size different
    // pictures.
    std::mt19937 random{static_cast<unsigned>(width * 7919 + height)};
    for (int trial = 0; trial < 20; ++trial) {
        const Indexes picture = randomPicture(width, height, random);
        // Start from a canvas that is wrong everywhere: a key frame must paint every pixel.
        Indexes garbage(picture.size());
        for (std::size_t i = 0; i < garbage.size(); ++i) {
            // XOR with 0x80 changes every index, so any pixel the key frame leaves unpainted fails
            // the comparison.
            garbage[i] = static_cast<std::uint8_t>(picture[i] ^ 0x80);
        }
        ASSERT_EQ(decode(avi::encodeRle8(picture, width, height), width, height, garbage), picture)
            << "trial " << trial;
    }
}

TEST_P(Rle8RoundTripTest, DeltaFramesDecodeOnTopOfThePrevious) {
    const auto [width, height] = GetParam();
    std::mt19937 random{static_cast<unsigned>(width * 31 + height)};
    std::uniform_int_distribution<int> coin{0, 99};
    for (int trial = 0; trial < 20; ++trial) {
        const Indexes before = randomPicture(width, height, random);
        Indexes after = before;
        // Sparse changes leave gaps longer than 255 pixels and rows; dense ones merge spans.
        const int percent = trial % 2 == 0 ? 1 : 30;
        for (auto& v : after) {
            if (coin(random) < percent) {
                // The increment wraps 255 to 0 in uint8_t, so every chosen pixel really changes.
                v = static_cast<std::uint8_t>(v + 1);
            }
        }
        // Encoded against before and decoded on top of before, as a player would paint it over the
        // previous frame.
        const auto data = avi::encodeRle8(after, width, height, before);
        ASSERT_EQ(decode(data, width, height, before), after) << "trial " << trial;
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, Rle8RoundTripTest,
                         testing::Values(Size{1, 1}, Size{2, 3}, Size{272, 60}, Size{255, 4},
                                         Size{256, 2}, Size{700, 3}, Size{3, 600}),
                         [](const testing::TestParamInfo<Size>& info) {
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

TEST(Rle8EncoderTest, UnchangedFrameIsJustEndOfBitmap) {
    const Indexes picture(64 * 40, 7);
    // With nothing changed, the encoder writes only the end-of-bitmap code 0, 1.
    EXPECT_EQ(avi::encodeRle8(picture, 64, 40, picture),
              (std::vector<std::byte>{std::byte{0}, std::byte{1}}));
}

TEST(Rle8EncoderTest, DistantChangeIsReachedByDeltaMoves) {
    const int width = 600;
    const int height = 400;
    const Indexes before(static_cast<std::size_t>(width * height), 3);
    Indexes after = before;
    after[0] = 9;  // top-left: the last row the decoder reaches
    const auto data = avi::encodeRle8(after, width, height, before);
    // Under 20 bytes means the encoder moved past the 240000 unchanged pixels rather than writing
    // them.
    EXPECT_LT(data.size(), 20u);
    EXPECT_EQ(decode(data, width, height, before), after);
}

// Damaged frames on a 4 x 3 canvas filled with 9; rows are listed top first.
struct Damage {
    const char* name;
    // Bytes as ints so cases read as lists of numbers; the test narrows each to a byte.
    std::vector<int> data;
    Indexes expected;
};

// Names the case in failure messages instead of dumping its bytes.
void PrintTo(const Damage& value, std::ostream* out) {
    *out << value.name;
}

class Rle8DamageTest : public testing::TestWithParam<Damage> {};

TEST_P(Rle8DamageTest, IsClampedToTheCanvas) {
    const Damage& damage = GetParam();
    std::vector<std::byte> data;
    for (const int v : damage.data) {
        data.push_back(static_cast<std::byte>(v));
    }
    avi::IndexCanvas canvas = canvasOf(4, 3, 9);
    // Starts all false, so the check below sees exactly which pixels the decoder reported
    // painting.
    canvas.written.assign(12, false);
    avi::paintRle8(data, canvas);
    EXPECT_EQ(canvas.indexes, damage.expected);
    for (std::size_t i = 0; i < 12; ++i) {
        // No case paints 9, so a pixel differing from 9 is exactly a pixel that was written.
        EXPECT_EQ(canvas.written[i], damage.expected[i] != 9) << "pixel " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Rle8DamageTest,
    testing::Values(
        Damage{"RunPastLineEnd", {6, 1, 1, 2}, {9, 9, 9, 9, 9, 9, 9, 9, 1, 1, 1, 1}},
        Damage{"LiteralPastLineEnd",
               {0, 5, 1, 2, 3, 4, 5, 0, 1, 7},
               {9, 9, 9, 9, 9, 9, 9, 9, 1, 2, 3, 4}},
        Damage{"MovePastRightEdge",
               {0, 2, 9, 0, 2, 3, 0, 0, 1, 6},
               {9, 9, 9, 9, 6, 9, 9, 9, 9, 9, 9, 9}},
        Damage{"MovePastTop", {0, 2, 0, 5, 1, 7}, {9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9}},
        Damage{"EndOfLineAfterLastRow",
               {4, 1, 0, 0, 4, 2, 0, 0, 4, 3, 0, 0, 4, 5},
               {3, 3, 3, 3, 2, 2, 2, 2, 1, 1, 1, 1}},
        Damage{"TruncatedLiteral", {0, 6, 1, 2}, {9, 9, 9, 9, 9, 9, 9, 9, 1, 2, 9, 9}},
        Damage{"TruncatedMove", {2, 4, 0, 2, 1}, {9, 9, 9, 9, 9, 9, 9, 9, 4, 4, 9, 9}},
        Damage{"MissingEndOfBitmap", {4, 3}, {9, 9, 9, 9, 9, 9, 9, 9, 3, 3, 3, 3}},
        Damage{"DataAfterEndOfBitmap", {1, 3, 0, 1, 4, 5}, {9, 9, 9, 9, 9, 9, 9, 9, 3, 9, 9, 9}},
        Damage{"OddTrailingByte", {4, 3, 7}, {9, 9, 9, 9, 9, 9, 9, 9, 3, 3, 3, 3}},
        Damage{
            "OddLiteralIsPadded", {0, 3, 1, 2, 3, 0, 1, 5}, {9, 9, 9, 9, 9, 9, 9, 9, 1, 2, 3, 5}},
        Damage{"RunAfterOverlongRunStaysOffTheLine",
               {5, 1, 2, 2, 0, 0, 1, 6},
               {9, 9, 9, 9, 6, 9, 9, 9, 1, 1, 1, 1}}),
    [](const testing::TestParamInfo<Damage>& info) { return std::string{info.param.name}; });

}  // namespace
}  // namespace avitest
