#pragma once

#include <QString>
#include <QTemporaryDir>
#include <cstddef>
#include <vector>

#include "platform/animate/avi/Clip.h"

namespace animctl_test {

// A small uncompressed clip whose frames tell themselves apart: column 0 of
// every frame is the key colour, the rest is the frame's own colour.
struct TestClip {
    int width{16};
    int height{8};
    int frames{5};
    std::uint32_t microsPerFrame{40000};

    static avi::Pixel keyColour();
    static avi::Pixel frameColour(int frame);
    std::vector<std::byte> bytes() const;
};

// Writes the bytes into the folder and answers the file's Windows path.
QString writeClip(const QTemporaryDir& folder, const QString& name,
                  const std::vector<std::byte>& bytes);

}  // namespace animctl_test
