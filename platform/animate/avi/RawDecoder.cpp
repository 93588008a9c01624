/*
 * Reads uncompressed DIB frames row by row into a clip's frame slots, flipping bottom-up files so
 * that picture row 0 is the top. 8-bit data stays as palette indexes, while 16- and 24-bit data
 * become pixels. rawRowStride has to be called first, because the decoders rely on the stride it
 * returns to fit the data.
 */
#include "platform/animate/avi/RawDecoder.h"

#include <cstring>

namespace avi {
namespace {

int bitsPerPixel(Encoding encoding) {
    switch (encoding) {
        case Encoding::Raw16:
            return 16;
        case Encoding::Raw24:
            return 24;
        default:
            return 8;
    }
}

// The file's row that lands on picture row `y` (top row 0).
std::size_t sourceRow(const VideoFormat& format, int y) {
    return static_cast<std::size_t>(format.topDown ? y : format.height - 1 - y);
}

// Five bits to eight, repeating the top bits so that 31 becomes 255.
std::uint8_t expand5(unsigned value) {
    // For example, 16 becomes 132: 128 from the shift and 4 from the top bits.
    return static_cast<std::uint8_t>((value << 3) | (value >> 2));
}

}  // namespace

std::optional<std::size_t> rawRowStride(std::size_t dataSize, const VideoFormat& format) {
    const std::size_t bits = static_cast<std::size_t>(format.width) *
                             static_cast<std::size_t>(bitsPerPixel(format.encoding));
    // Rows pad to a multiple of 32 bits: a 3-pixel 24-bit row is 72 bits, so padded is 12 bytes
    // and packed is 9; with 2 rows, 24 or more bytes use 12, and exactly 18 bytes use 9.
    const std::size_t padded = (bits + 31) / 32 * 4;
    const std::size_t packed = bits / 8;
    const auto rows = static_cast<std::size_t>(format.height);
    if (dataSize >= padded * rows) {
        return padded;
    }
    if (dataSize == packed * rows) {
        return packed;
    }
    return std::nullopt;
}

void decodeRawIndexes(Bytes data, std::size_t stride, const VideoFormat& format,
                      std::span<std::uint8_t> indexes) {
    const auto width = static_cast<std::size_t>(format.width);
    for (int y = 0; y < format.height; ++y) {
        std::memcpy(indexes.data() + static_cast<std::size_t>(y) * width,
                    data.data() + sourceRow(format, y) * stride, width);
    }
}

void decodeRawPixels(Bytes data, std::size_t stride, const VideoFormat& format,
                     std::span<Pixel> pixels) {
    const auto width = static_cast<std::size_t>(format.width);
    for (int y = 0; y < format.height; ++y) {
        const Bytes row = data.subspan(sourceRow(format, y) * stride, stride);
        Pixel* out = pixels.data() + static_cast<std::size_t>(y) * width;
        if (format.encoding == Encoding::Raw16) {
            for (std::size_t x = 0; x < width; ++x) {
                const unsigned v = u16At(row, 2 * x);
                // Bits 10 to 14 are red, 5 to 9 green and 0 to 4 blue; bit 15 is dropped.
                out[x] = rgb(expand5((v >> 10) & 31u), expand5((v >> 5) & 31u), expand5(v & 31u));
            }
        } else {
            for (std::size_t x = 0; x < width; ++x) {
                // Each pixel is stored as blue, green, red.
                out[x] = rgb(u8At(row, 3 * x + 2), u8At(row, 3 * x + 1), u8At(row, 3 * x));
            }
        }
    }
}

}  // namespace avi
