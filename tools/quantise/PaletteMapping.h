#pragma once

#include <QImage>
#include <cstdint>
#include <vector>

namespace quantise {

// Each pixel's palette index, row by row. The error of each choice is diffused to the pixels
// not yet mapped (Floyd-Steinberg), scaled by `dither`: 1 spreads all of it, so gradients do
// not band; 0 maps each pixel to its nearest colour alone. The entries before `firstShared`
// are kept for the pixels of exactly their colour (a transparent key, say) and never stand in
// for any other.
std::vector<std::uint8_t> mapToPalette(const QImage& image, const std::vector<QRgb>& palette,
                                       float dither, std::size_t firstShared = 0);

}  // namespace quantise
