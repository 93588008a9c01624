/*
 * Finds the program's top-level windows and reports how they change between looks. sample() lists
 * the root's children, splits them by _NET_WM_PID into the program's clients and pid-less frames,
 * then looks one level into the frames; it asks every window's attributes and WM_STATE in one
 * batch and compares each state word with m_noted. m_noted, m_titles and m_windows carry state
 * from one sample to the next, and placementOf is used by sample and by callers to place a shown
 * window on the screen.
 */
#include "ProgramWindows.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace careless {

namespace {

// Only the first word of WM_STATE is read and compared with this.
constexpr std::uint32_t kIconicState = 3;  // ICCCM WM_STATE

// viewable wins: a window that is viewable reads "shown" even when WM_STATE still says iconic.
const char* stateWord(const ProgramWindow& window) {
    if (window.viewable) {
        return "shown";
    }
    return window.iconic ? "iconic" : "hidden";
}

// 16 bytes is enough: "0x" and at most 8 hex digits and the terminator take 11.
std::string hex(xcb_window_t window) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%x", window);
    return text;
}

}  // namespace

// Each atom is interned once here at one round trip each; the pid is kept as uint32 to compare
// with the CARDINAL in _NET_WM_PID.
ProgramWindows::ProgramWindows(XConnection& x, pid_t pid)
    : m_x{x},
      m_pid{static_cast<std::uint32_t>(pid)},
      m_netWmPid{x.atom("_NET_WM_PID")},
      m_netWmName{x.atom("_NET_WM_NAME")},
      m_utf8{x.atom("UTF8_STRING")},
      m_wmState{x.atom("WM_STATE")} {}

// Every request of a level goes out before the first reply is read: a sample
// costs a few round trips, however many windows there are.
std::vector<xcb_window_t> ProgramWindows::children(const std::vector<xcb_window_t>& parents) {
    std::vector<xcb_query_tree_cookie_t> cookies;
    for (const xcb_window_t parent : parents) {
        cookies.push_back(xcb_query_tree(m_x.get(), parent));
    }
    std::vector<xcb_window_t> all;
    for (const auto cookie : cookies) {
        // A parent destroyed since it was listed gives no reply and adds no children.
        const auto tree = owned(xcb_query_tree_reply(m_x.get(), cookie, nullptr));
        if (tree) {
            const xcb_window_t* kids = xcb_query_tree_children(tree.get());
            all.insert(all.end(), kids, kids + xcb_query_tree_children_length(tree.get()));
        }
    }
    return all;
}

std::vector<xcb_window_t> ProgramWindows::withPid(const std::vector<xcb_window_t>& windows,
                                                  std::vector<xcb_window_t>* others) {
    std::vector<xcb_get_property_cookie_t> cookies;
    for (const xcb_window_t window : windows) {
        // A length of 1 asks for a single 32-bit item.
        cookies.push_back(
            xcb_get_property(m_x.get(), 0, window, m_netWmPid, XCB_ATOM_CARDINAL, 0, 1));
    }
    std::vector<xcb_window_t> ours;
    for (std::size_t i = 0; i < windows.size(); ++i) {
        const auto reply = owned(xcb_get_property_reply(m_x.get(), cookies[i], nullptr));
        // The value length is in bytes, so 4 means one CARDINAL. A window with no pid goes to
        // others, while a window with another program's pid is dropped here and is not looked into
        // as a frame.
        if (!reply || xcb_get_property_value_length(reply.get()) != 4) {
            if (others != nullptr) {
                others->push_back(windows[i]);
            }
            continue;
        }
        std::uint32_t pid = 0;
        std::memcpy(&pid, xcb_get_property_value(reply.get()), sizeof pid);
        if (pid == m_pid) {
            ours.push_back(windows[i]);
        }
    }
    return ours;
}

// Titles are cached per window until it is gone; an empty title, from a missing _NET_WM_NAME or a
// failed reply, is cached as well.
std::string ProgramWindows::titleOf(xcb_window_t window) {
    if (const auto known = m_titles.find(window); known != m_titles.end()) {
        return known->second;
    }
    // 256 32-bit units allow up to 1024 bytes of title; longer titles are cut.
    const auto reply = owned(xcb_get_property_reply(
        m_x.get(), xcb_get_property(m_x.get(), 0, window, m_netWmName, m_utf8, 0, 256), nullptr));
    std::string title;
    if (reply) {
        title.assign(static_cast<const char*>(xcb_get_property_value(reply.get())),
                     static_cast<std::size_t>(xcb_get_property_value_length(reply.get())));
    }
    return m_titles[window] = title;
}

std::vector<std::string> ProgramWindows::sample() {
    // A client is a child of the root (no window manager, or not yet framed)
    // or a child of its frame; frames carry no pid, clients' children are
    // their own native widgets and are not looked into.
    std::vector<xcb_window_t> frames;
    std::vector<xcb_window_t> clients = withPid(children({m_x.root()}), &frames);
    // Frame children without a pid are of no use, so they are not collected.
    const std::vector<xcb_window_t> framed = withPid(children(frames), nullptr);
    clients.insert(clients.end(), framed.begin(), framed.end());

    std::vector<xcb_get_window_attributes_cookie_t> attributes;
    std::vector<xcb_get_property_cookie_t> states;
    for (const xcb_window_t window : clients) {
        attributes.push_back(xcb_get_window_attributes(m_x.get(), window));
        // WM_STATE's type is WM_STATE itself, hence the atom twice.
        states.push_back(xcb_get_property(m_x.get(), 0, window, m_wmState, m_wmState, 0, 1));
    }
    std::vector<ProgramWindow> now;
    for (std::size_t i = 0; i < clients.size(); ++i) {
        const auto attrs =
            owned(xcb_get_window_attributes_reply(m_x.get(), attributes[i], nullptr));
        const auto state = owned(xcb_get_property_reply(m_x.get(), states[i], nullptr));
        if (!attrs) {
            continue;  // destroyed between the tree and this question
        }
        ProgramWindow window{clients[i], {}, attrs->map_state == XCB_MAP_STATE_VIEWABLE, false};
        // With no WM_STATE, as when no window manager runs, iconic stays false.
        if (state && xcb_get_property_value_length(state.get()) >= 4) {
            std::uint32_t word = 0;
            std::memcpy(&word, xcb_get_property_value(state.get()), sizeof word);
            window.iconic = word == kIconicState;
        }
        now.push_back(window);
    }

    std::vector<std::string> notes;
    // A window never noted and now hidden is skipped before its title is fetched, so helper
    // windows never reach the notes; once noted, a change to hidden is reported. A note reads like
    // 0x400007 "Main" shown 640x480 at 10,20.
    for (ProgramWindow& window : now) {
        const std::string word = stateWord(window);
        const auto noted = m_noted.find(window.id);
        if (noted == m_noted.end() && word == "hidden") {
            continue;
        }
        window.title = titleOf(window.id);
        if (noted == m_noted.end() || noted->second != word) {
            std::string note = hex(window.id) + " \"" + window.title + "\" " + word;
            // A position is added only for shown windows.
            if (const auto place = placementOf(window.id); place && window.viewable) {
                char where[64];
                std::snprintf(where, sizeof where, " %dx%d at %d,%d", place->width, place->height,
                              place->x, place->y);
                note += where;
            }
            notes.push_back(std::move(note));
            m_noted[window.id] = word;
        }
    }
    // Windows noted before but absent now get a "gone" note, and their note and cached title are
    // dropped; windows never noted are never reported gone.
    for (auto it = m_noted.begin(); it != m_noted.end();) {
        const bool present = std::any_of(now.begin(), now.end(),
                                         [&](const ProgramWindow& w) { return w.id == it->first; });
        if (present) {
            ++it;
            continue;
        }
        notes.push_back(hex(it->first) + " \"" + m_titles[it->first] + "\" gone");
        m_titles.erase(it->first);
        it = m_noted.erase(it);
    }
    // m_windows keeps hidden helpers too, and anyViewable and windows() read it until the next
    // sample.
    m_windows = std::move(now);
    return notes;
}

bool ProgramWindows::anyViewable() const {
    return std::any_of(m_windows.begin(), m_windows.end(),
                       [](const ProgramWindow& w) { return w.viewable; });
}

// Both requests go out before either reply is read. Translating (0,0) to the root gives the origin
// even inside a frame, and either reply missing, as for a destroyed window, gives nullopt.
std::optional<Placement> ProgramWindows::placementOf(xcb_window_t window) {
    const auto geometryCookie = xcb_get_geometry(m_x.get(), window);
    const auto originCookie = xcb_translate_coordinates(m_x.get(), window, m_x.root(), 0, 0);
    const auto geometry = owned(xcb_get_geometry_reply(m_x.get(), geometryCookie, nullptr));
    const auto origin = owned(xcb_translate_coordinates_reply(m_x.get(), originCookie, nullptr));
    if (!geometry || !origin) {
        return std::nullopt;
    }
    return Placement{origin->dst_x, origin->dst_y, geometry->width, geometry->height};
}

}  // namespace careless
