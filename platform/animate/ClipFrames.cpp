#include "platform/animate/ClipFrames.h"

#include <algorithm>
#include <cstring>

namespace animate {

namespace {

// Opaque 0xFFRRGGBB is already valid premultiplied ARGB, so only key pixels
// need touching: they become fully clear.
QImage keyedFrame(std::span<const avi::Pixel> pixels, int width, int height, avi::Pixel key) {
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < height; ++y) {
        const auto row = pixels.subspan(static_cast<std::size_t>(y) * width, width);
        auto* out = reinterpret_cast<avi::Pixel*>(image.scanLine(y));
        std::transform(row.begin(), row.end(), out,
                       [key](avi::Pixel p) { return p == key ? avi::Pixel{0} : p; });
    }
    return image;
}

QImage plainFrame(std::span<const avi::Pixel> pixels, int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    const std::size_t rowBytes = static_cast<std::size_t>(width) * sizeof(avi::Pixel);
    for (int y = 0; y < height; ++y) {
        std::memcpy(image.scanLine(y), pixels.data() + static_cast<std::size_t>(y) * width,
                    rowBytes);
    }
    return image;
}

}  // namespace

ClipFrames::ClipFrames(const avi::Clip& clip, bool transparentKey)
    : m_size(clip.width, clip.height), m_microsPerFrame(clip.microsPerFrame) {
    if (clip.frameCount == 0 || clip.pixelsPerFrame() == 0) {
        return;
    }
    const avi::Pixel key = clip.frame(0).front();
    m_frames.reserve(clip.frameCount);
    for (std::size_t i = 0; i < clip.frameCount; ++i) {
        m_frames.push_back(transparentKey ? keyedFrame(clip.frame(i), clip.width, clip.height, key)
                                          : plainFrame(clip.frame(i), clip.width, clip.height));
    }
}

}  // namespace animate
