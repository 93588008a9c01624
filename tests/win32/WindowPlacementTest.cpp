/*
 * Checks the emulated SetWindowPos on window-table handles, and Terminate::KeepOnTop. HWND_TOPMOST
 * and HWND_NOTOPMOST turn the X keep-above state of a top-level window on and off. The SWP flags
 * decide whether to move, resize, show or hide the window. A child handle is restacked among its
 * siblings instead of raising its form.
 */
#include "platform/win32/WindowPlacement.h"

#include <gtest/gtest.h>

#include <QWidget>

#include "app/Terminate.h"
#include "platform/win32/LastError.h"
#include "platform/win32/WindowTable.h"
#include "platform/x11/ManagedWindow.h"

namespace {

using namespace win32;

class WindowPlacement : public ::testing::Test {
protected:
    QWidget m_window;
    HWND m_handle{WindowTable::instance().handleOf(&m_window, QStringLiteral("FormsForm"))};
};

// KeepOnTop on a hidden window records keep-above without showing, moving or resizing it.
TEST_F(WindowPlacement, KeepOnTopLeavesAHiddenWindowHidden) {
    m_window.setGeometry(40, 50, 200, 100);
    Terminate::KeepOnTop(m_handle);
    EXPECT_FALSE(m_window.isVisible());
    EXPECT_TRUE(x11::ManagedWindow::isKeptAbove(&m_window));
    EXPECT_EQ(m_window.geometry(), QRect(40, 50, 200, 100));
    m_window.show();
    EXPECT_TRUE(x11::ManagedWindow::isKeptAbove(&m_window)) << "the wish outlives the show";
}

TEST_F(WindowPlacement, NotTopmostUndoesTopmost) {
    SetWindowPos(m_handle, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    // HWND_NOTOPMOST clears the keep-above state that HWND_TOPMOST set.
    EXPECT_EQ(SetWindowPos(m_handle, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE), TRUE);
    EXPECT_FALSE(x11::ManagedWindow::isKeptAbove(&m_window));
}

TEST_F(WindowPlacement, MovesAndSizesUnlessTold) {
    m_window.setGeometry(10, 10, 100, 100);
    // SWP_NOSIZE keeps 100x100 while the window moves to 30,40. SWP_NOMOVE then keeps 30,40 while
    // the size becomes 250x120. HWND_TOP never sets keep-above.
    SetWindowPos(m_handle, HWND_TOP, 30, 40, 0, 0, SWP_NOSIZE);
    EXPECT_EQ(m_window.geometry(), QRect(30, 40, 100, 100));
    SetWindowPos(m_handle, HWND_TOP, 0, 0, 250, 120, SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_EQ(m_window.geometry(), QRect(30, 40, 250, 120));
    EXPECT_FALSE(x11::ManagedWindow::isKeptAbove(&m_window));
}

TEST_F(WindowPlacement, ShowAndHideFlags) {
    SetWindowPos(m_handle, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
    EXPECT_TRUE(m_window.isVisible());
    SetWindowPos(m_handle, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_HIDEWINDOW);
    EXPECT_FALSE(m_window.isVisible());
}

TEST_F(WindowPlacement, RefusesWhatItCannotPlace) {
    SetLastError(0);
    // An unknown handle fails with ERROR_INVALID_WINDOW_HANDLE.
    EXPECT_EQ(SetWindowPos(0x10, HWND_TOPMOST, 0, 0, 0, 0, 3), FALSE);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);

    QWidget other;
    const HWND otherHandle = WindowTable::instance().handleOf(&other, QStringLiteral("FormsForm"));
    // Placing a window after another top-level window is refused with ERROR_INVALID_PARAMETER, and
    // keep-above stays unset.
    EXPECT_EQ(SetWindowPos(m_handle, otherHandle, 0, 0, 0, 0, 3), FALSE);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    EXPECT_FALSE(x11::ManagedWindow::isKeptAbove(&m_window));
}

TEST_F(WindowPlacement, ChildWindowsRestackAmongSiblings) {
    auto* first = new QWidget(&m_window);
    auto* second = new QWidget(&m_window);
    const HWND handle = WindowTable::instance().handleOf(first, QStringLiteral("FormsPictureBox"));
    // HWND_TOPMOST on a child moves it to the end of its parent's children, after second. second
    // exists only to be passed over.
    EXPECT_EQ(SetWindowPos(handle, HWND_TOPMOST, 0, 0, 0, 0, 3), TRUE);
    EXPECT_EQ(m_window.children().last(), first);
    EXPECT_FALSE(x11::ManagedWindow::isKeptAbove(&m_window))
        << "a control does not make its form topmost";
    (void)second;
}

}  // namespace
