#pragma once

#include <cstdint>
#include <vector>

#include "platform/animate/avi/Bytes.h"

namespace avi {

// Palette indexes, top row first, that the frames of an RLE8 clip paint in turn: a frame changes
// only what its data reaches, the rest keeps the previous frame's value.
struct IndexCanvas {
    int width{0};
    int height{0};
    std::vector<std::uint8_t> indexes;
    std::vector<bool> written;  // marks painted pixels while it is non-empty
};

// Paints one BI_RLE8 frame. Damaged data is clamped, never refused: runs and literals are cut at
// the end of their line, moves past the frame and a missing end-of-bitmap end the frame, and a
// truncated literal paints what is there.
void paintRle8(Bytes data, IndexCanvas& canvas);

}  // namespace avi
