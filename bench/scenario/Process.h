#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

namespace bench {

using Micros = std::int64_t;

Micros monotonicMicros();

// A child program, started with posix_spawn; its end is reaped with wait4 so
// that its CPU time and peak memory come with it.
class Process {
public:
    struct Usage {
        int status{-1};
        double cpuSeconds{0};  // user + system
        long peakRssKb{0};
        // Voluntary context switches of its main thread, from /proc: each is
        // a sleep of its event loop, so a wake-up.
        long mainThreadSleeps{-1};
    };

    // stdinPipe/stdoutPipe: give the parent a pipe to the child's stream;
    // extraEnvironment: NAME=value entries added to ours.
    Process(const std::vector<std::string>& argv, bool stdinPipe, bool stdoutPipe,
            const std::vector<std::string>& extraEnvironment = {});
    ~Process();
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;

    pid_t pid() const { return m_pid; }
    Micros startedAt() const { return m_startedAt; }
    int input() const { return m_input; }
    int output() const { return m_output; }

    // Reaps the child if it has ended; waits at most timeoutMs for that.
    bool finish(int timeoutMs);
    const Usage& usage() const { return m_usage; }
    void terminate();

private:
    pid_t m_pid{-1};
    Micros m_startedAt{0};
    int m_input{-1};
    int m_output{-1};
    bool m_done{false};
    Usage m_usage;
};

// Runs a short helper to its end (xdotool and the like).
int runToEnd(const std::vector<std::string>& argv);

}  // namespace bench
