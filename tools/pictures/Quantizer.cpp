/*
 * Turns a true-colour image into an IndexedImage. medianCut builds a histogram of distinct
 * colours, repeatedly splits the box with the largest error at its weighted median along its
 * chosen channel, and averages each box into a palette entry. quantize then maps every pixel to
 * the nearest entry under a weighted distance while diffusing the error to pixels not yet visited.
 */
#include "tools/pictures/Quantizer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <map>

namespace pictures {
namespace {

struct Entry {
    std::array<int, 3> c;
    std::int64_t count;
};

struct Box {
    std::vector<Entry> entries;
    double error{0};
    int axis{0};
};

// Sum of squared distances to the mean along the widest-spread channel,
// which is both the split axis and the priority of the box.
void measure(Box& box) {
    std::int64_t total = 0;
    std::array<double, 3> sum{};
    std::array<double, 3> sumSq{};
    for (const Entry& e : box.entries) {
        total += e.count;
        for (int k = 0; k < 3; ++k) {
            sum[k] += static_cast<double>(e.c[k]) * static_cast<double>(e.count);
            sumSq[k] += static_cast<double>(e.c[k]) * e.c[k] * static_cast<double>(e.count);
        }
    }
    // error ends as the count-weighted squared spread summed over all three channels, axis as the
    // channel with the largest share. Entries (0,0,0)×1 and (10,0,0)×3 give red 300 - 30²/4 = 75
    // and zero elsewhere: error 75, axis 0.
    box.error = 0;
    box.axis = 0;
    double widest = -1;
    for (int k = 0; k < 3; ++k) {
        const double variance = sumSq[k] - sum[k] * sum[k] / static_cast<double>(total);
        box.error += variance;
        if (variance > widest) {
            widest = variance;
            box.axis = k;
        }
    }
    // A one-colour box cannot be split; zero keeps it from being picked below.
    if (box.entries.size() < 2)
        box.error = 0;
}

QRgb average(const Box& box) {
    std::array<double, 3> sum{};
    double total = 0;
    for (const Entry& e : box.entries) {
        total += static_cast<double>(e.count);
        for (int k = 0; k < 3; ++k)
            sum[k] += static_cast<double>(e.c[k]) * static_cast<double>(e.count);
    }
    auto channel = [&](int k) { return static_cast<int>(std::lround(sum[k] / total)); };
    return qRgb(channel(0), channel(1), channel(2));
}

std::vector<QRgb> medianCut(const QImage& image, int colours) {
    std::map<QRgb, std::int64_t> histogram;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) ++histogram[image.pixel(x, y) | 0xFF000000u];

    std::vector<Box> boxes(1);
    for (const auto& [colour, count] : histogram)
        boxes[0].entries.push_back({{qRed(colour), qGreen(colour), qBlue(colour)}, count});
    measure(boxes[0]);

    while (static_cast<int>(boxes.size()) < colours) {
        auto worst = std::max_element(boxes.begin(), boxes.end(),
                                      [](const Box& a, const Box& b) { return a.error < b.error; });
        // Stops early when every box holds one colour; the resize below then fills the palette
        // with black.
        if (worst->error <= 0)
            break;
        Box& box = *worst;
        const int axis = box.axis;
        // Stable, so entries equal on the axis keep their histogram order and the result repeats
        // from run to run.
        std::stable_sort(box.entries.begin(), box.entries.end(),
                         [axis](const Entry& a, const Entry& b) { return a.c[axis] < b.c[axis]; });
        std::int64_t total = 0;
        for (const Entry& e : box.entries) total += e.count;
        std::int64_t running = 0;
        std::size_t cut = 1;
        // Takes the first cut where the lower part holds at least half the pixels, but never past
        // size - 1, so both halves keep an entry. Counts 5,1,1,1 cut at 1; counts 1,1,6 cut at 2.
        for (; cut < box.entries.size() - 1; ++cut) {
            running += box.entries[cut - 1].count;
            if (2 * running >= total)
                break;
        }
        Box upper;
        upper.entries.assign(box.entries.begin() + static_cast<std::ptrdiff_t>(cut),
                             box.entries.end());
        box.entries.resize(cut);
        measure(box);
        measure(upper);
        boxes.push_back(std::move(upper));
    }

    std::vector<QRgb> palette;
    for (const Box& box : boxes) palette.push_back(average(box));
    // Darkest first by qGray, ties by the raw value, so the palette order is fixed.
    std::sort(palette.begin(), palette.end(),
              [](QRgb a, QRgb b) { return qGray(a) != qGray(b) ? qGray(a) < qGray(b) : a < b; });
    palette.resize(static_cast<std::size_t>(colours), qRgb(0, 0, 0));
    return palette;
}

int nearest(const std::vector<QRgb>& palette, float r, float g, float b) {
    int best = 0;
    float bestDistance = 1e30f;
    for (std::size_t i = 0; i < palette.size(); ++i) {
        const float dr = r - static_cast<float>(qRed(palette[i]));
        const float dg = g - static_cast<float>(qGreen(palette[i]));
        const float db = b - static_cast<float>(qBlue(palette[i]));
        // Squared distance with green weighted most and blue least; ties keep the lower index.
        const float d = 3 * dr * dr + 4 * dg * dg + 2 * db * db;
        if (d < bestDistance) {
            bestDistance = d;
            best = static_cast<int>(i);
        }
    }
    return best;
}

}  // namespace

IndexedImage quantize(const QImage& image, int colours, float dither) {
    IndexedImage result(image.width(), image.height(), medianCut(image, colours));
    const auto& palette = result.palette();
    const int w = image.width();
    // Floyd-Steinberg, error carried in two rows.
    std::vector<std::array<float, 3>> current(static_cast<std::size_t>(w + 2));
    // Slot x + 1 holds pixel x; the spare slot at each end lets x - 1 and x + 1 be written without
    // bounds checks, and error sent there is dropped.
    std::vector<std::array<float, 3>> below(static_cast<std::size_t>(w + 2));
    for (int y = 0; y < image.height(); ++y) {
        // Cleared per row: after the swap below it holds the error for the next row down.
        std::fill(below.begin(), below.end(), std::array<float, 3>{});
        for (int x = 0; x < w; ++x) {
            const QRgb source = image.pixel(x, y);
            const auto& carried = current[static_cast<std::size_t>(x + 1)];
            const std::array<float, 3> want{
                std::clamp(static_cast<float>(qRed(source)) + carried[0], 0.0f, 255.0f),
                std::clamp(static_cast<float>(qGreen(source)) + carried[1], 0.0f, 255.0f),
                std::clamp(static_cast<float>(qBlue(source)) + carried[2], 0.0f, 255.0f)};
            const int chosen = nearest(palette, want[0], want[1], want[2]);
            result.set(x, y, chosen);
            const std::array<float, 3> got{static_cast<float>(qRed(palette[chosen])),
                                           static_cast<float>(qGreen(palette[chosen])),
                                           static_cast<float>(qBlue(palette[chosen]))};
            for (int k = 0; k < 3; ++k) {
                // The 7, 3, 5 and 1 sixteenths sum to the whole error: red wanted 200, got 192,
                // dither 1 sends 3.5 right and 1.5, 2.5, 0.5 to the row below.
                const float error = (want[k] - got[k]) * dither;
                current[static_cast<std::size_t>(x + 2)][k] += error * 7.0f / 16.0f;
                below[static_cast<std::size_t>(x)][k] += error * 3.0f / 16.0f;
                below[static_cast<std::size_t>(x + 1)][k] += error * 5.0f / 16.0f;
                below[static_cast<std::size_t>(x + 2)][k] += error * 1.0f / 16.0f;
            }
        }
        std::swap(current, below);
    }
    return result;
}

}  // namespace pictures
