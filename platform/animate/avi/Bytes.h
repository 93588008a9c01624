#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace avi {

using Bytes = std::span<const std::byte>;

// Little-endian fields of RIFF structures. Callers check the bounds first: these only assemble.
inline std::uint8_t u8At(Bytes bytes, std::size_t at) {
    return std::to_integer<std::uint8_t>(bytes[at]);
}

inline std::uint16_t u16At(Bytes bytes, std::size_t at) {
    return static_cast<std::uint16_t>(u8At(bytes, at) | (u8At(bytes, at + 1) << 8));
}

inline std::uint32_t u32At(Bytes bytes, std::size_t at) {
    return std::uint32_t{u16At(bytes, at)} | (std::uint32_t{u16At(bytes, at + 2)} << 16);
}

inline std::int32_t i32At(Bytes bytes, std::size_t at) {
    return static_cast<std::int32_t>(u32At(bytes, at));
}

constexpr std::uint32_t fourCC(const char (&text)[5]) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(text[0])) |
           (static_cast<std::uint32_t>(static_cast<unsigned char>(text[1])) << 8) |
           (static_cast<std::uint32_t>(static_cast<unsigned char>(text[2])) << 16) |
           (static_cast<std::uint32_t>(static_cast<unsigned char>(text[3])) << 24);
}

// Quoted for messages; bytes that are not printable appear as \xNN.
std::string fourCCText(std::uint32_t code);

}  // namespace avi
