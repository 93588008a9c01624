#pragma once

#include <filesystem>
#include <vector>

#include "platform/animate/avi/Clip.h"

namespace avitest {

using PixelFrames = std::vector<std::vector<avi::Pixel>>;

// ffmpeg's own decoding of every frame of `file`, one frame a packet, as 0xFFRRGGBB pixels.
PixelFrames ffmpegFrames(const std::filesystem::path& file, int width, int height);

// One failure for each frame that differs, naming the first pixel that does.
void expectSameFrames(const avi::Clip& clip, const PixelFrames& reference);

}  // namespace avitest
