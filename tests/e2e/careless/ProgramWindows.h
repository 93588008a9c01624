#pragma once

#include <sys/types.h>
#include <xcb/xcb.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "XConnection.h"

// The top-level windows of one program, found by their _NET_WM_PID among the
// children of the root and of the window manager's frames, sampled now and
// then. A window is shown when its map state is viewable (it and every frame
// around it are mapped); iconic when the window manager has iconified it.
namespace careless {

struct ProgramWindow {
    xcb_window_t id{};
    std::string title;
    bool viewable{};
    bool iconic{};
};

// Where a window is on the screen now: its origin in root coordinates and size.
struct Placement {
    int x{};
    int y{};
    int width{};
    int height{};
};

class ProgramWindows {
public:
    ProgramWindows(XConnection& x, pid_t pid);

    // Looks at the server again. Returns one note for each window that was
    // shown, iconified, hidden or destroyed since the last look; windows that
    // were never shown nor iconified (Qt's helpers) stay out of the notes.
    std::vector<std::string> sample();

    const std::vector<ProgramWindow>& windows() const { return m_windows; }
    bool anyViewable() const;

    std::optional<Placement> placementOf(xcb_window_t window);

private:
    std::vector<xcb_window_t> children(const std::vector<xcb_window_t>& parents);
    std::vector<xcb_window_t> withPid(const std::vector<xcb_window_t>& windows,
                                      std::vector<xcb_window_t>* others);
    std::string titleOf(xcb_window_t window);

    XConnection& m_x;
    std::uint32_t m_pid;
    xcb_atom_t m_netWmPid;
    xcb_atom_t m_netWmName;
    xcb_atom_t m_utf8;
    xcb_atom_t m_wmState;
    std::vector<ProgramWindow> m_windows;
    // The state word last noted for each window ever shown or iconified.
    std::map<xcb_window_t, std::string> m_noted;
    std::map<xcb_window_t, std::string> m_titles;
};

}  // namespace careless
