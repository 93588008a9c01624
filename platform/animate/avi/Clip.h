#pragma once

#include <cstdint>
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

struct Frame {
    std::vector<Pixel> pixels;  // width × height, top row first
};

struct Clip {
    int width{0};
    int height{0};
    std::uint32_t microsPerFrame{0};
    Encoding encoding{Encoding::Raw24};
    // The colours of an 8-bit clip, as many as its format declares.
    std::vector<Pixel> palette;
    std::vector<Frame> frames;
    // One flag a pixel of the first frame: set where RLE data never painted it, so it shows
    // palette entry 0. Uncompressed frames paint every pixel.
    std::vector<bool> unwrittenInFirstFrame;
};

// Why a file cannot be played, in words a developer can act on.
struct Refusal {
    std::string reason;
};

using ReadResult = std::variant<Clip, Refusal>;

}  // namespace avi
