/*
 * Follows the top-level windows of an X server over XCB and reports to the listener each map,
 * unmap and move of those whose _NET_WM_PID equals the given pid, with title and place in root
 * coordinates. start() selects substructure events on the root and takes up the windows already
 * there; follow() then selects structure events on each root child, so its events arrive both
 * through the root and itself, and handle() keeps for map, unmap, configure and destroy only the
 * copy the window itself receives. m_windows holds each window's known state, which dedupes
 * reports and caches identity, title and last rect.
 */
#include "ProgramWindows.h"

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>

using xfacts::Reply;

ProgramWindows::ProgramWindows(xcb_connection_t* connection, std::uint32_t pid, Listener listener)
    : m_connection{connection},
      m_root{xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root},
      m_pid{pid},
      m_listener{std::move(listener)},
      m_netWmName{atom("_NET_WM_NAME")},
      m_utf8{atom("UTF8_STRING")},
      m_netWmPid{atom("_NET_WM_PID")} {}

xcb_atom_t ProgramWindows::atom(const char* name) {
    return xfacts::internAtom(m_connection, name);
}

void ProgramWindows::start() {
    const std::uint32_t rootMask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(m_connection, m_root, XCB_CW_EVENT_MASK, &rootMask);
    Reply<xcb_query_tree_reply_t> tree{
        xcb_query_tree_reply(m_connection, xcb_query_tree(m_connection, m_root), nullptr),
        &std::free};
    // A failed query leaves windows already there unfollowed.
    if (tree) {
        const xcb_window_t* children = xcb_query_tree_children(tree.get());
        for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
            follow(children[i], true, monotonicMicros());
        }
    }
    xcb_flush(m_connection);
}

void ProgramWindows::setPid(std::uint32_t pid) {
    m_pid = pid;
    const Micros now = monotonicMicros();
    for (auto& [window, known] : m_windows) {
        // Clearing mapped first makes report() treat each mapped window as newly mapped: it is
        // identified under the new pid and, if ours, reported now.
        known.identified = false;
        if (known.mapped) {
            known.mapped = false;
            report(now, true, window);
        }
    }
}

void ProgramWindows::follow(xcb_window_t window, bool fresh, Micros at) {
    const std::uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    xcb_change_window_attributes(m_connection, window, XCB_CW_EVENT_MASK, &mask);
    Reply<xcb_get_window_attributes_reply_t> attributes{
        xcb_get_window_attributes_reply(m_connection,
                                        xcb_get_window_attributes(m_connection, window), nullptr),
        &std::free};
    // A window gone by now is not recorded, so handle() ignores its later events.
    if (!attributes) {
        return;
    }
    Known& known = m_windows[window];
    known.mapped = attributes->map_state != XCB_MAP_STATE_UNMAPPED;
    // Mapped before our mask took effect: its map event went by unseen.
    if (fresh && known.mapped) {
        known.mapped = false;
        report(at, true, window);
    }
}

void ProgramWindows::identify(xcb_window_t window, Known& known) {
    if (known.identified) {
        return;
    }
    known.identified = true;
    const std::string pidBytes = property(window, m_netWmPid, XCB_ATOM_CARDINAL);
    std::uint32_t pid = 0;
    // _NET_WM_PID must be exactly one 32-bit value, else pid stays 0; a zero m_pid claims no
    // window.
    if (pidBytes.size() == sizeof pid) {
        std::memcpy(&pid, pidBytes.data(), sizeof pid);
    }
    known.ours = m_pid != 0 && pid == m_pid;
    known.title = property(window, m_netWmName, m_utf8);
    // Falls back to WM_NAME when _NET_WM_NAME is absent or empty.
    if (known.title.empty()) {
        known.title = property(window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING);
    }
}

QRect ProgramWindows::placeOf(xcb_window_t window) {
    Reply<xcb_get_geometry_reply_t> geometry{
        xcb_get_geometry_reply(m_connection, xcb_get_geometry(m_connection, window), nullptr),
        &std::free};
    Reply<xcb_translate_coordinates_reply_t> origin{
        xcb_translate_coordinates_reply(
            m_connection, xcb_translate_coordinates(m_connection, window, m_root, 0, 0), nullptr),
        &std::free};
    // Size from the geometry, origin in root coordinates; either reply missing gives an empty
    // rect.
    if (!geometry || !origin) {
        return {};
    }
    return {origin->dst_x, origin->dst_y, geometry->width, geometry->height};
}

void ProgramWindows::report(Micros at, bool mapped, xcb_window_t window) {
    Known& known = m_windows[window];
    // A report matching the known state is dropped, so a destroy after an unmap adds nothing;
    // identity is looked up at the first change.
    if (known.mapped == mapped) {
        return;
    }
    known.mapped = mapped;
    identify(window, known);
    if (!known.ours) {
        return;
    }
    if (mapped) {
        // Where it was mapped: by the unmap a window manager may have moved
        // its frame away already.
        known.rect = placeOf(window);
    }
    // Unmaps carry the rect of the map or the last move.
    m_listener({at, mapped, false, window, known.title, known.rect});
}

bool ProgramWindows::handle(const xcb_generic_event_t& event, Micros at) {
    // The high bit flags events sent by a client; masking it handles those alike.
    switch (event.response_type & 0x7f) {
        case XCB_CREATE_NOTIFY: {
            const auto& e = reinterpret_cast<const xcb_create_notify_event_t&>(event);
            // Only root children are followed; deeper windows are never tracked.
            if (e.parent == m_root) {
                follow(e.window, false, at);
            }
            return true;
        }
        case XCB_MAP_NOTIFY: {
            const auto& e = reinterpret_cast<const xcb_map_notify_event_t&>(event);
            // Root children arrive twice: through the root and themselves.
            if (e.event == e.window && m_windows.contains(e.window)) {
                report(at, true, e.window);
            }
            return true;
        }
        case XCB_UNMAP_NOTIFY: {
            const auto& e = reinterpret_cast<const xcb_unmap_notify_event_t&>(event);
            if (e.event == e.window && m_windows.contains(e.window)) {
                report(at, false, e.window);
            }
            return true;
        }
        case XCB_CONFIGURE_NOTIFY: {
            // Window managers place a window after they map it, and tell it
            // where its frame went with a configure of its own.
            const auto& e = reinterpret_cast<const xcb_configure_notify_event_t&>(event);
            const auto known = m_windows.find(e.window);
            if (e.event == e.window && known != m_windows.end() && known->second.mapped &&
                known->second.ours) {
                // Only mapped windows of the program; sent with moved set, for HandOver::add() to
                // fold into the map's rect.
                known->second.rect = placeOf(e.window);
                m_listener({at, true, true, e.window, known->second.title, known->second.rect});
            }
            return true;
        }
        case XCB_DESTROY_NOTIFY: {
            const auto& e = reinterpret_cast<const xcb_destroy_notify_event_t&>(event);
            if (e.event == e.window && m_windows.contains(e.window)) {
                // Reports an unmap if still mapped, then forgets the window.
                report(at, false, e.window);
                m_windows.erase(e.window);
            }
            return true;
        }
        default:
            // Other events are left for the caller.
            return false;
    }
}

std::string ProgramWindows::property(xcb_window_t window, xcb_atom_t name, xcb_atom_t type) {
    return xfacts::property(m_connection, window, name, type);
}
