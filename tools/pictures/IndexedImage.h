#pragma once

#include <QRgb>
#include <cstdint>
#include <string_view>
#include <vector>

namespace pictures {

// A palette picture as the old formats store it: one byte per pixel, a fixed
// palette, and optionally one palette entry that stands for "transparent".
class IndexedImage {
public:
    IndexedImage(int width, int height, std::vector<QRgb> palette, int transparent = -1);

    int width() const { return m_width; }
    int height() const { return m_height; }
    const std::vector<QRgb>& palette() const { return m_palette; }
    int transparentIndex() const { return m_transparent; }
    const std::vector<std::uint8_t>& pixels() const { return m_pixels; }

    std::uint8_t at(int x, int y) const { return m_pixels[index(x, y)]; }
    // Off-canvas pixels are ignored so that shapes may run over the edges.
    void set(int x, int y, int colour);
    void fill(int colour);
    void rect(int x, int y, int w, int h, int colour);
    void hline(int x0, int x1, int y, int colour);
    void vline(int x, int y0, int y1, int colour);
    void line(int x0, int y0, int x1, int y1, int colour);
    // Paints a picture given as text rows; each character is looked up in
    // `key` (pairs of character and palette index), unknown ones are skipped.
    void sprite(int x, int y, const std::vector<std::string_view>& rows,
                const std::vector<std::pair<char, int>>& key);
    // The colour of every pixel whose centre passes the test.
    template <typename Inside>
    void fillWhere(Inside inside, int colour) {
        for (int y = 0; y < m_height; ++y)
            for (int x = 0; x < m_width; ++x)
                if (inside(x + 0.5, y + 0.5))
                    set(x, y, colour);
    }
    // Turns the rim of every shape into `border`: each pixel that is not
    // `background` but touches it (or the edge) side by side.
    void outline(int background, int border);

private:
    std::size_t index(int x, int y) const {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(m_width) +
               static_cast<std::size_t>(x);
    }

    int m_width;
    int m_height;
    std::vector<QRgb> m_palette;
    int m_transparent;
    std::vector<std::uint8_t> m_pixels;
};

// The sixteen colours of the classic VGA palette, in their usual order.
std::vector<QRgb> vgaPalette();

}  // namespace pictures
