#include "CastFrames.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <optional>
#include <vector>

// How frames are cut from a screen cast's stream, which a pipe hands over in
// pieces of its own size, with no mark between two frames.
namespace {

const QSize kSize(5, 3);

// A frame of one colour, as the cast writes it: blue, green, red, unused.
std::vector<unsigned char> rawFrame(unsigned char red, unsigned char green, unsigned char blue) {
    std::vector<unsigned char> bytes;
    for (int i = 0; i < kSize.width() * kSize.height(); ++i) {
        bytes.insert(bytes.end(), {blue, green, red, 0xFF});
    }
    return bytes;
}

class CastFramesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(::pipe2(m_ends.data(), O_CLOEXEC), 0);
        m_cast.emplace(m_ends[0], kSize);
    }
    void TearDown() override {
        if (m_ends[1] >= 0) {
            ::close(m_ends[1]);
        }
    }

    void write(const std::vector<unsigned char>& bytes, std::size_t from, std::size_t count) {
        ASSERT_EQ(::write(m_ends[1], bytes.data() + from, count), static_cast<ssize_t>(count));
    }
    void closeWriter() {
        ::close(m_ends[1]);
        m_ends[1] = -1;
    }
    // Reads what has come; the colours of the frames it handed over.
    bool read(std::vector<QColor>& seen) {
        return m_cast->read([&seen](const QImage& image) {
            EXPECT_EQ(image.size(), kSize);
            seen.emplace_back(image.pixel(kSize.width() - 1, kSize.height() - 1));
        });
    }

    std::array<int, 2> m_ends{-1, -1};
    std::optional<CastFrames> m_cast;
};

TEST_F(CastFramesTest, HandsOverEachWholeFrameOnceItsLastPieceCame) {
    const std::vector<unsigned char> red = rawFrame(0xC8, 0x64, 0x32);
    const std::vector<unsigned char> dim = rawFrame(0x68, 0x34, 0x1A);
    std::vector<QColor> seen;

    write(red, 0, 7);
    ASSERT_TRUE(read(seen));
    EXPECT_TRUE(seen.empty()) << "a piece of a frame is no frame";
    EXPECT_TRUE(m_cast->latest().isNull());

    // The rest of the first frame and the start of the next in one piece.
    std::vector<unsigned char> both(red.begin() + 7, red.end());
    both.insert(both.end(), dim.begin(), dim.begin() + 20);
    write(both, 0, both.size());
    ASSERT_TRUE(read(seen));
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], QColor(0xC8, 0x64, 0x32));

    write(dim, 20, dim.size() - 20);
    write(red, 0, red.size());
    ASSERT_TRUE(read(seen));
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[1], QColor(0x68, 0x34, 0x1A));
    EXPECT_EQ(seen[2], QColor(0xC8, 0x64, 0x32));
    EXPECT_EQ(QColor(m_cast->latest().pixel(0, 0)), QColor(0xC8, 0x64, 0x32));
}

TEST_F(CastFramesTest, EndsWithTheStreamAndKeepsTheLastWholeFrame) {
    const std::vector<unsigned char> dim = rawFrame(0x68, 0x34, 0x1A);
    std::vector<QColor> seen;
    write(dim, 0, dim.size());
    write(dim, 0, 9);
    closeWriter();
    EXPECT_FALSE(read(seen));
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(QColor(m_cast->latest().pixel(2, 1)), QColor(0x68, 0x34, 0x1A));
}

TEST_F(CastFramesTest, WaitsWithoutBlockingWhileNothingCame) {
    std::vector<QColor> seen;
    EXPECT_TRUE(read(seen));
    EXPECT_TRUE(seen.empty());
}

}  // namespace
