#include <cmath>

#include "tools/pictures/Drawings.h"

namespace pictures {
namespace {

// An ordinary 256-colour table: black first, a 6 x 6 x 6 colour cube, then a
// ramp of greys, so the icon reads like any other 8-bit icon of its day.
std::vector<QRgb> systemPalette256() {
    std::vector<QRgb> palette{qRgb(0, 0, 0)};
    for (int r = 0; r < 6; ++r)
        for (int g = 0; g < 6; ++g)
            for (int b = 0; b < 6; ++b)
                if (r + g + b > 0)
                    palette.push_back(qRgb(r * 51, g * 51, b * 51));
    for (int i = 1; palette.size() < 256; ++i) palette.push_back(qRgb(i * 6, i * 6, i * 6));
    return palette;
}

}  // namespace

IndexedImage drawPointer() {
    // Black on the black screen: a pointer that is there for the system but
    // cannot be seen. Spans per row, row 0 at the top.
    constexpr int Spans[8][2] = {{0, 4}, {0, 4}, {0, 4}, {0, 5}, {0, 6}, {3, 7}, {4, 7}, {5, 7}};
    constexpr int Clear = 255;
    IndexedImage icon(32, 32, systemPalette256(), Clear);
    icon.fill(Clear);
    for (int y = 0; y < 8; ++y) icon.hline(Spans[y][0], Spans[y][1], y, 0);
    return icon;
}

IndexedImage drawBlueSquare() {
    // Sixteen rows from a deep to a bright blue; each row its own palette entry.
    std::vector<QRgb> palette;
    for (int y = 0; y < 16; ++y) {
        const double t = y / 15.0;
        palette.push_back(qRgb(static_cast<int>(std::lround(7 * t)),
                               83 + static_cast<int>(std::lround(33 * t)),
                               218 + static_cast<int>(std::lround(36 * t))));
    }
    IndexedImage icon(16, 16, palette);
    for (int y = 0; y < 16; ++y) icon.hline(0, 15, y, y);
    return icon;
}

}  // namespace pictures
