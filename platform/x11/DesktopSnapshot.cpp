#include "platform/x11/DesktopSnapshot.h"

#include <xcb/xcb.h>

#include <QCoreApplication>
#include <QObject>
#include <cstdlib>
#include <optional>

#include "platform/x11/ApplicationChild.h"
#include "platform/x11/Compositor.h"
#include "platform/x11/Connection.h"

namespace x11 {

namespace {

constexpr auto kObjectName = "x11DesktopSnapshot";

class Snapshot : public QObject {
public:
    Snapshot(QCoreApplication* application, xcb_get_image_cookie_t cookie, int width, int height)
        : QObject(application), m_cookie{cookie}, m_width{width}, m_height{height} {
        setObjectName(QLatin1String(kObjectName));
    }

    QImage image() {
        if (m_cookie) {
            m_image = read(*m_cookie);
            m_cookie.reset();
        }
        return m_image;
    }

private:
    QImage read(xcb_get_image_cookie_t cookie) const {
        xcb_get_image_reply_t* reply = xcb_get_image_reply(connection(), cookie, nullptr);
        if (reply == nullptr) {
            return {};
        }
        QImage image;
        const int length = xcb_get_image_data_length(reply);
        if (length == m_width * m_height * 4 && reply->depth >= 24) {
            image = QImage(xcb_get_image_data(reply), m_width, m_height, m_width * 4,
                           QImage::Format_RGB32)
                        .copy();
        }
        std::free(reply);
        return image;
    }

    std::optional<xcb_get_image_cookie_t> m_cookie;
    int m_width;
    int m_height;
    QImage m_image;
};

}  // namespace

void requestDesktopSnapshot() {
    xcb_connection_t* c = connection();
    if (c == nullptr || compositorRunning() || applicationChild<Snapshot>(kObjectName) != nullptr) {
        return;
    }
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    if (screen == nullptr) {
        return;
    }
    // Sent now, read when first needed: the server answers it before it maps
    // any window of ours, and the program does not wait for the answer.
    const auto cookie = xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, screen->root, 0, 0,
                                      screen->width_in_pixels, screen->height_in_pixels, ~0u);
    xcb_flush(c);
    new Snapshot(QCoreApplication::instance(), cookie, screen->width_in_pixels,
                 screen->height_in_pixels);
}

QImage desktopSnapshot() {
    Snapshot* snapshot = applicationChild<Snapshot>(kObjectName);
    return snapshot != nullptr ? snapshot->image() : QImage{};
}

}  // namespace x11
