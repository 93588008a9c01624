#include "platform/animate/avi/AviReader.h"

#include <array>
#include <cstdint>

#include "platform/animate/avi/RawDecoder.h"
#include "platform/animate/avi/Refused.h"
#include "platform/animate/avi/RiffChunks.h"
#include "platform/animate/avi/Rle8Decoder.h"
#include "platform/animate/avi/VideoFormat.h"

namespace avi {
namespace {

// A tiny RLE8 file can claim thousands of full-size frames; decoding stops well short of
// exhausting memory.
constexpr std::uint64_t kMaxDecodedBytes = 256u << 20;

constexpr std::uint16_t twoCC(char a, char b) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(a) |
                                      (static_cast<unsigned char>(b) << 8));
}

// The frames of stream 00 in file order, from 'movi' and the 'rec ' lists inside it.
void collectFrames(Bytes file, const Chunk& list, std::vector<Chunk>& frames) {
    for (const Chunk& chunk : childChunks(file, list)) {
        if (chunk.isList(fourCC("rec "))) {
            collectFrames(file, chunk, frames);
            continue;
        }
        if ((chunk.id & 0xFFFFu) != twoCC('0', '0')) {
            continue;  // JUNK, index chunks and the like
        }
        const auto kind = static_cast<std::uint16_t>(chunk.id >> 16);
        if (kind == twoCC('d', 'b') || kind == twoCC('d', 'c')) {
            frames.push_back(chunk);
        } else if (kind == twoCC('p', 'c')) {
            throw Refused(reason("palette change at offset ", chunk.offset, " is not supported"));
        }
    }
}

const Chunk& requireList(const std::vector<Chunk>& chunks, std::uint32_t type) {
    for (const Chunk& chunk : chunks) {
        if (chunk.isList(type)) {
            return chunk;
        }
    }
    throw Refused(reason("no LIST ", fourCCText(type)));
}

// Palette lookups for every byte value; indexes past the declared colours show black.
std::array<Pixel, 256> lookupTable(const std::vector<Pixel>& palette) {
    std::array<Pixel, 256> table;
    table.fill(rgb(0, 0, 0));
    std::copy(palette.begin(), palette.end(), table.begin());
    return table;
}

class FrameDecoder {
public:
    FrameDecoder(const VideoFormat& format, Clip& clip)
        : m_format{format},
          m_clip{clip},
          m_table{lookupTable(format.palette)},
          m_canvas{
              format.width, format.height, std::vector<std::uint8_t>(clip.pixelsPerFrame()), {}} {}

    void decode(Bytes data, std::size_t number) {
        const std::size_t count = m_clip.pixelsPerFrame();
        const std::span<Pixel> out = std::span{m_clip.pixels}.subspan(number * count, count);
        if (data.empty() && number > 0) {
            // An empty chunk is a dropped frame: the picture stays.
            const auto before = m_clip.frame(number - 1);
            std::copy(before.begin(), before.end(), out.begin());
            return;
        }
        if (m_format.encoding == Encoding::Rle8) {
            decodeRle8(data, number, out);
            return;
        }
        const std::optional<std::size_t> stride = rawRowStride(data.size(), m_format);
        if (!stride) {
            throw Refused(reason("frame ", number + 1, " holds ", data.size(),
                                 " bytes, too few for an uncompressed ", m_format.width, " x ",
                                 m_format.height, " frame"));
        }
        if (m_format.encoding == Encoding::Raw8) {
            decodeRawIndexes(data, *stride, m_format, m_canvas.indexes);
            mapIndexes(out);
        } else {
            decodeRawPixels(data, *stride, m_format, out);
        }
        if (number == 0) {
            m_clip.unwrittenInFirstFrame.assign(count, false);
        }
    }

private:
    void decodeRle8(Bytes data, std::size_t number, std::span<Pixel> out) {
        if (number == 0) {
            m_canvas.written.assign(m_clip.pixelsPerFrame(), false);
        }
        paintRle8(data, m_canvas);
        if (number == 0) {
            m_canvas.written.flip();
            m_clip.unwrittenInFirstFrame = std::move(m_canvas.written);
            m_canvas.written.clear();
        }
        mapIndexes(out);
    }

    void mapIndexes(std::span<Pixel> out) const {
        const std::uint8_t* in = m_canvas.indexes.data();
        for (std::size_t i = 0; i < out.size(); ++i) {
            out[i] = m_table[in[i]];
        }
    }

    const VideoFormat& m_format;
    Clip& m_clip;
    std::array<Pixel, 256> m_table;
    IndexCanvas m_canvas;
};

Clip readClip(Bytes file) {
    const Chunk form = aviForm(file);
    const std::vector<Chunk> top = childChunks(file, form);
    const VideoFormat format = readVideoFormat(file, requireList(top, fourCC("hdrl")));

    std::vector<Chunk> frames;
    collectFrames(file, requireList(top, fourCC("movi")), frames);
    // A header that promises fewer frames than 'movi' holds wins; one that promises more cannot.
    if (format.declaredFrames > 0 && format.declaredFrames < frames.size()) {
        frames.resize(format.declaredFrames);
    }
    if (frames.empty()) {
        throw Refused("no video frames in LIST 'movi'");
    }
    const std::uint64_t decodedBytes = std::uint64_t{frames.size()} *
                                       static_cast<std::uint64_t>(format.width) *
                                       static_cast<std::uint64_t>(format.height) * sizeof(Pixel);
    if (decodedBytes > kMaxDecodedBytes) {
        throw Refused(reason(frames.size(), " frames of ", format.width, " x ", format.height,
                             " would take ", decodedBytes >> 20, " MiB decoded"));
    }

    Clip clip;
    clip.width = format.width;
    clip.height = format.height;
    clip.microsPerFrame = format.microsPerFrame;
    clip.encoding = format.encoding;
    clip.palette = format.palette;
    clip.frameCount = frames.size();
    clip.pixels.resize(clip.frameCount * clip.pixelsPerFrame());
    FrameDecoder decoder{format, clip};
    for (std::size_t i = 0; i < frames.size(); ++i) {
        decoder.decode(frames[i].body(file), i);
    }
    return clip;
}

}  // namespace

ReadResult readAvi(Bytes file) {
    try {
        return readClip(file);
    } catch (const Refused& refused) {
        return Refusal{refused.what()};
    }
}

}  // namespace avi
