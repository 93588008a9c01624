#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/sandbox/KernelLock.h"

// A child process that locks itself the way the program does: the first step
// before any thread, a thread started between the steps (as the toolkit
// starts its own), the second step, a thread started after. Then each of the
// three threads tries every call of a table. The parent reads the answers.
namespace locktest {

// What the child's calls may touch, made by the parent before the child locks.
struct Setting {
    std::string folder;          // a scratch folder
    std::string keptFile;        // a file in it, with text
    std::string cutFile;         // another, for the calls that cut a file short
    std::string localSocket;     // a Unix socket listening in it
    std::string abstractSocket;  // an abstract Unix socket's name, without the leading NUL
    int tcpPort = 0;             // a TCP listener on 127.0.0.1
    std::string plugin;          // a Qt plugin
};

inline const std::vector<std::string> Threads{"main", "started between the steps",
                                              "started after the lock"};

struct ChildAnswers {
    bool locked = false;  // both steps said they locked all they handle
    // (thread, call) -> 0 when the call worked, else its errno
    std::map<std::pair<std::string, std::string>, int> outcomes;
    bool drawingTried = false;  // a display was there to draw on
};

// The names of the calls of the table, in its order.
std::vector<std::string> callNames();

ChildAnswers runLockedChild(const Setting& setting, const sandbox::LockChoice& choice);

}  // namespace locktest
