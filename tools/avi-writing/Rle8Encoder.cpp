#include "tools/avi-writing/Rle8Encoder.h"

#include <algorithm>

namespace avi {
namespace {

constexpr std::size_t kMaxCount = 255;
// A delta move costs four bytes; unchanged gaps shorter than this are cheaper to repaint.
constexpr int kGapWorthSkipping = 6;

struct Span {
    int begin;
    int end;
};

class RleStream {
public:
    explicit RleStream(std::vector<std::byte>& out) : m_out{out} {}

    // Encodes the pixels of one stretch of a line.
    void pixels(std::span<const std::uint8_t> line) {
        std::size_t i = 0;
        while (i < line.size()) {
            const std::size_t run = runLength(line, i);
            if (run >= 2) {
                put(run, line[i]);
                i += run;
                continue;
            }
            std::size_t end = i;
            while (end < line.size() && end - i < kMaxCount && runLength(line, end) < 3) {
                ++end;
            }
            literal(line.subspan(i, end - i));
            i = end;
        }
    }

    // Moves the decoder's cursor from (x, row) to (toX, toRow), rows counted from the bottom.
    void moveTo(int& x, int& row, int toX, int toRow) {
        if (toRow > row && toX < x) {
            put(0, 0);  // end of line: back to the left edge of the next row
            x = 0;
            ++row;
        }
        int dx = toX - x;
        int dy = toRow - row;
        while (dx > 0 || dy > 0) {
            const int stepX = std::min(dx, static_cast<int>(kMaxCount));
            const int stepY = std::min(dy, static_cast<int>(kMaxCount));
            put(0, 2);
            put(static_cast<std::size_t>(stepX), static_cast<std::uint8_t>(stepY));
            dx -= stepX;
            dy -= stepY;
        }
        x = toX;
        row = toRow;
    }

    void endOfBitmap() { put(0, 1); }

private:
    static std::size_t runLength(std::span<const std::uint8_t> line, std::size_t from) {
        std::size_t end = from + 1;
        while (end < line.size() && end - from < kMaxCount && line[end] == line[from]) {
            ++end;
        }
        return end - from;
    }

    void literal(std::span<const std::uint8_t> values) {
        if (values.size() < 3) {
            // Counts 1 and 2 after a zero byte are escapes, so short stretches go as runs.
            for (const std::uint8_t value : values) {
                put(1, value);
            }
            return;
        }
        put(0, static_cast<std::uint8_t>(values.size()));
        for (const std::uint8_t value : values) {
            m_out.push_back(std::byte{value});
        }
        if (values.size() % 2 != 0) {
            m_out.push_back(std::byte{0});
        }
    }

    void put(std::size_t count, std::uint8_t value) {
        m_out.push_back(static_cast<std::byte>(count));
        m_out.push_back(std::byte{value});
    }

    std::vector<std::byte>& m_out;
};

// The stretches of a line to paint: all of it, or the changed spans with short gaps merged.
std::vector<Span> spansToPaint(std::span<const std::uint8_t> line,
                               std::span<const std::uint8_t> before) {
    const int width = static_cast<int>(line.size());
    if (before.empty()) {
        return {Span{0, width}};
    }
    std::vector<Span> spans;
    for (int x = 0; x < width;) {
        if (line[static_cast<std::size_t>(x)] == before[static_cast<std::size_t>(x)]) {
            ++x;
            continue;
        }
        int end = x + 1;
        while (end < width &&
               line[static_cast<std::size_t>(end)] != before[static_cast<std::size_t>(end)]) {
            ++end;
        }
        if (!spans.empty() && x - spans.back().end < kGapWorthSkipping) {
            spans.back().end = end;
        } else {
            spans.push_back(Span{x, end});
        }
        x = end;
    }
    return spans;
}

}  // namespace

std::vector<std::byte> encodeRle8(std::span<const std::uint8_t> indexes, int width, int height,
                                  std::span<const std::uint8_t> previous) {
    std::vector<std::byte> out;
    RleStream stream{out};
    const auto lineWidth = static_cast<std::size_t>(width);
    int x = 0;
    int row = 0;
    for (int r = 0; r < height; ++r) {
        const std::size_t start = static_cast<std::size_t>(height - 1 - r) * lineWidth;
        const auto line = indexes.subspan(start, lineWidth);
        const auto before = previous.empty() ? previous : previous.subspan(start, lineWidth);
        for (const Span& span : spansToPaint(line, before)) {
            stream.moveTo(x, row, span.begin, r);
            const auto stretch = line.subspan(static_cast<std::size_t>(span.begin),
                                              static_cast<std::size_t>(span.end - span.begin));
            stream.pixels(stretch);
            x = span.end;
        }
    }
    stream.endOfBitmap();
    return out;
}

}  // namespace avi
