#pragma once

#include <xcb/xcb.h>

#include <array>
#include <cstdint>

#include "XConnection.h"

// What a pager, a taskbar or a tool like wmctrl and xdotool asks the window
// manager to do with a client window, sent the way those tools send it.
namespace careless {

class WindowRequests {
public:
    explicit WindowRequests(XConnection& x);

    // _NET_CLOSE_WINDOW, as `wmctrl -c` does.
    void close(xcb_window_t window);
    // ICCCM WM_CHANGE_STATE to IconicState, as `xdotool windowminimize` does.
    void minimise(xcb_window_t window);
    // _NET_ACTIVE_WINDOW from a pager (source 2), which may also de-iconify.
    void activate(xcb_window_t window);
    // A configure request on the client, as `xdotool windowsize` does; the
    // manager sees it as a ConfigureRequest and decides.
    void configureSize(xcb_window_t window, std::uint16_t width, std::uint16_t height);
    // _NET_MOVERESIZE_WINDOW with only width and height, from a pager.
    void moveResize(xcb_window_t window, std::uint16_t width, std::uint16_t height);

private:
    void sendToRoot(xcb_window_t window, xcb_atom_t type, const std::array<std::uint32_t, 5>& data);

    XConnection& m_x;
    xcb_atom_t m_closeWindow;
    xcb_atom_t m_changeState;
    xcb_atom_t m_activeWindow;
    xcb_atom_t m_moveResize;
};

}  // namespace careless
