/*
 * Parses a BMP file's bytes into an RleBitmap. It requires the "BM" signature, at least 54 bytes,
 * 8 bits per pixel and compression type 1 (BI_RLE8). It then reads the width, height and palette,
 * and keeps every byte from the pixel-data offset to the end of the file as the compressed frame.
 */
#include "RleBitmap.h"

#include <stdexcept>

#include "TestTools.h"
#include "platform/animate/avi/Bytes.h"

namespace avitest {

RleBitmap readRleBitmap(const std::filesystem::path& file) {
    const std::vector<std::byte> bytes = readFile(file);
    const avi::Bytes view{bytes};
    if (bytes.size() < 54 || avi::u16At(view, 0) != 0x4D42) {
        throw std::runtime_error(file.string() + " is not a bitmap");
    }
    const std::uint32_t pixelsAt = avi::u32At(view, 10);
    const std::uint32_t headerSize = avi::u32At(view, 14);
    if (avi::u16At(view, 28) != 8 || avi::u32At(view, 30) != 1 || pixelsAt > bytes.size()) {
        throw std::runtime_error(file.string() + " is not an RLE8 bitmap");
    }
    RleBitmap bitmap;
    bitmap.width = avi::i32At(view, 18);
    bitmap.height = avi::i32At(view, 22);
    const std::uint32_t used = avi::u32At(view, 46);
    // A colours-used field of 0 means the full 256-entry palette of an 8-bit bitmap.
    const std::size_t colours = used == 0 ? 256 : used;
    for (std::size_t i = 0; i < colours; ++i) {
        // Palette entries follow the 14-byte file header and the info header, 4 bytes each in
        // blue, green, red, reserved order. For example, entry 2 after a 40-byte info header
        // starts at 14 + 40 + 8 = 62.
        const std::size_t at = 14 + headerSize + 4 * i;
        bitmap.palette.push_back(
            avi::rgb(avi::u8At(view, at + 2), avi::u8At(view, at + 1), avi::u8At(view, at)));
    }
    bitmap.data.assign(bytes.begin() + pixelsAt, bytes.end());
    return bitmap;
}

}  // namespace avitest
