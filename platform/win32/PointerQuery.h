#pragma once

#include <QPoint>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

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

// What the display server tells of the screen: the windows that contain a
// point, from the root's child down to the deepest, and the class a window
// names, if any.
struct DisplayView {
    std::function<std::vector<std::uint32_t>(QPoint)> windowsAt;
    std::function<std::optional<QString>(std::uint32_t)> classOf;
};

// Tests stand in for the display server, which maps a window some time after
// the program shows it; nullopt returns to the X server, or to the program's
// own windows alone where there is none.
void useDisplayView(std::optional<DisplayView> view);

}  // namespace win32
