#pragma once

#include <QImage>
#include <cstdint>
#include <map>
#include <vector>

namespace quantise {

// How many pixels show each colour; alpha is left out.
using Histogram = std::map<QRgb, std::uint64_t>;

// The colours of all the images together.
Histogram histogramOf(const std::vector<QImage>& images);

// Which box median cut splits next, along which channel, and in what order it lines up colours
// that share their value on that channel. Each tool keeps the rule its committed files were
// drawn with, so that redrawing them gives the same bytes.
enum class Split {
    // The box whose colours scatter most around their mean (pixel-weighted, summed over the
    // channels), along the channel that scatters most; equal values keep the order of the
    // previous cut. Spends the palette where many pixels differ, as a painting's gradients need.
    LargestVariance,
    // The box with the longest side, along that side; equal values in the order of their colour.
    // Gives a few pixels of a far-off colour a box of their own, as small drawings need.
    WidestRange,
};

// At most `colours` colours that stand for those of the histogram: the histogram's own colours
// when there are no more than that, else the pixel-weighted means of as many boxes, each cut at
// its pixel median. The same histogram always gives the same palette, in the order the boxes
// were made.
std::vector<QRgb> medianCut(const Histogram& histogram, std::size_t colours, Split split);

}  // namespace quantise
