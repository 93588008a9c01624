#pragma once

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
    // Every frame in turn, each width × height pixels, top row first: one block for the whole
    // clip, so decoding costs one allocation however many frames there are.
    std::vector<Pixel> pixels;
    // One flag a pixel of the first frame: set where RLE data never painted it, so it shows
    // palette entry 0. Uncompressed frames paint every pixel.
    std::vector<bool> unwrittenInFirstFrame;

    std::size_t pixelsPerFrame() const {
        return static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    }
    std::span<const Pixel> frame(std::size_t index) const {
        return std::span{pixels}.subspan(index * pixelsPerFrame(), pixelsPerFrame());
    }
};

// Why a file cannot be played, in words a developer can act on.
struct Refusal {
    std::string reason;
};

using ReadResult = std::variant<Clip, Refusal>;

}  // namespace avi
