#pragma once

#include <cstddef>
#include <filesystem>
#include <vector>

#include "platform/animate/avi/Clip.h"

namespace avitest {

// The parts of a BI_RLE8 .bmp that an AVI frame needs.
struct RleBitmap {
    int width{0};
    int height{0};
    std::vector<avi::Pixel> palette;
    std::vector<std::byte> data;
};

// Reads a bitmap that ImageMagick wrote with `-compress RLE BMP3:`; throws for anything else.
RleBitmap readRleBitmap(const std::filesystem::path& file);

}  // namespace avitest
