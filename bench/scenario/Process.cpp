/*
 * Starts a child with posix_spawn, optionally wiring pipes to its stdin and stdout and overriding
 * inherited environment entries, and reaps it by polling wait4 so that its exit status, CPU time
 * and peak RSS come with it. usage() holds only defaults until finish has reaped the child;
 * terminate and the destructor go from SIGTERM to SIGKILL.
 */
#include "Process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>

extern char** environ;

namespace bench {

Micros monotonicMicros() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    // For example, 2 s and 1'500'000 ns give 2'001'500 µs.
    return Micros{now.tv_sec} * 1'000'000 + now.tv_nsec / 1000;
}

Process::Process(const std::vector<std::string>& argv, bool stdinPipe, bool stdoutPipe,
                 const std::vector<std::string>& extraEnvironment) {
    int in[2]{-1, -1};
    int out[2]{-1, -1};
    // Close-on-exec keeps the pipes' own descriptors out of the child; the dup2 copies onto 0 and
    // 1 do not carry the flag, so only those survive exec.
    if ((stdinPipe && pipe2(in, O_CLOEXEC) != 0) || (stdoutPipe && pipe2(out, O_CLOEXEC) != 0)) {
        throw std::runtime_error("pipe failed");
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (stdinPipe) {
        posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
    }
    if (stdoutPipe) {
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    }
    std::vector<char*> args;
    for (const std::string& arg : argv) {
        args.push_back(const_cast<char*>(arg.c_str()));
    }
    args.push_back(nullptr);
    std::vector<char*> environment;
    for (const std::string& entry : extraEnvironment) {
        environment.push_back(const_cast<char*>(entry.c_str()));
    }
    // Extra entries come first, and an inherited entry is dropped when its name up to '=' matches
    // one: "DISPLAY=:1" replaces an inherited "DISPLAY=:0".
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string_view inherited{*entry};
        const bool replaced =
            std::any_of(extraEnvironment.begin(), extraEnvironment.end(), [&](const auto& extra) {
                return inherited.substr(0, inherited.find('=') + 1) ==
                       extra.substr(0, extra.find('=') + 1);
            });
        if (!replaced) {
            environment.push_back(*entry);
        }
    }
    environment.push_back(nullptr);
    // Stamped just before the spawn, on the same monotonic clock that the traces use.
    m_startedAt = monotonicMicros();
    // posix_spawn does not search PATH, so argv[0] must be a path to the program.
    const int failed =
        posix_spawn(&m_pid, args[0], &actions, nullptr, args.data(), environment.data());
    posix_spawn_file_actions_destroy(&actions);
    if (stdinPipe) {
        close(in[0]);
        m_input = in[1];
    }
    if (stdoutPipe) {
        close(out[1]);
        m_output = out[0];
    }
    if (failed != 0) {
        throw std::runtime_error("cannot start " + argv[0]);
    }
}

Process::~Process() {
    terminate();
    for (int fd : {m_input, m_output}) {
        if (fd >= 0) {
            close(fd);
        }
    }
}

namespace {

long mainThreadSleeps(pid_t pid) {
    std::ifstream status{"/proc/" + std::to_string(pid) + "/status"};
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("voluntary_ctxt_switches:", 0) == 0) {
            return std::stol(line.substr(line.find(':') + 1));
        }
    }
    // Returns -1 when the file cannot be read or lacks the line.
    return -1;
}

}  // namespace

bool Process::finish(int timeoutMs) {
    const Micros until = monotonicMicros() + Micros{timeoutMs} * 1000;
    while (!m_done) {
        // Ended but not yet reaped: its main thread's counts are still there.
        siginfo_t ended{};
        // WNOWAIT leaves the ended child unreaped, so its /proc entry is still readable; the
        // si_pid check tells an ended child from WNOHANG's nothing-yet return, which leaves si_pid
        // 0.
        if (waitid(P_PID, static_cast<id_t>(m_pid), &ended, WEXITED | WNOHANG | WNOWAIT) == 0 &&
            ended.si_pid == m_pid) {
            m_usage.mainThreadSleeps = mainThreadSleeps(m_pid);
        }
        int status = 0;
        rusage usage{};
        const pid_t got = wait4(m_pid, &status, WNOHANG, &usage);
        if (got == m_pid) {
            m_done = true;
            // A death by signal is reported the way shells do: SIGTERM (15) gives 143.
            m_usage.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            m_usage.cpuSeconds =
                static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
            m_usage.peakRssKb = usage.ru_maxrss;
            break;
        }
        if (monotonicMicros() >= until) {
            // Gives up with the child still unreaped; a later call can still reap it.
            return false;
        }
        usleep(2000);
    }
    return true;
}

void Process::terminate() {
    // The pid test keeps kill from receiving -1, which would signal every process the caller may
    // signal.
    if (m_pid > 0 && !m_done) {
        kill(m_pid, SIGTERM);
        finish(2000);
        if (!m_done) {
            kill(m_pid, SIGKILL);
            finish(2000);
        }
    }
}

int runToEnd(const std::vector<std::string>& argv) {
    Process helper{argv, false, false};
    // If the helper outlives 10 s, status keeps its default of -1 and the destructor terminates
    // the helper.
    helper.finish(10'000);
    return helper.usage().status;
}

}  // namespace bench
