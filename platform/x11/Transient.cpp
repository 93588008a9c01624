/*
 * Writes or deletes WM_TRANSIENT_FOR on the top-level window directly over xcb, then flushes so
 * the manager sees it at once. Without an X connection it does nothing.
 */
#include "platform/x11/Transient.h"

#include <xcb/xcb.h>
#include <xcb/xproto.h>

#include <QWidget>

#include "platform/x11/Connection.h"

namespace x11 {

void setTransientFor(QWidget* window, QWidget* owner) {
    xcb_connection_t* c = connection();
    if (c == nullptr || window == nullptr) {
        return;
    }
    const auto id = static_cast<WindowId>(window->window()->winId());
    if (owner == nullptr) {
        xcb_delete_property(c, id, XCB_ATOM_WM_TRANSIENT_FOR);
    } else {
        const auto ownerId = static_cast<WindowId>(owner->window()->winId());
        // One 32-bit window id, replacing any earlier owner.
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, XCB_ATOM_WM_TRANSIENT_FOR,
                            XCB_ATOM_WINDOW, 32, 1, &ownerId);
    }
    flush();
}

}  // namespace x11
