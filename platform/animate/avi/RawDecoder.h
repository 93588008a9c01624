#pragma once

#include <cstddef>
#include <optional>
#include <span>

#include "platform/animate/avi/Bytes.h"
#include "platform/animate/avi/Clip.h"
#include "platform/animate/avi/VideoFormat.h"

namespace avi {

// Bytes a row of an uncompressed frame of `dataSize` bytes takes: the DIB stride, padded to four
// bytes, or the unpadded width when the frame is exactly that long (ffmpeg writes rows so).
// Empty when the frame is too short for either.
std::optional<std::size_t> rawRowStride(std::size_t dataSize, const VideoFormat& format);

// 8-bit rows become palette indexes; 16-bit (RGB555) and 24-bit rows become pixels.
void decodeRawIndexes(Bytes data, std::size_t stride, const VideoFormat& format,
                      std::span<std::uint8_t> indexes);
void decodeRawPixels(Bytes data, std::size_t stride, const VideoFormat& format,
                     std::span<Pixel> pixels);

}  // namespace avi
