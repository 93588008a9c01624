#include <dlfcn.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/uio.h>
#include <xcb/xcb.h>

#include <array>
#include <atomic>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <mutex>

// Loaded into a program with LD_PRELOAD by scenario_bench alone. It stamps on
// CLOCK_MONOTONIC what a hand-over is made of in a Qt program on X:
//   - each wake-up of the main thread's event loop (a ppoll that may block),
//   - each poll of the main thread inside libxcb (before a flush, or for a
//     reply),
//   - each map, unmap and destroy request made through libxcb,
//   - and, for each such request, when the next write to its connection's
//     socket returned: the moment the request was on the wire.
// The stamps stay in memory while the program runs, so that keeping them
// costs no system call, and go to the file that BENCH_REQUEST_TRACE names,
// opened before the program starts, when it exits:
//   wake <ns>
//   libxcb-poll <ns>
//   map|unmap|destroy <asked ns> <on the wire ns, or -1> <window>
namespace {

using Nanos = std::int64_t;

Nanos monotonicNanos() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return Nanos{now.tv_sec} * 1'000'000'000 + now.tv_nsec;
}

enum class Kind : std::uint8_t { Wake, LibxcbPoll, Map, Unmap, Destroy };

// Plain data, so that the records of an unused capacity are zero pages.
struct Record {
    Nanos at;
    Nanos wire;  // -1 until a write to its connection's socket returned
    std::uint32_t window;
    int fd;
    Kind kind;
};

// A run of the scenario wakes a few thousand times; room for far more.
constexpr std::size_t kCapacity = std::size_t{1} << 17;
constexpr std::size_t kMaxUnsent = 64;

class Trace {
public:
    // Opened before the program starts: a program may deny itself opening
    // files for writing once it runs.
    void open(const char* path, pthread_t mainThread) {
        m_file = std::fopen(path, "we");
        if (m_file == nullptr) {
            std::perror("request trace");
            return;
        }
        m_mainThread = mainThread;
        m_on.store(true);
    }

    bool onMainThread() const { return m_on.load() && pthread_equal(pthread_self(), m_mainThread); }

    void wake(Kind kind) {
        const Nanos at = monotonicNanos();
        std::lock_guard lock{m_mutex};
        append({at, -1, 0, -1, kind});
    }

    void request(Kind kind, xcb_connection_t* connection, xcb_window_t window) {
        if (!m_on.load()) {
            return;
        }
        const Nanos at = monotonicNanos();
        const int fd = xcb_get_file_descriptor(connection);
        std::lock_guard lock{m_mutex};
        if (append({at, -1, window, fd, kind}) && m_unsentCount < kMaxUnsent) {
            m_unsent[m_unsentCount++] = m_count - 1;
            m_anyUnsent.store(true);
        }
    }

    // A write to a socket has returned: the requests waiting for one on it
    // have left.
    void wrote(int fd) {
        if (!m_anyUnsent.load()) {
            return;
        }
        const Nanos at = monotonicNanos();
        std::lock_guard lock{m_mutex};
        std::size_t kept = 0;
        for (std::size_t i = 0; i < m_unsentCount; ++i) {
            Record& record = m_records[m_unsent[i]];
            if (record.fd == fd) {
                record.wire = at;
            } else {
                m_unsent[kept++] = m_unsent[i];
            }
        }
        m_unsentCount = kept;
        m_anyUnsent.store(kept > 0);
    }

    void save() {
        if (!m_on.exchange(false)) {
            return;
        }
        std::lock_guard lock{m_mutex};
        std::FILE* file = m_file;
        for (std::size_t i = 0; i < m_count; ++i) {
            const Record& r = m_records[i];
            switch (r.kind) {
                case Kind::Wake:
                    std::fprintf(file, "wake %" PRId64 "\n", r.at);
                    break;
                case Kind::LibxcbPoll:
                    std::fprintf(file, "libxcb-poll %" PRId64 "\n", r.at);
                    break;
                case Kind::Map:
                case Kind::Unmap:
                case Kind::Destroy:
                    std::fprintf(file, "%s %" PRId64 " %" PRId64 " 0x%x\n", requestName(r.kind),
                                 r.at, r.wire, r.window);
                    break;
            }
        }
        if (m_lost > 0) {
            std::fprintf(file, "lost %zu\n", m_lost);
        }
        std::fclose(file);
    }

private:
    static const char* requestName(Kind kind) {
        return kind == Kind::Map ? "map" : kind == Kind::Unmap ? "unmap" : "destroy";
    }

    bool append(const Record& record) {
        if (m_count == kCapacity) {
            ++m_lost;
            return false;
        }
        m_records[m_count++] = record;
        return true;
    }

    std::atomic<bool> m_on{false};
    std::atomic<bool> m_anyUnsent{false};
    std::FILE* m_file{nullptr};
    pthread_t m_mainThread{};
    std::mutex m_mutex;
    std::array<Record, kCapacity> m_records;
    std::size_t m_count{0};
    std::size_t m_lost{0};
    std::array<std::size_t, kMaxUnsent> m_unsent{};
    std::size_t m_unsentCount{0};
};

Trace& trace() {
    static Trace instance;
    return instance;
}

// The function that the name stands for after this library.
template <typename Function>
Function next(const char* name) {
    void* found = dlsym(RTLD_NEXT, name);
    if (found == nullptr) {
        std::fprintf(stderr, "request trace: no %s after the preloaded library\n", name);
        std::abort();
    }
    return reinterpret_cast<Function>(found);
}

__attribute__((constructor)) void startTrace() {
    if (const char* path = std::getenv("BENCH_REQUEST_TRACE"); path != nullptr && *path != '\0') {
        trace().open(path, pthread_self());
    }
}

__attribute__((destructor)) void saveTrace() {
    trace().save();
}

using RequestFunction = xcb_void_cookie_t (*)(xcb_connection_t*, xcb_window_t);

xcb_void_cookie_t traced(Kind kind, RequestFunction real, xcb_connection_t* connection,
                         xcb_window_t window) {
    trace().request(kind, connection, window);
    return real(connection, window);
}

}  // namespace

extern "C" {

int ppoll(pollfd* fds, nfds_t count, const timespec* timeout, const sigset_t* mask) {
    static const auto real =
        next<int (*)(pollfd*, nfds_t, const timespec*, const sigset_t*)>("ppoll");
    const bool mayBlock = timeout == nullptr || timeout->tv_sec != 0 || timeout->tv_nsec != 0;
    const int result = real(fds, count, timeout, mask);
    if (mayBlock && trace().onMainThread()) {
        trace().wake(Kind::Wake);
    }
    return result;
}

int poll(pollfd* fds, nfds_t count, int timeoutMs) {
    static const auto real = next<int (*)(pollfd*, nfds_t, int)>("poll");
    const int result = real(fds, count, timeoutMs);
    if (timeoutMs != 0 && trace().onMainThread()) {
        trace().wake(Kind::LibxcbPoll);
    }
    return result;
}

ssize_t writev(int fd, const iovec* vector, int count) {
    static const auto real = next<ssize_t (*)(int, const iovec*, int)>("writev");
    const ssize_t written = real(fd, vector, count);
    if (written > 0) {
        trace().wrote(fd);
    }
    return written;
}

ssize_t sendmsg(int fd, const msghdr* message, int flags) {
    static const auto real = next<ssize_t (*)(int, const msghdr*, int)>("sendmsg");
    const ssize_t written = real(fd, message, flags);
    if (written > 0) {
        trace().wrote(fd);
    }
    return written;
}

xcb_void_cookie_t xcb_map_window(xcb_connection_t* connection, xcb_window_t window) {
    static const auto real = next<RequestFunction>("xcb_map_window");
    return traced(Kind::Map, real, connection, window);
}

xcb_void_cookie_t xcb_map_window_checked(xcb_connection_t* connection, xcb_window_t window) {
    static const auto real = next<RequestFunction>("xcb_map_window_checked");
    return traced(Kind::Map, real, connection, window);
}

xcb_void_cookie_t xcb_unmap_window(xcb_connection_t* connection, xcb_window_t window) {
    static const auto real = next<RequestFunction>("xcb_unmap_window");
    return traced(Kind::Unmap, real, connection, window);
}

xcb_void_cookie_t xcb_unmap_window_checked(xcb_connection_t* connection, xcb_window_t window) {
    static const auto real = next<RequestFunction>("xcb_unmap_window_checked");
    return traced(Kind::Unmap, real, connection, window);
}

xcb_void_cookie_t xcb_destroy_window(xcb_connection_t* connection, xcb_window_t window) {
    static const auto real = next<RequestFunction>("xcb_destroy_window");
    return traced(Kind::Destroy, real, connection, window);
}

xcb_void_cookie_t xcb_destroy_window_checked(xcb_connection_t* connection, xcb_window_t window) {
    static const auto real = next<RequestFunction>("xcb_destroy_window_checked");
    return traced(Kind::Destroy, real, connection, window);
}

}  // extern "C"
