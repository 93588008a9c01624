/*
 * Emulates SetWindowPos over widgets known to WindowTable. Checks run first, then the steps apply
 * in a fixed order: move, resize, hide, restack, show. Top-level windows restack through
 * x11::ManagedWindow; child widgets restack through Qt's raise and lower among their siblings.
 */
#include "platform/win32/WindowPlacement.h"

#include <QWidget>

#include "platform/win32/LastError.h"
#include "platform/win32/WindowTable.h"
#include "platform/x11/ManagedWindow.h"

namespace win32 {

namespace {

BOOL fail(DWORD code) {
    SetLastError(code);
    return FALSE;
}

void restackTopLevel(QWidget* widget, HWND insertAfter, bool activate) {
    x11::ManagedWindow& state = x11::ManagedWindow::of(widget);
    // HWND_TOP falls to the default case and brings the window to the front, activating it unless
    // SWP_NOACTIVATE is given.
    switch (insertAfter) {
        case HWND_TOPMOST:
            state.setKeptAbove(true);
            break;
        case HWND_NOTOPMOST:
            state.setKeptAbove(false);
            break;
        default:
            state.bringToFront(activate);
            break;
    }
}

void restackChild(QWidget* widget, HWND insertAfter) {
    // Both HWND_TOP and HWND_TOPMOST raise a child; only HWND_NOTOPMOST lowers it.
    if (insertAfter == HWND_NOTOPMOST) {
        widget->lower();
    } else {
        widget->raise();
    }
}

}  // namespace

BOOL SetWindowPos(HWND window, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
    const WindowTable& table = WindowTable::instance();
    if (!table.isWindow(window)) {
        return fail(ERROR_INVALID_WINDOW_HANDLE);
    }
    QWidget* widget = table.widget(window);
    if (widget == nullptr) {
        return fail(ERROR_ACCESS_DENIED);
    }
    const bool special =
        insertAfter == HWND_TOP || insertAfter == HWND_TOPMOST || insertAfter == HWND_NOTOPMOST;
    // The insert-after check applies only when restacking is asked for. With SWP_NOZORDER any
    // value passes; without it, 0x10014 fails here before anything moves.
    if (!(flags & SWP_NOZORDER) && !special) {
        return fail(ERROR_INVALID_PARAMETER);
    }
    if (!(flags & SWP_NOMOVE)) {
        widget->move(x, y);
    }
    if (!(flags & SWP_NOSIZE)) {
        // Negative sizes clamp to 0, so cx = -5 gives width 0.
        widget->resize(qMax(0, cx), qMax(0, cy));
    }
    if (flags & SWP_HIDEWINDOW) {
        widget->hide();
    }
    if (!(flags & SWP_NOZORDER)) {
        if (widget->isWindow()) {
            restackTopLevel(widget, insertAfter, !(flags & SWP_NOACTIVATE));
        } else {
            restackChild(widget, insertAfter);
        }
    }
    // Show comes after hide and restack, so if both SWP_HIDEWINDOW and SWP_SHOWWINDOW are set the
    // window ends up shown.
    if (flags & SWP_SHOWWINDOW) {
        widget->show();
    }
    return TRUE;
}

}  // namespace win32
