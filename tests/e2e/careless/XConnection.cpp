/*
 * Opens the connection named by the environment and keeps its first screen, interns atoms on
 * request, and throws away queued events and errors.
 */
#include "XConnection.h"

#include <fcntl.h>

#include <cstring>

namespace careless {

// xcb_connect returns an error connection, not null, on failure; m_screen is set only when usable,
// so root and screen sizes need a usable connection.
XConnection::XConnection() : m_connection{xcb_connect(nullptr, nullptr)} {
    if (usable()) {
        m_screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
        // The program we start must not inherit our connection.
        ::fcntl(fileDescriptor(), F_SETFD, FD_CLOEXEC);
    }
}

XConnection::~XConnection() {
    xcb_disconnect(m_connection);
}

xcb_atom_t XConnection::atom(const char* name) {
    const auto cookie =
        xcb_intern_atom(m_connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
    const auto reply = owned(xcb_intern_atom_reply(m_connection, cookie, nullptr));
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

bool XConnection::drain() {
    while (xcb_generic_event_t* event = xcb_poll_for_event(m_connection)) {
        std::free(event);
    }
    return usable();
}

}  // namespace careless
