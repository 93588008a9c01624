#pragma once

#include <QColor>
#include <QImage>

namespace clip {

// The file-deletion animation: sheets of paper fly one after another from an open folder on
// the left, over an arc, into a waste bin on the right.
struct Scene {
    static constexpr int kWidth = 272;
    static constexpr int kHeight = 60;
    static constexpr int kFrames = 24;  // 1.6 s at 15 frames a second
    static constexpr int kMicrosPerFrame = 66667;
    // The control shows this colour, the top-left pixel of frame 1, as its parent's background:
    // the classic dialog face, so that soft edges blend into the dialog they sit on.
    static constexpr QRgb kKey = 0xFFD4D0C8;

    // Frame `frame` of the loop, drawn on the key colour.
    static QImage draw(int frame);
};

}  // namespace clip
