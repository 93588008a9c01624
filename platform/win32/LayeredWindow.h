#pragma once

#include <cstdint>

#include "platform/win32/Types.h"

namespace win32 {

using BYTE = std::uint8_t;
using COLORREF = DWORD;

constexpr int GWL_EXSTYLE = -20;
constexpr LONG WS_EX_LAYERED = 0x80000;
constexpr DWORD LWA_COLORKEY = 0x1;
constexpr DWORD LWA_ALPHA = 0x2;

// The extended style of one of the program's windows, replaced whole (the
// caller combines bits itself); returns the previous style. Only GWL_EXSTYLE
// is kept: other indexes fail with ERROR_INVALID_INDEX. Success leaves the
// last-error code alone, so a previous style of 0 reads like a failure unless
// the caller clears the code first, as with the system call.
LONG SetWindowLongA(HWND window, int index, LONG value);

// Opacity of a layered top-level window: LWA_ALPHA draws it with alpha / 255.
// The last-error code is 0 on success, ERROR_INVALID_WINDOW_HANDLE for an
// unknown handle, ERROR_INVALID_PARAMETER when the window is not layered (or is
// a child window), ERROR_NOT_SUPPORTED for a colour key.
BOOL SetLayeredWindowAttributes(HWND window, COLORREF key, BYTE alpha, DWORD flags);

}  // namespace win32
