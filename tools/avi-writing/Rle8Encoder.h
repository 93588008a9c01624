#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace avi {

// Encodes a picture of palette indexes (top row first) as one BI_RLE8 frame: runs, literal runs,
// end-of-line and end-of-bitmap. Given the previous picture, spans that did not change are
// skipped with delta moves, so the frame paints only what moved; the result then decodes
// correctly only on top of that previous picture.
std::vector<std::byte> encodeRle8(std::span<const std::uint8_t> indexes, int width, int height,
                                  std::span<const std::uint8_t> previous = {});

}  // namespace avi
