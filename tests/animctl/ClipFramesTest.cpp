// The images the player draws, made from decoded clips without converting 8-bit frames.
#include <gtest/gtest.h>

#include <QImage>
#include <string>
#include <vector>

#include "platform/animate/ClipFrames.h"

namespace animctl_test {
namespace {

// In the keyed cases, pixels of kKey's colour come out as kClear (all zero); kBlack is opaque
// black.
constexpr avi::Pixel kKey = avi::rgb(212, 208, 200);
constexpr avi::Pixel kRed = avi::rgb(200, 0, 0);
constexpr avi::Pixel kBlue = avi::rgb(0, 0, 255);
constexpr QRgb kClear = 0;
constexpr QRgb kBlack = 0xFF000000;

// Two 3 × 2 frames. Index 2 repeats the key's colour; index 9 is past the palette.
avi::Clip indexedClip() {
    avi::Clip clip;
    clip.width = 3;
    clip.height = 2;
    clip.microsPerFrame = 50000;
    clip.encoding = avi::Encoding::Rle8;
    // Index 2 has the key's colour too, so in the keyed cases it is cleared along with index 0.
    // Index 9 draws black.
    clip.palette = {kKey, kRed, kKey, kBlue};
    clip.frameCount = 2;
    // The second frame starts at index 6, after the first 3 × 2 block.
    clip.indexes = {0, 1, 1, 0, 0, 0,  // frame 1
                    0, 2, 9, 3, 1, 0};
    return clip;
}

avi::Clip trueColourClip() {
    avi::Clip clip;
    clip.width = 3;
    clip.height = 2;
    clip.microsPerFrame = 50000;
    clip.encoding = avi::Encoding::Raw24;
    clip.frameCount = 2;
    // The second frame holds opaque black directly, matching what index 9 gives in the indexed
    // clip, so both clips expect the same pictures.
    clip.pixels = {kKey, kRed, kRed,   kKey,  kKey, kKey,  // frame 1
                   kKey, kKey, kBlack, kBlue, kRed, kKey};
    return clip;
}

struct FramesCase {
    const char* name;
    avi::Clip (*make)();
    bool transparentKey;
    std::vector<QRgb> secondFrame;  // as drawn, row by row
};

class Frames : public ::testing::TestWithParam<FramesCase> {};

std::vector<QRgb> drawnPixels(const QImage& image) {
    // Converting to ARGB32 lets indexed and true-colour images be compared as the same QRgb
    // values.
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    std::vector<QRgb> pixels;
    for (int y = 0; y < argb.height(); ++y) {
        for (int x = 0; x < argb.width(); ++x) {
            pixels.push_back(argb.pixel(x, y));
        }
    }
    return pixels;
}

TEST_P(Frames, ShowTheClipWithTheKeyColourClearedOnlyWhenAsked) {
    // frame(1) is the second frame. The keyed and opaque expectations differ only where the clip
    // has kKey's colour.
    const animate::ClipFrames frames(GetParam().make(), GetParam().transparentKey);
    ASSERT_EQ(frames.count(), 2);
    EXPECT_EQ(frames.size(), QSize(3, 2));
    EXPECT_EQ(frames.microsPerFrame(), 50000u);
    EXPECT_EQ(drawnPixels(frames.frame(1)), GetParam().secondFrame);
}

TEST_P(Frames, ReadTheClipsOwnBlockAndSurviveAMove) {
    avi::Clip clip = GetParam().make();
    // The clip's own buffer address is taken before the moves, to check later that the frame image
    // points into that same storage.
    const auto* block = clip.isIndexed() ? reinterpret_cast<const uchar*>(clip.indexes.data())
                                         : reinterpret_cast<const uchar*>(clip.pixels.data());
    // A frame is 3 × 2 = 6 pixels: 6 one-byte indexes, or 6 Pixel values in true colour. So the
    // second frame starts frameBytes past the block's start.
    const std::size_t frameBytes = clip.isIndexed() ? 6 : 6 * sizeof(avi::Pixel);
    animate::ClipFrames frames(std::move(clip), GetParam().transparentKey);
    const animate::ClipFrames moved = std::move(frames);
    ASSERT_EQ(moved.count(), 2);
    // No copy of the pixels: opening a clip converts nothing.
    EXPECT_EQ(moved.frame(1).constBits(), block + frameBytes);
    EXPECT_EQ(drawnPixels(moved.frame(1)), GetParam().secondFrame);
}

INSTANTIATE_TEST_SUITE_P(
    Clips, Frames,
    ::testing::Values(
        FramesCase{
            "IndexedKeyed", indexedClip, true, {kClear, kClear, kBlack, kBlue, kRed, kClear}},
        FramesCase{"IndexedOpaque", indexedClip, false, {kKey, kKey, kBlack, kBlue, kRed, kKey}},
        FramesCase{
            "TrueColourKeyed", trueColourClip, true, {kClear, kClear, kBlack, kBlue, kRed, kClear}},
        FramesCase{
            "TrueColourOpaque", trueColourClip, false, {kKey, kKey, kBlack, kBlue, kRed, kKey}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ClipFrames, AClipWithoutFramesIsEmpty) {
    // With no frames and no indexes, the result reports itself empty.
    avi::Clip clip = indexedClip();
    clip.frameCount = 0;
    clip.indexes.clear();
    EXPECT_TRUE(animate::ClipFrames(std::move(clip), true).isEmpty());
}

}  // namespace
}  // namespace animctl_test
