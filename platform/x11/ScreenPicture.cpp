/*
 * Asks the X server for an image of the whole root window and keeps only the request's sequence
 * number, so the caller goes on without waiting. The pixels are fetched the first time image() is
 * called, and then cached. A picture that is moved from, or destroyed unread, discards the pending
 * reply so that xcb does not hold it. Only one object at a time owns a given sequence.
 */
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
    // The first screen of the connection is the only one pictured.
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    if (screen == nullptr) {
        return std::nullopt;
    }
    // The size the connection began with is out of date once RandR has
    // resized the screen: the root's own geometry is asked, a short round
    // trip, as a picture larger than the root would be refused.
    int width = screen->width_in_pixels;
    int height = screen->height_in_pixels;
    if (xcb_get_geometry_reply_t* root =
            xcb_get_geometry_reply(c, xcb_get_geometry(c, screen->root), nullptr)) {
        width = root->width;
        height = root->height;
        std::free(root);
    }
    // The all-ones plane mask asks for every bit plane of each pixel.
    const xcb_get_image_cookie_t cookie =
        xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, screen->root, 0, 0,
                      static_cast<std::uint16_t>(width), static_cast<std::uint16_t>(height), ~0u);
    // Flushed so that the request leaves now, ahead of any map the program sends next, rather than
    // waiting in xcb's buffer.
    xcb_flush(c);
    return ScreenPicture(cookie.sequence, width, height);
}

// The moved-from picture is left with no sequence, so its destructor discards nothing and its
// image() returns its (moved) image at once.
ScreenPicture::ScreenPicture(ScreenPicture&& other) noexcept
    : m_sequence{std::exchange(other.m_sequence, std::nullopt)},
      m_width{other.m_width},
      m_height{other.m_height},
      m_image{std::move(other.m_image)} {}

ScreenPicture& ScreenPicture::operator=(ScreenPicture&& other) noexcept {
    if (this != &other) {
        this->~ScreenPicture();
        // The destructor call above has already discarded any reply still owed to this picture, so
        // only the other's request is owned from here on.
        m_sequence = std::exchange(other.m_sequence, std::nullopt);
        m_width = other.m_width;
        m_height = other.m_height;
        m_image = std::move(other.m_image);
    }
    return *this;
}

ScreenPicture::~ScreenPicture() {
    // Discarding tells xcb to drop the reply when it arrives instead of queueing it forever.
    if (m_sequence && connection() != nullptr) {
        xcb_discard_reply(connection(), *m_sequence);
    }
    m_sequence.reset();
}

const QImage& ScreenPicture::image() {
    if (!m_sequence) {
        return m_image;
    }
    // Blocks until the reply arrives. The sequence is cleared first, so a failed or odd reply is
    // never waited for twice.
    xcb_get_image_reply_t* reply =
        xcb_get_image_reply(connection(), xcb_get_image_cookie_t{*m_sequence}, nullptr);
    m_sequence.reset();
    if (reply == nullptr) {
        return m_image;
    }
    // Exactly four bytes a pixel are required, e.g. 1920 × 1080 × 4 = 8,294,400 bytes; anything
    // else leaves the image null. The copy is needed because the reply's buffer is freed just
    // below.
    if (xcb_get_image_data_length(reply) == m_width * m_height * 4 && reply->depth >= 24) {
        m_image =
            QImage(xcb_get_image_data(reply), m_width, m_height, m_width * 4, QImage::Format_RGB32)
                .copy();
    }
    std::free(reply);
    return m_image;
}

}  // namespace x11
