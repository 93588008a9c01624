/*
 * Builds single-image ICO files in memory. Both public writers describe their picture through two
 * callbacks, one that appends a colour row and one that says whether a pixel is masked, and hand
 * them to assemble. assemble lays out the icon directory, the bitmap header, the palette, the
 * padded colour rows and the 1-bit mask. All multi-byte fields go through putWord and putLong, low
 * byte first.
 */
#include "tools/pictures/IcoWriter.h"

#include <cstdint>
#include <functional>

namespace pictures {
namespace {

void putWord(QByteArray& out, int value) {
    out.append(static_cast<char>(value & 0xFF));
    out.append(static_cast<char>((value >> 8) & 0xFF));
}

void putLong(QByteArray& out, std::uint32_t value) {
    putWord(out, static_cast<int>(value & 0xFFFF));
    putWord(out, static_cast<int>(value >> 16));
}

// Rows are padded to whole 32-bit words: width 10 at 4 bits gives (40 + 31) / 32 = 2 words, 8
// bytes; at 1 bit it gives 4 bytes.
int rowBytes(int width, int bitsPerPixel) {
    return ((width * bitsPerPixel + 31) / 32) * 4;
}

// Icon directory, one entry, then the bitmap: header, palette, colour rows and
// the 1-bit AND mask, both bottom-up.
QByteArray assemble(int width, int height, int bitsPerPixel, const std::vector<QRgb>& palette,
                    const std::function<void(QByteArray&, int)>& writeColourRow,
                    const std::function<bool(int, int)>& masked) {
    const int colourBytes = rowBytes(width, bitsPerPixel) * height;
    const int maskBytes = rowBytes(width, 1) * height;
    const int paletteEntries = static_cast<int>(palette.size());
    // 40 is the size of the bitmap header written below, then four bytes per palette entry.
    const int imageBytes = 40 + 4 * paletteEntries + colourBytes + maskBytes;

    QByteArray out;
    putWord(out, 0);
    putWord(out, 1);  // icon, not cursor
    putWord(out, 1);
    out.append(static_cast<char>(width));
    out.append(static_cast<char>(height));
    // The one-byte count cannot hold 256, so a full 8-bit palette is written as 0.
    out.append(static_cast<char>(paletteEntries < 256 ? paletteEntries : 0));
    out.append('\0');
    putWord(out, 1);
    putWord(out, bitsPerPixel);
    putLong(out, static_cast<std::uint32_t>(imageBytes));
    // The bitmap starts right after the 6-byte directory header and its one 16-byte entry: 6 + 16
    // = 22.
    putLong(out, 22);

    putLong(out, 40);
    putLong(out, static_cast<std::uint32_t>(width));
    putLong(out, static_cast<std::uint32_t>(height * 2));  // colour rows and mask rows
    putWord(out, 1);
    putWord(out, bitsPerPixel);
    putLong(out, 0);  // uncompressed
    putLong(out, static_cast<std::uint32_t>(colourBytes + maskBytes));
    putLong(out, 0);
    putLong(out, 0);
    putLong(out, static_cast<std::uint32_t>(paletteEntries));
    putLong(out, 0);
    for (const QRgb c : palette) {
        out.append(static_cast<char>(qBlue(c)));
        out.append(static_cast<char>(qGreen(c)));
        out.append(static_cast<char>(qRed(c)));
        out.append('\0');
    }
    for (int y = height - 1; y >= 0; --y) {
        const qsizetype start = out.size();
        writeColourRow(out, y);
        // Pads whatever the callback appended up to the word boundary, so every later row stays
        // aligned; width 10 at 4 bits appends 5 bytes and gets 3 zero bytes.
        out.append(QByteArray(rowBytes(width, bitsPerPixel) - (out.size() - start), '\0'));
    }
    for (int y = height - 1; y >= 0; --y) {
        QByteArray row(rowBytes(width, 1), '\0');
        for (int x = 0; x < width; ++x) {
            if (masked(x, y))
                row[x / 8] = static_cast<char>(row[x / 8] | (0x80 >> (x % 8)));
        }
        out.append(row);
    }
    return out;
}

}  // namespace

QByteArray writeIndexedIco(const IndexedImage& image, int bitsPerPixel) {
    std::vector<QRgb> palette = image.palette();
    // Pads with black, or cuts, to exactly 1 << bitsPerPixel entries, the count the header
    // declares.
    palette.resize(static_cast<std::size_t>(1) << bitsPerPixel, qRgb(0, 0, 0));
    const int transparent = image.transparentIndex();
    // Masked pixels carry colour 0 so that the XOR pass leaves the screen alone.
    auto colourAt = [&](int x, int y) {
        const int c = image.at(x, y);
        return c == transparent ? 0 : c;
    };
    auto writeRow = [&](QByteArray& out, int y) {
        // Any depth other than 8 is packed as two 4-bit indices per byte.
        if (bitsPerPixel == 8) {
            for (int x = 0; x < image.width(); ++x) out.append(static_cast<char>(colourAt(x, y)));
            return;
        }
        for (int x = 0; x < image.width(); x += 2) {
            const int high = colourAt(x, y);
            // Left pixel in the high nibble, so indices 3 and 10 become 0x3A; an odd width leaves
            // the last low nibble 0.
            const int low = x + 1 < image.width() ? colourAt(x + 1, y) : 0;
            out.append(static_cast<char>((high << 4) | low));
        }
    };
    return assemble(image.width(), image.height(), bitsPerPixel, palette, writeRow,
                    [&](int x, int y) { return image.at(x, y) == transparent; });
}

QByteArray writeTrueColourIco(const QImage& source) {
    // Converting gives pixel() a real alpha channel to test, whatever the source format.
    const QImage image = source.convertToFormat(QImage::Format_ARGB32);
    auto masked = [&](int x, int y) { return qAlpha(image.pixel(x, y)) < 128; };
    auto writeRow = [&](QByteArray& out, int y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = masked(x, y) ? 0 : image.pixel(x, y);
            out.append(static_cast<char>(qBlue(c)));
            out.append(static_cast<char>(qGreen(c)));
            out.append(static_cast<char>(qRed(c)));
        }
    };
    // With no palette, rows hold 3 bytes per pixel; width 10 needs 30 bytes and is padded to 32.
    return assemble(image.width(), image.height(), 24, {}, writeRow, masked);
}

}  // namespace pictures
