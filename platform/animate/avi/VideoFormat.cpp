/*
 * Reads the video format out of LIST 'hdrl': the frame time from 'avih', then the frame count from
 * 'strh' and the bitmap header and palette from 'strf', for the one 'strl' list that must be a
 * video stream. readVideoFormat walks the lists and refuses audio streams and extra streams.
 * readBitmapFormat turns the bitmap header into an Encoding, a frame size, a row order and, for
 * 8-bit frames, a palette. Each field is read only after requireChunk or a header size check has
 * shown its chunk to be long enough.
 */
#include "platform/animate/avi/VideoFormat.h"

#include "platform/animate/avi/Refused.h"

namespace avi {
namespace {

constexpr std::size_t kMainHeaderSize = 56;
// Early writers stop the stream header before its frame rectangle, which we never read.
constexpr std::size_t kStreamHeaderMinSize = 48;
constexpr std::size_t kBitmapHeaderSize = 40;
constexpr std::uint32_t kMaxColours = 256;

const Chunk* findChunk(const std::vector<Chunk>& chunks, std::uint32_t id) {
    for (const Chunk& chunk : chunks) {
        if (chunk.id == id) {
            return &chunk;
        }
    }
    return nullptr;
}

const Chunk& requireChunk(const std::vector<Chunk>& chunks, std::uint32_t id, std::size_t minSize,
                          const char* where) {
    // Only the first chunk with the id is considered; a short first chunk is refused even if a
    // later one would be long enough.
    const Chunk* chunk = findChunk(chunks, id);
    if (chunk == nullptr) {
        throw Refused(reason("no ", fourCCText(id), " chunk in ", where));
    }
    if (chunk->bodySize() < minSize) {
        throw Refused(reason(fourCCText(id), " at offset ", chunk->offset, " holds ",
                             chunk->bodySize(), " bytes, needs ", minSize));
    }
    return *chunk;
}

Encoding encodingOf(std::uint32_t compression, std::uint16_t bitCount) {
    if (compression == kBiRle8) {
        if (bitCount != 8) {
            throw Refused(reason("RLE8 frames declared with ", bitCount, " bits per pixel"));
        }
        return Encoding::Rle8;
    }
    if (compression != kBiRgb) {
        throw Refused(reason("compression ", fourCCText(compression), " (", compression,
                             ") is not supported"));
    }
    switch (bitCount) {
        case 8:
            return Encoding::Raw8;
        case 16:
            return Encoding::Raw16;
        case 24:
            return Encoding::Raw24;
        default:
            throw Refused(reason("uncompressed frames of ", bitCount, " bits per pixel"));
    }
}

void readBitmapFormat(Bytes file, const Chunk& strf, VideoFormat& format) {
    const Bytes body = strf.body(file);
    const std::uint32_t headerSize = u32At(body, 0);
    if (headerSize < kBitmapHeaderSize || headerSize > body.size()) {
        throw Refused(
            reason("bitmap header declares ", headerSize, " bytes in a 'strf' of ", body.size()));
    }
    const std::int32_t width = i32At(body, 4);
    const std::int32_t height = i32At(body, 8);
    const std::uint16_t bitCount = u16At(body, 14);
    // Compression and bit count are checked before the frame size, so an unsupported codec is
    // reported as such.
    format.encoding = encodingOf(u32At(body, 16), bitCount);
    // INT32_MIN has no positive counterpart; the size check below rejects it with the others.
    const std::int64_t rows = height < 0 ? -std::int64_t{height} : height;
    if (width <= 0 || rows == 0 || width > kMaxSide || rows > kMaxSide) {
        throw Refused(reason("frame size ", width, " x ", height, " is outside 1..", kMaxSide));
    }
    format.width = width;
    format.height = static_cast<int>(rows);
    format.topDown = height < 0;
    if (format.topDown && format.encoding == Encoding::Rle8) {
        throw Refused("RLE8 frames cannot be stored top-down (negative height)");
    }

    // The count of colours used is capped at 256 for every bit depth, although only 8-bit frames
    // go on to read a palette.
    const std::uint32_t coloursUsed = u32At(body, 32);
    if (coloursUsed > kMaxColours) {
        throw Refused(reason("palette of ", coloursUsed, " colours exceeds ", kMaxColours));
    }
    if (bitCount != 8) {
        return;  // a palette beside true-colour frames only advises 8-bit displays
    }
    // A count of zero colours used means the full 256.
    const std::uint32_t colours = coloursUsed == 0 ? kMaxColours : coloursUsed;
    // Counted in whole four-byte entries after the header: a 'strf' of 1064 bytes with a 40-byte
    // header holds 256.
    if ((body.size() - headerSize) / 4 < colours) {
        throw Refused(reason("palette of ", colours, " colours does not fit in 'strf' at offset ",
                             strf.offset));
    }
    format.palette.reserve(colours);
    for (std::uint32_t i = 0; i < colours; ++i) {
        const std::size_t at = headerSize + 4 * std::size_t{i};
        // Each entry is stored as blue, green, red, followed by a byte that is ignored.
        format.palette.push_back(rgb(u8At(body, at + 2), u8At(body, at + 1), u8At(body, at)));
    }
}

}  // namespace

VideoFormat readVideoFormat(Bytes file, const Chunk& hdrl) {
    const std::vector<Chunk> headers = childChunks(file, hdrl);
    const Bytes avih =
        requireChunk(headers, fourCC("avih"), kMainHeaderSize, "LIST 'hdrl'").body(file);

    VideoFormat format;
    // The frame time in microseconds is the first field of 'avih'; zero would give no playing
    // speed, so it is refused.
    format.microsPerFrame = u32At(avih, 0);
    if (format.microsPerFrame == 0) {
        throw Refused("frame time in 'avih' is zero");
    }

    // Any second stream is refused, so the video stream is always number 00.
    int streams = 0;
    for (const Chunk& strl : headers) {
        if (!strl.isList(fourCC("strl"))) {
            continue;
        }
        const std::vector<Chunk> parts = childChunks(file, strl);
        const Chunk& strh =
            requireChunk(parts, fourCC("strh"), kStreamHeaderMinSize, "LIST 'strl'");
        // The stream type is the first four bytes of 'strh'; the 48-byte minimum covers it and the
        // frame count at byte 32.
        const std::uint32_t type = u32At(file, strh.bodyBegin);
        if (type == fourCC("auds")) {
            throw Refused(reason("stream ", streams, " is audio; only silent clips play"));
        }
        if (type != fourCC("vids")) {
            throw Refused(reason("stream ", streams, " has type ", fourCCText(type),
                                 "; only one video stream plays"));
        }
        if (++streams > 1) {
            throw Refused("more than one video stream");
        }
        format.declaredFrames = u32At(file, strh.bodyBegin + 32);
        readBitmapFormat(
            file, requireChunk(parts, fourCC("strf"), kBitmapHeaderSize, "LIST 'strl'"), format);
    }
    if (streams == 0) {
        throw Refused("no video stream");
    }
    // When 'strh' gives no frame count, the total at byte 16 of 'avih' is used; if that is zero as
    // well, readClip keeps every frame it finds.
    if (format.declaredFrames == 0) {
        format.declaredFrames = u32At(avih, 16);
    }
    return format;
}

}  // namespace avi
