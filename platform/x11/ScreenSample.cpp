/*
 * Decides from a few screen pixels whether a newly shown window is actually on the screen. take()
 * reads a 6 × 6 grid of root pixels over the window's area before it appears. Later, readNow()
 * reads the window's own pixels and the screen's at the same places in one round trip, and
 * predicts each screen colour by blending the window over what was there before.
 * screenShowsWindow() then asks whether most of those predictions are met. coveredNow() and
 * uncovered() record the places that something else still hides and later check that all of them
 * have changed.
 */
#include "platform/x11/ScreenSample.h"

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <optional>

namespace x11 {

namespace {

// A grid of kGrid × kGrid points, inset so that none falls on the border.
constexpr int kGrid = 6;
// Compositors blend with their own rounding (and some dither): a colour
// within this of the expected one counts as it.
constexpr int kSameWithin = 8;
// Differences below this between the window and the screen before it do
// not tell the two apart.
constexpr int kTellsFrom = 32;

// Largest difference of one channel: (10,20,30) against (14,50,28) gives 30.
int distance(QRgb a, QRgb b) {
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                     std::abs(qBlue(a) - qBlue(b))});
}

// A point in the coordinates of the drawable it is read from.
struct PixelAt {
    WindowId drawable;
    QPoint at;
};

// One request per point, all sent before the first reply is awaited: one
// round trip for the lot.
std::vector<std::optional<QRgb>> readPixels(const std::vector<PixelAt>& pixels) {
    xcb_connection_t* c = connection();
    std::vector<xcb_get_image_cookie_t> cookies;
    cookies.reserve(pixels.size());
    for (const auto& [drawable, p] : pixels) {
        // Each request asks for a single 1 × 1 pixel.
        cookies.push_back(xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, drawable,
                                        static_cast<std::int16_t>(p.x()),
                                        static_cast<std::int16_t>(p.y()), 1, 1, ~0U));
    }
    std::vector<std::optional<QRgb>> read;
    read.reserve(pixels.size());
    for (const xcb_get_image_cookie_t cookie : cookies) {
        xcb_generic_error_t* error = nullptr;
        // A failed request, for instance a point outside the drawable, yields a null reply, and
        // the pixel stays unread (nullopt).
        xcb_get_image_reply_t* reply = xcb_get_image_reply(c, cookie, &error);
        std::free(error);
        std::optional<QRgb> pixel;
        // Only the true-colour layouts of 24 and 32 bits, four bytes a pixel,
        // red highest, as every server here has: anything else tells nothing.
        if (reply != nullptr && (reply->depth == 24 || reply->depth == 32) &&
            xcb_get_image_data_length(reply) >= 4) {
            std::uint32_t value = 0;
            // take() samples only on a server with LSB-first image order, so the low byte is blue,
            // then green, then red.
            std::memcpy(&value, xcb_get_image_data(reply), sizeof value);
            pixel = qRgb(static_cast<int>((value >> 16) & 0xff),
                         static_cast<int>((value >> 8) & 0xff), static_cast<int>(value & 0xff));
        }
        std::free(reply);
        read.push_back(pixel);
    }
    return read;
}

bool littleEndianServer() {
    const xcb_setup_t* setup = xcb_get_setup(connection());
    return setup != nullptr && setup->image_byte_order == XCB_IMAGE_ORDER_LSB_FIRST;
}

}  // namespace

// Rounded blend of the window over what lies under it: red (255 over 0) at alpha 128 gives (32640
// + 127) / 255 = 128.
QRgb ScreenSample::blend(QRgb window, QRgb under, int alpha) {
    const auto mix = [alpha](int w, int u) { return (w * alpha + u * (255 - alpha) + 127) / 255; };
    return qRgb(mix(qRed(window), qRed(under)), mix(qGreen(window), qGreen(under)),
                mix(qBlue(window), qBlue(under)));
}

// A point is useful only where the window's expected colour differs from the old screen by at
// least 32 in some channel.
bool ScreenSample::tells(const Point& point) {
    return distance(point.before, point.expected) >= kTellsFrom;
}

std::vector<ScreenSample::Point> ScreenSample::telling(std::vector<Point> points) {
    std::erase_if(points, [](const Point& p) { return !tells(p); });
    return points;
}

// True when at least three quarters of the points match: 27 of 36. An empty list counts as
// showing.
bool ScreenSample::mostShow(const std::vector<Point>& points, const std::vector<QRgb>& now) {
    std::size_t showing = 0;
    for (std::size_t i = 0; i < points.size() && i < now.size(); ++i) {
        if (distance(now[i], points[i].expected) <= kSameWithin) {
            ++showing;
        }
    }
    return showing * 4 >= points.size() * 3;
}

// False as soon as one point still reads within 8 of the colour seen then; empty input gives true.
bool ScreenSample::allChanged(const std::vector<Seen>& then, const std::vector<QRgb>& now) {
    for (std::size_t i = 0; i < then.size() && i < now.size(); ++i) {
        if (distance(now[i], then[i].colour) <= kSameWithin) {
            return false;
        }
    }
    return true;
}

// Without X, with an empty area or with a big-endian server, the sample has no places, and
// screenShowsWindow() reports true.
ScreenSample ScreenSample::take(WindowId window, const QRect& area, int alpha) {
    ScreenSample sample;
    if (!available() || area.isEmpty() || !littleEndianServer()) {
        return sample;
    }
    sample.m_window = window;
    sample.m_alpha = alpha;
    std::vector<QPoint> offsets;
    std::vector<PixelAt> onScreen;
    for (int row = 0; row < kGrid; ++row) {
        for (int column = 0; column < kGrid; ++column) {
            // Cell centres: for a width of 600, column 0 is at 600 × 1 / 12 = 50 and column 5 is
            // at 550.
            offsets.emplace_back(area.width() * (2 * column + 1) / (2 * kGrid),
                                 area.height() * (2 * row + 1) / (2 * kGrid));
            onScreen.push_back({rootWindow(), area.topLeft() + offsets.back()});
        }
    }
    const auto before = readPixels(onScreen);
    for (std::size_t i = 0; i < before.size(); ++i) {
        // Unread points are dropped, so there may be fewer than 36 places.
        if (before[i]) {
            sample.m_places.push_back({offsets[i], onScreen[i].at, *before[i]});
        }
    }
    return sample;
}

// The first half of the reads holds the window's pixels and the second half the screen's. Only
// points whose prediction can be told from the old screen are returned.
std::vector<std::pair<ScreenSample::Point, QRgb>> ScreenSample::readNow() const {
    // The window's pixels and the screen's, asked in one go.
    std::vector<PixelAt> wanted;
    for (const Place& place : m_places) {
        wanted.push_back({m_window, place.inWindow});
    }
    for (const Place& place : m_places) {
        wanted.push_back({rootWindow(), place.onScreen});
    }
    const auto read = readPixels(wanted);
    std::vector<std::pair<Point, QRgb>> points;
    for (std::size_t i = 0; i < m_places.size(); ++i) {
        const auto& own = read[i];
        const auto& screen = read[m_places.size() + i];
        if (!own || !screen) {
            continue;
        }
        const Point point{m_places[i].onScreen, m_places[i].before,
                          blend(*own, m_places[i].before, m_alpha)};
        if (tells(point)) {
            points.emplace_back(point, *screen);
        }
    }
    return points;
}

// With nothing sampled, or no point that tells, there is nothing to wait for.
bool ScreenSample::screenShowsWindow() const {
    if (m_places.empty()) {
        return true;
    }
    std::vector<Point> telling;
    std::vector<QRgb> now;
    for (const auto& [point, screen] : readNow()) {
        telling.push_back(point);
        now.push_back(screen);
    }
    return telling.empty() || mostShow(telling, now);
}

// The places where the screen does not show the predicted colour, with what it shows there
// instead.
std::vector<ScreenSample::Seen> ScreenSample::coveredNow() const {
    std::vector<Seen> covered;
    if (m_places.empty()) {
        return covered;
    }
    for (const auto& [point, screen] : readNow()) {
        if (distance(screen, point.expected) > kSameWithin) {
            covered.push_back({point.onScreen, screen});
        }
    }
    return covered;
}

// Points that no longer read are left out. No X, or nothing recorded, counts as uncovered.
bool ScreenSample::uncovered(const std::vector<Seen>& then) {
    if (then.empty() || !available()) {
        return true;
    }
    std::vector<PixelAt> wanted;
    for (const Seen& seen : then) {
        wanted.push_back({rootWindow(), seen.onScreen});
    }
    const auto read = readPixels(wanted);
    std::vector<Seen> known;
    std::vector<QRgb> now;
    for (std::size_t i = 0; i < read.size(); ++i) {
        if (read[i]) {
            known.push_back(then[i]);
            now.push_back(*read[i]);
        }
    }
    return allChanged(known, now);
}

}  // namespace x11
