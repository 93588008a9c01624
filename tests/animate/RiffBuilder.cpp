#include "RiffBuilder.h"

#include <stdexcept>

namespace avitest {
namespace {

// Pads a short tag with spaces to four bytes and ignores characters past the fourth.
void putTag(std::vector<std::byte>& out, const std::string& tag) {
    for (std::size_t i = 0; i < 4; ++i) {
        out.push_back(static_cast<std::byte>(i < tag.size() ? tag[i] : ' '));
    }
}

void serialise(const RiffNode& node, std::vector<std::byte>& out) {
    if (node.id.empty()) {
        out.insert(out.end(), node.data.begin(), node.data.end());  // stray bytes, no header
        return;
    }
    putTag(out, node.id);
    // The size is unknown until the content is written, so 4 bytes are reserved here and filled in
    // afterwards.
    const std::size_t sizeAt = out.size();
    out.resize(out.size() + 4);
    const std::size_t begin = out.size();
    if (!node.listType.empty()) {
        putTag(out, node.listType);
        for (const RiffNode& child : node.children) {
            serialise(child, out);
        }
    } else {
        out.insert(out.end(), node.data.begin(), node.data.end());
    }
    // Counts the list type and children or the data, not the 8-byte header or the pad byte: a
    // 'strf' of 40 header bytes and 16 palette bytes gets 56.
    const auto size = static_cast<std::uint32_t>(out.size() - begin);
    // A claimed size replaces only the number written; the content and the padding below still
    // follow the real size.
    putU32(out, sizeAt, node.claimedSize.value_or(size));
    // RIFF chunks start at even offsets, so odd content gets a zero byte that its size does not
    // count.
    if (size % 2 != 0) {
        out.push_back(std::byte{0});
    }
}

// Colours as 0xAARRGGBB; smallClip writes each as blue, green, red and a zero byte.
constexpr std::uint32_t kPalette[] = {0xFF000000, 0xFFFF0000, 0xFF00FF00, 0xFF1020F0};
// Indexes of the two frames, bottom row first as the file stores them, 4 bytes a row.
constexpr std::uint8_t kFrames[2][8] = {{0, 1, 2, 3, 3, 2, 1, 0}, {1, 1, 1, 1, 2, 2, 3, 3}};

// Zero-filled, so every field smallClip does not set reads as 0.
std::vector<std::byte> zeros(std::size_t n) {
    return std::vector<std::byte>(n);
}

}  // namespace

RiffNode RiffNode::chunk(std::string id, std::vector<std::byte> data) {
    return RiffNode{std::move(id), {}, std::move(data), {}, std::nullopt};
}

RiffNode RiffNode::list(std::string id, std::string type, std::vector<RiffNode> children) {
    return RiffNode{std::move(id), std::move(type), {}, std::move(children), std::nullopt};
}

RiffNode& RiffNode::child(const std::string& name) {
    for (RiffNode& node : children) {
        if (node.id == name || node.listType == name) {
            return node;
        }
    }
    // Throws rather than returning a dummy, so a case whose path no longer exists fails loudly
    // instead of editing nothing.
    throw std::logic_error("no child " + name + " in " + id + " " + listType);
}

RiffNode& RiffNode::at(std::initializer_list<std::string> path) {
    RiffNode* node = this;
    for (const std::string& name : path) {
        node = &node->child(name);
    }
    return *node;
}

std::vector<std::byte> RiffNode::bytes() const {
    std::vector<std::byte> out;
    serialise(*this, out);
    return out;
}

void putU16(std::vector<std::byte>& data, std::size_t at, std::uint16_t value) {
    // Little-endian, low byte first; vector::at throws std::out_of_range instead of writing past
    // the end.
    data.at(at) = static_cast<std::byte>(value);
    data.at(at + 1) = static_cast<std::byte>(value >> 8);
}

void putU32(std::vector<std::byte>& data, std::size_t at, std::uint32_t value) {
    putU16(data, at, static_cast<std::uint16_t>(value));
    putU16(data, at + 2, static_cast<std::uint16_t>(value >> 16));
}

void putFourCC(std::vector<std::byte>& data, std::size_t at, const char (&tag)[5]) {
    for (std::size_t i = 0; i < 4; ++i) {
        data.at(at + i) = static_cast<std::byte>(tag[i]);
    }
}

RiffNode smallClip() {
    auto avih = zeros(56);
    // Frame time 66667 µs, flags 0x10 (has an index), 2 frames, 1 stream and a 4 × 2 frame size.
    putU32(avih, 0, 66667);
    putU32(avih, 12, 0x10);
    putU32(avih, 16, 2);
    putU32(avih, 24, 1);
    putU32(avih, 32, 4);
    putU32(avih, 36, 2);

    auto strh = zeros(56);
    putFourCC(strh, 0, "vids");
    // Scale 66667 over rate 1000000 gives the same 15 frames a second; length 2 frames.
    putU32(strh, 20, 66667);
    putU32(strh, 24, 1000000);
    putU32(strh, 32, 2);

    auto strf = zeros(40);
    // Header size 40, 4 × 2 pixels, one plane, 8 bits, compression 0 and 4 colours used.
    putU32(strf, 0, 40);
    putU32(strf, 4, 4);
    putU32(strf, 8, 2);
    putU16(strf, 12, 1);
    putU16(strf, 14, 8);
    putU32(strf, 32, 4);
    for (const std::uint32_t colour : kPalette) {
        strf.push_back(static_cast<std::byte>(colour));
        strf.push_back(static_cast<std::byte>(colour >> 8));
        strf.push_back(static_cast<std::byte>(colour >> 16));
        strf.push_back(std::byte{0});
    }

    std::vector<RiffNode> frames;
    auto idx1 = zeros(0);
    // idx1 offsets count from the 'movi' list type, so the first chunk starts at 4; each chunk is
    // an 8-byte header plus 8 bytes of indexes, hence the step of 16.
    std::uint32_t offset = 4;
    for (const auto& frame : kFrames) {
        std::vector<std::byte> data;
        for (const std::uint8_t index : frame) {
            data.push_back(std::byte{index});
        }
        frames.push_back(RiffNode::chunk("00db", data));
        const std::size_t entry = idx1.size();
        idx1.resize(entry + 16);
        putFourCC(idx1, entry, "00db");
        // 0x10 flags each entry as a key frame.
        putU32(idx1, entry + 4, 0x10);
        putU32(idx1, entry + 8, offset);
        putU32(idx1, entry + 12, 8);
        offset += 16;
    }

    return RiffNode::list(
        "RIFF", "AVI ",
        {RiffNode::list(
             "LIST", "hdrl",
             {RiffNode::chunk("avih", avih),
              RiffNode::list("LIST", "strl",
                             {RiffNode::chunk("strh", strh), RiffNode::chunk("strf", strf)})}),
         RiffNode::chunk("JUNK", zeros(12)), RiffNode::list("LIST", "movi", std::move(frames)),
         RiffNode::chunk("idx1", idx1)});
}

std::vector<std::uint32_t> smallClipFrame(int frame) {
    std::vector<std::uint32_t> pixels;
    const auto& indexes = kFrames[frame];
    // The file stores the bottom row first, so its second stored row is the top one that comes
    // first here.
    for (const int row : {1, 0}) {
        for (int x = 0; x < 4; ++x) {
            pixels.push_back(kPalette[indexes[row * 4 + x]]);
        }
    }
    return pixels;
}

}  // namespace avitest
