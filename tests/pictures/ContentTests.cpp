#include <gtest/gtest.h>
#include <QRect>

#include "PictureFacts.h"

namespace pictures::test {
namespace {

// Colour families, judged loosely, as a person would name them.
bool yellow(QRgb c) {
    return qRed(c) > 200 && qGreen(c) > 150 && qBlue(c) < qGreen(c) - 90;
}
bool black(QRgb c) {
    return qRed(c) < 40 && qGreen(c) < 40 && qBlue(c) < 40;
}
bool red(QRgb c) {
    return qRed(c) > 130 && qGreen(c) < 90 && qBlue(c) < 90;
}
bool white(QRgb c) {
    return qRed(c) > 200 && qGreen(c) > 200 && qBlue(c) > 200;
}
bool grey(QRgb c) {
    return qRed(c) > 90 && std::abs(qRed(c) - qGreen(c)) < 16 && std::abs(qRed(c) - qBlue(c)) < 16;
}
bool blue(QRgb c) {
    return qBlue(c) > 150 && qBlue(c) > qRed(c) + 60 && qBlue(c) > qGreen(c) + 30;
}
bool darkBlue(QRgb c) {
    return qBlue(c) >= 50 && qBlue(c) < 200 && qRed(c) < qBlue(c) / 2 &&
           qGreen(c) < qBlue(c) * 3 / 4;
}
bool boardGreen(QRgb c) {
    return qGreen(c) > qRed(c) + 25 && qGreen(c) > qBlue(c) + 10;
}
bool gold(QRgb c) {
    return qRed(c) > 150 && qGreen(c) > 100 && qBlue(c) < qGreen(c) - 40 && !yellow(c);
}
bool transparent(QRgb c) {
    return qAlpha(c) == 0;
}

struct Content {
    const char* picture;
    const char* what;
    QRect region;
    bool (*colour)(QRgb);
    double minShare;  // of the region's pixels
    double maxShare;
};

void PrintTo(const Content& c, std::ostream* os) {
    *os << c.picture << ": " << c.what;
}

const Content Contents[] = {
    // A round yellow face with a black rim, black eyes and a red open mouth.
    {"smiley.ico", "corners outside the face", QRect(0, 0, 3, 3), transparent, 1.0, 1.0},
    {"smiley.ico", "yellow face", QRect(6, 6, 20, 20), yellow, 0.45, 1.0},
    {"smiley.ico", "black rim on the left", QRect(0, 14, 2, 4), black, 0.5, 1.0},
    {"smiley.ico", "black eyes", QRect(8, 8, 16, 8), black, 0.1, 0.5},
    {"smiley.ico", "red mouth", QRect(8, 18, 16, 8), red, 0.2, 0.9},
    {"onlyagame-256.png", "yellow left cheek", QRect(24, 96, 24, 24), yellow, 0.9, 1.0},
    {"onlyagame-256.png", "yellow right cheek", QRect(208, 96, 24, 24), yellow, 0.9, 1.0},
    {"onlyagame-256.png", "black eyes", QRect(64, 64, 128, 64), black, 0.05, 0.4},
    {"onlyagame-256.png", "red mouth", QRect(64, 160, 128, 40), red, 0.2, 0.9},
    {"onlyagame-64.png", "corners outside the face", QRect(0, 0, 4, 4), transparent, 1.0, 1.0},
    // Two sheets of paper and red arrows.
    {"deleteask.gif", "white sheets", QRect(0, 0, 47, 46), white, 0.15, 0.6},
    {"deleteask.gif", "red arrows", QRect(0, 0, 47, 46), red, 0.03, 0.4},
    {"deleteask.gif", "see-through background", QRect(0, 0, 47, 46), transparent, 0.2, 0.7},
    // A grey monitor with a blue screen.
    {"shutdown.ico", "blue screen", QRect(4, 4, 8, 5), blue, 0.6, 1.0},
    {"shutdown.ico", "grey case", QRect(0, 0, 16, 13), grey, 0.2, 0.8},
    {"shutdown.ico", "see-through corner", QRect(0, 0, 1, 1), transparent, 1.0, 1.0},
    {"shutdownpic.gif", "dark-blue screen", QRect(12, 9, 24, 18), darkBlue, 0.6, 0.97},
    {"shutdownpic.gif", "light emblem on the screen", QRect(12, 9, 24, 18), white, 0.01, 0.3},
    {"shutdownpic.gif", "grey case", QRect(0, 0, 47, 46), grey, 0.2, 0.7},
    // VIRUS over a circuit board, a yellow band, a red sign over blue sparks.
    {"virus.gif", "white letters", QRect(10, 20, 259, 96), white, 0.15, 0.7},
    {"virus.gif", "green board", QRect(0, 0, 279, 150), boardGreen, 0.3, 0.9},
    {"virus.gif", "copper traces", QRect(0, 0, 279, 150), gold, 0.04, 0.5},
    {"virus.gif", "yellow band", QRect(0, 152, 279, 36), yellow, 0.35, 0.9},
    {"virus.gif", "black on the band", QRect(0, 152, 279, 36), black, 0.08, 0.6},
    {"virus.gif", "red biohazard sign", QRect(64, 200, 150, 150), red, 0.2, 0.7},
    {"virus.gif", "blue discharges", QRect(0, 192, 279, 163), blue, 0.03, 0.5},
    // A dark-blue eagle with white head and breast on black.
    {"emblem.gif", "black background", QRect(0, 0, 132, 4), black, 0.9, 1.0},
    {"emblem.gif", "dark-blue wings", QRect(6, 10, 44, 60), darkBlue, 0.3, 1.0},
    {"emblem.gif", "dark-blue wings", QRect(82, 10, 44, 60), darkBlue, 0.3, 1.0},
    {"emblem.gif", "white head and breast", QRect(58, 24, 16, 44), white, 0.3, 1.0},
    {"emblem.gif", "white talons", QRect(44, 80, 44, 18), white, 0.04, 0.5},
};

double shareOf(const QImage& image, const QRect& region, bool (*colour)(QRgb)) {
    int matching = 0;
    for (int y = region.top(); y <= region.bottom(); ++y)
        for (int x = region.left(); x <= region.right(); ++x)
            matching += colour(image.pixel(x, y)) ? 1 : 0;
    return static_cast<double>(matching) / static_cast<double>(region.width() * region.height());
}

class PictureContent : public ::testing::TestWithParam<Content> {};

TEST_P(PictureContent, ShowsWhatItsDescriptionSays) {
    const Content c = GetParam();
    const QImage image = resourceImage(c.picture);
    ASSERT_TRUE(image.rect().contains(c.region)) << c.picture;
    const double share = shareOf(image, c.region, c.colour);
    EXPECT_GE(share, c.minShare);
    EXPECT_LE(share, c.maxShare);
}

INSTANTIATE_TEST_SUITE_P(Pictures, PictureContent, ::testing::ValuesIn(Contents));

// Faces must look the same way round: the smiley is symmetric about its
// middle, as a drawn face is.
TEST(Smiley, IsSymmetricAboutItsMiddle) {
    const QImage smiley = resourceImage("smiley.ico");
    int mismatched = 0;
    for (int y = 10; y < 30; ++y)
        for (int x = 0; x < 16; ++x)
            mismatched +=
                (qAlpha(smiley.pixel(x, y)) == 0) != (qAlpha(smiley.pixel(31 - x, y)) == 0);
    EXPECT_EQ(mismatched, 0);
}

// The program's icon for the desktop, at each size of the icon theme: the same face wherever
// it is shown. Regions are given on the 256-pixel icon and scaled to each size.
const Content FaceOnEveryIcon[] = {
    {"", "yellow left cheek", QRect(24, 96, 24, 24), yellow, 0.9, 1.0},
    {"", "yellow right cheek", QRect(208, 96, 24, 24), yellow, 0.9, 1.0},
    {"", "black eyes", QRect(64, 64, 128, 64), black, 0.05, 0.4},
    {"", "red mouth", QRect(64, 160, 128, 40), red, 0.2, 0.9},
    {"", "corner outside the face", QRect(0, 0, 16, 16), transparent, 1.0, 1.0},
};

class DesktopIcon : public ::testing::TestWithParam<int> {};

TEST_P(DesktopIcon, ShowsTheFace) {
    const int size = GetParam();
    const QImage image = resourceImage(QStringLiteral("onlyagame-%1.png").arg(size));
    ASSERT_EQ(image.size(), QSize(size, size));
    const qreal k = size / 256.0;
    for (const Content& c : FaceOnEveryIcon) {
        const QRect region =
            QRectF(c.region.x() * k, c.region.y() * k, c.region.width() * k, c.region.height() * k)
                .toAlignedRect();
        const double share = shareOf(image, region, c.colour);
        EXPECT_GE(share, c.minShare) << c.what;
        EXPECT_LE(share, c.maxShare) << c.what;
    }
}

// Each size is drawn at its own size: its rim goes from clear to opaque within a pixel or two,
// where a smaller icon scaled up would fade over many.
TEST_P(DesktopIcon, HasACrispRim) {
    const int size = GetParam();
    const QImage image = resourceImage(QStringLiteral("onlyagame-%1.png").arg(size));
    // Across the middle, and lower down where the face no longer reaches the picture's edge.
    for (const int y : {size / 2, size * 13 / 16}) {
        int partlyClear = 0;
        for (int x = 0; x < size; ++x)
            partlyClear += qAlpha(image.pixel(x, y)) > 0 && qAlpha(image.pixel(x, y)) < 255;
        EXPECT_LE(partlyClear, 4) << "row " << y;
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, DesktopIcon, ::testing::Values(16, 32, 48, 64, 128, 256));

}  // namespace
}  // namespace pictures::test
