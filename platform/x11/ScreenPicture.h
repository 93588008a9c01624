#pragma once

#include <QImage>
#include <optional>

#include "platform/x11/Connection.h"

// A picture of the whole X screen, asked of the server at once and read only
// when first needed. The server answers requests in order, so the picture
// shows the screen before any window the program maps after asking, while
// the program does not wait for some megabytes to arrive before its map (only
// for the root's size, which RandR may have changed).
namespace x11 {

class ScreenPicture {
public:
    // Null without X.
    static std::optional<ScreenPicture> request();

    ScreenPicture(ScreenPicture&& other) noexcept;
    ScreenPicture& operator=(ScreenPicture&& other) noexcept;
    ScreenPicture(const ScreenPicture&) = delete;
    ScreenPicture& operator=(const ScreenPicture&) = delete;
    // A picture never read is dropped unread.
    ~ScreenPicture();

    // The picture in the server's pixels, root coordinates; null when the
    // server's pixel format is not 32 bits a pixel. Waits for it the first time.
    const QImage& image();

private:
    ScreenPicture(std::uint32_t sequence, int width, int height)
        : m_sequence{sequence}, m_width{width}, m_height{height} {}

    std::optional<std::uint32_t> m_sequence;
    int m_width;
    int m_height;
    QImage m_image;
};

}  // namespace x11
