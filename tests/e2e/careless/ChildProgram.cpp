/*
 * Starts the program under test as a child process and keeps its wait status. ended() polls
 * without blocking and kill() forces an end and waits, and both store the status in m_status, so
 * once it is set neither waits on or signals the pid again.
 */
#include "ChildProgram.h"

#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>

namespace careless {

// fork runs in the initializer, so the child runs this body as well; in the parent m_pid is the
// child's pid, or -1 when fork failed, which started() reports as false.
ChildProgram::ChildProgram(const std::string& path) : m_pid{::fork()} {
    if (m_pid == 0) {
        // A driver killed by the test's time limit must not leave the
        // program running in the session.
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        // argv holds only the path, so the program gets no arguments.
        char* const argv[] = {const_cast<char*>(path.c_str()), nullptr};
        ::execv(path.c_str(), argv);
        // Reached only when execv fails; the child writes its reason with a raw write and leaves
        // with _exit(127), which skips atexit handlers and stdio flushing copied from the parent.
        const std::string why =
            "careless-user: cannot run " + path + ": " + std::strerror(errno) + "\n";
        [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, why.data(), why.size());
        _exit(127);
    }
}

// A child that still runs is killed and reaped here; one already reaped is left alone.
ChildProgram::~ChildProgram() {
    kill();
}

std::optional<int> ChildProgram::ended() {
    if (!m_status && m_pid > 0) {
        int status = 0;
        // WNOHANG makes waitpid return 0 at once while the child runs, leaving m_status empty.
        if (::waitpid(m_pid, &status, WNOHANG) == m_pid) {
            m_status = status;
        }
    }
    return m_status;
}

void ChildProgram::kill() {
    // Also skips a failed fork: kill with pid -1 would signal every process the caller may signal.
    if (m_status || m_pid <= 0) {
        return;
    }
    ::kill(m_pid, SIGKILL);
    int status = 0;
    // A blocking wait; SIGKILL cannot be caught, so this returns once the child has died.
    if (::waitpid(m_pid, &status, 0) == m_pid) {
        m_status = status;
    }
}

std::string describeStatus(int status) {
    if (WIFEXITED(status)) {
        return "exit " + std::to_string(WEXITSTATUS(status));
    }
    if (WIFSIGNALED(status)) {
        return "killed by signal " + std::to_string(WTERMSIG(status)) + " (" +
               ::strsignal(WTERMSIG(status)) + ")";
    }
    return "wait status " + std::to_string(status);
}

}  // namespace careless
