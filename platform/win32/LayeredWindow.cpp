/*
 * Emulates Win32 layered-window calls on the program's own widgets. SetWindowLongA stores the
 * extended style in WindowTable, and SetLayeredWindowAttributes reads that style back before
 * setting opacity through x11::Translucency. So WS_EX_LAYERED must be set first, and clearing it
 * again makes the window opaque. ownWindow is the gate both calls share.
 */
#include "platform/win32/LayeredWindow.h"

#include <QWidget>

#include "platform/win32/LastError.h"
#include "platform/win32/WindowTable.h"
#include "platform/x11/Translucency.h"

namespace win32 {

namespace {

// The window must be ours; sets the last error and answers nullptr otherwise.
QWidget* ownWindow(HWND window) {
    const WindowTable& table = WindowTable::instance();
    // A dead or unknown handle fails here; a live foreign X window passes isWindow but has no
    // widget, so it fails below with ERROR_ACCESS_DENIED.
    if (!table.isWindow(window)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    QWidget* widget = table.widget(window);
    if (widget == nullptr) {
        SetLastError(ERROR_ACCESS_DENIED);
    }
    return widget;
}

}  // namespace

LONG SetWindowLongA(HWND window, int index, LONG value) {
    QWidget* widget = ownWindow(window);
    if (widget == nullptr) {
        return 0;
    }
    if (index != GWL_EXSTYLE) {
        SetLastError(ERROR_INVALID_INDEX);
        return 0;
    }
    WindowTable& table = WindowTable::instance();
    const LONG previous = table.exStyle(window);
    table.setExStyle(window, value);
    // Only the layered-to-plain transition touches opacity. For example, previous 0x80000 and
    // value 0 resets alpha to 255, while setting the bit leaves the window drawn as before.
    if ((previous & WS_EX_LAYERED) && !(value & WS_EX_LAYERED)) {
        // No longer layered: drawn opaque again, as an ordinary window.
        x11::Translucency::of(widget).setAlpha(255);
    }
    return previous;
}

BOOL SetLayeredWindowAttributes(HWND window, COLORREF key, BYTE alpha, DWORD flags) {
    (void)key;
    QWidget* widget = ownWindow(window);
    if (widget == nullptr) {
        return FALSE;
    }
    if (!(WindowTable::instance().exStyle(window) & WS_EX_LAYERED) || !widget->isWindow()) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (flags & LWA_COLORKEY) {
        SetLastError(ERROR_NOT_SUPPORTED);
        return FALSE;
    }
    // With flags 0 (no LWA_ALPHA) the window is drawn at 255, which is fully opaque.
    x11::Translucency::of(widget).setAlpha((flags & LWA_ALPHA) ? alpha : 255);
    SetLastError(ERROR_SUCCESS);
    return TRUE;
}

}  // namespace win32
