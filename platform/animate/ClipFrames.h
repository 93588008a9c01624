#pragma once

#include <QImage>
#include <QSize>
#include <array>
#include <cstdint>
#include <vector>

#include "platform/animate/avi/Clip.h"

namespace animate {

// A clip's frames as ready-to-draw images, made once when the clip is opened so
// that playing costs one image draw a frame and no decoding. The images read
// the clip's own frame block: 8-bit frames stay palette indexes drawn through
// a colour table, so opening converts no pixel.
class ClipFrames {
public:
    ClipFrames() = default;
    // With a transparent key, every pixel of the colour of the first frame's
    // top-left pixel is left see-through, so the parent's background shows.
    ClipFrames(avi::Clip clip, bool transparentKey);

    // The images point into the blocks this object owns: a move keeps the
    // blocks where they are, a copy would leave the images behind.
    ClipFrames(ClipFrames&&) = default;
    ClipFrames& operator=(ClipFrames&&) = default;
    ClipFrames(const ClipFrames&) = delete;
    ClipFrames& operator=(const ClipFrames&) = delete;

    bool isEmpty() const { return m_frames.empty(); }
    int count() const { return static_cast<int>(m_frames.size()); }
    QSize size() const { return m_size; }
    const QImage& frame(int index) const { return m_frames.at(static_cast<std::size_t>(index)); }
    std::uint32_t microsPerFrame() const { return m_microsPerFrame; }

private:
    void wrapIndexed(const avi::Clip& clip, bool transparentKey);
    void wrapTrueColour(const avi::Clip& clip, bool transparentKey);

    // Declared before the images so that they outlive them.
    std::vector<std::uint8_t> m_indexes;
    std::vector<avi::Pixel> m_pixels;
    std::vector<QImage> m_frames;
    QSize m_size;
    std::uint32_t m_microsPerFrame{0};
};

}  // namespace animate
