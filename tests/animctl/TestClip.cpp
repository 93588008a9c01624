/*
 * Builds a small palettised AVI in memory and saves it for the animation tests. bytes() puts the
 * key colour at palette index 0 and frame i's colour at index i+1, fills each frame with its own
 * index except column 0, which holds the key, and hands the spec to avi::writeAvi. writeClip
 * stores those bytes in a temporary folder.
 */
#include "tests/animctl/TestClip.h"

#include <QFile>

#include "tools/avi-writing/AviWriter.h"
#include "platform/win32/DriveMapping.h"

namespace animctl_test {

avi::Pixel TestClip::keyColour() {
    return avi::rgb(255, 0, 255);
}

avi::Pixel TestClip::frameColour(int frame) {
    // Frame 2 gives (40, 160, 40), and each frame steps red up and green down by 20.
    return avi::rgb(static_cast<std::uint8_t>(20 * frame),
                    static_cast<std::uint8_t>(200 - 20 * frame), 40);
}

std::vector<std::byte> TestClip::bytes() const {
    avi::AviSpec spec;
    spec.width = width;
    spec.height = -height;  // rows top first
    spec.bitCount = 8;
    spec.compression = 0;
    spec.microsPerFrame = microsPerFrame;
    spec.palette.push_back(keyColour());
    for (int i = 0; i < frames; ++i) {
        spec.palette.push_back(frameColour(i));
    }
    // Each row is padded to a multiple of 4 bytes, so width 17 gives a stride of 20.
    const int stride = (width + 3) / 4 * 4;
    for (int i = 0; i < frames; ++i) {
        std::vector<std::byte> data(static_cast<std::size_t>(stride * height),
                                    static_cast<std::byte>(i + 1));
        for (int y = 0; y < height; ++y) {
            data[static_cast<std::size_t>(y * stride)] = std::byte{0};
        }
        spec.frames.push_back({std::move(data), true});
    }
    return avi::writeAvi(spec);
}

QString writeClip(const QTemporaryDir& folder, const QString& name,
                  const std::vector<std::byte>& bytes) {
    const QString path = folder.filePath(name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly)) {
        file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
    }
    // The path is answered even when the open fails, so callers learn of a failed write only from
    // a later open.
    return win32::toWindowsPath(path).path;
}

}  // namespace animctl_test
