#pragma once

#include "platform/win32/Types.h"

namespace win32 {

// The pointer's position in screen coordinates.
BOOL GetCursorPos(POINT* point);

// The window at a point of the screen: the program's own control or form
// there, else the deepest foreign X window that names a class (given a handle
// on first sight); 0 where there is none.
HWND WindowFromPoint(POINT point);

// The window's class name: a runtime class for the program's own windows,
// the WM_CLASS class of a foreign one. Copies at most count - 1 characters and
// a NUL; returns the number copied, or 0 for an unknown handle.
int GetClassNameA(HWND window, char* buffer, int count);

}  // namespace win32
