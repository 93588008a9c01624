#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace avitest {

// A RIFF tree that tests build, damage and serialise; sizes are computed unless a case lies.
struct RiffNode {
    std::string id;        // empty: `data` goes out as stray bytes without a header
    std::string listType;  // set for 'RIFF' and 'LIST'
    std::vector<std::byte> data;
    std::vector<RiffNode> children;
    std::optional<std::uint32_t> claimedSize;

    static RiffNode chunk(std::string id, std::vector<std::byte> data);
    static RiffNode list(std::string id, std::string type, std::vector<RiffNode> children);

    // The first direct child whose id or list type is `name`; throws when there is none.
    RiffNode& child(const std::string& name);
    // Follows child() down a path of names, such as {"hdrl", "strl", "strf"}.
    RiffNode& at(std::initializer_list<std::string> path);

    std::vector<std::byte> bytes() const;
};

void putU16(std::vector<std::byte>& data, std::size_t at, std::uint16_t value);
void putU32(std::vector<std::byte>& data, std::size_t at, std::uint32_t value);
void putFourCC(std::vector<std::byte>& data, std::size_t at, const char (&tag)[5]);

// A valid 4 x 2 clip: two uncompressed 8-bit frames (bottom-up, rows padded to 4 bytes),
// a palette of 4 colours, 66667 µs a frame and an index.
RiffNode smallClip();

// The colours of smallClip()'s palette and the pixels of its frames, top row first.
std::vector<std::uint32_t> smallClipFrame(int frame);

}  // namespace avitest
