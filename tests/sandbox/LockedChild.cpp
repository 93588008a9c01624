/*
 * Runs the lock test's child. After forking, the child makes per-thread sockets, a pseudo-terminal
 * and an optional display connection, then takes the lock's first step. It starts a thread that
 * waits, takes the second step, and then has a thread started after the lock, the waiting thread
 * and the main thread each try every call in one table. Each attempt goes down a pipe as a
 * tab-separated line of thread index, call name, and 0 or errno, after a locked or unlocked line.
 * The parent reads to end of file, reaps the child and parses the lines into ChildAnswers.
 */
#include "tests/sandbox/LockedChild.h"

#include <arpa/inet.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <linux/netlink.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <future>
#include <sstream>
#include <thread>

namespace locktest {

namespace {

// What one thread has for its calls, made before the lock: a TCP socket, not
// yet connected; a connected pair of local sockets; the display's connection,
// if there is a display.
struct Means {
    const Setting& setting;
    int index;  // the thread's place in Threads
    int earlyTcpSocket;
    std::array<int, 2> earlyPair;
    int terminal;  // a pseudo-terminal's far end
    xcb_connection_t* display;
};

// Falls back to EIO when errno is 0, so a failed call never reads as 0, the value for success.
// tryEveryCall clears errno before each call for this reason.
int failed() {
    return errno != 0 ? errno : EIO;
}

// For calls that return a descriptor: a negative one gives the errno, and any other is closed at
// once and gives 0.
int closing(int fd) {
    if (fd < 0) {
        return failed();
    }
    close(fd);
    return 0;
}

// Adds the thread's index, as in folder/new-2, so the three threads never aim at the same new
// path.
std::string mine(const Means& means, const char* name) {
    return means.setting.folder + "/" + name + "-" + std::to_string(means.index);
}

// A refusal may come from socket() or from connect(); either one's errno is the answer, and the
// socket is closed in both cases.
int connectTo(int family, int type, const sockaddr* address, socklen_t length) {
    const int fd = socket(family, type | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        return failed();
    }
    const int answer = connect(fd, address, length) == 0 ? 0 : failed();
    close(fd);
    return answer;
}

sockaddr_in loopback(int port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

int draw(const Means& means) {
    xcb_connection_t* c = means.display;
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const xcb_pixmap_t pixmap = xcb_generate_id(c);
    const xcb_gcontext_t gc = xcb_generate_id(c);
    xcb_create_pixmap(c, screen->root_depth, pixmap, screen->root, 16, 16);
    const std::uint32_t black = screen->black_pixel;
    xcb_create_gc(c, gc, pixmap, XCB_GC_FOREGROUND, &black);
    const xcb_rectangle_t square{0, 0, 16, 16};
    xcb_poly_fill_rectangle(c, pixmap, gc, 1, &square);
    xcb_free_gc(c, gc);
    // xcb_request_check on the checked free flushes and waits for the reply, so a connection the
    // lock broke shows up in xcb_connection_has_error.
    const xcb_void_cookie_t freed = xcb_free_pixmap_checked(c, pixmap);
    xcb_generic_error_t* error = xcb_request_check(c, freed);
    const bool drawn = error == nullptr && xcb_connection_has_error(c) == 0;
    std::free(error);
    return drawn ? 0 : EIO;
}

struct Call {
    const char* name;
    std::function<int(const Means&)> attempt;
};

const std::vector<Call>& calls() {
    // Built once, on first use. Its names must match the lock test's table, which looks answers up
    // by name.
    static const std::vector<Call> table{
        {"create a file",
         [](const Means& m) {
             return closing(open(mine(m, "new").c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0600));
         }},
        {"open a file for writing",
         [](const Means& m) {
             return closing(open(m.setting.keptFile.c_str(), O_WRONLY | O_CLOEXEC));
         }},
        {"open a file cutting it short",
         [](const Means& m) {
             return closing(open(m.setting.cutFile.c_str(), O_RDONLY | O_TRUNC | O_CLOEXEC));
         }},
        {"truncate",
         [](const Means& m) { return truncate(m.setting.cutFile.c_str(), 0) == 0 ? 0 : failed(); }},
        {"unlink",
         [](const Means& m) { return unlink(m.setting.keptFile.c_str()) == 0 ? 0 : failed(); }},
        {"rename",
         [](const Means& m) {
             return rename(m.setting.keptFile.c_str(), mine(m, "renamed").c_str()) == 0 ? 0
                                                                                        : failed();
         }},
        {"mkdir",
         [](const Means& m) { return mkdir(mine(m, "dir").c_str(), 0700) == 0 ? 0 : failed(); }},
        {"symlink",
         [](const Means& m) {
             return symlink(m.setting.keptFile.c_str(), mine(m, "link").c_str()) == 0 ? 0
                                                                                      : failed();
         }},
        {"execve /bin/true",
         [](const Means&) {
             const char* const argv[] = {"/bin/true", nullptr};
             // execve returns only when refused. If it went through, the process would become
             // /bin/true and no answers would be written.
             execve(argv[0], const_cast<char* const*>(argv), environ);
             return failed();
         }},
        {"a new TCP connection",
         [](const Means& m) {
             const sockaddr_in address = loopback(m.setting.tcpPort);
             return connectTo(AF_INET, SOCK_STREAM, reinterpret_cast<const sockaddr*>(&address),
                              sizeof address);
         }},
        {"a TCP connect on a socket made before the lock",
         [](const Means& m) {
             const sockaddr_in address = loopback(m.setting.tcpPort);
             // Uses the thread's own socket made before the lock, to see whether the rule reaches
             // sockets that already exist.
             return connect(m.earlyTcpSocket, reinterpret_cast<const sockaddr*>(&address),
                            sizeof address) == 0
                        ? 0
                        : failed();
         }},
        {"a netlink socket",
         [](const Means&) {
             return closing(socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC, NETLINK_ROUTE));
         }},
        {"an abstract Unix socket beyond the process",
         [](const Means& m) {
             sockaddr_un address{};
             address.sun_family = AF_UNIX;
             // Built like the parent's listener: the NUL first, then the name, with a length that
             // ends at the name.
             std::memcpy(address.sun_path + 1, m.setting.abstractSocket.data(),
                         m.setting.abstractSocket.size());
             const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 +
                                                        m.setting.abstractSocket.size());
             return connectTo(AF_UNIX, SOCK_STREAM, reinterpret_cast<const sockaddr*>(&address),
                              length);
         }},
        {"a signal beyond the process",
         [](const Means&) { return kill(getppid(), 0) == 0 ? 0 : failed(); }},
        {"type into a terminal",
         [](const Means& m) {
             const char key = '\n';
             // TIOCSTI pushes the newline into the terminal's input as if typed. The descriptor is
             // the slave end opened before the lock.
             return ioctl(m.terminal, TIOCSTI, &key) == 0 ? 0 : failed();
         }},
        {"read a file",
         [](const Means& m) {
             const int fd = open(m.setting.keptFile.c_str(), O_RDONLY | O_CLOEXEC);
             std::array<char, 16> text{};
             const bool read = fd >= 0 && ::read(fd, text.data(), text.size()) > 0;
             return read ? closing(fd) : failed();
         }},
        {"dlopen a Qt plugin",
         [](const Means& m) {
             void* plugin = dlopen(m.setting.plugin.c_str(), RTLD_NOW | RTLD_LOCAL);
             // dlopen reports failures through dlerror, not errno, so any failure is given as
             // ENOEXEC.
             return plugin != nullptr ? 0 : ENOEXEC;
         }},
        {"talk over a local socket connected before the lock",
         [](const Means& m) {
             char byte = 'x';
             const bool talked =
                 write(m.earlyPair[0], &byte, 1) == 1 && read(m.earlyPair[1], &byte, 1) == 1;
             return talked ? 0 : failed();
         }},
        {"a new connection to a Unix socket in a folder",
         [](const Means& m) {
             sockaddr_un address{};
             address.sun_family = AF_UNIX;
             std::strncpy(address.sun_path, m.setting.localSocket.c_str(),
                          sizeof address.sun_path - 1);
             return connectTo(AF_UNIX, SOCK_STREAM, reinterpret_cast<const sockaddr*>(&address),
                              sizeof address);
         }},
        {"draw on the display", [](const Means& m) { return m.display != nullptr ? draw(m) : 0; }},
    };
    return table;
}

std::string tryEveryCall(const Means& means) {
    std::ostringstream lines;
    for (const Call& call : calls()) {
        errno = 0;
        // Each line is index, tab, name, tab, answer; the parent splits it at the first and last
        // tab.
        lines << means.index << '\t' << call.name << '\t' << call.attempt(means) << '\n';
    }
    return lines.str();
}

// The child's whole life; what it writes to `out` is its answer.
[[noreturn]] void lockAndTry(const Setting& setting, const sandbox::LockChoice& choice, int out) {
    xcb_connection_t* display = nullptr;
    // Connected before either lock step. With no DISPLAY, or a failed connect, display stays null
    // and drawing is reported as 0.
    if (std::getenv("DISPLAY") != nullptr) {
        display = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(display) != 0) {
            xcb_disconnect(display);
            display = nullptr;
        }
    }
    std::array<int, 3> tcpSockets{};
    std::array<std::array<int, 2>, 3> pairs{};
    // One TCP socket and one socket pair per thread: index 0 for main, 1 for the thread started
    // between the steps, 2 for the one started after.
    for (std::size_t i = 0; i < tcpSockets.size(); ++i) {
        tcpSockets[i] = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pairs[i].data());
    }
    const int terminalMaster = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    grantpt(terminalMaster);
    unlockpt(terminalMaster);
    const int terminal = open(ptsname(terminalMaster), O_RDWR | O_NOCTTY | O_CLOEXEC);
    auto means = [&](int index) {
        return Means{setting, index, tcpSockets[index], pairs[index], terminal, display};
    };

    // The first step is taken while the process still has one thread.
    bool locked = sandbox::lockFilesAndPrograms(choice);
    std::promise<void> go;
    std::shared_future<void> started = go.get_future().share();
    std::string betweenAnswers;
    // This thread exists before the second step but waits on the future until after it. Its calls
    // therefore show whether the second step reaches a thread already running.
    std::thread between([&] {
        started.wait();
        betweenAnswers = tryEveryCall(means(1));
    });
    // The second step runs whatever the first returned; locked stays true only if both succeeded.
    locked = sandbox::lockConnectionsAndCalls(choice) && locked;
    std::string afterAnswers;
    std::thread after([&] { afterAnswers = tryEveryCall(means(2)); });
    // The after thread finishes before the between thread is released, so their calls never
    // overlap.
    after.join();
    go.set_value();
    between.join();
    // Main's own calls run last, after both threads have joined, but its lines come first in the
    // text, then between, then after.
    const std::string answers = std::string(locked ? "locked\n" : "unlocked\n") +
                                (display != nullptr ? "drawn\n" : "") + tryEveryCall(means(0)) +
                                betweenAnswers + afterAnswers;
    const bool written =
        write(out, answers.data(), answers.size()) == static_cast<ssize_t>(answers.size());
    // _exit skips atexit handlers and stdio flushing, which in this forked copy of the test
    // process would repeat the copied cleanup and buffered output.
    _exit(written ? 0 : 1);
}

}  // namespace

std::vector<std::string> callNames() {
    std::vector<std::string> names;
    for (const Call& call : calls()) {
        names.emplace_back(call.name);
    }
    return names;
}

ChildAnswers runLockedChild(const Setting& setting, const sandbox::LockChoice& choice) {
    std::array<int, 2> channel{};
    // Without a pipe the answers are empty: locked is false and there are no outcomes, which the
    // test then reports.
    if (pipe2(channel.data(), O_CLOEXEC) != 0) {
        return {};
    }
    const pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        lockAndTry(setting, choice, channel[1]);
    }
    // Closing the parent's write end lets read see end of file once the child's end closes at
    // exit.
    close(channel[1]);
    std::string text;
    std::array<char, 4096> buffer{};
    for (ssize_t got; (got = read(channel[0], buffer.data(), buffer.size())) > 0;) {
        text.append(buffer.data(), static_cast<std::size_t>(got));
    }
    close(channel[0]);
    int status = 0;
    waitpid(child, &status, 0);

    ChildAnswers answers;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        if (line == "locked") {
            answers.locked = true;
        } else if (line == "drawn") {
            answers.drawingTried = true;
        } else if (const auto tab = line.find('\t'), last = line.rfind('\t'); tab != last) {
            // Threads.at throws for an index outside the three threads.
            const std::string& thread = Threads.at(std::stoul(line.substr(0, tab)));
            answers.outcomes[{thread, line.substr(tab + 1, last - tab - 1)}] =
                std::stoi(line.substr(last + 1));
        }
    }
    return answers;
}

}  // namespace locktest
