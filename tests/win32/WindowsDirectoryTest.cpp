/*
 * Checks the emulated GetWindowsDirectoryA and Terminate::GetWindowsFolder. The Windows directory
 * is C:\etc by default, or another native folder set through standIn on the WindowsDirectory
 * singleton. When the buffer fits, the API returns the number of characters copied. Otherwise it
 * returns the size needed, terminator included, and leaves the buffer alone. GetWindowsFolder
 * gives the path as a QString.
 */
#include "platform/win32/WindowsDirectory.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/Terminate.h"

namespace {

using win32::GetWindowsDirectoryA;
using win32::UINT;

constexpr const char* kPath = "C:\\etc";
// The number of characters in kPath, without the terminator.
constexpr UINT kLength = 6;

struct BufferCase {
    const char* name;
    UINT size;
    UINT expected;
    bool written;
};

class WindowsDirectoryBuffer : public ::testing::TestWithParam<BufferCase> {};

TEST_P(WindowsDirectoryBuffer, CopiesOrReportsTheSizeNeeded) {
    const BufferCase& c = GetParam();
    // A guard byte past the end catches a write beyond the size given.
    std::vector<char> buffer(c.size + 1, '#');
    EXPECT_EQ(GetWindowsDirectoryA(buffer.data(), c.size), c.expected);
    if (c.written) {
        EXPECT_STREQ(buffer.data(), kPath);
    } else {
        EXPECT_EQ(std::string(buffer.begin(), buffer.end()), std::string(c.size + 1, '#'))
            << "a buffer too small must stay untouched";
    }
    EXPECT_EQ(buffer[c.size], '#');
}

// Exact gives 7 bytes, which fits 6 characters and a NUL, and returns 6. OneShort gives 6 bytes,
// which leaves no room for the NUL, so it returns 7 and writes nothing. Size 0 also returns 7.
INSTANTIATE_TEST_SUITE_P(Sizes, WindowsDirectoryBuffer,
                         ::testing::Values(BufferCase{"Large", 512, kLength, true},
                                           BufferCase{"Exact", kLength + 1, kLength, true},
                                           BufferCase{"OneShort", kLength, kLength + 1, false},
                                           BufferCase{"One", 1, kLength + 1, false},
                                           BufferCase{"Empty", 0, kLength + 1, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(WindowsDirectory, NullBufferAsksForTheSize) {
    // A null buffer with size 0 returns the size needed, terminator included.
    EXPECT_EQ(GetWindowsDirectoryA(nullptr, 0), kLength + 1);
}

TEST(WindowsFolder, IsTheWholePathWithoutTerminator) {
    const QString folder = Terminate::GetWindowsFolder();
    EXPECT_EQ(folder, QString::fromLatin1(kPath));
    EXPECT_EQ(folder.size(), static_cast<qsizetype>(kLength));
}

// Other folders standing in for the Windows directory.
class StoodIn : public ::testing::Test {
protected:
    void TearDown() override { win32::WindowsDirectory::instance().reset(); }
    static void standIn(const QString& native) {
        win32::WindowsDirectory::instance().standIn(native);
    }
};

TEST_F(StoodIn, TheRootIsTheDriveAlone) {
    standIn("/");
    char buffer[8] = "#######";
    // The root maps to "C:\", which is 3 characters and fits the 8-byte buffer.
    EXPECT_EQ(GetWindowsDirectoryA(buffer, sizeof buffer), 3u);
    EXPECT_STREQ(buffer, "C:\\");
    EXPECT_EQ(Terminate::GetWindowsFolder(), "C:\\");
}

TEST_F(StoodIn, AFolderWithoutAWindowsPathFailsTheLookup) {
    standIn("etc");
    char buffer[16] = "untouched";
    // A relative native folder has no Windows path, so the lookup returns 0 even with room to
    // spare, and GetWindowsFolder gives an empty string.
    EXPECT_EQ(GetWindowsDirectoryA(buffer, sizeof buffer), 0u);
    EXPECT_STREQ(buffer, "untouched");
    EXPECT_EQ(GetWindowsDirectoryA(nullptr, 0), 0u);
    EXPECT_EQ(Terminate::GetWindowsFolder(), "");
}

// The first buffer holds 512 bytes; a longer path takes a second call with the
// size the first one asked for.
TEST_F(StoodIn, APathLongerThanTheFirstBufferIsReadWhole) {
    // The Windows path is "C:\" plus length-3 characters, so it has length characters in all. At
    // 511 characters it fits 512 bytes with its NUL; at 512 it needs 513 bytes.
    for (const int length : {508, 509, 510, 511, 512, 600}) {
        const QString folder(length - 3, u'x');
        standIn("/" + folder);
        EXPECT_EQ(Terminate::GetWindowsFolder(), "C:\\" + folder) << length << " characters";
    }
}

}  // namespace
