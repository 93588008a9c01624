#pragma once

#include "platform/win32/Types.h"

namespace win32 {

// Insert-after positions.
constexpr HWND HWND_TOP = 0;
constexpr HWND HWND_TOPMOST = static_cast<HWND>(-1);
constexpr HWND HWND_NOTOPMOST = static_cast<HWND>(-2);

constexpr UINT SWP_NOSIZE = 0x0001;
constexpr UINT SWP_NOMOVE = 0x0002;
constexpr UINT SWP_NOZORDER = 0x0004;
constexpr UINT SWP_NOACTIVATE = 0x0010;
constexpr UINT SWP_SHOWWINDOW = 0x0040;
constexpr UINT SWP_HIDEWINDOW = 0x0080;

// Moves, sizes and restacks one of the program's windows. Top-level windows
// take the topmost band (kept above ordinary windows); child windows are only
// restacked among their siblings. Fails with ERROR_INVALID_WINDOW_HANDLE for an
// unknown handle, ERROR_ACCESS_DENIED for another program's window and
// ERROR_INVALID_PARAMETER for an insert-after window.
BOOL SetWindowPos(HWND window, HWND insertAfter, int x, int y, int cx, int cy, UINT flags);

}  // namespace win32
