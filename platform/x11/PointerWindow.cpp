#include "platform/x11/PointerWindow.h"

#include <xcb/xcb.h>

#include <QByteArrayList>
#include <cstdlib>

#include "platform/x11/Connection.h"

namespace x11 {

std::vector<std::uint32_t> windowsAt(QPoint global) {
    std::vector<std::uint32_t> chain;
    xcb_connection_t* c = connection();
    const WindowId root = rootWindow();
    if (c == nullptr || root == 0) {
        return chain;
    }
    // translate_coordinates names the mapped child under a point at each level;
    // bounded, in case a window is reparented under us while walking.
    WindowId parent = root;
    for (int depth = 0; depth < 64; ++depth) {
        const auto cookie = xcb_translate_coordinates(
            c, root, parent, static_cast<int16_t>(global.x()), static_cast<int16_t>(global.y()));
        xcb_translate_coordinates_reply_t* reply =
            xcb_translate_coordinates_reply(c, cookie, nullptr);
        const WindowId child = reply != nullptr ? reply->child : 0;
        std::free(reply);
        if (child == 0) {
            break;
        }
        chain.push_back(child);
        parent = child;
    }
    return chain;
}

std::optional<QString> wmClassOf(std::uint32_t window) {
    const auto bytes = property(window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING);
    if (!bytes) {
        return std::nullopt;
    }
    // Two NUL-terminated strings: the instance name, then the class.
    const QList<QByteArray> parts = bytes->split('\0');
    return parts.size() >= 2 ? QString::fromLatin1(parts.at(1)) : QString();
}

}  // namespace x11
