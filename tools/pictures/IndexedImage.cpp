/*
 * Implements the drawing primitives of IndexedImage. Every shape routine ends in set, which drops
 * off-canvas pixels and stores the colour as one byte, so rectangles, lines, sprites and fills may
 * run past the edges.
 */
#include "tools/pictures/IndexedImage.h"

#include <cstdlib>
#include <utility>

namespace pictures {

// All pixels start as index 0, whatever the palette or the transparent index.
IndexedImage::IndexedImage(int width, int height, std::vector<QRgb> palette, int transparent)
    : m_width{width},
      m_height{height},
      m_palette{std::move(palette)},
      m_transparent{transparent},
      m_pixels(static_cast<std::size_t>(width * height), 0) {}

void IndexedImage::set(int x, int y, int colour) {
    if (x < 0 || y < 0 || x >= m_width || y >= m_height)
        return;
    // The colour is truncated to a byte, so 256 is stored as 0.
    m_pixels[index(x, y)] = static_cast<std::uint8_t>(colour);
}

void IndexedImage::fill(int colour) {
    rect(0, 0, m_width, m_height, colour);
}

void IndexedImage::rect(int x, int y, int w, int h, int colour) {
    // Both ends are inclusive; a width or height of zero or less draws nothing.
    for (int j = y; j < y + h; ++j) hline(x, x + w - 1, j, colour);
}

void IndexedImage::hline(int x0, int x1, int y, int colour) {
    for (int x = x0; x <= x1; ++x) set(x, y, colour);
}

void IndexedImage::vline(int x, int y0, int y1, int colour) {
    for (int y = y0; y <= y1; ++y) set(x, y, colour);
}

// Integer Bresenham line over all octants, both endpoints included. From (0,0) to (3,1): dx = 3,
// dy = -1, err = 2, and the loop sets (0,0), (1,0), (2,1), (3,1).
void IndexedImage::line(int x0, int y0, int x1, int y1, int colour) {
    const int dx = std::abs(x1 - x0);
    const int dy = -std::abs(y1 - y0);
    const int sx = x0 < x1 ? 1 : -1;
    const int sy = y0 < y1 ? 1 : -1;
    int err = dx + dy;
    for (;;) {
        set(x0, y0, colour);
        if (x0 == x1 && y0 == y1)
            return;
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x0 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y0 += sy;
        }
    }
}

void IndexedImage::sprite(int x, int y, const std::vector<std::string_view>& rows,
                          const std::vector<std::pair<char, int>>& key) {
    for (std::size_t j = 0; j < rows.size(); ++j) {
        for (std::size_t i = 0; i < rows[j].size(); ++i) {
            // Every key entry is checked, so a character listed twice ends in the colour of its
            // last entry.
            for (const auto& [ch, colour] : key) {
                if (rows[j][i] == ch)
                    set(x + static_cast<int>(i), y + static_cast<int>(j), colour);
            }
        }
    }
}

void IndexedImage::outline(int background, int border) {
    // Tests read this snapshot, so the result does not depend on scan order even when border
    // equals background.
    const std::vector<std::uint8_t> before = m_pixels;
    auto isBackground = [&](int x, int y) {
        // Outside the canvas counts as background, so a shape touching the edge gets a border
        // there.
        if (x < 0 || y < 0 || x >= m_width || y >= m_height)
            return true;
        return before[index(x, y)] == background;
    };
    for (int y = 0; y < m_height; ++y) {
        for (int x = 0; x < m_width; ++x) {
            if (isBackground(x, y))
                continue;
            if (isBackground(x - 1, y) || isBackground(x + 1, y) || isBackground(x, y - 1) ||
                isBackground(x, y + 1))
                set(x, y, border);
        }
    }
}

std::vector<QRgb> vgaPalette() {
    return {qRgb(0, 0, 0),       qRgb(128, 0, 0),   qRgb(0, 128, 0),   qRgb(128, 128, 0),
            qRgb(0, 0, 128),     qRgb(128, 0, 128), qRgb(0, 128, 128), qRgb(192, 192, 192),
            qRgb(128, 128, 128), qRgb(255, 0, 0),   qRgb(0, 255, 0),   qRgb(255, 255, 0),
            qRgb(0, 0, 255),     qRgb(255, 0, 255), qRgb(0, 255, 255), qRgb(255, 255, 255)};
}

}  // namespace pictures
