/*
 * Turns one program's frame and window timelines and its request trace into millisecond figures
 * for each titled window. The nth map event gives the window id, which links to the trace's map
 * request; the wake-up before that request anchors the hand-over and key timings. Any missing
 * event, request or wake-up gives an empty result.
 */
#include "RunFigures.h"

namespace bench {
namespace {

double ms(Micros span) {
    // Timelines count microseconds: 2500 becomes 2.5 ms.
    return static_cast<double>(span) / 1000;
}

// From an event of a window to its next event of the other kind.
std::optional<double> span(const WindowTimeline& timeline, const char* from, const char* to,
                           const std::string& title, long pid, int nth) {
    const auto start = timeline.find(from, title, pid, nth);
    if (!start) {
        return std::nullopt;
    }
    // The end is looked up by the start's window and time, not by title, so another window with
    // the same title cannot close the span.
    const auto end = timeline.of(to, start->window, start->at);
    if (!end) {
        return std::nullopt;
    }
    return ms(end->at - start->at);
}

}  // namespace

std::optional<double> RunFigures::onScreenMs(const std::string& title, int nth) const {
    return span(m_frames, "shown", "gone", title, m_pid, nth);
}

std::optional<double> RunFigures::mappedMs(const std::string& title, int nth) const {
    return span(m_windows, "map", "unmap", title, m_pid, nth);
}

std::optional<ProgramTrace::Request> RunFigures::mapRequest(const std::string& title,
                                                            int nth) const {
    const auto mapped = m_windows.find("map", title, m_pid, nth);
    return mapped ? m_trace.firstMap(mapped->window) : std::nullopt;
}

std::optional<RunFigures::HandOver> RunFigures::handOver(const std::string& title, int nth) const {
    const auto request = mapRequest(title, nth);
    // Without a wire stamp, the program's part cannot be split from the manager's.
    if (!request || !request->onWire) {
        return std::nullopt;
    }
    const auto tick = m_trace.wakeUpBefore(request->asked);
    const auto mapped = m_windows.find("map", title, m_pid, nth);
    if (!tick || !mapped) {
        return std::nullopt;
    }
    return HandOver{ms(*request->onWire - *tick), ms(mapped->at - *request->onWire),
                    m_trace.libxcbPollsBetween(*tick, *request->onWire)};
}

std::optional<double> RunFigures::untilKeyMs(const Screen& screen) const {
    const auto shown = mapRequest(screen.title, screen.nth);
    if (!shown) {
        return std::nullopt;
    }
    // The last keyed screen has no next title, so its key shows as the request that removes its
    // own window.
    const auto key = screen.nextTitle.empty() ? m_trace.firstRemoval(shown->window, shown->asked)
                                              : mapRequest(screen.nextTitle, screen.nextNth);
    if (!key) {
        return std::nullopt;
    }
    // Both ends are wake-ups, so each moment is when the loop woke to act.
    const auto shownAt = m_trace.wakeUpBefore(shown->asked);
    const auto keyAt = m_trace.wakeUpBefore(key->asked);
    if (!shownAt || !keyAt) {
        return std::nullopt;
    }
    return ms(*keyAt - *shownAt);
}

}  // namespace bench
