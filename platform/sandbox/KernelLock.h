#pragma once

#include <limits>
#include <string>

// The program locks itself, in two steps, so that neither a fault of its own
// nor one in a library it loads can change a file, start a program or reach
// the network: the kernel refuses the calls. Each step locks what the running
// kernel offers and answers whether all of it took; the show plays the same
// either way.
namespace sandbox {

struct LockChoice {
    // The highest Landlock ABI to use: a lower one shows how an older kernel
    // locks the program.
    int landlockAbiCap = std::numeric_limits<int>::max();
    // Without the system call filter, Landlock's own refusals show.
    bool filterSystemCalls = true;
};

// Before any thread starts: no new privileges, and Landlock refuses every
// change to a file or folder and running any program. Threads started later
// inherit it.
bool lockFilesAndPrograms(const LockChoice& choice = {});

// Once the display's connection is open, on every thread: Landlock refuses
// TCP and reaching abstract Unix sockets and signalling beyond the process,
// and the system call filter refuses the rest (see SystemCallFilter.h).
bool lockConnectionsAndCalls(const LockChoice& choice = {});

// What the running kernel would let the program lock, in one line, asked
// without locking anything: "Kernel lock: Landlock ABI 7 (files, programs,
// TCP, scopes), seccomp".
std::string describeKernelLock();

// Whether this build leaves the sanitizers' runtime what it needs: ptrace,
// one Landlock domain for all threads, and writes beneath its report folder.
// Only the sanitizer build does.
bool keepsSanitizerRuntime();

}  // namespace sandbox
