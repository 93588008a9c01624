/*
 * Produces ffmpeg's decoding of a file as the reference for the decoder tests and compares a
 * decoded clip with it. ffmpegFrames reads ffmpeg's rgb24 output from standard output, cuts it
 * into frames of width × height pixels and packs each byte triple with avi::rgb. expectSameFrames
 * then checks the frame count and each frame pixel by pixel.
 */
#include "FfmpegReference.h"

#include <gtest/gtest.h>

#include <iomanip>
#include <sstream>

#include "TestTools.h"

namespace avitest {

PixelFrames ffmpegFrames(const std::filesystem::path& file, int width, int height) {
    requireTool("ffmpeg");
    // Passthrough keeps one output frame per packet instead of duplicating or dropping frames to
    // reach a rate.
    const std::vector<std::byte> raw = runCommand("ffmpeg -nostdin -v error -i '" + file.string() +
                                                  "' -fps_mode passthrough -f rawvideo -pix_fmt "
                                                  "rgb24 -");
    const std::size_t pixels = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    const std::size_t frameBytes = pixels * 3;
    // Integer division below drops a trailing partial frame, so this check is what reports it.
    EXPECT_EQ(raw.size() % frameBytes, 0u) << "ffmpeg wrote a partial frame";
    PixelFrames frames(raw.size() / frameBytes);
    for (std::size_t f = 0; f < frames.size(); ++f) {
        const std::byte* in = raw.data() + f * frameBytes;
        frames[f].resize(pixels);
        for (std::size_t i = 0; i < pixels; ++i) {
            frames[f][i] = avi::rgb(std::to_integer<std::uint8_t>(in[3 * i]),
                                    std::to_integer<std::uint8_t>(in[3 * i + 1]),
                                    std::to_integer<std::uint8_t>(in[3 * i + 2]));
        }
    }
    return frames;
}

void expectSameFrames(const avi::Clip& clip, const PixelFrames& reference) {
    // ASSERT returns from this function on a count mismatch; the loop below would index past the
    // shorter list.
    ASSERT_EQ(clip.frameCount, reference.size()) << "frame count differs from ffmpeg's";
    for (std::size_t f = 0; f < reference.size(); ++f) {
        const auto& ours = framePixels(clip, f);
        ASSERT_EQ(ours.size(), reference[f].size());
        std::size_t differing = 0;
        std::size_t first = 0;
        for (std::size_t i = 0; i < ours.size(); ++i) {
            // The post-increment is zero only on the first mismatch, so only that index is kept
            // while every mismatch is counted.
            if (ours[i] != reference[f][i] && differing++ == 0) {
                first = i;
            }
        }
        if (differing > 0) {
            const auto w = static_cast<std::size_t>(clip.width);
            // The index becomes (column, row): with width 36, index 40 is reported at (4, 1).
            ADD_FAILURE() << "frame " << f + 1 << ": " << differing << " pixels differ, first at ("
                          << first % w << ", " << first / w << "): ours " << std::hex << ours[first]
                          << ", ffmpeg's " << reference[f][first];
        }
    }
}

}  // namespace avitest
