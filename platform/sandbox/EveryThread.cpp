#include "platform/sandbox/EveryThread.h"

#include <dirent.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <set>
#include <thread>

#include "platform/sandbox/Landlock.h"

namespace sandbox {

namespace {

// What the signal handler reads and answers: it can reach nothing else.
struct Mailbox {
    std::atomic<int> rulesetFd{-1};
    std::atomic<pid_t> answeredBy{0};
    std::atomic<int> refusal{0};
};
Mailbox mailbox;

void restrictFromSignal(int) {
    const int savedErrno = errno;
    mailbox.refusal.store(landlock::restrictThisThread(mailbox.rulesetFd.load()));
    mailbox.answeredBy.store(static_cast<pid_t>(syscall(SYS_gettid)));
    errno = savedErrno;
}

pid_t threadId() {
    return static_cast<pid_t>(syscall(SYS_gettid));
}

std::set<pid_t> threadsOfThisProcess() {
    std::set<pid_t> threads;
    DIR* tasks = opendir("/proc/self/task");
    if (tasks == nullptr) {
        return threads;
    }
    while (const dirent* entry = readdir(tasks)) {
        if (const long id = std::strtol(entry->d_name, nullptr, 10); id > 0) {
            threads.insert(static_cast<pid_t>(id));
        }
    }
    closedir(tasks);
    return threads;
}

// A real-time signal that nobody in the process handles.
int unusedSignal() {
    for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) {
        struct sigaction current {};
        if (sigaction(signal, nullptr, &current) == 0 && current.sa_handler == SIG_DFL &&
            (current.sa_flags & SA_SIGINFO) == 0) {
            return signal;
        }
    }
    return 0;
}

enum class Answer { Restricted, Refused, Gone, Silent };

Answer restrictThread(pid_t thread, int signal) {
    mailbox.answeredBy.store(0);
    if (syscall(SYS_tgkill, getpid(), thread, signal) != 0) {
        return errno == ESRCH ? Answer::Gone : Answer::Refused;
    }
    // A handler runs as soon as its thread is scheduled; a busy machine may
    // take a while, a thread that blocks the signal never answers.
    using namespace std::chrono_literals;
    const auto deadline = std::chrono::steady_clock::now() + 2s;
    while (mailbox.answeredBy.load() != thread) {
        if (std::chrono::steady_clock::now() > deadline) {
            return Answer::Silent;
        }
        std::this_thread::sleep_for(50us);
    }
    return mailbox.refusal.load() == 0 ? Answer::Restricted : Answer::Refused;
}

}  // namespace

bool restrictEveryThread(int rulesetFd) {
    const int signal = unusedSignal();
    if (signal == 0) {
        return false;
    }
    mailbox.rulesetFd.store(rulesetFd);
    struct sigaction handler {};
    handler.sa_handler = restrictFromSignal;
    handler.sa_flags = SA_RESTART;
    sigfillset(&handler.sa_mask);
    sigaction(signal, &handler, nullptr);

    // A thread that starts another before it is restricted hands it the old
    // rights: the list is read again until it holds no thread not yet seen.
    const pid_t self = threadId();
    std::set<pid_t> seen{self};
    bool everyOne = true;
    for (bool newcomers = true; newcomers;) {
        newcomers = false;
        for (const pid_t thread : threadsOfThisProcess()) {
            if (seen.insert(thread).second) {
                newcomers = true;
                const Answer answer = restrictThread(thread, signal);
                everyOne = everyOne && (answer == Answer::Restricted || answer == Answer::Gone);
            }
        }
    }
    // Ignored from now on: a signal still pending on a thread that did not
    // answer is dropped instead of ending the process.
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigaction(signal, &ignore, nullptr);
    // The calling thread last, so that it can still signal the others.
    return landlock::restrictThisThread(rulesetFd) == 0 && everyOne;
}

}  // namespace sandbox
