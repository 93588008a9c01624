#include "platform/x11/ScreenPicture.h"

#include <xcb/xcb.h>

#include <cstdlib>
#include <utility>

namespace x11 {

std::optional<ScreenPicture> ScreenPicture::request() {
    xcb_connection_t* c = connection();
    if (c == nullptr) {
        return std::nullopt;
    }
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    if (screen == nullptr) {
        return std::nullopt;
    }
    const xcb_get_image_cookie_t cookie =
        xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, screen->root, 0, 0, screen->width_in_pixels,
                      screen->height_in_pixels, ~0u);
    xcb_flush(c);
    return ScreenPicture(cookie.sequence, screen->width_in_pixels, screen->height_in_pixels);
}

ScreenPicture::ScreenPicture(ScreenPicture&& other) noexcept
    : m_sequence{std::exchange(other.m_sequence, std::nullopt)},
      m_width{other.m_width},
      m_height{other.m_height},
      m_image{std::move(other.m_image)} {}

ScreenPicture& ScreenPicture::operator=(ScreenPicture&& other) noexcept {
    if (this != &other) {
        this->~ScreenPicture();
        m_sequence = std::exchange(other.m_sequence, std::nullopt);
        m_width = other.m_width;
        m_height = other.m_height;
        m_image = std::move(other.m_image);
    }
    return *this;
}

ScreenPicture::~ScreenPicture() {
    if (m_sequence && connection() != nullptr) {
        xcb_discard_reply(connection(), *m_sequence);
    }
    m_sequence.reset();
}

const QImage& ScreenPicture::image() {
    if (!m_sequence) {
        return m_image;
    }
    xcb_get_image_reply_t* reply =
        xcb_get_image_reply(connection(), xcb_get_image_cookie_t{*m_sequence}, nullptr);
    m_sequence.reset();
    if (reply == nullptr) {
        return m_image;
    }
    if (xcb_get_image_data_length(reply) == m_width * m_height * 4 && reply->depth >= 24) {
        m_image =
            QImage(xcb_get_image_data(reply), m_width, m_height, m_width * 4, QImage::Format_RGB32)
                .copy();
    }
    std::free(reply);
    return m_image;
}

}  // namespace x11
