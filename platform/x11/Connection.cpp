#include "platform/x11/Connection.h"

#include <sys/socket.h>
#include <xcb/xcb.h>

#include <QtGui/qguiapplication_platform.h>
#include <QGuiApplication>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace x11 {

xcb_connection_t* connection() {
    auto* app = qGuiApp;
    if (app == nullptr) {
        return nullptr;
    }
    auto* native = app->nativeInterface<QNativeInterface::QX11Application>();
    return native != nullptr ? native->connection() : nullptr;
}

bool available() {
    return connection() != nullptr;
}

void widenSendBuffer() {
    xcb_connection_t* c = connection();
    if (c == nullptr) {
        return;
    }
    // A Unix socket takes more from its writer only while less than a quarter
    // of its send buffer waits for the reader: 53 KB by default, less than
    // one of the clip's frames, so that each frame would put the program to
    // sleep until the server has read the one before. The kernel caps the
    // size asked for at the system's limit, which is enough; failing leaves
    // the default.
    const int bytes = 1 << 20;
    setsockopt(xcb_get_file_descriptor(c), SOL_SOCKET, SO_SNDBUF, &bytes, sizeof bytes);
}

WindowId rootWindow() {
    xcb_connection_t* c = connection();
    if (c == nullptr) {
        return 0;
    }
    // Qt opens the default screen of $DISPLAY; the first root is that screen's
    // on the single-screen servers that Xvfb and XWayland give.
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    return screen != nullptr ? screen->root : 0;
}

namespace {

// An atom keeps its number for the server's life, and every lookup is a
// round trip: the window services ask for the same few on every hand-over.
std::map<std::string, Atom, std::less<>>& knownAtoms() {
    static std::map<std::string, Atom, std::less<>> known;
    return known;
}

}  // namespace

Atom atom(const char* name) {
    xcb_connection_t* c = connection();
    if (c == nullptr) {
        return 0;
    }
    auto& known = knownAtoms();
    if (const auto it = known.find(std::string_view(name)); it != known.end()) {
        return it->second;
    }
    const auto cookie = xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
    const Reply<xcb_intern_atom_reply_t> reply{xcb_intern_atom_reply(c, cookie, nullptr)};
    const Atom value = reply ? reply->atom : 0;
    if (value != 0) {
        known.emplace(name, value);
    }
    return value;
}

void atomsAhead(std::initializer_list<const char*> names) {
    xcb_connection_t* c = connection();
    if (c == nullptr) {
        return;
    }
    // Every question goes out before the first answer is awaited.
    std::vector<std::pair<const char*, xcb_intern_atom_cookie_t>> asked;
    for (const char* name : names) {
        if (!knownAtoms().contains(std::string_view(name))) {
            asked.emplace_back(
                name, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name));
        }
    }
    for (const auto& [name, cookie] : asked) {
        const Reply<xcb_intern_atom_reply_t> reply{xcb_intern_atom_reply(c, cookie, nullptr)};
        if (reply && reply->atom != 0) {
            knownAtoms().emplace(name, reply->atom);
        }
    }
}

void flush() {
    if (xcb_connection_t* c = connection()) {
        xcb_flush(c);
    }
}

WindowId selectionOwner(const char* selection) {
    xcb_connection_t* c = connection();
    if (c == nullptr) {
        return 0;
    }
    const auto cookie = xcb_get_selection_owner(c, atom(selection));
    const Reply<xcb_get_selection_owner_reply_t> reply{
        xcb_get_selection_owner_reply(c, cookie, nullptr)};
    return reply ? reply->owner : 0;
}

std::optional<QByteArray> property(WindowId window, Atom name, Atom type) {
    xcb_connection_t* c = connection();
    if (c == nullptr || window == 0) {
        return std::nullopt;
    }
    const auto cookie = xcb_get_property(c, 0, window, name, type, 0, 4096);
    const Reply<xcb_get_property_reply_t> reply{xcb_get_property_reply(c, cookie, nullptr)};
    if (!reply || reply->type == XCB_NONE ||
        (type != XCB_GET_PROPERTY_TYPE_ANY && reply->type != type)) {
        return std::nullopt;
    }
    const auto* data = static_cast<const char*>(xcb_get_property_value(reply.get()));
    return QByteArray(data, xcb_get_property_value_length(reply.get()));
}

}  // namespace x11
