/*
 * Reads the window watcher's output pipe, turns each whole line into an Event stamped by the
 * watcher, and writes marks to its input so they come back on the same clock. The constructor
 * blocks in waitFor until the watcher's "ready" line is read. waitFor drives pump in slices of at
 * most 50 ms. find and of then search the collected events in arrival order. A line read only in
 * part waits in m_pending until its newline arrives.
 */
#include "WindowTimeline.h"

#include <poll.h>
#include <unistd.h>

#include <sstream>
#include <stdexcept>

namespace bench {

WindowTimeline::WindowTimeline(const std::string& watcher) : m_watcher{{watcher}, true, true} {
    // Throws if no "ready" line comes within 10 s, so no timeline exists before the watcher is
    // listening.
    if (!waitFor([this] { return m_ready; }, 10'000)) {
        throw std::runtime_error("the window watcher did not start");
    }
}

void WindowTimeline::pump(int timeoutMs) {
    pollfd fd{m_watcher.output(), POLLIN, 0};
    // A timeout or poll error returns with nothing read; waitFor's loop simply checks again.
    if (poll(&fd, 1, timeoutMs) <= 0) {
        return;
    }
    // At most 4096 bytes per call; anything more stays in the pipe for the next pump.
    char buffer[4096];
    const ssize_t got = read(m_watcher.output(), buffer, sizeof buffer);
    if (got <= 0) {
        return;
    }
    m_pending.append(buffer, static_cast<std::size_t>(got));
    // A trailing fragment without a newline stays in m_pending for a later read.
    for (std::size_t end; (end = m_pending.find('\n')) != std::string::npos;) {
        std::istringstream line{m_pending.substr(0, end)};
        m_pending.erase(0, end + 1);
        Event event;
        line >> event.at >> event.kind;
        if (event.kind == "ready") {
            m_ready = true;
            continue;
        }
        if (event.kind == "mark") {
            // get() drops the one separator so the title keeps its own spaces; mark lines carry no
            // window or pid, which stay 0.
            line.get();
            std::getline(line, event.title);
            m_events.push_back(std::move(event));
            continue;
        }
        // The window id is read in hex and the pid in decimal, e.g. "… map 3a00004 812 Notes"
        // gives window 0x3a00004, pid 812, title "Notes".
        line >> std::hex >> event.window >> std::dec >> event.pid;
        line.get();
        std::getline(line, event.title);
        m_events.push_back(std::move(event));
    }
}

void WindowTimeline::mark(const std::string& name) {
    const std::string line = name + "\n";
    if (write(m_watcher.input(), line.data(), line.size()) != static_cast<ssize_t>(line.size())) {
        throw std::runtime_error("the window watcher stopped listening");
    }
}

bool WindowTimeline::waitFor(const std::function<bool()>& done, int timeoutMs) {
    const Micros until = monotonicMicros() + Micros{timeoutMs} * 1000;
    while (!done()) {
        const Micros left = until - monotonicMicros();
        if (left <= 0) {
            return false;
        }
        // Rounds the time left up to a whole ms and caps it at 50: 120,400 µs left gives poll(50),
        // 300 µs gives poll(1).
        pump(static_cast<int>(std::min<Micros>(left / 1000 + 1, 50)));
    }
    return true;
}

std::optional<WindowTimeline::Event> WindowTimeline::find(const std::string& kind,
                                                          const std::string& title, long pid,
                                                          int nth) const {
    for (const Event& event : m_events) {
        // nth counts down only on full matches, so 2 returns the second; an nth below 1 never
        // reaches zero and finds nothing.
        if (event.kind == kind && event.title == title && event.pid == pid && --nth == 0) {
            return event;
        }
    }
    return std::nullopt;
}

std::optional<WindowTimeline::Event> WindowTimeline::of(const std::string& kind, unsigned window,
                                                        Micros after) const {
    for (const Event& event : m_events) {
        // An event exactly at the moment counts.
        if (event.kind == kind && event.window == window && event.at >= after) {
            return event;
        }
    }
    return std::nullopt;
}

}  // namespace bench
