/*
 * Writes an AviSpec out as the bytes of an AVI file: a RIFF 'AVI ' chunk that holds the 'hdrl'
 * header list, a 'movi' list with one chunk per frame, and an 'idx1' index. ByteSink appends
 * little-endian integers and opens each chunk with a zero size that is patched when the chunk
 * closes, so chunks must be closed innermost first. writeAvi first finds the largest frame, which
 * the headers need, then writes the headers and the frames, recording each frame's offset, and
 * then the index built from those offsets.
 */
#include "tools/avi-writing/AviWriter.h"

#include <algorithm>
#include <cstdlib>

#include "platform/animate/avi/Bytes.h"

namespace avi {
namespace {

// Set in the main header's flags to say an idx1 index follows.
constexpr std::uint32_t kHasIndex = 0x10;
// Set in an idx1 entry's flags for a key frame.
constexpr std::uint32_t kKeyFrame = 0x10;

class ByteSink {
public:
    std::vector<std::byte>& bytes() { return m_bytes; }
    std::size_t size() const { return m_bytes.size(); }

    void u8(std::uint8_t value) { m_bytes.push_back(std::byte{value}); }
    // Low byte first.
    void u16(std::uint16_t value) {
        u8(static_cast<std::uint8_t>(value));
        u8(static_cast<std::uint8_t>(value >> 8));
    }
    void u32(std::uint32_t value) {
        u16(static_cast<std::uint16_t>(value));
        u16(static_cast<std::uint16_t>(value >> 16));
    }
    void tag(const char (&text)[5]) { u32(fourCC(text)); }
    void append(const std::vector<std::byte>& data) {
        m_bytes.insert(m_bytes.end(), data.begin(), data.end());
    }

    // Starts a chunk and returns where its size goes; the size is patched when it ends.
    std::size_t open(const char (&id)[5]) {
        tag(id);
        u32(0);
        // The returned position is where the body starts, just past the zeroed size field that
        // close() patches.
        return size();
    }
    std::size_t openList(const char (&type)[5]) {
        // The body starts before the list type, so the type's four bytes count in the list's size.
        const std::size_t body = open("LIST");
        tag(type);
        return body;
    }
    void close(std::size_t body) {
        // With the body at 12 and 27 bytes written, the length 15 goes into bytes 8 to 11, and one
        // pad byte follows that the size does not count.
        const auto length = static_cast<std::uint32_t>(size() - body);
        for (int i = 0; i < 4; ++i) {
            m_bytes[body - 4 + static_cast<std::size_t>(i)] =
                static_cast<std::byte>(length >> (8 * i));
        }
        if (length % 2 != 0) {
            u8(0);
        }
    }

private:
    std::vector<std::byte> m_bytes;
};

void writeHeaders(ByteSink& out, const AviSpec& spec, std::uint32_t largestFrame) {
    // The stream header and the main header take a positive row count; strf keeps the signed
    // height.
    const auto rows = static_cast<std::uint32_t>(std::abs(spec.height));
    const auto frames = static_cast<std::uint32_t>(spec.frames.size());
    const std::size_t hdrl = out.openList("hdrl");

    const std::size_t avih = out.open("avih");
    out.u32(spec.microsPerFrame);
    // Largest frame times frames per second: 4000 bytes at 100000 µs per frame gives 40000; the
    // max with 1 keeps a zero frame time from dividing by zero.
    out.u32(static_cast<std::uint32_t>(std::uint64_t{largestFrame} * 1000000 /
                                       std::max<std::uint32_t>(spec.microsPerFrame, 1)));
    out.u32(0);  // padding granularity
    out.u32(kHasIndex);
    out.u32(frames);
    out.u32(0);  // initial frames
    out.u32(1);  // streams
    out.u32(largestFrame);
    out.u32(static_cast<std::uint32_t>(spec.width));
    out.u32(rows);
    for (int i = 0; i < 4; ++i) {
        out.u32(0);
    }
    out.close(avih);

    const std::size_t strl = out.openList("strl");
    const std::size_t strh = out.open("strh");
    out.tag("vids");
    // Compression 1 is tagged "RLE "; any other value is tagged "DIB ".
    if (spec.compression == 1) {
        out.tag("RLE ");
    } else {
        out.tag("DIB ");
    }
    out.u32(0);                    // flags
    out.u16(0);                    // priority
    out.u16(0);                    // language
    out.u32(0);                    // initial frames
    // The rate of 1000000 over a scale of 100000 gives 10 frames a second.
    out.u32(spec.microsPerFrame);  // scale / rate = seconds a frame
    out.u32(1000000);
    out.u32(0);  // start
    out.u32(frames);
    out.u32(largestFrame);
    out.u32(0xFFFFFFFF);  // quality: default
    out.u32(0);           // sample size: varies
    // The frame rectangle as left, top, right, bottom.
    out.u16(0);
    out.u16(0);
    out.u16(static_cast<std::uint16_t>(spec.width));
    out.u16(static_cast<std::uint16_t>(rows));
    out.close(strh);

    const std::size_t strf = out.open("strf");
    // Rows are padded to four bytes: 10 pixels at 8 bits give (80 + 31) / 32 * 4 = 12.
    const std::uint32_t stride =
        (static_cast<std::uint32_t>(spec.width) * spec.bitCount + 31) / 32 * 4;
    // The header's own length, counting the ten fields written after this one.
    out.u32(40);
    out.u32(static_cast<std::uint32_t>(spec.width));
    out.u32(static_cast<std::uint32_t>(spec.height));
    out.u16(1);  // planes
    out.u16(spec.bitCount);
    out.u32(spec.compression);
    out.u32(spec.compression == 0 ? stride * rows : largestFrame);
    out.u32(0);
    out.u32(0);
    out.u32(static_cast<std::uint32_t>(spec.palette.size()));
    out.u32(0);  // all colours important
    // Each colour goes out low byte first, then a zero byte.
    for (const Pixel colour : spec.palette) {
        out.u8(static_cast<std::uint8_t>(colour));
        out.u8(static_cast<std::uint8_t>(colour >> 8));
        out.u8(static_cast<std::uint8_t>(colour >> 16));
        out.u8(0);
    }
    out.close(strf);
    out.close(strl);
    out.close(hdrl);
}

}  // namespace

std::vector<std::byte> writeAvi(const AviSpec& spec) {
    std::uint32_t largestFrame = 0;
    for (const EncodedFrame& frame : spec.frames) {
        largestFrame = std::max(largestFrame, static_cast<std::uint32_t>(frame.data.size()));
    }
    ByteSink out;
    const std::size_t riff = out.open("RIFF");
    out.tag("AVI ");
    writeHeaders(out, spec, largestFrame);

    struct IndexEntry {
        std::uint32_t offset;
        std::uint32_t size;
        bool key;
    };
    std::vector<IndexEntry> index;
    const std::size_t movi = out.openList("movi");  // index offsets count from its list type
    for (const EncodedFrame& frame : spec.frames) {
        // The first frame gets offset 4, since the 'movi' tag lies between the body start and its
        // chunk.
        index.push_back({static_cast<std::uint32_t>(out.size() - movi),
                         static_cast<std::uint32_t>(frame.data.size()), frame.keyFrame});
        // Must match the tag that the index writes for the same compression.
        const std::size_t chunk = spec.compression == 0 ? out.open("00db") : out.open("00dc");
        out.append(frame.data);
        // An odd frame gets a pad byte; the index keeps the unpadded size.
        out.close(chunk);
    }
    out.close(movi);

    const std::size_t idx1 = out.open("idx1");
    for (const IndexEntry& entry : index) {
        if (spec.compression == 0) {
            out.tag("00db");
        } else {
            out.tag("00dc");
        }
        out.u32(entry.key ? kKeyFrame : 0);
        out.u32(entry.offset);
        out.u32(entry.size);
    }
    out.close(idx1);
    // Closed last, so its size covers the headers, frames and index.
    out.close(riff);
    return std::move(out.bytes());
}

}  // namespace avi
