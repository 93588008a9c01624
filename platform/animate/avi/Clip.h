#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <variant>
#include <vector>

namespace avi {

// 0xFFRRGGBB: the layout of QImage::Format_RGB32, so a player wraps a frame without converting it.
using Pixel = std::uint32_t;

constexpr Pixel rgb(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    return 0xFF000000u | (Pixel{r} << 16) | (Pixel{g} << 8) | Pixel{b};
}

enum class Encoding { Rle8, Raw8, Raw16, Raw24 };

struct Clip {
    int width{0};
    int height{0};
    std::uint32_t microsPerFrame{0};
    Encoding encoding{Encoding::Raw24};
    // The colours of an 8-bit clip, as many as its format declares.
    std::vector<Pixel> palette;
    std::size_t frameCount{0};
    // Every frame in turn, each width × height values, top row first: one block for the whole
    // clip, so decoding costs one allocation however many frames there are. 8-bit clips keep
    // their palette indexes, a quarter of the memory a first decode has to touch, and fill
    // `indexes`; true-colour clips fill `pixels`.
    std::vector<std::uint8_t> indexes;
    std::vector<Pixel> pixels;
    // One flag a pixel of the first frame: set where RLE data never painted it, so it shows
    // palette entry 0. Uncompressed frames paint every pixel.
    std::vector<bool> unwrittenInFirstFrame;

    bool isIndexed() const { return encoding == Encoding::Rle8 || encoding == Encoding::Raw8; }
    std::size_t pixelsPerFrame() const {
        return static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    }
    // Only for an indexed clip.
    std::span<const std::uint8_t> frameIndexes(std::size_t index) const {
        return std::span{indexes}.subspan(index * pixelsPerFrame(), pixelsPerFrame());
    }
    // Only for a true-colour clip.
    std::span<const Pixel> framePixels(std::size_t index) const {
        return std::span{pixels}.subspan(index * pixelsPerFrame(), pixelsPerFrame());
    }
};

// The colour of every byte value of an 8-bit clip: its palette, then black for the indexes past
// the declared colours, as a display shows them.
std::array<Pixel, 256> colourTable(const std::vector<Pixel>& palette);

// One frame as 0xFFRRGGBB pixels, whichever way the clip stores it.
std::vector<Pixel> expandFrame(const Clip& clip, std::size_t index);

// Why a file cannot be played, in words a developer can act on.
struct Refusal {
    std::string reason;
};

using ReadResult = std::variant<Clip, Refusal>;

}  // namespace avi
