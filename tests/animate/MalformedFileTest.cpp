// Damaged files, each made by damaging one part of a small valid clip: the reader must refuse
// them with a reason that names the fault.
#include <gtest/gtest.h>

#include <variant>

#include "ClipEdits.h"
#include "TestTools.h"
#include "platform/animate/avi/AviReader.h"

namespace avitest {
namespace {

Edit streamOfType(const char (&type)[5], bool extra) {
    // With extra, copies the first 'strl' and appends the copy; the type is then written into the
    // last child of 'hdrl', the copy or, in smallClip, its only 'strl'.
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
    // Width 4096 and height 4096 at offsets 4 and 8, compression 1 (RLE8) at offset 16.
    putU32(strf(clip).data, 4, 4096);
    putU32(strf(clip).data, 8, 4096);
    putU32(strf(clip).data, 16, 1);
    // Clears the frame counts that smallClip sets to 2 in the stream header and in 'avih', leaving
    // the 20 chunks below as the only count.
    putU32(strh(clip).data, 32, 0);
    putU32(clip.child("hdrl").child("avih").data, 16, 0);
    // Each chunk holds just 0, 1, an RLE8 end of bitmap, yet every one stands for a 4096 × 4096
    // frame: 16 MiB of indexes each, 320 MiB for all 20.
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
    // A null edit leaves that stage out, so each case damages one part only.
    const avi::ReadResult result = avi::readAvi(build(broken.edit, broken.byteEdit));
    const auto* refusal = std::get_if<avi::Refusal>(&result);
    ASSERT_NE(refusal, nullptr) << "accepted";
    // A substring match, so a reason may carry offsets or values around the fragment.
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
                   // A chunk with an empty id goes out as 4 stray bytes, too few for the 8-byte
                   // header the reader then expects.
                   c.child("hdrl").children.push_back(
                       RiffNode::chunk("", std::vector<std::byte>(4)));
               },
               nullptr, "truncated chunk header at offset"},
        Broken{"ListTooShortForItsType",
               [](RiffNode& c) {
                   RiffNode rec = RiffNode::list("LIST", "rec ", {});
                   // A list needs at least 4 bytes for its type; 2 cannot hold it.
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
                   // 'avih' is 56 bytes in smallClip; 40 falls short of what the reader needs.
                   c.at({"hdrl", "avih"}).data.resize(40);
               },
               nullptr, "holds 40 bytes, needs 56"},
        Broken{"ShortStreamHeader", [](RiffNode& c) { strh(c).data.resize(40); }, nullptr,
               "holds 40 bytes, needs 48"},
        Broken{"ZeroFrameTime",
               [](RiffNode& c) {
                   // Offset 0 of 'avih' holds smallClip's 66667 µs frame time.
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
                   // Compression 1 is RLE8, whose frames the reader requires to be 8-bit; 4 bits
                   // is refused.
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
                   // A negative height marks a top-down bitmap, which RLE8 cannot be.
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
                   // Puts a palette-change chunk between the header list and the first frame.
                   movi(c).children.insert(movi(c).children.begin() + 1,
                                           RiffNode::chunk("00pc", std::vector<std::byte>(8)));
               },
               nullptr, "palette change"},
        Broken{"TooMuchToDecode", hugeRleClip, nullptr, "MiB decoded"}),
    [](const testing::TestParamInfo<Broken>& info) { return std::string{info.param.name}; });

}  // namespace
}  // namespace avitest
