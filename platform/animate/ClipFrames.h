#pragma once

#include <QImage>
#include <QSize>
#include <vector>

#include "platform/animate/avi/Clip.h"

namespace animate {

// A clip's frames as ready-to-draw images, made once when the clip is opened so
// that playing costs one image draw a frame and no decoding.
class ClipFrames {
public:
    ClipFrames() = default;
    // With a transparent key, every pixel of the colour of the first frame's
    // top-left pixel is left see-through, so the parent's background shows.
    ClipFrames(const avi::Clip& clip, bool transparentKey);

    bool isEmpty() const { return m_frames.empty(); }
    int count() const { return static_cast<int>(m_frames.size()); }
    QSize size() const { return m_size; }
    const QImage& frame(int index) const { return m_frames.at(static_cast<std::size_t>(index)); }
    std::uint32_t microsPerFrame() const { return m_microsPerFrame; }

private:
    std::vector<QImage> m_frames;
    QSize m_size;
    std::uint32_t m_microsPerFrame{0};
};

}  // namespace animate
