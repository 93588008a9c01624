// x11-frame-check --background '#RRGGBB' [--dimmed-dialog TITLE] [--corner X,Y]
//                 [--composited] [--shown-as-mapped] [--cast FILE]
//                 [--failed-sheets DIR] [--sheets DIR] [--prefix NAME]
//
// Follows the top-level windows of the process whose pid is the first line
// of its standard input (started before the program, it misses nothing of
// the program's first hand-over). Each time one of them is
// mapped or unmapped a hand-over begins; it ends once none has been for a
// while (1.5 s). Meanwhile every frame that the screen shows is grabbed as it comes:
// the X server reports each change to the screen's pixels (the Damage
// extension on the root window, where a compositor draws what it presents,
// and where windows draw themselves when none runs). In a Wayland session,
// where the X root holds nothing of what the screen shows, the frames come
// from the compositor's screen cast instead: FILE (a pipe) carries each frame
// it presents, raw (see tools/x-session-frames), of the X screen's size; the
// check is ready once the first one came. Each hand-over is judged
// (see HandOver.h; --composited where a compositor presents the frames,
// --shown-as-mapped where the server shows a window as soon as it is mapped) and
// printed on a line; a hand-over with a bad frame is
// kept as a contact sheet in the failed-sheets folder, every one in the
// sheets folder. Ends when its standard input closes; the exit status is 1
// if any frame was bad.
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>
#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "CastFrames.h"
#include "ContactSheet.h"
#include "HandOver.h"
#include "ProgramWindows.h"

namespace {

// A hand-over is over once the program's windows have kept still this long:
// long enough for a compositor's slowest first frame (mutter drawing with
// the processor showed the shutdown scene 0.6 to 0.9 s after its maps).
constexpr Micros kSettle = 1'500'000;
// The compositor's pace, at most: closer grabs would see half-drawn frames.
constexpr Micros kMinimumGap = 8'000;
// What a hand-over's frames may take: 90 frames of a 1024 x 768 screen.
constexpr std::size_t kMostBytes = 300u << 20;
// A screen cast starts within seconds, sending the screen as it stands.
constexpr int kCastStartMs = 10'000;

struct Options {
    Looks looks;
    QString cast;
    QString failedSheets;
    QString sheets;
    QString prefix{"hand-over"};
};

std::optional<Options> parse(int argc, char** argv) {
    Options options;
    options.looks.bareCorner = {30, 738};
    for (int i = 1; i < argc; ++i) {
        const std::string name = argv[i];
        if (name == "--composited") {
            options.looks.composited = true;
            continue;
        }
        if (name == "--shown-as-mapped") {
            options.looks.shownAsMapped = true;
            continue;
        }
        if (++i == argc) {
            return std::nullopt;
        }
        const QString value = QString::fromLocal8Bit(argv[i]);
        if (name == "--background") {
            options.looks.background = QColor(value);
        } else if (name == "--dimmed-dialog") {
            options.looks.dimmedDialog = value;
        } else if (name == "--corner") {
            const QStringList xy = value.split(',');
            options.looks.bareCorner = {xy.value(0).toInt(), xy.value(1).toInt()};
        } else if (name == "--cast") {
            options.cast = value;
        } else if (name == "--failed-sheets") {
            options.failedSheets = value;
        } else if (name == "--sheets") {
            options.sheets = value;
        } else if (name == "--prefix") {
            options.prefix = value;
        } else {
            return std::nullopt;
        }
    }
    if (!options.looks.background.isValid()) {
        return std::nullopt;
    }
    return options;
}

class FrameCheck {
public:
    // With a cast, its frames are the screen's; else the root window's.
    FrameCheck(xcb_connection_t* connection, Options options, CastFrames* cast)
        : m_connection{connection},
          m_screen{xcb_setup_roots_iterator(xcb_get_setup(connection)).data},
          m_options{std::move(options)},
          m_windows{connection, 0, [this](const WindowEvent& e) { onWindow(e); }},
          m_cast{cast} {
        const xcb_query_extension_reply_t* damage =
            xcb_get_extension_data(connection, &xcb_damage_id);
        if (damage != nullptr && damage->present != 0) {
            std::free(xcb_damage_query_version_reply(
                connection,
                xcb_damage_query_version(connection, XCB_DAMAGE_MAJOR_VERSION,
                                         XCB_DAMAGE_MINOR_VERSION),
                nullptr));
            m_damageEvent = static_cast<std::uint8_t>(damage->first_event + XCB_DAMAGE_NOTIFY);
        }
    }

    bool usable() const { return m_cast != nullptr || m_damageEvent != 0; }
    void start() { m_windows.start(); }
    void follow(std::uint32_t pid) { m_windows.setPid(pid); }

    // Handles what the server sent; false once it has gone.
    bool drain() {
        bool damaged = false;
        while (xcb_generic_event_t* raw = xcb_poll_for_event(m_connection)) {
            const Micros at = monotonicMicros();
            std::unique_ptr<xcb_generic_event_t, decltype(&std::free)> event{raw, &std::free};
            if ((event->response_type & 0x7f) == m_damageEvent) {
                damaged = true;
            } else {
                m_windows.handle(*event, at);
            }
        }
        if (damaged) {
            m_grabDue = true;
        }
        grabIfDue();
        xcb_flush(m_connection);
        if (m_cast != nullptr && !m_castEnded) {
            m_castEnded = !m_cast->read([this](const QImage& image) { onCastFrame(image); });
        }
        return xcb_connection_has_error(m_connection) == 0;
    }

    // What to wait on: the server, and the cast while it runs.
    std::vector<pollfd> sources() const {
        std::vector<pollfd> fds{{xcb_get_file_descriptor(m_connection), POLLIN, 0}};
        if (m_cast != nullptr && !m_castEnded) {
            fds.push_back({m_cast->fd(), POLLIN, 0});
        }
        return fds;
    }

    // Milliseconds until something is due, or -1.
    int timeout() const {
        if (!m_current) {
            return -1;
        }
        const Micros now = monotonicMicros();
        Micros due = m_lastEvent + kSettle;
        if (m_grabDue) {
            due = std::min(due, m_lastGrab + kMinimumGap);
        }
        return static_cast<int>(std::max<Micros>(0, due - now) / 1000) + 1;
    }

    void tick() {
        grabIfDue();
        if (m_current && monotonicMicros() >= m_lastEvent + kSettle) {
            finish();
        }
        xcb_flush(m_connection);
    }

    // Waits out the hand-over under way, then gives the verdict.
    int end() {
        while (m_current) {
            std::vector<pollfd> fds = sources();
            ::poll(fds.data(), fds.size(), timeout());
            if (!drain()) {
                break;
            }
            tick();
        }
        std::printf("frames: %d hand-overs, %d bad frames\n", m_handOvers, m_bad);
        return m_bad == 0 ? 0 : 1;
    }

private:
    void onWindow(const WindowEvent& event) {
        if (event.moved) {
            if (m_current) {
                m_current->add(event);
            }
            return;
        }
        if (!m_current && m_cast != nullptr) {
            // The cast's last frame is the screen as the hand-over finds it.
            m_current.emplace(++m_handOvers, m_options.looks);
            if (!m_cast->latest().isNull()) {
                m_current->add(Frame{event.at, m_cast->latest(), {}, false, false, {}});
            }
        } else if (!m_current) {
            m_current.emplace(++m_handOvers, m_options.looks);
            m_damage = xcb_generate_id(m_connection);
            xcb_damage_create(m_connection, m_damage, m_screen->root,
                              XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
            m_grabDue = true;
            m_lastGrab = 0;
        }
        m_current->add(event);
        m_lastEvent = event.at;
    }

    // A cast frame stands for itself: the compositor sent it as it presented it.
    void onCastFrame(const QImage& image) {
        if (m_current && m_current->frames().size() * image.sizeInBytes() < kMostBytes) {
            m_current->add(Frame{monotonicMicros(), image, {}, false, false, {}});
        }
    }

    void grabIfDue() {
        const std::size_t frameBytes =
            std::size_t{m_screen->width_in_pixels} * m_screen->height_in_pixels * 4;
        if (!m_current || !m_grabDue || m_current->frames().size() * frameBytes >= kMostBytes) {
            return;
        }
        if (monotonicMicros() >= m_lastGrab + kMinimumGap) {
            grab();
        }
    }

    void grab() {
        const Micros now = monotonicMicros();
        m_grabDue = false;
        m_lastGrab = now;
        std::unique_ptr<xcb_get_image_reply_t, decltype(&std::free)> reply{
            xcb_get_image_reply(
                m_connection,
                xcb_get_image(m_connection, XCB_IMAGE_FORMAT_Z_PIXMAP, m_screen->root, 0, 0,
                              m_screen->width_in_pixels, m_screen->height_in_pixels, ~0U),
                nullptr),
            &std::free};
        if (!reply || reply->depth != 24) {
            return;
        }
        const int width = m_screen->width_in_pixels;
        const int height = m_screen->height_in_pixels;
        const QImage view(xcb_get_image_data(reply.get()), width, height,
                          xcb_get_image_data_length(reply.get()) / height, QImage::Format_RGB32);
        m_current->add(Frame{now, view.copy(), {}, false, false, {}});
    }

    void finish() {
        // How the screen was left: a still screen reports no change, and a
        // cast sends nothing.
        if (m_cast == nullptr) {
            grab();
            xcb_damage_destroy(m_connection, m_damage);
        } else if (!m_cast->latest().isNull()) {
            m_current->add(Frame{monotonicMicros(), m_cast->latest(), {}, false, false, {}});
        }
        HandOver& handOver = *m_current;
        handOver.judge();
        std::printf("%s\n", qPrintable(handOver.summary()));
        for (const Frame& frame : handOver.frames()) {
            if (!frame.faults.isEmpty()) {
                std::printf("  bad frame at +%.1f ms: %s\n", (frame.at - handOver.start()) / 1000.0,
                            qPrintable(frame.faults.join("; ")));
            }
            if (!frame.limits.isEmpty()) {
                std::printf("  limit at +%.1f ms: %s\n", (frame.at - handOver.start()) / 1000.0,
                            qPrintable(frame.limits.join("; ")));
            }
        }
        const QString name = QString("%1-%2.png").arg(m_options.prefix).arg(handOver.number());
        if (!m_options.sheets.isEmpty()) {
            writeContactSheet(handOver, m_options.sheets + "/" + name);
        }
        if (handOver.badFrames() > 0 && !m_options.failedSheets.isEmpty()) {
            const QString file = m_options.failedSheets + "/" + name;
            if (writeContactSheet(handOver, file)) {
                std::printf("  frames of it: %s\n", qPrintable(file));
            }
        }
        m_bad += handOver.badFrames();
        m_current.reset();
        m_grabDue = false;
    }

    xcb_connection_t* m_connection;
    const xcb_screen_t* m_screen;
    Options m_options;
    ProgramWindows m_windows;
    std::uint8_t m_damageEvent{0};
    xcb_damage_damage_t m_damage{0};
    std::optional<HandOver> m_current;
    int m_handOvers{0};
    int m_bad{0};
    Micros m_lastEvent{0};
    Micros m_lastGrab{0};
    bool m_grabDue{false};
    CastFrames* m_cast;
    bool m_castEnded{false};
};

// Opens the cast and waits for its first frame; null if none came.
std::unique_ptr<CastFrames> startCast(const QString& file, QSize size) {
    const int fd = ::open(QFile::encodeName(file).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return nullptr;
    }
    auto cast = std::make_unique<CastFrames>(fd, size);
    pollfd ready{cast->fd(), POLLIN, 0};
    const Micros until = monotonicMicros() + Micros{kCastStartMs} * 1000;
    while (cast->latest().isNull() && monotonicMicros() < until) {
        ::poll(&ready, 1, static_cast<int>((until - monotonicMicros()) / 1000) + 1);
        if (!cast->read([](const QImage&) {})) {
            break;
        }
    }
    return cast->latest().isNull() ? nullptr : std::move(cast);
}

}  // namespace

int main(int argc, char** argv) {
    const std::optional<Options> options = parse(argc, argv);
    if (!options) {
        std::fprintf(stderr,
                     "usage: x11-frame-check --background '#RRGGBB' [--dimmed-dialog TITLE] "
                     "[--corner X,Y] [--composited] [--shown-as-mapped] [--cast FILE] "
                     "[--failed-sheets DIR] "
                     "[--sheets DIR] [--prefix NAME]\n");
        return 2;
    }
    // Text on the sheets needs fonts, and fonts a Qt application; it shows nothing.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        std::fprintf(stderr, "x11-frame-check: cannot open the display\n");
        return 2;
    }
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    std::unique_ptr<CastFrames> cast;
    if (!options->cast.isEmpty()) {
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
        cast = startCast(options->cast, QSize(screen->width_in_pixels, screen->height_in_pixels));
        if (!cast) {
            std::fprintf(stderr, "x11-frame-check: the screen cast sent no frame\n");
            return 2;
        }
        // The program has not started: the corner shows the desktop, unless
        // the cast's pixels are not what the check takes them for.
        const QColor corner = cast->latest().pixelColor(options->looks.bareCorner);
        if (corner != options->looks.background) {
            std::fprintf(stderr, "x11-frame-check: the screen cast shows %s at %d,%d, not %s\n",
                         qPrintable(corner.name()), options->looks.bareCorner.x(),
                         options->looks.bareCorner.y(),
                         qPrintable(options->looks.background.name()));
            return 2;
        }
    }
    FrameCheck check{connection, *options, cast.get()};
    if (!check.usable()) {
        std::fprintf(stderr, "x11-frame-check: the X server lacks the Damage extension\n");
        return 2;
    }
    check.start();
    std::printf("ready\n");

    std::string input;
    bool following = false;
    for (;;) {
        if (!check.drain()) {
            break;
        }
        std::vector<pollfd> fds = check.sources();
        fds.push_back({STDIN_FILENO, POLLIN, 0});
        if (::poll(fds.data(), fds.size(), check.timeout()) < 0) {
            continue;
        }
        check.tick();
        if ((fds.back().revents & (POLLIN | POLLHUP)) != 0) {
            char buffer[64];
            const ssize_t got = ::read(STDIN_FILENO, buffer, sizeof buffer);
            if (got <= 0) {
                break;
            }
            input.append(buffer, static_cast<std::size_t>(got));
            if (const auto end = input.find('\n'); end != std::string::npos && !following) {
                following = true;
                check.follow(static_cast<std::uint32_t>(std::stoul(input.substr(0, end))));
            }
        }
    }
    const int status = check.end();
    xcb_disconnect(connection);
    return status;
}
