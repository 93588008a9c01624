/*
 * Reduces a clip's frames to one shared palette and one index list per frame. Every non-key colour
 * is counted across all frames, and median cut reduces those counts to at most 255 pixel-weighted
 * averages placed after the key at entry 0. Each pixel is then mapped to its nearest entry by a
 * weighted colour distance. Alpha is ignored throughout, and sorting ties are broken by colour
 * value, so the same frames give the same output.
 */
#include "Quantiser.h"

#include <algorithm>
#include <array>
#include <map>

namespace clip {
namespace {

// Palette size including the key entry, so median cut is asked for one fewer.
constexpr std::size_t kColours = 256;

// One distinct opaque colour and how many pixels across all frames have it; the counts weight both
// the split point and the averages.
struct Count {
    QRgb colour;
    std::uint64_t pixels;
};

// Channel 0 is red, 1 is green, and anything else is blue.
int channel(QRgb colour, int which) {
    return which == 0 ? qRed(colour) : which == 1 ? qGreen(colour) : qBlue(colour);
}

struct Box {
    std::vector<Count> colours;

    // The channel with the widest spread, and that spread.
    std::pair<int, int> widest() const {
        // Starting at -1 means a box whose colours agree on every channel still reports channel 0
        // with spread 0.
        std::pair<int, int> best{0, -1};
        for (int c = 0; c < 3; ++c) {
            const auto [lo, hi] = std::minmax_element(
                colours.begin(), colours.end(), [c](const Count& a, const Count& b) {
                    return channel(a.colour, c) < channel(b.colour, c);
                });
            const int spread = channel(hi->colour, c) - channel(lo->colour, c);
            // Strict comparison lets the earlier channel win a tie: red over green over blue.
            if (spread > best.second) {
                best = {c, spread};
            }
        }
        return best;
    }

    QRgb mean() const {
        std::array<std::uint64_t, 3> sum{};
        std::uint64_t pixels = 0;
        for (const Count& count : colours) {
            for (int c = 0; c < 3; ++c) {
                sum[static_cast<std::size_t>(c)] += channel(count.colour, c) * count.pixels;
            }
            pixels += count.pixels;
        }
        // Adding half the pixel count before dividing rounds to nearest, so a sum of 5 over 2
        // pixels gives 3, not 2.
        auto average = [&](int c) {
            return static_cast<int>((sum[static_cast<std::size_t>(c)] + pixels / 2) / pixels);
        };
        return qRgb(average(0), average(1), average(2));
    }
};

std::vector<QRgb> medianCut(std::vector<Count> colours, std::size_t wanted) {
    // Few enough colours: they are kept exactly, with no averaging.
    if (colours.size() <= wanted) {
        std::vector<QRgb> exact;
        for (const Count& count : colours) {
            exact.push_back(count.colour);
        }
        return exact;
    }
    std::vector<Box> boxes{Box{std::move(colours)}};
    while (boxes.size() < wanted) {
        // Split the box with the widest spread; the first one wins a tie, for repeatable output.
        std::size_t pick = boxes.size();
        // Starting at 0 skips boxes with nothing left to split; when none remain the loop stops
        // early with fewer colours than wanted.
        int spread = 0;
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            if (boxes[i].colours.size() > 1 && boxes[i].widest().second > spread) {
                pick = i;
                spread = boxes[i].widest().second;
            }
        }
        if (pick == boxes.size()) {
            break;
        }
        const int c = boxes[pick].widest().first;
        std::vector<Count>& list = boxes[pick].colours;
        // Sorting by colour value after the channel fixes the order of colours that are equal on
        // that channel, so the split never depends on sort stability.
        std::sort(list.begin(), list.end(), [c](const Count& a, const Count& b) {
            return std::pair{channel(a.colour, c), a.colour} <
                   std::pair{channel(b.colour, c), b.colour};
        });
        std::uint64_t total = 0;
        for (const Count& count : list) {
            total += count.pixels;
        }
        // Weighted median: the split moves until the lower part holds at least half the pixels,
        // but it starts at 1 and stops before the last colour, so both halves keep a colour.
        // Counts 5,1,1,1 (total 8) split after the first; 1,1,1,1 splits after two.
        std::size_t split = 1;
        for (std::uint64_t seen = list[0].pixels; split + 1 < list.size() && seen * 2 < total;
             ++split) {
            seen += list[split].pixels;
        }
        Box upper{
            std::vector<Count>(list.begin() + static_cast<std::ptrdiff_t>(split), list.end())};
        // The upper half is copied out before the lower is cut, and the push comes last because it
        // may reallocate boxes and leave list dangling.
        list.resize(split);
        boxes.push_back(std::move(upper));
    }
    std::vector<QRgb> palette;
    for (const Box& box : boxes) {
        palette.push_back(box.mean());
    }
    return palette;
}

// Squared channel differences weighted 3:4:2, green counting most; a difference of 1 in every
// channel gives 9.
int distance(QRgb a, QRgb b) {
    const int r = qRed(a) - qRed(b);
    const int g = qGreen(a) - qGreen(b);
    const int bl = qBlue(a) - qBlue(b);
    return 3 * r * r + 4 * g * g + 2 * bl * bl;
}

}  // namespace

IndexedClip quantise(const std::vector<QImage>& frames, QRgb key) {
    // Forcing alpha to opaque lets the key match pixels whatever their alpha byte.
    key |= 0xFF000000u;
    std::map<QRgb, std::uint64_t> histogram;
    for (const QImage& frame : frames) {
        for (int y = 0; y < frame.height(); ++y) {
            const auto* row = reinterpret_cast<const QRgb*>(frame.constScanLine(y));
            for (int x = 0; x < frame.width(); ++x) {
                // Key pixels are left out, so palette entries are spent only on other colours.
                if ((row[x] | 0xFF000000u) != key) {
                    ++histogram[row[x] | 0xFF000000u];
                }
            }
        }
    }
    std::vector<Count> colours;
    for (const auto& [colour, pixels] : histogram) {
        colours.push_back({colour, pixels});
    }

    IndexedClip clip;
    clip.palette.push_back(key);
    for (QRgb colour : medianCut(std::move(colours), kColours - 1)) {
        // An averaged colour that lands on the key would turn transparent on screen.
        if (colour == key) {
            // Flipping blue's lowest bit moves the colour off the key by the smallest possible
            // step.
            colour = qRgb(qRed(key), qGreen(key), qBlue(key) ^ 1);
        }
        clip.palette.push_back(colour);
    }

    // Memo, so each distinct colour is searched only once across all frames; the key is preset to
    // 0, and the search below starts at 1, so only key pixels get the transparent entry.
    std::map<QRgb, std::uint8_t> nearest;
    nearest[key] = 0;
    for (const QImage& frame : frames) {
        std::vector<std::uint8_t> indexes;
        indexes.reserve(static_cast<std::size_t>(frame.width() * frame.height()));
        for (int y = 0; y < frame.height(); ++y) {
            const auto* row = reinterpret_cast<const QRgb*>(frame.constScanLine(y));
            for (int x = 0; x < frame.width(); ++x) {
                const QRgb colour = row[x] | 0xFF000000u;
                auto found = nearest.find(colour);
                if (found == nearest.end()) {
                    std::size_t best = 1;
                    // Strict comparison keeps the lowest index among equal distances.
                    for (std::size_t i = 2; i < clip.palette.size(); ++i) {
                        if (distance(colour, clip.palette[i]) <
                            distance(colour, clip.palette[best])) {
                            best = i;
                        }
                    }
                    found = nearest.emplace(colour, static_cast<std::uint8_t>(best)).first;
                }
                indexes.push_back(found->second);
            }
        }
        clip.frames.push_back(std::move(indexes));
    }
    return clip;
}

}  // namespace clip
