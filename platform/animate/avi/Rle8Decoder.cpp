#include "platform/animate/avi/Rle8Decoder.h"

#include <algorithm>
#include <cstring>

namespace avi {
namespace {

// Where the next pixel goes. The row counts from the bottom, as RLE8 does; both only grow, and
// by at most 255 a pair of bytes, so 64 bits never overflow.
struct Cursor {
    std::int64_t x{0};
    std::int64_t row{0};
};

class Painter {
public:
    explicit Painter(IndexCanvas& canvas) : m_canvas{canvas} {}

    // Paints `count` pixels at the cursor, or as many as fit in the line.
    template <typename Source>
    void paint(const Cursor& at, std::int64_t count, Source source) {
        if (at.x >= m_canvas.width || at.row >= m_canvas.height) {
            return;
        }
        const auto visible = static_cast<std::size_t>(std::min(count, m_canvas.width - at.x));
        const std::size_t start = static_cast<std::size_t>(m_canvas.height - 1 - at.row) *
                                      static_cast<std::size_t>(m_canvas.width) +
                                  static_cast<std::size_t>(at.x);
        source(m_canvas.indexes.data() + start, visible);
        if (!m_canvas.written.empty()) {
            std::fill_n(m_canvas.written.begin() + static_cast<std::ptrdiff_t>(start), visible,
                        true);
        }
    }

private:
    IndexCanvas& m_canvas;
};

}  // namespace

void paintRle8(Bytes data, IndexCanvas& canvas) {
    Painter painter{canvas};
    Cursor at;
    std::size_t i = 0;
    const std::size_t size = data.size();
    while (i + 1 < size && at.row < canvas.height) {
        const std::uint8_t count = u8At(data, i);
        const std::uint8_t value = u8At(data, i + 1);
        i += 2;
        if (count > 0) {
            painter.paint(at, count, [value](std::uint8_t* out, std::size_t n) {
                std::memset(out, value, n);
            });
            at.x += count;
            continue;
        }
        switch (value) {
            case 0:  // end of line
                at.x = 0;
                ++at.row;
                break;
            case 1:  // end of bitmap
                return;
            case 2:  // move right and up
                if (i + 1 >= size) {
                    return;
                }
                at.x += u8At(data, i);
                at.row += u8At(data, i + 1);
                i += 2;
                break;
            default: {  // literal indexes, padded to a whole word
                const std::size_t present = std::min<std::size_t>(value, size - i);
                painter.paint(at, static_cast<std::int64_t>(present),
                              [&data, i](std::uint8_t* out, std::size_t n) {
                                  std::memcpy(out, data.data() + i, n);
                              });
                at.x += value;
                i += value + (value & 1u);
                break;
            }
        }
    }
}

}  // namespace avi
