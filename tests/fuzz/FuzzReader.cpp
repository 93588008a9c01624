// libFuzzer target: any bytes through the clip reader, and through an RLE8 round trip.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <variant>
#include <vector>

#include "platform/animate/avi/AviReader.h"
#include "platform/animate/avi/Rle8Decoder.h"
#include "tools/avi-writing/Rle8Encoder.h"

namespace {

void check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

// Whatever the reader accepts must be a clip a player can index without further checks.
void readClip(std::span<const std::uint8_t> input) {
    const avi::ReadResult result = avi::readAvi(std::as_bytes(input));
    const auto* clip = std::get_if<avi::Clip>(&result);
    if (clip == nullptr) {
        check(!std::get<avi::Refusal>(result).reason.empty());
        return;
    }
    check(clip->width > 0 && clip->width <= 4096 && clip->height > 0 && clip->height <= 4096);
    check(clip->microsPerFrame > 0 && clip->frameCount > 0 && clip->palette.size() <= 256);
    const auto pixels =
        static_cast<std::size_t>(clip->width) * static_cast<std::size_t>(clip->height);
    check(clip->unwrittenInFirstFrame.size() == pixels);
    // Exactly one of the blocks holds the frames, whichever the encoding calls for.
    const std::size_t values = pixels * clip->frameCount;
    if (clip->isIndexed()) {
        check(clip->indexes.size() == values && clip->pixels.empty());
        check(clip->frameIndexes(clip->frameCount - 1).size() == pixels);
    } else {
        check(clip->pixels.size() == values && clip->indexes.empty());
        check(clip->framePixels(clip->frameCount - 1).size() == pixels);
    }
    check(avi::expandFrame(*clip, clip->frameCount - 1).size() == pixels);
}

// The input as a picture, encoded whole and as a delta over its mirror image.
void roundTrip(std::span<const std::uint8_t> input) {
    if (input.size() < 2) {
        return;
    }
    const int width = 1 + input[0] % 300;
    const int height = static_cast<int>((input.size() - 1) / static_cast<std::size_t>(width));
    if (height == 0) {
        return;
    }
    const auto picture = input.subspan(1, static_cast<std::size_t>(width * height));
    const std::vector<std::uint8_t> source(picture.begin(), picture.end());
    const std::vector<std::uint8_t> mirror(picture.rbegin(), picture.rend());

    avi::IndexCanvas canvas{width, height, mirror, {}};
    avi::paintRle8(avi::encodeRle8(source, width, height), canvas);
    check(canvas.indexes == source);

    canvas.indexes = mirror;
    avi::paintRle8(avi::encodeRle8(source, width, height, mirror), canvas);
    check(canvas.indexes == source);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> input{data, size};
    readClip(input);
    roundTrip(input);
    return 0;
}
