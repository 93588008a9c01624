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

}  // namespace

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
    if (!x11::available()) {
        // Without X only our own windows are known.
        return handleAbove(QApplication::widgetAt(global));
    }
    // The X server knows what is really in front at that point, foreign
    // windows included; our own widgets are then found inside our X window.
    const std::vector<std::uint32_t> chain = x11::windowsAt(global);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if (const QWidget* own = QWidget::find(static_cast<WId>(*it))) {
            return handleAbove(deepestWidgetAt(own, global));
        }
    }
    QString className;
    const std::uint32_t foreign = x11::deepestClientWindowAt(global, &className);
    return foreign != 0 ? WindowTable::instance().handleOfForeign(foreign, className) : 0;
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
