/*
 * Turns a whole AVI file held in memory into a Clip of decoded frames. readClip walks the RIFF
 * form, reads the stream format from 'hdrl', gathers the stream-00 frame chunks from 'movi' and
 * checks the decoded size against a cap. It then sizes one block for every frame, and FrameDecoder
 * fills that block frame by frame in file order, since RLE8 and dropped frames build on the frame
 * before. Faults are thrown as Refused from any depth, and only readAvi turns them into a Refusal.
 */
#include "platform/animate/avi/AviReader.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>

#include "platform/animate/avi/RawDecoder.h"
#include "platform/animate/avi/Refused.h"
#include "platform/animate/avi/RiffChunks.h"
#include "platform/animate/avi/Rle8Decoder.h"
#include "platform/animate/avi/VideoFormat.h"

namespace avi {
namespace {

// A tiny RLE8 file can claim thousands of full-size frames; decoding stops well short of
// exhausting memory. The limit counts four bytes a pixel, what a player that shows the frames in
// true colour needs, however compactly the reader keeps them.
constexpr std::uint64_t kMaxDecodedBytes = 256u << 20;

// Packs two characters low byte first, as u32At assembles a chunk id, so it matches one half of a
// four-character code: for '00dc' the low half is twoCC('0','0') and the high half is
// twoCC('d','c').
constexpr std::uint16_t twoCC(char a, char b) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(a) |
                                      (static_cast<unsigned char>(b) << 8));
}

// The frames of stream 00 in file order, from 'movi' and the 'rec ' lists inside it.
void collectFrames(Bytes file, const Chunk& list, std::vector<Chunk>& frames) {
    for (const Chunk& chunk : childChunks(file, list)) {
        // Nested 'rec ' lists are flattened in place, so frame order stays file order.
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
            // A palette change refuses the whole file, because the clip keeps only the one palette
            // from 'strf'.
            throw Refused(reason("palette change at offset ", chunk.offset, " is not supported"));
        }
    }
}

// Returns the first list of that type; any later list with the same type is ignored.
const Chunk& requireList(const std::vector<Chunk>& chunks, std::uint32_t type) {
    for (const Chunk& chunk : chunks) {
        if (chunk.isList(type)) {
            return chunk;
        }
    }
    throw Refused(reason("no LIST ", fourCCText(type)));
}

class FrameDecoder {
public:
    // The canvas carries pixels from frame to frame only for RLE8; for uncompressed clips it stays
    // empty and unused.
    FrameDecoder(const VideoFormat& format, Clip& clip)
        : m_format{format}, m_clip{clip}, m_canvas{format.width, format.height, {}, {}} {
        if (format.encoding == Encoding::Rle8) {
            m_canvas.indexes.resize(clip.pixelsPerFrame());
        }
    }

    void decode(Bytes data, std::size_t number) {
        // An empty first frame has nothing to repeat, so it falls through: RLE8 paints nothing
        // over the zeroed canvas, and an uncompressed frame fails the stride check below.
        if (data.empty() && number > 0) {
            // An empty chunk is a dropped frame: the picture stays.
            repeatFrame(number);
            return;
        }
        if (m_format.encoding == Encoding::Rle8) {
            decodeRle8(data, number);
            return;
        }
        const std::optional<std::size_t> stride = rawRowStride(data.size(), m_format);
        if (!stride) {
            throw Refused(reason("frame ", number + 1, " holds ", data.size(),
                                 " bytes, too few for an uncompressed ", m_format.width, " x ",
                                 m_format.height, " frame"));
        }
        if (m_format.encoding == Encoding::Raw8) {
            decodeRawIndexes(data, *stride, m_format, slot(m_clip.indexes, number));
        } else {
            decodeRawPixels(data, *stride, m_format, slot(m_clip.pixels, number));
        }
        if (number == 0) {
            m_clip.unwrittenInFirstFrame.assign(m_clip.pixelsPerFrame(), false);
        }
    }

private:
    template <typename Value>
    std::span<Value> slot(std::vector<Value>& block, std::size_t number) const {
        const std::size_t count = m_clip.pixelsPerFrame();
        // Frame n occupies values n × pixelsPerFrame up to the start of the next frame: for a 4 ×
        // 3 clip, frame 2 is values 24 to 35.
        return std::span{block}.subspan(number * count, count);
    }

    template <typename Value>
    void copyPrevious(std::vector<Value>& block, std::size_t number) const {
        // Called only when number > 0, and frames are decoded in order, so the previous slot
        // exists and is already filled.
        const std::span<Value> before = slot(block, number - 1);
        std::copy(before.begin(), before.end(), slot(block, number).begin());
    }

    void repeatFrame(std::size_t number) {
        if (m_clip.isIndexed()) {
            copyPrevious(m_clip.indexes, number);
        } else {
            copyPrevious(m_clip.pixels, number);
        }
    }

    void decodeRle8(Bytes data, std::size_t number) {
        if (number == 0) {
            // The written flags are tracked during frame 0 only; the clear after it leaves them
            // empty, so Painter stops marking in later frames.
            m_canvas.written.assign(m_clip.pixelsPerFrame(), false);
        }
        paintRle8(data, m_canvas);
        if (number == 0) {
            // Flipping turns the painted marks into the never-painted sense that
            // unwrittenInFirstFrame keeps.
            m_canvas.written.flip();
            m_clip.unwrittenInFirstFrame = std::move(m_canvas.written);
            m_canvas.written.clear();
        }
        // The canvas keeps this picture for the next RLE8 frame to paint over, and the copy stores
        // it in this frame's own slot.
        std::copy(m_canvas.indexes.begin(), m_canvas.indexes.end(),
                  slot(m_clip.indexes, number).begin());
    }

    const VideoFormat& m_format;
    Clip& m_clip;
    // Only RLE8 paints over the previous picture, so only it keeps one.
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
    // Counts four bytes a pixel even for indexed clips: 100 frames of 320 × 240 come to 30,720,000
    // bytes, about 29 MiB, under the 256 MiB cap.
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
    // One zero-filled block for all frames, in whichever vector the encoding uses; each frame slot
    // is a view into it.
    const std::size_t values = clip.frameCount * clip.pixelsPerFrame();
    if (clip.isIndexed()) {
        clip.indexes.resize(values);
    } else {
        clip.pixels.resize(values);
    }
    FrameDecoder decoder{format, clip};
    for (std::size_t i = 0; i < frames.size(); ++i) {
        decoder.decode(frames[i].body(file), i);
    }
    return clip;
}

}  // namespace

ReadResult readAvi(Bytes file) {
    try {
        // A Refused thrown anywhere in parsing ends up here, and none of the half-built clip is
        // returned.
        return readClip(file);
    } catch (const Refused& refused) {
        return Refusal{refused.what()};
    }
}

}  // namespace avi
