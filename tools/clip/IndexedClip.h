#pragma once

#include <QImage>
#include <cstdint>
#include <vector>

namespace clip {

// One palette of at most 256 colours for a whole clip, and every frame in its indexes.
struct IndexedClip {
    std::vector<QRgb> palette;  // entry 0 is the key colour, and no other entry equals it
    std::vector<std::vector<std::uint8_t>> frames;
};

// The frames in one palette, key colour kept exact. Deterministic: the same frames always give
// the same palette and indexes.
IndexedClip toIndexedClip(const std::vector<QImage>& frames, QRgb key);

}  // namespace clip
