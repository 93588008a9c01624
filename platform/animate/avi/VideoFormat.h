#pragma once

#include <cstdint>
#include <vector>

#include "platform/animate/avi/Bytes.h"
#include "platform/animate/avi/Clip.h"
#include "platform/animate/avi/RiffChunks.h"

namespace avi {

constexpr int kMaxSide = 4096;
constexpr std::uint32_t kBiRgb = 0;
constexpr std::uint32_t kBiRle8 = 1;

// What the header list says about the one video stream, checked against what we can play.
struct VideoFormat {
    std::uint32_t microsPerFrame{0};
    std::uint32_t declaredFrames{0};  // the stream's length, else the main header's count
    int width{0};
    int height{0};
    bool topDown{false};
    Encoding encoding{Encoding::Raw24};
    std::vector<Pixel> palette;  // the declared colours of an 8-bit stream
};

// Reads 'avih' and the stream lists of LIST 'hdrl'; refuses anything a player cannot show.
VideoFormat readVideoFormat(Bytes file, const Chunk& hdrl);

}  // namespace avi
