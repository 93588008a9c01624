// RLE8 clips: frames that ImageMagick compressed, and delta frames made by hand and by our
// encoder, each wrapped into an AVI here and checked against ffmpeg's decoding.
#include <gtest/gtest.h>

#include <algorithm>

#include "FfmpegReference.h"
#include "RleBitmap.h"
#include "TestTools.h"
#include "tools/avi-writing/AviWriter.h"
#include "tools/avi-writing/Rle8Encoder.h"

namespace avitest {
namespace {

using Indexes = std::vector<std::uint8_t>;

std::vector<avi::Pixel> greyRamp(int colours) {
    std::vector<avi::Pixel> palette;
    for (int i = 0; i < colours; ++i) {
        const auto v = static_cast<std::uint8_t>(i * 255 / (colours - 1));
        palette.push_back(
            avi::rgb(v, static_cast<std::uint8_t>(255 - v), static_cast<std::uint8_t>(v / 2)));
    }
    return palette;
}

avi::AviSpec rleSpec(int width, int height, std::vector<avi::Pixel> palette) {
    return avi::AviSpec{width, height, 8, 1, 66667, std::move(palette), {}};
}

// Writes the clip, decodes it both ways and compares.
avi::Clip checkAgainstFfmpeg(const avi::AviSpec& spec) {
    TempDir dir;
    const auto file = dir / "clip.avi";
    writeFile(file, avi::writeAvi(spec));
    avi::Clip clip = readClipOrThrow(readFile(file));
    expectSameFrames(clip, ffmpegFrames(file, spec.width, spec.height));
    return clip;
}

std::vector<avi::Pixel> mapped(const Indexes& indexes, const std::vector<avi::Pixel>& palette) {
    std::vector<avi::Pixel> pixels;
    for (const std::uint8_t index : indexes) {
        pixels.push_back(palette[index]);
    }
    return pixels;
}

class ImageMagickRleTest : public testing::TestWithParam<const char*> {};

TEST_P(ImageMagickRleTest, DecodesLikeFfmpeg) {
    requireTool("ffmpeg");
    requireTool("convert");
    TempDir dir;
    // 8-bit frames from ffmpeg share its fixed palette, so their bitmaps can share one clip.
    runCommand("ffmpeg -nostdin -v error -f lavfi -i " + std::string{GetParam()} +
               "=size=38x21:rate=15:duration=0.4 -vf format=pal8 '" + (dir / "f%02d.png").string() +
               "'");
    avi::AviSpec spec;
    for (int i = 1; i <= 6; ++i) {
        const std::string name = (dir / ("f0" + std::to_string(i))).string();
        runCommand("convert '" + name + ".png' -compress RLE 'BMP3:" + name + ".bmp'");
        RleBitmap bitmap = readRleBitmap(name + ".bmp");
        if (i == 1) {
            spec = rleSpec(bitmap.width, bitmap.height, bitmap.palette);
        }
        ASSERT_EQ(bitmap.palette, spec.palette) << "frame " << i << " has a palette of its own";
        spec.frames.push_back({std::move(bitmap.data), true});
    }
    const avi::Clip clip = checkAgainstFfmpeg(spec);
    EXPECT_EQ(clip.encoding, avi::Encoding::Rle8);
    EXPECT_EQ(clip.frameCount, 6u);
    EXPECT_EQ(
        std::count(clip.unwrittenInFirstFrame.begin(), clip.unwrittenInFirstFrame.end(), true), 0);
}

INSTANTIATE_TEST_SUITE_P(Sources, ImageMagickRleTest,
                         testing::Values("testsrc", "smptebars", "rgbtestsrc"));

// Every escape in one 8 x 4 frame, then a delta frame over it; rows are listed top first.
TEST(HandMadeRleTest, EveryEscapeDecodesLikeFfmpeg) {
    avi::AviSpec spec = rleSpec(8, 4, greyRamp(16));
    auto bytes = [](std::initializer_list<int> values) {
        std::vector<std::byte> out;
        for (const int v : values) {
            out.push_back(static_cast<std::byte>(v));
        }
        return out;
    };
    spec.frames.push_back(
        {bytes({
             3, 5, 0, 3, 1,  2,  3,  0, 2, 6, 0, 0,  // run, odd literal, run, end of line
             0, 2, 2, 0, 2,  7,  0,  0,              // move right, run, end of line
             0, 5, 8, 9, 10, 11, 12, 0, 3, 4, 0, 0,
             0, 2, 1, 0, 1,  9,  0,  1  // move right, one pixel, early end
         }),
         true});
    spec.frames.push_back({bytes({
                               0, 2, 3,  1,  2,  15,        // move right 3 and up 1, run of 2
                               0, 0, 0,  2,  2,  1,         // end of line, move to the top row
                               0, 4, 13, 14, 13, 14, 0, 1,  // even literal, end of bitmap
                           }),
                           false});
    const avi::Clip clip = checkAgainstFfmpeg(spec);

    const Indexes first = {0, 9, 0,  0,  0,  0, 0, 0,  //
                           8, 9, 10, 11, 12, 4, 4, 4,  //
                           0, 0, 7,  7,  0,  0, 0, 0,  //
                           5, 5, 5,  1,  2,  3, 6, 6};
    const Indexes second = {0, 9, 13, 14, 13, 14, 0, 0,  //
                            8, 9, 10, 11, 12, 4,  4, 4,  //
                            0, 0, 7,  15, 15, 0,  0, 0,  //
                            5, 5, 5,  1,  2,  3,  6, 6};
    EXPECT_EQ(framePixels(clip, 0), mapped(first, spec.palette));
    EXPECT_EQ(framePixels(clip, 1), mapped(second, spec.palette));
    // The first frame never painted the rest of its top row, nor the end of rows 3 and 4.
    EXPECT_TRUE(clip.unwrittenInFirstFrame[0]);
    EXPECT_FALSE(clip.unwrittenInFirstFrame[1]);
    EXPECT_TRUE(clip.unwrittenInFirstFrame[2 * 8 + 7]);
    EXPECT_FALSE(clip.unwrittenInFirstFrame[3 * 8 + 7]);
}

// A square that moves over a striped background: later frames carry only what changed.
std::vector<Indexes> movingSquare(int width, int height, int frames) {
    std::vector<Indexes> pictures;
    for (int f = 0; f < frames; ++f) {
        Indexes picture(static_cast<std::size_t>(width * height));
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const bool inSquare = x >= 3 * f && x < 3 * f + 7 && y >= f && y < f + 6;
                picture[static_cast<std::size_t>(y * width + x)] =
                    static_cast<std::uint8_t>(inSquare ? 14 + f % 2 : (x / 5 + y) % 4);
            }
        }
        pictures.push_back(std::move(picture));
    }
    return pictures;
}

bool hasDeltaMove(const std::vector<std::byte>& data) {
    for (std::size_t i = 0; i + 1 < data.size();) {
        const auto count = std::to_integer<std::size_t>(data[i]);
        const auto escape = std::to_integer<std::size_t>(data[i + 1]);
        i += 2;
        if (count == 0 && escape == 2) {
            return true;
        }
        if (count == 0 && escape > 2) {
            i += escape + escape % 2;  // literal indexes
        }
    }
    return false;
}

TEST(EncodedDeltaClipTest, DecodesLikeFfmpegAndLikeTheSource) {
    const int width = 41;
    const int height = 19;
    const std::vector<Indexes> pictures = movingSquare(width, height, 8);
    avi::AviSpec spec = rleSpec(width, height, greyRamp(16));
    int deltaFrames = 0;
    for (std::size_t f = 0; f < pictures.size(); ++f) {
        const Indexes none;
        const Indexes& before = f == 0 ? none : pictures[f - 1];
        std::vector<std::byte> data = avi::encodeRle8(pictures[f], width, height, before);
        if (f > 0) {
            EXPECT_LT(data.size(), avi::encodeRle8(pictures[f], width, height).size());
            deltaFrames += hasDeltaMove(data) ? 1 : 0;
        }
        spec.frames.push_back({std::move(data), f == 0});
    }
    EXPECT_GT(deltaFrames, 0) << "no frame used a delta move";
    const avi::Clip clip = checkAgainstFfmpeg(spec);
    for (std::size_t f = 0; f < pictures.size(); ++f) {
        EXPECT_EQ(framePixels(clip, f), mapped(pictures[f], spec.palette)) << "frame " << f + 1;
    }
}

}  // namespace
}  // namespace avitest
