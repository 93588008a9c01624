#include <poll.h>
#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <QRect>
#include <QRegion>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "tests/e2e/watch/XcbFacts.h"

// Prints, one line each, when the screen first showed a top-level window
// after its map, and when it first showed the window's place without it
// after its unmap, stamped with CLOCK_MONOTONIC in microseconds at the
// moment the news is read:
//
//   <microseconds> shown|gone <window id> <_NET_WM_PID or 0> <title>
//
// A compositor draws the screen into a window of its own; the server reports
// each change of the root window's pixels (the Damage extension). A window is
// on the screen once the changes reported after it could be seen have covered
// all of its place, and gone once those reported after its unmap have. It can
// be seen once it is mapped and neither it nor the frame that the window
// manager put it in is wholly transparent (_NET_WM_WINDOW_OPACITY 0): a
// compositor redraws the place of a window mapped at opacity 0, and shows
// nothing new there. Without a compositor the server draws windows itself
// and this tells nothing.
// Top-level means a child of the root when it was created, as for
// x11-window-watch, whose lines these follow.
namespace {

using xfacts::Micros;
using xfacts::monotonicMicros;
using xfacts::Reply;

class FrameWatch {
public:
    explicit FrameWatch(xcb_connection_t* connection)
        : m_connection{connection},
          m_screen{xcb_setup_roots_iterator(xcb_get_setup(connection)).data},
          m_netWmName{atom("_NET_WM_NAME")},
          m_utf8{atom("UTF8_STRING")},
          m_netWmPid{atom("_NET_WM_PID")},
          m_opacity{atom("_NET_WM_WINDOW_OPACITY")} {}

    bool start() {
        const xcb_query_extension_reply_t* damage =
            xcb_get_extension_data(m_connection, &xcb_damage_id);
        if (damage == nullptr || damage->present == 0) {
            return false;
        }
        std::free(xcb_damage_query_version_reply(
            m_connection,
            xcb_damage_query_version(m_connection, XCB_DAMAGE_MAJOR_VERSION,
                                     XCB_DAMAGE_MINOR_VERSION),
            nullptr));
        m_damageEvent = static_cast<std::uint8_t>(damage->first_event + XCB_DAMAGE_NOTIFY);
        xcb_damage_create(m_connection, xcb_generate_id(m_connection), m_screen->root,
                          XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
        const std::uint32_t rootMask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(m_connection, m_screen->root, XCB_CW_EVENT_MASK, &rootMask);
        Reply<xcb_query_tree_reply_t> tree{
            xcb_query_tree_reply(m_connection, xcb_query_tree(m_connection, m_screen->root),
                                 nullptr),
            &std::free};
        if (tree) {
            const xcb_window_t* children = xcb_query_tree_children(tree.get());
            for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
                follow(children[i]);
            }
        }
        xcb_flush(m_connection);
        return true;
    }

    // Handles every queued event; false once the server has gone.
    bool drain() {
        while (xcb_generic_event_t* raw = xcb_poll_for_event(m_connection)) {
            const Micros at = monotonicMicros();
            std::unique_ptr<xcb_generic_event_t, decltype(&std::free)> event{raw, &std::free};
            handle(*event, at);
        }
        xcb_flush(m_connection);
        return xcb_connection_has_error(m_connection) == 0;
    }

private:
    struct Window {
        bool mapped{false};
        bool seen{false};                     // since its map
        xcb_window_t frame{XCB_WINDOW_NONE};  // its ancestor that is a child of the root
        QRegion place;                        // on the root, as it was mapped
        QRegion waiting;                      // of the place, what the screen has not redrawn since
        const char* news{nullptr};
        std::uint32_t pid{0};
        std::string title;
    };

    xcb_atom_t atom(const char* name) { return xfacts::internAtom(m_connection, name); }

    // A window id may be one that a client gone before had: it starts anew.
    void follow(xcb_window_t window) {
        m_windows[window] = Window{};
        // Window managers' frames are children of the root too: their
        // opacity is followed as well.
        const std::uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_change_window_attributes(m_connection, window, XCB_CW_EVENT_MASK, &mask);
        Reply<xcb_get_window_attributes_reply_t> attributes{
            xcb_get_window_attributes_reply(
                m_connection, xcb_get_window_attributes(m_connection, window), nullptr),
            &std::free};
        if (attributes) {
            m_windows[window].mapped = attributes->map_state != XCB_MAP_STATE_UNMAPPED;
        }
        readOpacity(window);
    }

    void readOpacity(xcb_window_t window) {
        const std::string value = property(window, m_opacity, XCB_ATOM_CARDINAL);
        std::uint32_t level = 0;
        if (value.size() == sizeof level) {
            std::memcpy(&level, value.data(), sizeof level);
        }
        if (value.size() == sizeof level && level == 0) {
            m_transparent.insert(window);
        } else {
            m_transparent.erase(window);
        }
    }

    xcb_window_t rootChildOf(xcb_window_t window) {
        for (;;) {
            Reply<xcb_query_tree_reply_t> tree{
                xcb_query_tree_reply(m_connection, xcb_query_tree(m_connection, window), nullptr),
                &std::free};
            if (!tree || tree->parent == m_screen->root || tree->parent == XCB_WINDOW_NONE) {
                return window;
            }
            window = tree->parent;
        }
    }

    bool canBeSeen(xcb_window_t window, const Window& w) const {
        return w.mapped && !m_transparent.contains(window) && !m_transparent.contains(w.frame);
    }

    // The window has just become one that can be seen, or not.
    void recheck(xcb_window_t window, Window& w) {
        if (!w.seen && canBeSeen(window, w)) {
            w.seen = true;
            await(w, "shown");
        }
    }

    void handle(const xcb_generic_event_t& event, Micros at) {
        const std::uint8_t type = event.response_type & 0x7f;
        if (type == m_damageEvent) {
            const auto& e = reinterpret_cast<const xcb_damage_notify_event_t&>(event);
            redrawn(QRect(e.area.x, e.area.y, e.area.width, e.area.height), at);
            return;
        }
        switch (type) {
            case XCB_CREATE_NOTIFY: {
                const auto& e = reinterpret_cast<const xcb_create_notify_event_t&>(event);
                if (e.parent == m_screen->root) {
                    follow(e.window);
                }
                break;
            }
            case XCB_MAP_NOTIFY: {
                const auto& e = reinterpret_cast<const xcb_map_notify_event_t&>(event);
                const auto known = m_windows.find(e.window);
                // Root children arrive twice: through the root and themselves.
                if (e.event == e.window && known != m_windows.end() && !known->second.mapped) {
                    Window& w = known->second;
                    w.mapped = true;
                    w.seen = false;
                    w.place = placeOf(e.window);
                    w.frame = rootChildOf(e.window);
                    readTitle(e.window, w);
                    recheck(e.window, w);
                }
                break;
            }
            case XCB_PROPERTY_NOTIFY: {
                const auto& e = reinterpret_cast<const xcb_property_notify_event_t&>(event);
                if (e.atom != m_opacity) {
                    break;
                }
                readOpacity(e.window);
                for (auto& [window, w] : m_windows) {
                    if (window == e.window || w.frame == e.window) {
                        recheck(window, w);
                    }
                }
                break;
            }
            case XCB_UNMAP_NOTIFY:
            case XCB_DESTROY_NOTIFY: {
                // Both events start with the window that reports and the one concerned.
                const auto& e = reinterpret_cast<const xcb_unmap_notify_event_t&>(event);
                const auto known = m_windows.find(e.window);
                if (e.event == e.window && known != m_windows.end() && known->second.mapped) {
                    Window& w = known->second;
                    w.mapped = false;
                    if (w.seen) {
                        await(w, "gone");
                    } else {
                        w.news = nullptr;
                    }
                }
                break;
            }
            default:
                break;
        }
    }

    QRegion placeOf(xcb_window_t window) {
        Reply<xcb_get_geometry_reply_t> geometry{
            xcb_get_geometry_reply(m_connection, xcb_get_geometry(m_connection, window), nullptr),
            &std::free};
        Reply<xcb_translate_coordinates_reply_t> origin{
            xcb_translate_coordinates_reply(
                m_connection, xcb_translate_coordinates(m_connection, window, m_screen->root, 0, 0),
                nullptr),
            &std::free};
        if (!geometry || !origin) {
            return {};
        }
        const QRect screen(0, 0, m_screen->width_in_pixels, m_screen->height_in_pixels);
        return QRegion(QRect(origin->dst_x, origin->dst_y, geometry->width, geometry->height))
            .intersected(screen);
    }

    // Title and pid are read at the map: a destroyed window has none.
    void readTitle(xcb_window_t window, Window& w) {
        if (w.title.empty() && w.pid == 0) {
            w.title = property(window, m_netWmName, m_utf8);
            if (w.title.empty()) {
                w.title = property(window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING);
            }
            const std::string pidBytes = property(window, m_netWmPid, XCB_ATOM_CARDINAL);
            if (pidBytes.size() == sizeof w.pid) {
                std::memcpy(&w.pid, pidBytes.data(), sizeof w.pid);
            }
        }
    }

    void await(Window& w, const char* news) {
        w.waiting = w.place;
        w.news = news;
    }

    void redrawn(const QRect& area, Micros at) {
        for (auto& [window, w] : m_windows) {
            if (w.news == nullptr || !w.waiting.intersects(area)) {
                continue;
            }
            w.waiting -= area;
            if (w.waiting.isEmpty()) {
                if (w.pid != 0 || !w.title.empty()) {
                    std::printf("%lld %s 0x%x %u %s\n", static_cast<long long>(at), w.news, window,
                                w.pid, w.title.c_str());
                }
                w.news = nullptr;
            }
        }
    }

    std::string property(xcb_window_t window, xcb_atom_t name, xcb_atom_t type) {
        return xfacts::property(m_connection, window, name, type);
    }

    xcb_connection_t* m_connection;
    const xcb_screen_t* m_screen;
    xcb_atom_t m_netWmName;
    xcb_atom_t m_utf8;
    xcb_atom_t m_netWmPid;
    xcb_atom_t m_opacity;
    std::uint8_t m_damageEvent{0};
    std::map<xcb_window_t, Window> m_windows;
    std::set<xcb_window_t> m_transparent;
};

}  // namespace

int main() {
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        std::fprintf(stderr, "x11-frame-watch: cannot open the display\n");
        return 1;
    }
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    FrameWatch watch{connection};
    if (!watch.start()) {
        std::fprintf(stderr, "x11-frame-watch: the X server has no Damage extension\n");
        return 1;
    }
    std::printf("%lld ready\n", static_cast<long long>(monotonicMicros()));
    pollfd fd{xcb_get_file_descriptor(connection), POLLIN, 0};
    while (watch.drain()) {
        ::poll(&fd, 1, -1);
    }
    xcb_disconnect(connection);
    return 0;
}
