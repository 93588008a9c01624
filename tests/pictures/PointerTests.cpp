/*
 * Checks the two bundled icons pixel by pixel after they are decoded through resourceImage. The
 * pointer must be opaque black exactly where OpaqueSpans lists and fully transparent everywhere
 * else. The blue square must be opaque, keep each channel inside fixed ranges and get no darker
 * from row to row.
 */
#include <gtest/gtest.h>

#include "PictureFacts.h"

namespace pictures::test {
namespace {

// The opaque pixels of the pointer, row by row from the top: first and last column.
constexpr int OpaqueSpans[8][2] = {{0, 4}, {0, 4}, {0, 4}, {0, 5}, {0, 6}, {3, 7}, {4, 7}, {5, 7}};

// Spans are inclusive, so row 0 covers x 0..4, five pixels; rows 8 and below list nothing.
bool listedOpaque(int x, int y) {
    return y < 8 && x >= OpaqueSpans[y][0] && x <= OpaqueSpans[y][1];
}

TEST(Pointer, IsFortyBlackPixelsInTheTopLeftCornerAndNothingElse) {
    const QImage pointer = resourceImage("pointer.ico");
    ASSERT_EQ(pointer.size(), QSize(32, 32));
    int opaque = 0;
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            const QRgb pixel = pointer.pixel(x, y);
            if (listedOpaque(x, y)) {
                EXPECT_EQ(pixel, qRgba(0, 0, 0, 255)) << x << "," << y;
            } else {
                EXPECT_EQ(qAlpha(pixel), 0) << x << "," << y;
            }
            opaque += qAlpha(pixel) == 255 ? 1 : 0;
        }
    }
    // The spans add up to 5+5+5+6+7+5+4+3 = 40.
    EXPECT_EQ(opaque, 40);
}

TEST(BlueSquare, IsOpaqueBlueInRangeAndLightensDownwards) {
    const QImage square = resourceImage("bluesquare.ico");
    ASSERT_EQ(square.size(), QSize(16, 16));
    double previousRow = -1;
    for (int y = 0; y < 16; ++y) {
        double row = 0;
        for (int x = 0; x < 16; ++x) {
            const QRgb p = square.pixel(x, y);
            EXPECT_EQ(qAlpha(p), 255) << x << "," << y;
            EXPECT_LE(qRed(p), 7) << x << "," << y;
            EXPECT_GE(qGreen(p), 83) << x << "," << y;
            EXPECT_LE(qGreen(p), 116) << x << "," << y;
            EXPECT_GE(qBlue(p), 218) << x << "," << y;
            EXPECT_LE(qBlue(p), 254) << x << "," << y;
            row += qRed(p) + qGreen(p) + qBlue(p);
        }
        // Row sums of all three channels must not fall going down; previousRow starts at -1, so
        // row 0 always passes.
        EXPECT_GE(row, previousRow) << "row " << y << " is darker than the row above";
        previousRow = row;
    }
    // "Lighter towards the bottom": the last row is visibly lighter than the first.
    const QRgb top = square.pixel(8, 0);
    const QRgb bottom = square.pixel(8, 15);
    // Only the middle column's end pixels are compared, and green plus blue must gain more than
    // 20.
    EXPECT_GT(qGreen(bottom) + qBlue(bottom), qGreen(top) + qBlue(top) + 20);
}

}  // namespace
}  // namespace pictures::test
