#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/animate/avi/Clip.h"

namespace avi {

struct EncodedFrame {
    std::vector<std::byte> data;
    bool keyFrame{true};  // false for a frame that paints on top of the previous one
};

// A single-stream silent clip, frames already encoded.
struct AviSpec {
    int width{0};
    int height{0};  // negative: uncompressed rows stored top row first
    std::uint16_t bitCount{8};
    std::uint32_t compression{1};  // 0 uncompressed, 1 RLE8
    std::uint32_t microsPerFrame{0};
    std::vector<Pixel> palette;
    std::vector<EncodedFrame> frames;
};

// Lays out RIFF 'AVI ' with its header list, 'movi' and an 'idx1' index.
std::vector<std::byte> writeAvi(const AviSpec& spec);

}  // namespace avi
