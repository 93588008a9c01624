#pragma once

#include <QImage>
#include <QSize>
#include <cstddef>
#include <functional>
#include <vector>

// The frames of a screen cast, read from a stream of raw frames of one size
// (4 bytes a pixel: blue, green, red, unused) as they come, without waiting
// for the next one.
class CastFrames {
public:
    using Listener = std::function<void(const QImage&)>;

    // Reads from fd, which it owns from now on.
    CastFrames(int fd, QSize size);
    ~CastFrames();
    CastFrames(const CastFrames&) = delete;
    CastFrames& operator=(const CastFrames&) = delete;

    int fd() const { return m_fd; }
    // Reads what has come, handing each whole frame to the listener; false
    // once the stream has ended.
    bool read(const Listener& listener);
    // The last whole frame, or a null image before the first.
    const QImage& latest() const { return m_latest; }

private:
    int m_fd;
    QSize m_size;
    std::vector<unsigned char> m_frame;
    std::size_t m_filled{0};
    QImage m_latest;
};
