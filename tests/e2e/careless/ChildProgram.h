#pragma once

#include <sys/types.h>

#include <optional>
#include <string>

// The program under test as our child: started with fork and exec, reaped
// with waitpid(WNOHANG) whenever the caller looks, so that no signal handler
// is needed and the exit status is ours to read. It dies with us.
namespace careless {

class ChildProgram {
public:
    explicit ChildProgram(const std::string& path);
    ~ChildProgram();
    ChildProgram(const ChildProgram&) = delete;
    ChildProgram& operator=(const ChildProgram&) = delete;

    bool started() const { return m_pid > 0; }
    pid_t pid() const { return m_pid; }

    // The wait status once the program has ended; nothing while it runs.
    std::optional<int> ended();
    // Ends a program that overstayed, and reaps it.
    void kill();

private:
    pid_t m_pid{-1};
    std::optional<int> m_status;
};

// "exit 0", "exit 1", "killed by signal 11 (Segmentation fault)".
std::string describeStatus(int status);

}  // namespace careless
