#include <gtest/gtest.h>
#include <QDir>
#include <QImageReader>

#include "PictureFacts.h"

namespace pictures::test {
namespace {

// The format caps a picture's colours (16 for a 4-bit icon, 256 for a GIF); what
// it shows needs a least number of them. A drawing that lost its inks, or a
// painting whose reduction kept only a few of its palette's colours, has fewer.
struct Format {
    const char* name;
    int width;
    int height;
    int minColours;    // distinct opaque colours after decoding
    bool transparent;  // some pixels see-through
};

void PrintTo(const Format& f, std::ostream* os) {
    *os << f.name;
}

const Format Formats[] = {
    {"smiley.ico", 32, 32, 3, true},            // yellow, black, red
    {"pointer.ico", 32, 32, 1, true},           // black
    {"bluesquare.ico", 16, 16, 2, false},       // blue, lighter towards the bottom
    {"deleteask.gif", 47, 46, 3, true},         // white sheets, red arrows, black lines
    {"shutdown.ico", 16, 16, 2, true},          // blue screen, grey case
    {"shutdownpic.gif", 47, 46, 3, true},       // dark-blue screen, white emblem, grey case
    {"virus.gif", 279, 355, 200, false},        // paintings that use most of
    {"emblem.gif", 132, 108, 200, false},       //   their 256-colour palettes
    {"onlyagame-16.png", 16, 16, 6, true},      // black, white, reds, yellow light
    {"onlyagame-32.png", 32, 32, 16, true},     // smooth edges between the inks
    {"onlyagame-48.png", 48, 48, 16, true},     //   of the smiley
    {"onlyagame-64.png", 64, 64, 16, true},     //
    {"onlyagame-128.png", 128, 128, 16, true},  //
    {"onlyagame-256.png", 256, 256, 16, true},  //
};

class EveryPicture : public ::testing::TestWithParam<Format> {};

TEST_P(EveryPicture, LoadsThroughQtAtItsSize) {
    const Format f = GetParam();
    const QImage image = resourceImage(f.name);
    ASSERT_FALSE(image.isNull()) << f.name;
    EXPECT_EQ(image.size(), QSize(f.width, f.height));
}

TEST_P(EveryPicture, ShowsTheColoursItNeedsAndItsTransparency) {
    const Format f = GetParam();
    const QImage image = resourceImage(f.name);
    EXPECT_GE(opaqueColourCount(image), f.minColours);
    EXPECT_EQ(hasTransparency(image), f.transparent);
}

INSTANTIATE_TEST_SUITE_P(Pictures, EveryPicture, ::testing::ValuesIn(Formats));

TEST(Resources, HoldExactlyThePicturesOfTheProgram) {
    QStringList expected;
    for (const Format& f : Formats) expected << f.name;
    expected.sort();
    QStringList found = QDir(":/pictures").entryList(QDir::Files);
    found.sort();
    EXPECT_EQ(found, expected);
}

struct Icon {
    const char* name;
    int size;
    int bitsPerPixel;
    int paletteEntries;
};

void PrintTo(const Icon& i, std::ostream* os) {
    *os << i.name;
}

class IconFile : public ::testing::TestWithParam<Icon> {};

TEST_P(IconFile, IsOneBitmapOfTheRightDepthWithAMask) {
    const Icon icon = GetParam();
    const QByteArray bytes = resourceBytes(icon.name);
    const IcoFacts facts = readIcoFacts(bytes);
    EXPECT_EQ(facts.images, 1);
    EXPECT_EQ(facts.width, icon.size);
    EXPECT_EQ(facts.height, icon.size);
    EXPECT_EQ(facts.bitsPerPixel, icon.bitsPerPixel);
    EXPECT_EQ(facts.paletteEntries, icon.paletteEntries);
    // Header, palette, colour rows and a 1-bit mask with rows padded to 32 bits.
    const int row = ((icon.size * icon.bitsPerPixel + 31) / 32) * 4;
    const int maskRow = ((icon.size + 31) / 32) * 4;
    EXPECT_EQ(bytes.size(), 22 + 40 + 4 * icon.paletteEntries + (row + maskRow) * icon.size);
}

// The AND mask bit of a pixel of a single-image icon with no palette.
bool maskBit(const QByteArray& bytes, int size, int bitsPerPixel, int x, int y) {
    const int row = ((size * bitsPerPixel + 31) / 32) * 4;
    const int maskRow = ((size + 31) / 32) * 4;
    const int at = 22 + 40 + row * size + maskRow * (size - 1 - y) + x / 8;
    return (static_cast<unsigned char>(bytes[at]) & (0x80 >> (x % 8))) != 0;
}

// The 24-bit icon has no alpha to fall back on: its corners are see-through
// only because the mask says so and the loader obeys it.
TEST(ShutdownIcon, ItsMaskClearsTheCornersAndNothingOfTheCase) {
    const QByteArray bytes = resourceBytes("shutdown.ico");
    ASSERT_EQ(readIcoFacts(bytes).bitsPerPixel, 24);
    const QImage icon = resourceImage("shutdown.ico");
    for (const QPoint corner : {QPoint(0, 0), QPoint(15, 0), QPoint(0, 15), QPoint(15, 15)}) {
        EXPECT_TRUE(maskBit(bytes, 16, 24, corner.x(), corner.y()))
            << corner.x() << "," << corner.y();
        EXPECT_EQ(qAlpha(icon.pixel(corner)), 0) << corner.x() << "," << corner.y();
    }
    for (const QPoint inside : {QPoint(7, 6), QPoint(1, 1), QPoint(15, 12)}) {
        EXPECT_FALSE(maskBit(bytes, 16, 24, inside.x(), inside.y()))
            << inside.x() << "," << inside.y();
        EXPECT_EQ(qAlpha(icon.pixel(inside)), 255) << inside.x() << "," << inside.y();
    }
}

// A true-colour icon with a mask: every pixel is either fully there or not at all.
TEST(ShutdownIcon, IsMaskedNotBlended) {
    const QImage icon = resourceImage("shutdown.ico");
    for (int y = 0; y < icon.height(); ++y)
        for (int x = 0; x < icon.width(); ++x)
            EXPECT_TRUE(qAlpha(icon.pixel(x, y)) == 0 || qAlpha(icon.pixel(x, y)) == 255)
                << x << "," << y;
}

INSTANTIATE_TEST_SUITE_P(Icons, IconFile,
                         ::testing::Values(Icon{"smiley.ico", 32, 4, 16},
                                           Icon{"pointer.ico", 32, 8, 256},
                                           Icon{"bluesquare.ico", 16, 8, 256},
                                           Icon{"shutdown.ico", 16, 24, 0}));

struct Gif {
    const char* name;
    int tableSize;
    bool transparent;
};

void PrintTo(const Gif& g, std::ostream* os) {
    *os << g.name;
}

class GifFile : public ::testing::TestWithParam<Gif> {};

TEST_P(GifFile, IsOneFrameWithItsPaletteAndTransparentIndex) {
    const Gif gif = GetParam();
    const QImage decoded = resourceImage(gif.name);
    const GifFacts facts = readGifFacts(resourceBytes(gif.name));
    EXPECT_EQ(facts.signature, QByteArray("GIF89a"));
    EXPECT_EQ(facts.frames, 1);
    EXPECT_EQ(facts.globalTableSize, gif.tableSize);
    EXPECT_EQ(QSize(facts.width, facts.height), decoded.size());
    if (!gif.transparent) {
        EXPECT_EQ(facts.transparentIndex, -1);
        return;
    }
    ASSERT_GE(facts.transparentIndex, 0);
    ASSERT_LT(facts.transparentIndex, gif.tableSize);
    // The corners lie outside the drawing, so they show the transparent index.
    for (const QPoint corner :
         {QPoint(0, 0), QPoint(decoded.width() - 1, 0), QPoint(0, decoded.height() - 1),
          QPoint(decoded.width() - 1, decoded.height() - 1)})
        EXPECT_EQ(qAlpha(decoded.pixel(corner)), 0) << corner.x() << "," << corner.y();
}

INSTANTIATE_TEST_SUITE_P(Gifs, GifFile,
                         ::testing::Values(Gif{"deleteask.gif", 16, true},
                                           Gif{"shutdownpic.gif", 16, true},
                                           Gif{"virus.gif", 256, false},
                                           Gif{"emblem.gif", 256, false}));

}  // namespace
}  // namespace pictures::test
