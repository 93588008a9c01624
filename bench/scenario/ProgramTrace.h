#pragma once

#include <optional>
#include <string>
#include <vector>

#include "Process.h"

namespace bench {

// What the request trace library (RequestTrace.cpp) recorded of one program's
// run: its event loop's wake-ups and its requests to map and take away
// windows, on the monotonic clock like the window watcher's events.
class ProgramTrace {
public:
    struct Request {
        bool maps{false};  // false: an unmap or a destroy
        Micros asked{0};
        std::optional<Micros> onWire;
        unsigned window{0};
    };

    // Throws if the file cannot be read or holds a line it does not know.
    static ProgramTrace read(const std::string& path);

    // The last wake-up of the event loop at or before the moment.
    std::optional<Micros> wakeUpBefore(Micros at) const;
    // The window's first request to map it; its first to take it away after
    // a moment.
    std::optional<Request> firstMap(unsigned window) const;
    std::optional<Request> firstRemoval(unsigned window, Micros after) const;

    // The event loop's polls that may sleep, and libxcb's: before each flush
    // and for each reply.
    std::size_t wakeUps() const { return m_wakeUps.size(); }
    std::size_t libxcbPolls() const { return m_libxcbPolls.size(); }
    std::size_t libxcbPollsBetween(Micros from, Micros to) const;

private:
    std::vector<Micros> m_wakeUps;  // in order
    std::vector<Micros> m_libxcbPolls;
    std::vector<Request> m_requests;
};

}  // namespace bench
