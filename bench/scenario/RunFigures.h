#pragma once

#include <optional>
#include <string>

#include "HandOvers.h"
#include "ProgramTrace.h"
#include "WindowTimeline.h"

namespace bench {

// One program's run as a person sees its screens and as the program asks for
// them: the frame watcher's and the window watcher's events beside the
// program's own trace of wake-ups and requests. Windows are named by title
// and by which window of that title they are (1 the first).
class RunFigures {
public:
    RunFigures(const WindowTimeline& frames, const WindowTimeline& windows,
               const ProgramTrace& trace, long pid)
        : m_frames(frames), m_windows(windows), m_trace(trace), m_pid(pid) {}

    // From the first frame that showed the window to the first without it.
    std::optional<double> onScreenMs(const std::string& title, int nth) const;
    // From the window's map to its unmap.
    std::optional<double> mappedMs(const std::string& title, int nth) const;

    struct HandOver {
        // From the wake-up before the program asked to map the window to the
        // request on the wire: the program's own part.
        double ownMs;
        // From the request on the wire to the window mapped: the X server's
        // and the window manager's part.
        double managerMs;
        // Polls inside libxcb during the own part: libxcb polls the
        // connection before each flush and for each reply it waits for.
        std::size_t libxcbPolls;
    };
    std::optional<HandOver> handOver(const std::string& title, int nth) const;

    // For a screen that a key ends, how long after its show the key came: from
    // the wake-up that asked to map its window to the one that took the key,
    // which asked to map the next screen's or, for the last, to take this one
    // away. A window taken away by a key that shows another stays until that
    // one is on the screen: its going is not the key's moment.
    std::optional<double> untilKeyMs(const Screen& screen) const;

private:
    std::optional<ProgramTrace::Request> mapRequest(const std::string& title, int nth) const;

    const WindowTimeline& m_frames;
    const WindowTimeline& m_windows;
    const ProgramTrace& m_trace;
    long m_pid;
};

}  // namespace bench
