#include "platform/win32/PointerQuery.h"

#include <QApplication>
#include <QCursor>
#include <QWidget>
#include <algorithm>
#include <cstring>

#include "platform/win32/LastError.h"
#include "platform/win32/WindowTable.h"
#include "platform/x11/Connection.h"
#include "platform/x11/PointerWindow.h"

namespace win32 {

namespace {

// The nearest widget at or above this one that has a handle.
HWND handleAbove(const QWidget* widget) {
    const WindowTable& table = WindowTable::instance();
    for (; widget != nullptr; widget = widget->parentWidget()) {
        if (const HWND handle = table.find(widget); handle != 0) {
            return handle;
        }
        if (widget->isWindow()) {
            break;
        }
    }
    return 0;
}

// The deepest of our widgets at a global point inside this one.
const QWidget* deepestWidgetAt(const QWidget* widget, QPoint global) {
    const QWidget* child = widget->childAt(widget->mapFromGlobal(global));
    return child != nullptr ? child : widget;
}

std::optional<DisplayView>& chosenView() {
    static std::optional<DisplayView> view;
    return view;
}

// The X server's view, or nothing where Qt runs without X.
std::optional<DisplayView> displayView() {
    if (chosenView()) {
        return chosenView();
    }
    if (!x11::available()) {
        return std::nullopt;
    }
    return DisplayView{x11::windowsAt, x11::wmClassOf};
}

}  // namespace

void useDisplayView(std::optional<DisplayView> view) {
    chosenView() = std::move(view);
}

BOOL GetCursorPos(POINT* point) {
    if (point == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const QPoint pos = QCursor::pos();
    point->x = pos.x();
    point->y = pos.y();
    return TRUE;
}

HWND WindowFromPoint(POINT point) {
    const QPoint global{point.x, point.y};
    const std::optional<DisplayView> display = displayView();
    if (!display) {
        // Without a display server only our own windows are known.
        return handleAbove(QApplication::widgetAt(global));
    }
    // The display server knows what is really in front at that point, foreign
    // windows included; our own widgets are then found inside our window.
    const std::vector<std::uint32_t> chain = display->windowsAt(global);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if (const QWidget* own = QWidget::find(static_cast<WId>(*it))) {
            return handleAbove(deepestWidgetAt(own, global));
        }
    }
    // Under a window manager the deepest window that names a class is the
    // client window, not its frame.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if (const std::optional<QString> className = display->classOf(*it)) {
            return WindowTable::instance().handleOfForeign(*it, *className);
        }
    }
    return 0;
}

int GetClassNameA(HWND window, char* buffer, int count) {
    const WindowTable& table = WindowTable::instance();
    if (!table.isWindow(window)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    if (buffer == nullptr || count <= 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    const QByteArray name = table.className(window).toLocal8Bit();
    const int copied = std::min(static_cast<int>(name.size()), count - 1);
    std::memcpy(buffer, name.constData(), static_cast<std::size_t>(copied));
    buffer[copied] = '\0';
    return copied;
}

}  // namespace win32
