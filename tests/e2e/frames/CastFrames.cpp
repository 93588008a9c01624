/*
 * Cuts a nonblocking byte stream into frames of one fixed size. read() appends into a single
 * buffer, and each time the buffer fills it hands a copy to the listener and starts over.
 */
#include "CastFrames.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

CastFrames::CastFrames(int fd, QSize size)
    : m_fd{fd}, m_size{size}, m_frame(static_cast<std::size_t>(size.width()) * size.height() * 4) {
    ::fcntl(m_fd, F_SETFL, ::fcntl(m_fd, F_GETFL) | O_NONBLOCK);
}

CastFrames::~CastFrames() {
    ::close(m_fd);
}

bool CastFrames::read(const Listener& listener) {
    for (;;) {
        const ssize_t got = ::read(m_fd, m_frame.data() + m_filled, m_frame.size() - m_filled);
        if (got == 0) {
            return false;
        }
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            // EAGAIN means the pipe is empty for now, so the stream goes on; any other error ends
            // it as end of file does.
            return errno == EAGAIN;
        }
        m_filled += static_cast<std::size_t>(got);
        if (m_filled == m_frame.size()) {
            m_filled = 0;
            m_latest = QImage(m_frame.data(), m_size.width(), m_size.height(), m_size.width() * 4,
                              QImage::Format_RGB32)
                           .copy();
            listener(m_latest);
        }
    }
}
