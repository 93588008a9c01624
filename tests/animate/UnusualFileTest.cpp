// Unusual but playable files, each made by changing one part of a small valid clip: the
// reader must come back with the clip a player would expect.
#include <gtest/gtest.h>

#include <variant>

#include "ClipEdits.h"
#include "TestTools.h"
#include "platform/animate/avi/AviReader.h"

namespace avitest {
namespace {

// One case: an edit to the RIFF tree, an edit to the finished bytes, and the checks on the clip
// read back. The Intact case passes both edits as null.
struct Unusual {
    const char* name;
    Edit edit;
    ByteEdit byteEdit;
    std::function<void(const avi::Clip&)> check;
};

// Names the case in failure messages instead of dumping its bytes.
void PrintTo(const Unusual& value, std::ostream* out) {
    *out << value.name;
}

class UnusualFileTest : public testing::TestWithParam<Unusual> {};

TEST_P(UnusualFileTest, IsReadSensibly) {
    const Unusual& unusual = GetParam();
    // The edits are applied by build, and the resulting bytes go straight to the reader a player
    // would use.
    const avi::ReadResult result = avi::readAvi(build(unusual.edit, unusual.byteEdit));
    const auto* refusal = std::get_if<avi::Refusal>(&result);
    // A refusal stops the case here and prints the reader's reason.
    ASSERT_EQ(refusal, nullptr) << refusal->reason;
    unusual.check(std::get<avi::Clip>(result));
}

// The shared check for edits that must not change what is seen: two frames, each equal pixel for
// pixel to the small clip's.
void expectBothFrames(const avi::Clip& clip) {
    ASSERT_EQ(clip.frameCount, 2u);
    EXPECT_EQ(framePixels(clip, 0), smallClipFrame(0));
    EXPECT_EQ(framePixels(clip, 1), smallClipFrame(1));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UnusualFileTest,
    testing::Values(
        Unusual{"Intact", nullptr, nullptr,
                [](const avi::Clip& clip) {
                    // The baseline: a 4 × 2 clip of raw 8-bit frames with a 4-colour palette,
                    // every pixel written in the first frame.
                    EXPECT_EQ(clip.width, 4);
                    EXPECT_EQ(clip.height, 2);
                    EXPECT_EQ(clip.microsPerFrame, 66667u);
                    EXPECT_EQ(clip.encoding, avi::Encoding::Raw8);
                    EXPECT_EQ(clip.palette.size(), 4u);
                    EXPECT_EQ(clip.unwrittenInFirstFrame, std::vector<bool>(8, false));
                    expectBothFrames(clip);
                }},
        Unusual{"NoIndex", [](RiffNode& c) { removeChild(c, "idx1"); }, nullptr, expectBothFrames},
        Unusual{"FramesInRecLists",
                [](RiffNode& c) {
                    // Each frame chunk is wrapped in its own "rec " list, so the reader must find
                    // frames inside lists nested in movi.
                    for (RiffNode& frame : movi(c).children) {
                        frame = RiffNode::list("LIST", "rec ", {frame});
                    }
                },
                nullptr, expectBothFrames},
        Unusual{"OtherChunksInMovi",
                [](RiffNode& c) {
                    // An index-like chunk between the frames and a JUNK chunk before them must be
                    // passed over, not counted as frames.
                    auto& frames = movi(c).children;
                    frames.insert(frames.begin() + 1,
                                  RiffNode::chunk("ix00", std::vector<std::byte>(3)));
                    frames.insert(frames.begin(), RiffNode::chunk("JUNK", {}));
                },
                nullptr, expectBothFrames},
        Unusual{"BytesAfterTheForm", nullptr, [](auto& b) { b.resize(b.size() + 7); },
                expectBothFrames},
        Unusual{"MainHeaderSizeDisagrees",
                [](RiffNode& c) {
                    // Offsets 32 and 36 of avih hold the main header's width and height; here they
                    // become 999 and 0 while the stream format still says 4 × 2.
                    putU32(c.at({"hdrl", "avih"}).data, 32, 999);
                    putU32(c.at({"hdrl", "avih"}).data, 36, 0);
                },
                nullptr,
                [](const avi::Clip& clip) {
                    // The stream's own bitmap format decides how its frames are laid out.
                    EXPECT_EQ(clip.width, 4);
                    EXPECT_EQ(clip.height, 2);
                    expectBothFrames(clip);
                }},
        Unusual{"HeaderPromisesFewerFrames", [](RiffNode& c) { putU32(strh(c).data, 32, 1); },
                nullptr,
                [](const avi::Clip& clip) {
                    // The stream header's length at offset 32 is set to 1, so only the first of
                    // the two frame chunks is used.
                    ASSERT_EQ(clip.frameCount, 1u);
                    EXPECT_EQ(framePixels(clip, 0), smallClipFrame(0));
                }},
        Unusual{"HeaderPromisesMoreFrames",
                [](RiffNode& c) {
                    // Both the stream length and the main header's total-frames field at offset 16
                    // claim 9 frames, but only two chunks exist, so two frames result.
                    putU32(strh(c).data, 32, 9);
                    putU32(c.at({"hdrl", "avih"}).data, 16, 9);
                },
                nullptr, expectBothFrames},
        Unusual{"StreamLengthMissing",
                [](RiffNode& c) {
                    // With the stream length zeroed, the main header's total of 1 decides the
                    // count.
                    putU32(strh(c).data, 32, 0);
                    putU32(c.at({"hdrl", "avih"}).data, 16, 1);
                },
                nullptr, [](const avi::Clip& clip) { EXPECT_EQ(clip.frameCount, 1u); }},
        Unusual{"EmptyChunkRepeatsTheFrame",
                [](RiffNode& c) {
                    // An empty 00db chunk adds a third frame that shows the second again; the
                    // stream length is raised to 3 so that frame is counted.
                    movi(c).children.push_back(RiffNode::chunk("00db", {}));
                    putU32(strh(c).data, 32, 3);
                },
                nullptr,
                [](const avi::Clip& clip) {
                    ASSERT_EQ(clip.frameCount, 3u);
                    EXPECT_EQ(framePixels(clip, 2), smallClipFrame(1));
                }},
        Unusual{"TopDownRows", setStrf32(8, static_cast<std::uint32_t>(-2)), nullptr,
                [](const avi::Clip& clip) {
                    ASSERT_EQ(clip.frameCount, 2u);
                    // A height of -2 at offset 8 of the bitmap format stores rows top first. The
                    // expected picture is therefore the bottom-up frame with its two 4-pixel rows
                    // swapped.
                    const auto bottomUp = smallClipFrame(0);
                    std::vector<std::uint32_t> flipped(bottomUp.begin() + 4, bottomUp.end());
                    flipped.insert(flipped.end(), bottomUp.begin(), bottomUp.begin() + 4);
                    EXPECT_EQ(framePixels(clip, 0), flipped);
                }},
        Unusual{"IndexPastThePalette",
                [](RiffNode& c) { movi(c).children[0].data[0] = std::byte{200}; }, nullptr,
                [](const avi::Clip& clip) {
                    // Byte 0 of the first chunk is the first stored row, the bottom row, which is
                    // index 4 in the top-first pixels. Index 200 is past the 4-colour palette and
                    // shows black, while its neighbour keeps its colour.
                    EXPECT_EQ(framePixels(clip, 0)[4], avi::rgb(0, 0, 0));
                    EXPECT_EQ(framePixels(clip, 0)[5], smallClipFrame(0)[5]);
                }},
        Unusual{
            "RleFrameLeavesPixelsUnwritten",
            [](RiffNode& c) {
                // Offset 16 of the bitmap format is the compression field; setting it to 1 makes
                // the reader decode the frame chunks as RLE8.
                putU32(strf(c).data, 16, 1);
                // Paints two pixels of the bottom row, then ends.
                movi(c).children[0].data = {std::byte{2}, std::byte{3}, std::byte{0}, std::byte{1}};
                // Second frame: escape 0,2 moves 3 right and 1 up from the bottom-left, to the top
                // row's last pixel, then a run of 1 pixel of index 2.
                movi(c).children[1].data = {std::byte{0}, std::byte{2}, std::byte{3},
                                            std::byte{1}, std::byte{1}, std::byte{2}};
            },
            nullptr,
            [](const avi::Clip& clip) {
                EXPECT_EQ(clip.encoding, avi::Encoding::Rle8);
                // Listed top row first: the first frame painted only the first two bottom-row
                // pixels, positions 4 and 5 here.
                const std::vector<bool> unwritten{true, true, true, true, false, false, true, true};
                EXPECT_EQ(clip.unwrittenInFirstFrame, unwritten);
                // Pixels that no frame painted expand to the same value as zero.
                const avi::Pixel zero = 0xFF000000;
                const avi::Pixel three = 0xFF1020F0;
                const avi::Pixel two = 0xFF00FF00;
                EXPECT_EQ(
                    framePixels(clip, 0),
                    (std::vector<avi::Pixel>{zero, zero, zero, zero, three, three, zero, zero}));
                // The second frame moves to the top row's last pixel and keeps the rest.
                EXPECT_EQ(
                    framePixels(clip, 1),
                    (std::vector<avi::Pixel>{zero, zero, zero, two, three, three, zero, zero}));
            }}),
    [](const testing::TestParamInfo<Unusual>& info) { return std::string{info.param.name}; });

}  // namespace
}  // namespace avitest
