#include "platform/animate/ClipFrames.h"

#include <QList>
#include <algorithm>

namespace animate {

ClipFrames::ClipFrames(avi::Clip clip, bool transparentKey)
    : m_indexes(std::move(clip.indexes)),
      m_pixels(std::move(clip.pixels)),
      m_size(clip.width, clip.height),
      m_microsPerFrame(clip.microsPerFrame) {
    if (clip.frameCount == 0 || clip.pixelsPerFrame() == 0) {
        return;
    }
    m_frames.reserve(clip.frameCount);
    if (clip.isIndexed()) {
        wrapIndexed(clip, transparentKey);
    } else {
        wrapTrueColour(clip, transparentKey);
    }
}

void ClipFrames::wrapIndexed(const avi::Clip& clip, bool transparentKey) {
    const std::array<avi::Pixel, 256> colours = avi::colourTable(clip.palette);
    QList<QRgb> table(colours.begin(), colours.end());
    if (transparentKey) {
        // Every entry of the key's colour, not only the key's own index: a
        // palette may hold the colour twice, and both must show through.
        const QRgb key = table[m_indexes.front()];
        std::replace(table.begin(), table.end(), key, QRgb{0});
    }
    for (std::size_t i = 0; i < clip.frameCount; ++i) {
        QImage image(m_indexes.data() + i * clip.pixelsPerFrame(), clip.width, clip.height,
                     clip.width, QImage::Format_Indexed8);
        image.setColorTable(table);
        m_frames.push_back(std::move(image));
    }
}

void ClipFrames::wrapTrueColour(const avi::Clip& clip, bool transparentKey) {
    // Opaque 0xFFRRGGBB is already valid premultiplied ARGB, so only key
    // pixels need touching: they become fully clear.
    if (transparentKey) {
        const avi::Pixel key = m_pixels.front();
        std::replace(m_pixels.begin(), m_pixels.end(), key, avi::Pixel{0});
    }
    const QImage::Format format =
        transparentKey ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
    for (std::size_t i = 0; i < clip.frameCount; ++i) {
        const avi::Pixel* first = m_pixels.data() + i * clip.pixelsPerFrame();
        m_frames.emplace_back(reinterpret_cast<const uchar*>(first), clip.width, clip.height,
                              clip.width * 4, format);
    }
}

}  // namespace animate
