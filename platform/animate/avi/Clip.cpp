/*
 * Maps an 8-bit clip's palette indexes to 0xFFRRGGBB pixels through a full 256-entry table built
 * from the declared colours.
 */
#include "platform/animate/avi/Clip.h"

#include <algorithm>

namespace avi {

std::array<Pixel, 256> colourTable(const std::vector<Pixel>& palette) {
    std::array<Pixel, 256> table;
    table.fill(rgb(0, 0, 0));
    // Entries past the palette stay opaque black, and a palette longer than 256 colours is cut at
    // 256.
    std::copy_n(palette.begin(), std::min(palette.size(), table.size()), table.begin());
    return table;
}

std::vector<Pixel> expandFrame(const Clip& clip, std::size_t index) {
    if (!clip.isIndexed()) {
        const auto pixels = clip.framePixels(index);
        return {pixels.begin(), pixels.end()};
    }
    const std::array<Pixel, 256> table = colourTable(clip.palette);
    const auto indexes = clip.frameIndexes(index);
    std::vector<Pixel> pixels(indexes.size());
    std::transform(indexes.begin(), indexes.end(), pixels.begin(),
                   [&table](std::uint8_t i) { return table[i]; });
    return pixels;
}

}  // namespace avi
