#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Process.h"

namespace bench {

// Top-level windows mapped and unmapped, as the window watcher reports them
// from the X server's events, on the monotonic clock.
class WindowTimeline {
public:
    struct Event {
        Micros at{0};
        std::string kind;  // map, unmap, destroy, mark
        unsigned window{0};
        long pid{0};
        std::string title;
    };

    explicit WindowTimeline(const std::string& watcher);

    // Reads what the watcher said until the predicate holds or the time is up.
    bool waitFor(const std::function<bool()>& done, int timeoutMs);
    // Puts a moment of ours on the same time line, as an event of kind "mark".
    void mark(const std::string& name);
    const std::vector<Event>& events() const { return m_events; }

    // The nth (1-based) event of that kind of a window with that title and pid.
    std::optional<Event> find(const std::string& kind, const std::string& title, long pid,
                              int nth = 1) const;
    // That window's first event of the kind after a moment. The X server
    // hands a later client the ids of an earlier one that has gone.
    std::optional<Event> of(const std::string& kind, unsigned window, Micros after) const;

private:
    void pump(int timeoutMs);

    Process m_watcher;
    std::string m_pending;
    std::vector<Event> m_events;
    bool m_ready{false};
};

}  // namespace bench
