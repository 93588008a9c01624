/*
 * Turns an image into palette indexes, one byte each, row by row. Pixels whose colour equals a
 * reserved entry before firstShared take that entry directly. Every other pixel adds the error
 * carried to it, takes the nearest entry from firstShared on by a weighted squared distance, and
 * spreads its own scaled error to its right and lower neighbours through two row buffers that swap
 * after each row.
 */
#include "tools/quantise/PaletteMapping.h"

#include <algorithm>
#include <array>

namespace quantise {
namespace {

using Colour = std::array<float, 3>;

Colour channels(QRgb rgb) {
    return {static_cast<float>(qRed(rgb)), static_cast<float>(qGreen(rgb)),
            static_cast<float>(qBlue(rgb))};
}

// Green counts most and blue least, roughly as the eye tells them apart.
float distance(const Colour& a, const Colour& b) {
    const float r = a[0] - b[0];
    const float g = a[1] - b[1];
    const float bl = a[2] - b[2];
    // A difference of 10 costs 300 on red, 400 on green and 200 on blue.
    return 3 * r * r + 4 * g * g + 2 * bl * bl;
}

// The first of the nearest entries from `first` on.
std::size_t nearest(const std::vector<QRgb>& palette, const Colour& want, std::size_t first) {
    // first must be below palette.size(); the strict < keeps the earliest of equally near entries.
    std::size_t best = first;
    float bestDistance = distance(want, channels(palette[first]));
    for (std::size_t i = first + 1; i < palette.size(); ++i) {
        const float d = distance(want, channels(palette[i]));
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return best;
}

}  // namespace

std::vector<std::uint8_t> mapToPalette(const QImage& image, const std::vector<QRgb>& palette,
                                       float dither, std::size_t firstShared) {
    const int w = image.width();
    std::vector<std::uint8_t> indexes;
    indexes.reserve(static_cast<std::size_t>(w) * static_cast<std::size_t>(image.height()));
    // The error carried to this row and to the next, one column of margin on each side.
    std::vector<Colour> current(static_cast<std::size_t>(w + 2));
    // Column x keeps its error at index x + 1, so the neighbours at x - 1 and x + 1 never fall
    // outside the buffers; error pushed into the margins is dropped.
    std::vector<Colour> below(static_cast<std::size_t>(w + 2));
    for (int y = 0; y < image.height(); ++y) {
        // Cleared first, because after the last swap it still holds the buffer the previous row
        // read from.
        std::fill(below.begin(), below.end(), Colour{});
        for (int x = 0; x < w; ++x) {
            const QRgb source = image.pixel(x, y) | 0xFF000000u;
            const auto column = static_cast<std::size_t>(x);
            const auto kept =
                std::find(palette.begin(),
                          palette.begin() + static_cast<std::ptrdiff_t>(firstShared), source);
            // A reserved colour neither uses nor spreads error; whatever was carried to this
            // column is dropped.
            if (kept != palette.begin() + static_cast<std::ptrdiff_t>(firstShared)) {
                indexes.push_back(static_cast<std::uint8_t>(kept - palette.begin()));
                continue;
            }
            const Colour& carried = current[column + 1];
            Colour want = channels(source);
            for (std::size_t k = 0; k < 3; ++k) {
                // Clamped so piled-up error never asks for a colour outside 0 to 255.
                want[k] = std::clamp(want[k] + carried[k], 0.0f, 255.0f);
            }
            const std::size_t chosen = nearest(palette, want, firstShared);
            indexes.push_back(static_cast<std::uint8_t>(chosen));
            const Colour got = channels(palette[chosen]);
            for (std::size_t k = 0; k < 3; ++k) {
                const float error = (want[k] - got[k]) * dither;
                // Shares of 7, 3, 5 and 1 sixteenths go right, below-left, below and below-right,
                // adding up to the whole scaled error; with dither 0 nothing spreads.
                current[column + 2][k] += error * 7.0f / 16.0f;
                below[column][k] += error * 3.0f / 16.0f;
                below[column + 1][k] += error * 5.0f / 16.0f;
                below[column + 2][k] += error * 1.0f / 16.0f;
            }
        }
        // The buffer filled for the next row becomes that row's incoming error.
        std::swap(current, below);
    }
    return indexes;
}

}  // namespace quantise
