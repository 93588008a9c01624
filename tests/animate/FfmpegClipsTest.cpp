// Uncompressed clips as ffmpeg writes them must decode exactly as ffmpeg decodes them.
#include <gtest/gtest.h>

#include "FfmpegReference.h"
#include "TestTools.h"

namespace avitest {
namespace {

struct FfmpegClip {
    const char* name;
    // Passed to ffmpeg's format filter; it decides the bit depth of the written frames.
    const char* pixelFormat;
    // Adds a vertical flip and ffmpeg's -flipped_raw_rgb option to the command, so these files
    // store their rows in the other order from the top-down cases.
    bool bottomUp;
    int width;
    int height;
    // The encoding the reader must report for the file ffmpeg writes.
    avi::Encoding encoding;
};

// Names the case in failure messages instead of dumping its bytes.
void PrintTo(const FfmpegClip& value, std::ostream* out) {
    *out << value.name;
}

class FfmpegClipsTest : public testing::TestWithParam<FfmpegClip> {};

TEST_P(FfmpegClipsTest, DecodesLikeFfmpeg) {
    const FfmpegClip& param = GetParam();
    requireTool("ffmpeg");
    TempDir dir;
    // TempDir is a local, so the file goes away when the test ends.
    const auto file = dir / "clip.avi";
    const std::string size = std::to_string(param.width) + "x" + std::to_string(param.height);
    const std::string flip = param.bottomUp ? std::string{",vflip -flipped_raw_rgb 1"} : "";
    // A 15 fps test pattern for 0.4 s gives 6 frames, and 1/15 s truncates to 66666 µs, the values
    // checked below.
    runCommand("ffmpeg -nostdin -v error -f lavfi -i testsrc=size=" + size +
               ":rate=15:duration=0.4 -vf format=" + param.pixelFormat + flip + " -c:v rawvideo '" +
               file.string() + "'");

    const avi::Clip clip = readClipOrThrow(readFile(file));
    EXPECT_EQ(clip.width, param.width);
    EXPECT_EQ(clip.height, param.height);
    EXPECT_EQ(clip.encoding, param.encoding);
    EXPECT_EQ(clip.microsPerFrame, 66666u);
    EXPECT_EQ(clip.frameCount, 6u);
    // ffmpeg decodes the same file, so the reference does not depend on how ffmpeg wrote it.
    expectSameFrames(clip, ffmpegFrames(file, param.width, param.height));
}

// Widths that are not a multiple of four catch row-stride faults: ffmpeg writes such rows unpadded.
INSTANTIATE_TEST_SUITE_P(
    Formats, FfmpegClipsTest,
    testing::Values(FfmpegClip{"Pal8TopDown", "pal8", false, 36, 20, avi::Encoding::Raw8},
                    FfmpegClip{"Pal8BottomUp", "pal8", true, 36, 20, avi::Encoding::Raw8},
                    FfmpegClip{"Pal8OddWidth", "pal8", true, 37, 23, avi::Encoding::Raw8},
                    FfmpegClip{"Bgr24TopDown", "bgr24", false, 36, 20, avi::Encoding::Raw24},
                    FfmpegClip{"Bgr24BottomUp", "bgr24", true, 36, 20, avi::Encoding::Raw24},
                    FfmpegClip{"Bgr24OddWidth", "bgr24", false, 37, 23, avi::Encoding::Raw24},
                    FfmpegClip{"Rgb555TopDown", "rgb555le", false, 36, 20, avi::Encoding::Raw16},
                    FfmpegClip{"Rgb555BottomUp", "rgb555le", true, 35, 20, avi::Encoding::Raw16}),
    [](const testing::TestParamInfo<FfmpegClip>& info) { return std::string{info.param.name}; });

}  // namespace
}  // namespace avitest
