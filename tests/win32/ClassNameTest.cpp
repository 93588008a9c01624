/*
 * Checks the emulated GetClassNameA against handles that the window table gives out for widgets
 * and for foreign windows. It covers how much of the registered class name fits a given count,
 * what an unknown handle or a destroyed widget's handle yields, and that a foreign window keeps
 * one handle. Each handle carries the class name it was registered with, and GetClassNameA reads
 * that name back.
 */
#include <gtest/gtest.h>

#include <QWidget>
#include <string>
#include <vector>

#include "platform/win32/LastError.h"
#include "platform/win32/PointerQuery.h"
#include "platform/win32/WindowTable.h"

namespace {

// One count, the number of characters GetClassNameA should report, and the text the buffer should
// then hold.
struct CountCase {
    int count;
    int copied;
    const char* text;
};

class ClassNameCount : public ::testing::TestWithParam<CountCase> {
protected:
    QWidget m_picture;
    // Members are built in declaration order, so m_picture already exists when its handle is taken
    // here.
    win32::HWND m_handle{
        win32::WindowTable::instance().handleOf(&m_picture, QStringLiteral("FormsPictureBox"))};
};

TEST_P(ClassNameCount, CopiesAtMostCountLessOneAndANul) {
    const CountCase& c = GetParam();
    // The buffer has one byte more than count and is filled with '#', so any write at index count
    // shows. For example, count 6 copies "Forms" and a NUL at index 5, and index 6 stays '#'.
    std::vector<char> buffer(static_cast<std::size_t>(c.count) + 1, '#');
    EXPECT_EQ(win32::GetClassNameA(m_handle, buffer.data(), c.count), c.copied);
    EXPECT_STREQ(buffer.data(), c.text);
    EXPECT_EQ(buffer[static_cast<std::size_t>(c.count)], '#') << "wrote past count";
}

// "FormsPictureBox" has 15 characters.
INSTANTIATE_TEST_SUITE_P(
    Counts, ClassNameCount,
    ::testing::Values(CountCase{255, 15, "FormsPictureBox"}, CountCase{16, 15, "FormsPictureBox"},
                      CountCase{15, 14, "FormsPictureBo"}, CountCase{6, 5, "Forms"},
                      CountCase{2, 1, "F"}, CountCase{1, 0, ""}),
    [](const auto& info) { return "Count" + std::to_string(info.param.count); });

TEST(ClassName, UnknownHandleCopiesNothing) {
    char buffer[16] = "untouched";
    win32::SetLastError(0);
    // A handle the table does not know returns 0 and sets ERROR_INVALID_WINDOW_HANDLE, and the
    // buffer is left as it was.
    EXPECT_EQ(win32::GetClassNameA(0x4, buffer, 16), 0);
    EXPECT_EQ(win32::GetLastError(), win32::ERROR_INVALID_WINDOW_HANDLE);
    EXPECT_STREQ(buffer, "untouched");
}

TEST(ClassName, DiesWithItsWidget) {
    win32::HWND handle = 0;
    {
        QWidget picture;
        handle =
            win32::WindowTable::instance().handleOf(&picture, QStringLiteral("FormsPictureBox"));
        char buffer[32];
        // The handle is valid only while its widget lives: inside the block it reads 15
        // characters, and after the widget is destroyed it reads 0.
        EXPECT_EQ(win32::GetClassNameA(handle, buffer, 32), 15);
    }
    char buffer[32];
    EXPECT_EQ(win32::GetClassNameA(handle, buffer, 32), 0);
}

TEST(ClassName, ForeignWindowKeepsItsClass) {
    auto& table = win32::WindowTable::instance();
    const win32::HWND handle = table.handleOfForeign(0x3e00007, QStringLiteral("XTerm"));
    char buffer[256];
    EXPECT_EQ(win32::GetClassNameA(handle, buffer, 255), 5);
    EXPECT_STREQ(buffer, "XTerm");
    // Asking again for the same window id and class gives back the same handle. forget then drops
    // it from the shared table, so later tests do not find it.
    EXPECT_EQ(table.handleOfForeign(0x3e00007, QStringLiteral("XTerm")), handle);
    table.forget(handle);
}

}  // namespace
