#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "ActionLog.h"
#include "CarelessActions.h"
#include "ChildProgram.h"
#include "ProgramWindows.h"
#include "SyntheticInput.h"
#include "UnmappedStretch.h"
#include "WindowRequests.h"
#include "XConnection.h"

// The careless user's one loop: it waits on the X connection until the next
// thing is due (an action, a key's release, a look at the windows), reaps the
// program when it ends, and prints the verdict.
namespace careless {

using Clock = std::chrono::steady_clock;

struct Options {
    std::uint32_t seed{};
    bool verbose{};
    std::string program;
};

class CarelessUser {
public:
    CarelessUser(XConnection& x, ChildProgram& program, const Options& options,
                 Clock::time_point start)
        : m_x{x},
          m_program{program},
          m_windows{x, program.pid()},
          m_input{x},
          m_requests{x},
          m_actions{options.seed},
          m_log{start, options.verbose},
          m_start{start},
          m_programPath{options.program} {}

    // Runs until the program ends or overstays; the verdict is printed.
    bool run(std::uint32_t seed);

private:
    void sampleWindows(Clock::time_point now);
    void act(const Action& action, Clock::time_point now);
    void pressKeyToEnd(Clock::time_point now);
    const ProgramWindow* pick(const Action& action, bool shownOnly) const;
    std::string focusNote();

    XConnection& m_x;
    ChildProgram& m_program;
    ProgramWindows m_windows;
    SyntheticInput m_input;
    WindowRequests m_requests;
    CarelessActions m_actions;
    ActionLog m_log;
    UnmappedStretch m_unmapped;
    Clock::time_point m_start;
    std::string m_programPath;
    std::optional<Clock::time_point> m_releaseAt;
    int m_actionCount{0};
    int m_endingKeys{0};
    std::string m_endingFocus;
};

}  // namespace careless
