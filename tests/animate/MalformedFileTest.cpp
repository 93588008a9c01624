// Damaged and unusual files, each made by damaging one part of a small valid clip: the reader
// must refuse with a reason that names the fault, or clamp to a sensible clip.
#include <gtest/gtest.h>

#include <functional>
#include <variant>

#include "RiffBuilder.h"
#include "TestTools.h"
#include "platform/animate/avi/AviReader.h"

namespace avitest {
namespace {

using Edit = std::function<void(RiffNode&)>;
using ByteEdit = std::function<void(std::vector<std::byte>&)>;

std::vector<std::byte> build(const Edit& edit, const ByteEdit& byteEdit) {
    RiffNode clip = smallClip();
    if (edit) {
        edit(clip);
    }
    std::vector<std::byte> bytes = clip.bytes();
    if (byteEdit) {
        byteEdit(bytes);
    }
    return bytes;
}

RiffNode& strf(RiffNode& clip) {
    return clip.at({"hdrl", "strl", "strf"});
}
RiffNode& strh(RiffNode& clip) {
    return clip.at({"hdrl", "strl", "strh"});
}
RiffNode& movi(RiffNode& clip) {
    return clip.child("movi");
}

void removeChild(RiffNode& parent, const std::string& name) {
    std::erase_if(parent.children,
                  [&](const RiffNode& node) { return node.id == name || node.listType == name; });
}

Edit setStrf32(std::size_t at, std::uint32_t value) {
    return [=](RiffNode& clip) { putU32(strf(clip).data, at, value); };
}

Edit streamOfType(const char (&type)[5], bool extra) {
    return [=](RiffNode& clip) {
        RiffNode& hdrl = clip.child("hdrl");
        if (extra) {
            hdrl.children.push_back(hdrl.child("strl"));
        }
        putFourCC(hdrl.children.back().child("strh").data, 0, type);
    };
}

// A 4096 x 4096 RLE8 clip of many tiny frames, all of which would be decoded in full.
void hugeRleClip(RiffNode& clip) {
    putU32(strf(clip).data, 4, 4096);
    putU32(strf(clip).data, 8, 4096);
    putU32(strf(clip).data, 16, 1);
    putU32(strh(clip).data, 32, 0);
    putU32(clip.child("hdrl").child("avih").data, 16, 0);
    movi(clip).children.assign(20, RiffNode::chunk("00dc", {std::byte{0}, std::byte{1}}));
}

struct Broken {
    const char* name;
    Edit edit;
    ByteEdit byteEdit;
    const char* reason;  // a fragment the refusal must contain
};

// Names the case in failure messages instead of dumping its bytes.
void PrintTo(const Broken& value, std::ostream* out) {
    *out << value.name;
}

class RefusedFileTest : public testing::TestWithParam<Broken> {};

TEST_P(RefusedFileTest, IsRefusedWithItsReason) {
    const Broken& broken = GetParam();
    const avi::ReadResult result = avi::readAvi(build(broken.edit, broken.byteEdit));
    const auto* refusal = std::get_if<avi::Refusal>(&result);
    ASSERT_NE(refusal, nullptr) << "accepted";
    EXPECT_NE(refusal->reason.find(broken.reason), std::string::npos) << refusal->reason;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedFileTest,
    testing::Values(
        Broken{"EmptyFile", nullptr, [](auto& b) { b.clear(); }, "not a RIFF file"},
        Broken{"NotRiff", [](RiffNode& c) { c.id = "RIFX"; }, nullptr, "not a RIFF file"},
        Broken{"WaveForm", [](RiffNode& c) { c.listType = "WAVE"; }, nullptr,
               "RIFF form 'WAVE' is not 'AVI '"},
        Broken{"FileCutShort", nullptr, [](auto& b) { b.resize(b.size() - 10); },
               "truncated chunk 'RIFF' at offset 0"},
        Broken{"MoviOverlong", [](RiffNode& c) { movi(c).claimedSize = 10000; }, nullptr,
               "truncated chunk 'LIST' 'movi' at offset"},
        Broken{"FrameOverlong", [](RiffNode& c) { movi(c).children[1].claimedSize = 100; }, nullptr,
               "truncated chunk '00db'"},
        Broken{"FormatPastItsList", [](RiffNode& c) { strf(c).claimedSize = 200; }, nullptr,
               "truncated chunk 'strf'"},
        Broken{"StrayBytesInHeaderList",
               [](RiffNode& c) {
                   c.child("hdrl").children.push_back(
                       RiffNode::chunk("", std::vector<std::byte>(4)));
               },
               nullptr, "truncated chunk header at offset"},
        Broken{"ListTooShortForItsType",
               [](RiffNode& c) {
                   RiffNode rec = RiffNode::list("LIST", "rec ", {});
                   rec.claimedSize = 2;
                   movi(c).children.push_back(rec);
               },
               nullptr, "too short for its type"},
        Broken{"NoHeaderList", [](RiffNode& c) { removeChild(c, "hdrl"); }, nullptr,
               "no LIST 'hdrl'"},
        Broken{"NoMoviList", [](RiffNode& c) { removeChild(c, "movi"); }, nullptr,
               "no LIST 'movi'"},
        Broken{"ShortMainHeader",
               [](RiffNode& c) {
                   c.at({"hdrl", "avih"}).data.resize(40);
               },
               nullptr, "holds 40 bytes, needs 56"},
        Broken{"ShortStreamHeader", [](RiffNode& c) { strh(c).data.resize(40); }, nullptr,
               "holds 40 bytes, needs 48"},
        Broken{"ZeroFrameTime",
               [](RiffNode& c) {
                   putU32(c.at({"hdrl", "avih"}).data, 0, 0);
               },
               nullptr, "frame time in 'avih' is zero"},
        Broken{"AudioStream", streamOfType("auds", true), nullptr, "stream 1 is audio"},
        Broken{"OnlyAudio", streamOfType("auds", false), nullptr, "stream 0 is audio"},
        Broken{"TextStream", streamOfType("txts", false), nullptr, "has type 'txts'"},
        Broken{"TwoVideoStreams", streamOfType("vids", true), nullptr,
               "more than one video stream"},
        Broken{"NoStream", [](RiffNode& c) { removeChild(c.child("hdrl"), "strl"); }, nullptr,
               "no video stream"},
        Broken{"NoFormat",
               [](RiffNode& c) {
                   removeChild(c.at({"hdrl", "strl"}), "strf");
               },
               nullptr, "no 'strf' chunk"},
        Broken{"ShortFormat", [](RiffNode& c) { strf(c).data.resize(30); }, nullptr,
               "holds 30 bytes, needs 40"},
        Broken{"BitmapHeaderPastFormat", setStrf32(0, 100), nullptr,
               "bitmap header declares 100 bytes"},
        Broken{"Cinepak", setStrf32(16, 0x64697663), nullptr, "compression 'cvid'"},
        Broken{"Rle4", setStrf32(16, 2), nullptr, "(2) is not supported"},
        Broken{"ThirtyTwoBits", [](RiffNode& c) { putU16(strf(c).data, 14, 32); }, nullptr,
               "32 bits per pixel"},
        Broken{"Rle8OfFourBits",
               [](RiffNode& c) {
                   putU16(strf(c).data, 14, 4);
                   putU32(strf(c).data, 16, 1);
               },
               nullptr, "RLE8 frames declared with 4 bits"},
        Broken{"PaletteOver256", setStrf32(32, 300), nullptr, "palette of 300 colours exceeds 256"},
        Broken{"PaletteShorterThanDeclared", setStrf32(32, 16), nullptr,
               "palette of 16 colours does not fit"},
        Broken{"DefaultPaletteMissing", setStrf32(32, 0), nullptr,
               "palette of 256 colours does not fit"},
        Broken{"RleTopDown",
               [](RiffNode& c) {
                   putU32(strf(c).data, 16, 1);
                   putU32(strf(c).data, 8, static_cast<std::uint32_t>(-2));
               },
               nullptr, "cannot be stored top-down"},
        Broken{"TooWide", setStrf32(4, 4097), nullptr, "frame size 4097 x 2 is outside"},
        Broken{"ZeroHeight", setStrf32(8, 0), nullptr, "frame size 4 x 0 is outside"},
        Broken{"NegativeWidth", setStrf32(4, static_cast<std::uint32_t>(-4)), nullptr,
               "frame size -4 x 2 is outside"},
        Broken{"MostNegativeHeight", setStrf32(8, 0x80000000u), nullptr, "is outside 1..4096"},
        Broken{"NoFrames", [](RiffNode& c) { movi(c).children.clear(); }, nullptr,
               "no video frames"},
        Broken{"ShortRawFrame", [](RiffNode& c) { movi(c).children[1].data.resize(5); }, nullptr,
               "frame 2 holds 5 bytes"},
        Broken{"PaletteChange",
               [](RiffNode& c) {
                   movi(c).children.insert(movi(c).children.begin() + 1,
                                           RiffNode::chunk("00pc", std::vector<std::byte>(8)));
               },
               nullptr, "palette change"},
        Broken{"TooMuchToDecode", hugeRleClip, nullptr, "MiB decoded"}),
    [](const testing::TestParamInfo<Broken>& info) { return std::string{info.param.name}; });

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
    const avi::ReadResult result = avi::readAvi(build(unusual.edit, unusual.byteEdit));
    const auto* refusal = std::get_if<avi::Refusal>(&result);
    ASSERT_EQ(refusal, nullptr) << refusal->reason;
    unusual.check(std::get<avi::Clip>(result));
}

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
                    for (RiffNode& frame : movi(c).children) {
                        frame = RiffNode::list("LIST", "rec ", {frame});
                    }
                },
                nullptr, expectBothFrames},
        Unusual{"OtherChunksInMovi",
                [](RiffNode& c) {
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
                    ASSERT_EQ(clip.frameCount, 1u);
                    EXPECT_EQ(framePixels(clip, 0), smallClipFrame(0));
                }},
        Unusual{"HeaderPromisesMoreFrames",
                [](RiffNode& c) {
                    putU32(strh(c).data, 32, 9);
                    putU32(c.at({"hdrl", "avih"}).data, 16, 9);
                },
                nullptr, expectBothFrames},
        Unusual{"StreamLengthMissing",
                [](RiffNode& c) {
                    putU32(strh(c).data, 32, 0);
                    putU32(c.at({"hdrl", "avih"}).data, 16, 1);
                },
                nullptr, [](const avi::Clip& clip) { EXPECT_EQ(clip.frameCount, 1u); }},
        Unusual{"EmptyChunkRepeatsTheFrame",
                [](RiffNode& c) {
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
                    const auto bottomUp = smallClipFrame(0);
                    std::vector<std::uint32_t> flipped(bottomUp.begin() + 4, bottomUp.end());
                    flipped.insert(flipped.end(), bottomUp.begin(), bottomUp.begin() + 4);
                    EXPECT_EQ(framePixels(clip, 0), flipped);
                }},
        Unusual{"IndexPastThePalette",
                [](RiffNode& c) { movi(c).children[0].data[0] = std::byte{200}; }, nullptr,
                [](const avi::Clip& clip) {
                    EXPECT_EQ(clip.frame(0)[4], avi::rgb(0, 0, 0));
                    EXPECT_EQ(clip.frame(0)[5], smallClipFrame(0)[5]);
                }},
        Unusual{
            "RleFrameLeavesPixelsUnwritten",
            [](RiffNode& c) {
                putU32(strf(c).data, 16, 1);
                // Paints two pixels of the bottom row, then ends.
                movi(c).children[0].data = {std::byte{2}, std::byte{3}, std::byte{0}, std::byte{1}};
                movi(c).children[1].data = {std::byte{0}, std::byte{2}, std::byte{3},
                                            std::byte{1}, std::byte{1}, std::byte{2}};
            },
            nullptr,
            [](const avi::Clip& clip) {
                EXPECT_EQ(clip.encoding, avi::Encoding::Rle8);
                const std::vector<bool> unwritten{true, true, true, true, false, false, true, true};
                EXPECT_EQ(clip.unwrittenInFirstFrame, unwritten);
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
