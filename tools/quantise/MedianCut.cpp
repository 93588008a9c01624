/*
 * Builds a palette by median cut. medianCut puts every histogram colour into one Box, and measure
 * sets each box's priority and cutting axis by the chosen Split rule. The loop cuts the box of
 * highest priority at its pixel median, remeasures both halves and repeats until the palette is
 * full or no box holds more than one colour. Each box's pixel-weighted mean becomes one entry.
 * Boxes are never empty, which measureRange's minmax_element and mean's division rely on.
 */
#include "tools/quantise/MedianCut.h"

#include <algorithm>
#include <array>
#include <tuple>

namespace quantise {
namespace {

// One distinct colour: its red, green and blue, and how many pixels show it.
struct Count {
    std::array<int, 3> rgb;
    std::uint64_t pixels;
};

struct Box {
    std::vector<Count> colours;
    double priority{0};  // the box with the highest is cut next; 0: cannot be cut
    int axis{0};         // the channel to cut along
};

// Pixel-weighted scatter around the mean, summed over the channels; cut along the channel that
// scatters most.
void measureVariance(Box& box) {
    // The scatter is the sum of squared deviations, not divided by the pixel count, so boxes with
    // more pixels rank higher: one pixel each at 0 and 10 gives 100 - 100 / 2 = 50.
    std::uint64_t pixels = 0;
    std::array<double, 3> sum{};
    std::array<double, 3> sumSq{};
    for (const Count& c : box.colours) {
        pixels += c.pixels;
        for (std::size_t k = 0; k < 3; ++k) {
            const double value = c.rgb[k];
            sum[k] += value * static_cast<double>(c.pixels);
            sumSq[k] += value * value * static_cast<double>(c.pixels);
        }
    }
    box.priority = 0;
    box.axis = 0;
    // Starting below zero makes channel 0 the axis even when nothing scatters; with strict >, ties
    // go to the lower channel.
    double widest = -1;
    for (std::size_t k = 0; k < 3; ++k) {
        const double variance = sumSq[k] - sum[k] * sum[k] / static_cast<double>(pixels);
        box.priority += variance;
        if (variance > widest) {
            widest = variance;
            box.axis = static_cast<int>(k);
        }
    }
    if (box.colours.size() < 2) {
        box.priority = 0;
    }
}

// The longest side of the box, and the channel it lies along.
void measureRange(Box& box) {
    box.priority = 0;
    box.axis = 0;
    // As in measureVariance, ties go to the lowest channel.
    int longest = -1;
    for (std::size_t k = 0; k < 3; ++k) {
        const auto [lo, hi] = std::minmax_element(
            box.colours.begin(), box.colours.end(),
            [k](const Count& a, const Count& b) { return a.rgb[k] < b.rgb[k]; });
        const int side = hi->rgb[k] - lo->rgb[k];
        if (side > longest) {
            longest = side;
            box.axis = static_cast<int>(k);
        }
    }
    box.priority = box.colours.size() < 2 ? 0 : longest;
}

void measure(Box& box, Split split) {
    if (split == Split::LargestVariance) {
        measureVariance(box);
    } else {
        measureRange(box);
    }
}

QRgb mean(const Box& box) {
    std::array<std::uint64_t, 3> sum{};
    std::uint64_t pixels = 0;
    for (const Count& c : box.colours) {
        for (std::size_t k = 0; k < 3; ++k) {
            sum[k] += static_cast<std::uint64_t>(c.rgb[k]) * c.pixels;
        }
        pixels += c.pixels;
    }
    // Rounds halves up, as the channels are never negative.
    auto average = [&](std::size_t k) { return static_cast<int>((sum[k] + pixels / 2) / pixels); };
    // For example, a sum of 5 over 2 pixels gives (5 + 1) / 2 = 3.
    return qRgb(average(0), average(1), average(2));
}

// Cuts the box at the pixel median along its axis; `box` keeps the lower part.
Box cut(Box& box, Split split) {
    const auto axis = static_cast<std::size_t>(box.axis);
    std::vector<Count>& list = box.colours;
    if (split == Split::LargestVariance) {
        std::stable_sort(list.begin(), list.end(), [axis](const Count& a, const Count& b) {
            return a.rgb[axis] < b.rgb[axis];
        });
    } else {
        // The whole colour breaks ties, so the unstable sort still gives one fixed order.
        std::sort(list.begin(), list.end(), [axis](const Count& a, const Count& b) {
            return std::tie(a.rgb[axis], a.rgb) < std::tie(b.rgb[axis], b.rgb);
        });
    }
    std::uint64_t total = 0;
    for (const Count& c : list) {
        total += c.pixels;
    }
    // at becomes the count of leading colours whose pixels first reach half the total, kept
    // between 1 and size - 1 so both parts hold a colour: counts 1, 1, 8 give a lower part of two
    // colours, counts 8, 1, 1 a lower part of one.
    std::size_t at = 1;
    for (std::uint64_t below = list[0].pixels; at + 1 < list.size() && below * 2 < total; ++at) {
        below += list[at].pixels;
    }
    // Its priority stays 0 until the caller measures it.
    Box upper{std::vector<Count>(list.begin() + static_cast<std::ptrdiff_t>(at), list.end())};
    list.resize(at);
    return upper;
}

}  // namespace

Histogram histogramOf(const std::vector<QImage>& images) {
    Histogram histogram;
    for (const QImage& image : images) {
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                // Alpha is forced opaque, so pixels that differ only in alpha count as one colour.
                ++histogram[image.pixel(x, y) | 0xFF000000u];
            }
        }
    }
    return histogram;
}

std::vector<QRgb> medianCut(const Histogram& histogram, std::size_t colours, Split split) {
    std::vector<QRgb> palette;
    // With no more distinct colours than asked for, the palette is exactly those colours, in
    // ascending QRgb order.
    if (histogram.size() <= colours) {
        for (const auto& [colour, pixels] : histogram) {
            palette.push_back(colour);
        }
        return palette;
    }
    Box all;
    for (const auto& [colour, pixels] : histogram) {
        all.colours.push_back({{qRed(colour), qGreen(colour), qBlue(colour)}, pixels});
    }
    measure(all, split);
    std::vector<Box> boxes{std::move(all)};
    while (boxes.size() < colours) {
        // The first of equals is cut, so the same histogram always gives the same palette.
        const auto next =
            std::max_element(boxes.begin(), boxes.end(),
                             [](const Box& a, const Box& b) { return a.priority < b.priority; });
        // Every box holds a single colour, so the palette ends with fewer than `colours` entries.
        if (next->priority <= 0) {
            break;
        }
        Box upper = cut(*next, split);
        // Both halves are measured before push_back, which may reallocate the vector and leave
        // `next` dangling.
        measure(*next, split);
        measure(upper, split);
        boxes.push_back(std::move(upper));
    }
    // The order is that of creation: the first box, then each upper part as it was cut off.
    for (const Box& box : boxes) {
        palette.push_back(mean(box));
    }
    return palette;
}

}  // namespace quantise
