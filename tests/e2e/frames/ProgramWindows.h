#pragma once

#include <xcb/xcb.h>

#include <QRect>
#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "tests/e2e/watch/XcbFacts.h"

// The top-level windows of one process, as the X server maps and unmaps them:
// followed through their own structure events, which keep coming after a
// window manager has reparented them into its frames.
using xfacts::Micros;
using xfacts::monotonicMicros;

struct WindowEvent {
    Micros at{0};
    bool mapped{false};
    bool moved{false};  // a mapped window placed anew: only rect is news
    xcb_window_t window{0};
    std::string title;
    QRect rect;  // on the screen, the client area the program drew
};

class ProgramWindows {
public:
    using Listener = std::function<void(const WindowEvent&)>;

    ProgramWindows(xcb_connection_t* connection, std::uint32_t pid, Listener listener);

    // Follows what is there already: windows mapped now are reported as mapped.
    void start();
    // The process to follow, once known: its windows mapped by then are
    // reported as mapped now.
    void setPid(std::uint32_t pid);
    // One event from the server; false when it was none of ours.
    bool handle(const xcb_generic_event_t& event, Micros at);

private:
    struct Known {
        bool mapped{false};
        bool ours{false};
        bool identified{false};
        std::string title;
        QRect rect;
    };

    void follow(xcb_window_t window, bool fresh, Micros at);
    void identify(xcb_window_t window, Known& known);
    QRect placeOf(xcb_window_t window);
    void report(Micros at, bool mapped, xcb_window_t window);
    std::string property(xcb_window_t window, xcb_atom_t name, xcb_atom_t type);
    xcb_atom_t atom(const char* name);

    xcb_connection_t* m_connection;
    xcb_window_t m_root;
    std::uint32_t m_pid;
    Listener m_listener;
    xcb_atom_t m_netWmName;
    xcb_atom_t m_utf8;
    xcb_atom_t m_netWmPid;
    std::map<xcb_window_t, Known> m_windows;
};
