#pragma once

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

// One connection to the X server of the session under test, with what every
// part of the careless user needs from it: the root, atoms, and a way to let
// go of the errors that acting on vanishing windows is bound to cause.
namespace careless {

template <typename T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

template <typename T>
Reply<T> owned(T* raw) {
    return Reply<T>{raw, &std::free};
}

class XConnection {
public:
    XConnection();
    ~XConnection();
    XConnection(const XConnection&) = delete;
    XConnection& operator=(const XConnection&) = delete;

    bool usable() const { return xcb_connection_has_error(m_connection) == 0; }
    xcb_connection_t* get() const { return m_connection; }
    xcb_window_t root() const { return m_screen->root; }
    int screenWidth() const { return m_screen->width_in_pixels; }
    int screenHeight() const { return m_screen->height_in_pixels; }
    int fileDescriptor() const { return xcb_get_file_descriptor(m_connection); }

    xcb_atom_t atom(const char* name);

    // Throws away whatever the server sent unasked: we select no events, so
    // these are errors from requests about windows that went away meanwhile,
    // which a user acting at random cannot avoid. False once the server is gone.
    bool drain();

private:
    xcb_connection_t* m_connection;
    const xcb_screen_t* m_screen{nullptr};
};

}  // namespace careless
