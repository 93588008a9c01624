// The file-deletion clip that the program ships: the shape the deletion dialog relies on.
#include <gtest/gtest.h>

#include <algorithm>

#include "FfmpegReference.h"
#include "TestTools.h"

namespace avitest {
namespace {

// The key colour: the tests require it at frame 1's top-left, on more than half of every frame,
// and as exactly one palette entry.
constexpr avi::Pixel kButtonFace = avi::rgb(212, 208, 200);

// Counts the positions at which two frames differ; b must be at least as long as a, which holds
// because every caller passes two frames of the same clip.
std::size_t changedPixels(const std::vector<avi::Pixel>& a, const std::vector<avi::Pixel>& b) {
    std::size_t changed = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        changed += a[i] != b[i] ? 1 : 0;
    }
    return changed;
}

class BuiltInClipTest : public testing::Test {
protected:
    void SetUp() override { m_clip = readClipOrThrow(readFile(BUILT_IN_CLIP)); }
    avi::Clip m_clip;
};

TEST_F(BuiltInClipTest, IsA272By60Rle8LoopOfOneToTwoSecondsAtAbout15Fps) {
    EXPECT_EQ(m_clip.width, 272);
    EXPECT_EQ(m_clip.height, 60);
    EXPECT_EQ(m_clip.encoding, avi::Encoding::Rle8);
    // 60000 to 72000 µs a frame is roughly 16.7 down to 13.9 frames a second; 66667 µs, for
    // example, is 15.
    EXPECT_GE(m_clip.microsPerFrame, 60000u);
    EXPECT_LE(m_clip.microsPerFrame, 72000u);
    // Widened to 64 bits before multiplying so a large frame count cannot wrap; at 66667 µs, 15 to
    // 29 frames give a loop of 1 to 2 s.
    const std::uint64_t loop = m_clip.microsPerFrame * std::uint64_t{m_clip.frameCount};
    EXPECT_GE(loop, 1000000u);
    EXPECT_LE(loop, 2000000u);
}

TEST_F(BuiltInClipTest, FirstFramePaintsEveryPixelOnAKeyBackground) {
    EXPECT_EQ(
        std::count(m_clip.unwrittenInFirstFrame.begin(), m_clip.unwrittenInFirstFrame.end(), true),
        0);
    // The control shows the top-left colour of frame 1 as the parent's background.
    ASSERT_GT(m_clip.frameCount, 0u);
    EXPECT_EQ(framePixels(m_clip, 0)[0], kButtonFace);
    for (std::size_t f = 0; f < m_clip.frameCount; ++f) {
        const auto& pixels = framePixels(m_clip, f);
        const auto key =
            static_cast<std::size_t>(std::count(pixels.begin(), pixels.end(), kButtonFace));
        // More than half on the key keeps the background plain; fewer than all means the frame
        // draws something.
        EXPECT_GT(key, pixels.size() / 2) << "frame " << f + 1 << " is not on a plain background";
        EXPECT_LT(key, pixels.size()) << "frame " << f + 1 << " is empty";
    }
}

TEST_F(BuiltInClipTest, NoDrawnColourEqualsTheKey) {
    // A palette entry equal to the key would punch see-through holes into the drawing.
    EXPECT_EQ(std::count(m_clip.palette.begin(), m_clip.palette.end(), kButtonFace), 1);
    // RLE8 indexes are one byte, so no more than 256 entries can be addressed.
    EXPECT_LE(m_clip.palette.size(), 256u);
}

TEST_F(BuiltInClipTest, MovesEveryFrameAndLoopsWithoutAJump) {
    const std::size_t count = m_clip.frameCount;
    ASSERT_GE(count, 2u);
    std::size_t largestStep = 0;
    for (std::size_t f = 0; f + 1 < count; ++f) {
        const std::size_t step = changedPixels(framePixels(m_clip, f), framePixels(m_clip, f + 1));
        // A frame equal to its predecessor would stall the animation for one frame.
        EXPECT_GT(step, 0u) << "frame " << f + 2 << " repeats frame " << f + 1;
        largestStep = std::max(largestStep, step);
    }
    // The seam from the last frame back to the first must change some pixels, or a frame would
    // show twice, and no more than the largest step inside the loop.
    const std::size_t wrap = changedPixels(framePixels(m_clip, count - 1), framePixels(m_clip, 0));
    EXPECT_GT(wrap, 0u);
    EXPECT_LE(wrap, largestStep) << "the loop jumps from the last frame to the first";
}

TEST_F(BuiltInClipTest, DecodesLikeFfmpeg) {
    // Compares every decoded frame with ffmpeg's decoding of the same file.
    expectSameFrames(m_clip, ffmpegFrames(BUILT_IN_CLIP, m_clip.width, m_clip.height));
}

}  // namespace
}  // namespace avitest
