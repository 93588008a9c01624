/*
 * Encodes an indexed image as a GIF89a file: header with screen size and a global colour table
 * padded to a power of two, an optional transparency extension, one image descriptor, the
 * LZW-compressed pixels and the trailer. compress() turns pixel indexes into variable-width codes,
 * which CodeStream packs into bits and sub-blocks.
 */
#include "tools/pictures/GifWriter.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace pictures {
namespace {

constexpr int MaxCode = 4095;

// Two bytes, low byte first, the order of every size and position in the format.
void putWord(QByteArray& out, int value) {
    out.append(static_cast<char>(value & 0xFF));
    out.append(static_cast<char>((value >> 8) & 0xFF));
}

// Packs variable-width codes least significant bit first and cuts the stream
// into the 255-byte sub-blocks the format wants.
class CodeStream {
public:
    void put(int code, int width) {
        // After each put fewer than 8 bits wait, so a code of up to 12 bits fits in the 32-bit
        // buffer.
        m_bits |= static_cast<std::uint32_t>(code) << m_count;
        m_count += width;
        while (m_count >= 8) {
            pushByte(static_cast<std::uint8_t>(m_bits & 0xFF));
            m_bits >>= 8;
            m_count -= 8;
        }
    }
    // Flushes the last partial byte and block, then the empty block that ends the data.
    QByteArray finish() {
        if (m_count > 0)
            pushByte(static_cast<std::uint8_t>(m_bits & 0xFF));
        flushBlock();
        m_out.append('\0');
        return m_out;
    }

private:
    void pushByte(std::uint8_t byte) {
        m_block.push_back(byte);
        if (m_block.size() == 255)
            flushBlock();
    }
    void flushBlock() {
        if (m_block.empty())
            return;
        m_out.append(static_cast<char>(m_block.size()));
        m_out.append(reinterpret_cast<const char*>(m_block.data()),
                     static_cast<qsizetype>(m_block.size()));
        m_block.clear();
    }

    std::uint32_t m_bits{0};
    int m_count{0};
    std::vector<std::uint8_t> m_block;
    QByteArray m_out;
};

QByteArray compress(const std::vector<std::uint8_t>& pixels, int minCodeSize) {
    const int clearCode = 1 << minCodeSize;
    const int endCode = clearCode + 1;
    // A trie of the dictionary: child code of (prefix code, next pixel), -1 if absent.
    std::vector<std::int16_t> children(static_cast<std::size_t>(MaxCode + 1) * 256, -1);
    auto child = [&](int prefix, int pixel) -> std::int16_t& {
        return children[static_cast<std::size_t>(prefix) * 256 + static_cast<std::size_t>(pixel)];
    };

    CodeStream stream;
    // With minCodeSize 8 the clear code is 256, end 257, the first new code 258 and codes start 9
    // bits wide, growing to 10 once code 512 is assigned. At 4095 a clear code resets the
    // dictionary.
    int codeSize = minCodeSize + 1;
    int lastCode = endCode;
    stream.put(clearCode, codeSize);
    int current = -1;
    for (const std::uint8_t pixel : pixels) {
        if (current < 0) {
            current = pixel;
            continue;
        }
        const int next = child(current, pixel);
        if (next >= 0) {
            current = next;
            continue;
        }
        stream.put(current, codeSize);
        child(current, pixel) = static_cast<std::int16_t>(++lastCode);
        if (lastCode >= (1 << codeSize))
            ++codeSize;
        if (lastCode == MaxCode) {
            stream.put(clearCode, codeSize);
            std::fill(children.begin(), children.end(), std::int16_t{-1});
            codeSize = minCodeSize + 1;
            lastCode = endCode;
        }
        current = pixel;
    }
    // An empty image writes only the clear and end codes.
    if (current >= 0)
        stream.put(current, codeSize);
    stream.put(endCode, codeSize);
    return stream.finish();
}

}  // namespace

QByteArray writeGif(const IndexedImage& image) {
    int tableBits = 1;
    while ((1u << tableBits) < image.palette().size()) ++tableBits;

    QByteArray out("GIF89a");
    putWord(out, image.width());
    putWord(out, image.height());
    // Global table present, 8 bits of colour resolution, table size.
    out.append(static_cast<char>(0x80 | (7 << 4) | (tableBits - 1)));
    out.append('\0');  // background index
    out.append('\0');  // square pixels
    for (int i = 0; i < (1 << tableBits); ++i) {
        const QRgb c = i < static_cast<int>(image.palette().size()) ? image.palette()[i] : 0;
        out.append(static_cast<char>(qRed(c)));
        out.append(static_cast<char>(qGreen(c)));
        out.append(static_cast<char>(qBlue(c)));
    }
    if (image.transparentIndex() >= 0) {
        // Graphics control extension: 4 data bytes, flag 1 marking a transparent index, zero
        // delay, the index and a terminator.
        out.append("\x21\xF9\x04\x01", 4);
        putWord(out, 0);
        out.append(static_cast<char>(image.transparentIndex()));
        out.append('\0');
    }
    out.append('\x2C');
    putWord(out, 0);
    putWord(out, 0);
    putWord(out, image.width());
    putWord(out, image.height());
    out.append('\0');  // no local table, not interlaced

    // The format's minimum code size is 2, so 1-bit tables compress with 2.
    const int minCodeSize = tableBits < 2 ? 2 : tableBits;
    out.append(static_cast<char>(minCodeSize));
    out.append(compress(image.pixels(), minCodeSize));
    out.append('\x3B');
    return out;
}

}  // namespace pictures
