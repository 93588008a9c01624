// Icons read with their AND masks, at every classic depth, from hand-made files.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/forms/IconLoader.h"

namespace {

// Written as 0xAARRGGBB, the layout QImage::pixel returns for ARGB32.
constexpr QRgb K = 0xFF000000;  // opaque black
constexpr QRgb W = 0xFFFFFFFF;
constexpr QRgb R = 0xFFFF0000;
constexpr QRgb G = 0xFF00FF00;
constexpr QRgb B = 0xFF0000FF;
// All zero, so a masked pixel must come back with no colour as well as no alpha.
constexpr QRgb C = 0x00000000;  // see-through

// Each int is cut to its low byte, so 255 and 0xFF both give byte 0xFF.
QByteArray bytes(std::initializer_list<int> values) {
    QByteArray out;
    for (const int v : values) {
        out.append(static_cast<char>(v));
    }
    return out;
}

// Low byte first; the bits of v above 16 are dropped.
void putWord(QByteArray& out, std::uint32_t v) {
    out.append(static_cast<char>(v & 0xFF));
    out.append(static_cast<char>((v >> 8) & 0xFF));
}
// Little-endian 32-bit value written as two words, low word first.
void putLong(QByteArray& out, std::uint32_t v) {
    putWord(out, v & 0xFFFF);
    putWord(out, v >> 16);
}

// One bitmap image as an icon stores it: header (height doubled for the mask),
// palette, then the colour rows and the mask rows, each bottom row first.
struct Bitmap {
    int width{0};
    int height{0};
    int bits{0};
    std::vector<QRgb> palette;
    QByteArray rows;
    QByteArray mask;
    std::uint32_t declaredColours{0};
    std::uint32_t compression{0};

    // Writes a 40-byte bitmap header with these fields in order: size, width, doubled height, one
    // plane, bit count, compression, image size, two zero resolutions, colours used and colours
    // important. Palette entries follow as blue, green, red, zero. Rows and mask go in as given
    // and are never checked against the header, so cases can build short or missing data.
    QByteArray encode() const {
        QByteArray out;
        putLong(out, 40);
        putLong(out, static_cast<std::uint32_t>(width));
        // The stored height counts colour rows and mask rows together: a height of 2 is written as
        // 4.
        putLong(out, static_cast<std::uint32_t>(2 * height));
        putWord(out, 1);
        putWord(out, static_cast<std::uint32_t>(bits));
        putLong(out, compression);
        // The image-size field is simply the bytes supplied.
        putLong(out, static_cast<std::uint32_t>(rows.size() + mask.size()));
        putLong(out, 0);
        putLong(out, 0);
        putLong(out, declaredColours);
        putLong(out, 0);
        for (const QRgb c : palette) {
            out.append(bytes({qBlue(c), qGreen(c), qRed(c), 0}));
        }
        return out + rows + mask;
    }
};

// An icon file around images already encoded; the directory's sizes say 16.
QByteArray icoFile(const std::vector<QByteArray>& images, int type = 1) {
    // Directory header: reserved 0, the type (1 icon, 2 cursor), then the image count.
    QByteArray out;
    putWord(out, 0);
    putWord(out, static_cast<std::uint32_t>(type));
    putWord(out, static_cast<std::uint32_t>(images.size()));
    // Image data starts after the 6-byte header and one 16-byte entry per image: at 22 for one
    // image, at 38 for two.
    auto offset = static_cast<std::uint32_t>(6 + 16 * images.size());
    for (const QByteArray& image : images) {
        // Each entry claims 16 × 16, zero palette colours and a zero reserved byte, then planes 1
        // and bit count 0, whatever the image really holds.
        out.append(bytes({16, 16, 0, 0}));
        putWord(out, 1);
        putWord(out, 0);
        // Size and offset come from the real bytes, so each image lies at the offset its entry
        // states, the images laid end to end.
        putLong(out, static_cast<std::uint32_t>(image.size()));
        putLong(out, offset);
        offset += static_cast<std::uint32_t>(image.size());
    }
    for (const QByteArray& image : images) {
        out += image;
    }
    return out;
}

QByteArray icoFile(const Bitmap& bitmap) {
    return icoFile(std::vector<QByteArray>{bitmap.encode()});
}

// Converts to ARGB32 first so pixels compare as 0xAARRGGBB whatever format the reader returns; top
// row first, left to right.
std::vector<QRgb> pixelsOf(const QImage& image) {
    std::vector<QRgb> pixels;
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y) {
        for (int x = 0; x < argb.width(); ++x) {
            pixels.push_back(argb.pixel(x, y));
        }
    }
    return pixels;
}

// Encodes with Qt's PNG writer into memory; used both as an icon entry and as a file that is not
// an icon.
QByteArray pngOf(const QImage& image) {
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return out;
}

// A 256-colour palette that is black but for the entries given.
std::vector<QRgb> fullPalette(std::initializer_list<std::pair<int, QRgb>> entries) {
    // Starts with 256 black entries, so any index not listed reads as K.
    std::vector<QRgb> palette(256, K);
    for (const auto& [index, colour] : entries) {
        palette[static_cast<std::size_t>(index)] = colour;
    }
    return palette;
}

struct IconCase {
    const char* name;
    std::function<QByteArray()> file;
    QSize size;
    std::vector<QRgb> pixels;  // top row first
};

class Icons : public ::testing::TestWithParam<IconCase> {};

// Size and every pixel must match, so the colour data and the mask are both checked.
TEST_P(Icons, ReadWithTheirMasks) {
    const QImage image = forms::readIco(GetParam().file());
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), GetParam().size);
    EXPECT_EQ(pixelsOf(image), GetParam().pixels);
}

// Rows are padded to four bytes; masks hold one bit a pixel, leftmost highest.
INSTANTIATE_TEST_SUITE_P(
    Depths, Icons,
    ::testing::Values(
        IconCase{"OneBit",
                 [] {
                     // Rows are stored bottom first. The bottom row 0x80 gives indices 1,0 (W, K)
                     // with mask 0, so both show. The top row 0x40 gives 0,1 (K, W), and mask 0x80
                     // hides its left pixel: C, W.
                     return icoFile(Bitmap{2,
                                           2,
                                           1,
                                           {K, W},
                                           bytes({0x80, 0, 0, 0, 0x40, 0, 0, 0}),
                                           bytes({0, 0, 0, 0, 0x80, 0, 0, 0})});
                 },
                 {2, 2},
                 {C, W, W, K}},
        // Three colours declared and stored; index 7 lies past them and shows black.
        IconCase{"FourBitsWithAShortPalette",
                 [] {
                     // The bottom row 0x20 0x70 gives indices 2, 0, 7: B, R, and black for the
                     // index past the palette. Its mask 0x40 hides the middle pixel, so it reads
                     // B, C, K. The top row 0x11 0x00 gives 1, 1, 0, which is G, G, R.
                     Bitmap b{3,
                              2,
                              4,
                              {R, G, B},
                              bytes({0x20, 0x70, 0, 0, 0x11, 0x00, 0, 0}),
                              bytes({0x40, 0, 0, 0, 0, 0, 0, 0})};
                     // Three used colours means the reader takes only three palette entries before
                     // the pixel rows begin.
                     b.declaredColours = 3;
                     return icoFile(b);
                 },
                 {3, 2},
                 {G, G, R, B, C, K}},
        IconCase{"EightBits",
                 [] {
                     // The bottom row holds indices 1 and 255 (R, B), all shown. The top row holds
                     // 255 and 0 (B, K), and mask 0x40 hides its second pixel, giving B, C.
                     return icoFile(Bitmap{2, 2, 8, fullPalette({{1, R}, {255, B}}),
                                           bytes({1, 255, 0, 0, 255, 0, 0, 0}),
                                           bytes({0, 0, 0, 0, 0x40, 0, 0, 0})});
                 },
                 {2, 2},
                 {B, C, R, B}},
        // What Qt's own reader shows black: the masked pixel must be see-through.
        IconCase{"TwentyFourBits",
                 [] {
                     // The bottom row holds blue-green-red triples for red, then green, padded
                     // from 6 to 8 bytes. The top row holds blue, then a cyan pixel that mask 0x40
                     // hides.
                     return icoFile(Bitmap{2,
                                           2,
                                           24,
                                           {},
                                           bytes({0, 0, 255, 0, 255, 0, 0, 0,  //
                                                  255, 0, 0, 255, 255, 255, 0, 0}),
                                           bytes({0, 0, 0, 0, 0x40, 0, 0, 0})});
                 },
                 {2, 2},
                 {B, C, R, G}},
        // Alpha-blended icons draw by their alpha, whatever the mask says.
        IconCase{"ThirtyTwoBitsWithAlpha",
                 [] {
                     // Mask 0xC0 covers both pixels. They still show red at alpha 255 and green at
                     // alpha 0x80, because their alpha bytes are not all zero.
                     return icoFile(Bitmap{2,
                                           1,
                                           32,
                                           {},
                                           bytes({0, 0, 255, 255, 0, 255, 0, 0x80}),
                                           bytes({0xC0, 0, 0, 0})});
                 },
                 {2, 1},
                 {R, 0x8000FF00}},
        IconCase{
            "ThirtyTwoBitsWithoutAlphaUseTheMask",
            [] {
                // Both alpha bytes are zero, so mask 0x40 decides: red stays, and the second pixel
                // becomes C.
                return icoFile(Bitmap{
                    2, 1, 32, {}, bytes({0, 0, 255, 0, 0, 255, 0, 0}), bytes({0x40, 0, 0, 0})});
            },
            {2, 1},
            {R, C}},
        IconCase{"ThirtyTwoBitsWithNoMaskAtAll",
                 [] {
                     // With alpha set, a 32-bit image still decodes without any mask rows; bytes
                     // 255,0,0,255 are blue at full alpha.
                     return icoFile(Bitmap{1, 1, 32, {}, bytes({255, 0, 0, 255}), {}});
                 },
                 {1, 1},
                 {B}},
        IconCase{"CursorFile",
                 [] {
                     const Bitmap b{1, 1, 24, {}, bytes({0, 255, 0, 0}), bytes({0, 0, 0, 0})};
                     // Type 2 marks a cursor file, and its bitmap still decodes the same way.
                     return icoFile({b.encode()}, 2);
                 },
                 {1, 1},
                 {G}},
        IconCase{"PngImage",
                 [] {
                     // An entry holding a PNG instead of a bitmap header decodes as PNG, keeping
                     // its own alpha.
                     QImage png(2, 1, QImage::Format_ARGB32);
                     png.setPixel(0, 0, R);
                     png.setPixel(1, 0, C);
                     return icoFile(std::vector<QByteArray>{pngOf(png)});
                 },
                 {2, 1},
                 {R, C}}),
    [](const auto& info) { return std::string(info.param.name); });

// A 16 × 16 image of one colour, `bits` deep.
QByteArray plainSixteen(int bits, QRgb colour) {
    // A mask of 16 rows of 4 zero bytes keeps every pixel opaque.
    Bitmap b{16, 16, bits, {}, {}, QByteArray(4 * 16, '\0')};
    if (bits == 24) {
        for (int i = 0; i < 16 * 16; ++i) {
            b.rows.append(bytes({qBlue(colour), qGreen(colour), qRed(colour)}));
        }
    } else {
        b.palette = {K, colour};
        b.declaredColours = 2;
        // Rows pad to 32-bit units: 16 pixels at 4 bits is 64 bits, so 8 bytes; at 8 bits it is 16
        // bytes.
        const int rowBytes = (16 * bits + 31) / 32 * 4;
        b.rows = QByteArray(rowBytes * 16, '\0');
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 16; ++x) {
                // Index 1 everywhere.
                const int bit = x * bits + bits - 1;
                b.rows[y * rowBytes + bit / 8] =
                    static_cast<char>(b.rows[y * rowBytes + bit / 8] | (0x80 >> (bit % 8)));
            }
        }
    }
    return b.encode();
}

// One 24-bit pixel: three colour bytes padded to 4, plus one 4-byte mask row of zeros.
QByteArray plainTiny(QRgb colour) {
    return Bitmap{
        1, 1, 24, {}, bytes({qBlue(colour), qGreen(colour), qRed(colour), 0}), bytes({0, 0, 0, 0})}
        .encode();
}

struct ChoiceCase {
    const char* name;
    std::vector<QByteArray> images;
    QSize size;
    QRgb colour;
};

class Choice : public ::testing::TestWithParam<ChoiceCase> {};

// The chosen image is told apart by its size and its top-left colour.
TEST_P(Choice, TakesTheDeepestSixteenBySixteenElseTheFirst) {
    const QImage image = forms::readIco(icoFile(GetParam().images));
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), GetParam().size);
    EXPECT_EQ(image.pixel(0, 0), GetParam().colour);
}

// Every directory entry claims 16 × 16, so these pass only if the choice goes by each bitmap's own
// header. A 16 × 16 beats an earlier 1 × 1, 24 bits beats 8 and 4, and with no 16 × 16 the first
// image wins.
INSTANTIATE_TEST_SUITE_P(
    Images, Choice,
    ::testing::Values(
        ChoiceCase{"SixteenAfterAnother", {plainTiny(R), plainSixteen(4, G)}, {16, 16}, G},
        ChoiceCase{"DeepestSixteen",
                   {plainSixteen(4, G), plainSixteen(24, B), plainSixteen(8, R)},
                   {16, 16},
                   B},
        ChoiceCase{"NoSixteen", {plainTiny(R), plainTiny(G)}, {1, 1}, R}),
    [](const auto& info) { return std::string(info.param.name); });

struct BrokenCase {
    const char* name;
    std::function<QByteArray()> file;
};

class Broken : public ::testing::TestWithParam<BrokenCase> {};

// Each malformed file must give a null image rather than a partial one.
TEST_P(Broken, GiveNoPicture) {
    EXPECT_TRUE(forms::readIco(GetParam().file()).isNull());
}

// A valid 2 × 2 8-bit image with an all-black palette and an all-opaque mask; each broken case
// changes one thing in it.
Bitmap goodBitmap() {
    return Bitmap{
        2, 2, 8, fullPalette({}), bytes({1, 2, 0, 0, 3, 4, 0, 0}), bytes({0, 0, 0, 0, 0, 0, 0, 0})};
}

// DirectoryPastTheEnd keeps 14 bytes, cutting the 16-byte entry short; ImagePastTheEnd drops the
// last mask byte.
INSTANTIATE_TEST_SUITE_P(
    Files, Broken,
    ::testing::Values(
        BrokenCase{"Empty", [] { return QByteArray(); }},
        BrokenCase{"NotAnIcon", [] { return pngOf(QImage(2, 2, QImage::Format_RGB32)); }},
        BrokenCase{"NoImages", [] { return icoFile(std::vector<QByteArray>{}); }},
        BrokenCase{"DirectoryPastTheEnd", [] { return icoFile(goodBitmap()).left(6 + 8); }},
        BrokenCase{"ImagePastTheEnd", [] { return icoFile(goodBitmap()).chopped(1); }},
        BrokenCase{"MissingMask",
                   [] {
                       Bitmap b = goodBitmap();
                       b.mask.clear();
                       return icoFile(b);
                   }},
        BrokenCase{"ShortColourRows",
                   [] {
                       Bitmap b = goodBitmap();
                       // Two colour bytes are gone and there is no mask, so the data is shorter
                       // than the doubled height needs.
                       b.rows.chop(2);
                       b.mask.clear();
                       return icoFile(b);
                   }},
        BrokenCase{"Compressed",
                   [] {
                       Bitmap b = goodBitmap();
                       // Compression 1 is RLE8 in the bitmap format.
                       b.compression = 1;
                       return icoFile(b);
                   }},
        BrokenCase{
            "SixteenBits",
            [] {
                // A 16-bit depth is refused even when enough bytes follow.
                return icoFile(Bitmap{2, 2, 16, {}, QByteArray(8, '\0'), QByteArray(8, '\0')});
            }},
        BrokenCase{"ZeroWidth",
                   [] {
                       Bitmap b = goodBitmap();
                       b.width = 0;
                       return icoFile(b);
                   }},
        BrokenCase{"OddDoubledHeight",
                   [] {
                       QByteArray image = goodBitmap().encode();
                       // Byte 8 is the low byte of the height field, so the doubled height becomes
                       // 3, which cannot split evenly into colour rows and mask rows.
                       image[8] = 3;
                       return icoFile(std::vector<QByteArray>{image});
                   }}),
    [](const auto& info) { return std::string(info.param.name); });

// From a file: icons by their own reader, whatever their name says; anything
// else through Qt.
class Files : public ::testing::Test {
protected:
    // Creates or overwrites the file in the temporary folder. The QFile closes when it goes out of
    // scope, so the data is on disk before anything reads the returned path.
    QString write(const QString& name, const QByteArray& data) {
        const QString path = m_folder.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(data);
        return path;
    }

    QTemporaryDir m_folder;
};

TEST_F(Files, AnIconKeepsItsSeeThroughPixelsAsAPixmap) {
    const QByteArray icon =
        icoFile(Bitmap{2, 1, 24, {}, bytes({255, 0, 0, 0, 255, 0, 0, 0}), bytes({0x80, 0, 0, 0})});
    // Bytes 255,0,0 are blue and 0,255,0 are green; mask 0x80 hides the blue one, and the pixmap
    // must keep it fully zero.
    const QPixmap pixmap = forms::loadPicture(write("masked.ico", icon));
    ASSERT_FALSE(pixmap.isNull());
    EXPECT_EQ(pixelsOf(pixmap.toImage()), (std::vector<QRgb>{C, G}));
}

TEST_F(Files, OtherFormatsGoThroughQtByTheirContent) {
    QImage picture(2, 1, QImage::Format_ARGB32);
    picture.setPixel(0, 0, R);
    picture.setPixel(1, 0, B);
    EXPECT_EQ(pixelsOf(forms::readPicture(write("picture.png", pngOf(picture)))),
              (std::vector<QRgb>{R, B}));
    // A PNG named .ico is still read as PNG, so the format follows the content, not the extension.
    EXPECT_EQ(pixelsOf(forms::readPicture(write("misnamed.ico", pngOf(picture)))),
              (std::vector<QRgb>{R, B}));
}

TEST_F(Files, AFileChangedOnDiskIsReadAfresh) {
    QImage picture(1, 1, QImage::Format_ARGB32);
    picture.setPixel(0, 0, R);
    const QString path = write("changing.png", pngOf(picture));
    EXPECT_EQ(pixelsOf(forms::loadPicture(path).toImage()), (std::vector<QRgb>{R}));
    picture.setPixel(0, 0, B);
    write("changing.png", pngOf(picture));
    // Loading the same path again must give blue, so the first result cannot be reused.
    EXPECT_EQ(pixelsOf(forms::loadPicture(path).toImage()), (std::vector<QRgb>{B}));
}

TEST_F(Files, AMissingFileGivesNoPicture) {
    // A path that does not exist gives a null pixmap.
    EXPECT_TRUE(forms::loadPicture(m_folder.filePath("absent.ico")).isNull());
}

}  // namespace
