#include "tools/clip/IndexedClip.h"

#include "tools/quantise/MedianCut.h"
#include "tools/quantise/PaletteMapping.h"

namespace clip {

IndexedClip toIndexedClip(const std::vector<QImage>& frames, QRgb key) {
    key |= 0xFF000000u;
    quantise::Histogram histogram = quantise::histogramOf(frames);
    histogram.erase(key);

    IndexedClip clip;
    clip.palette.push_back(key);
    for (QRgb colour : quantise::medianCut(histogram, 255, quantise::Split::WidestRange)) {
        // An averaged colour that lands on the key would turn transparent on screen.
        if (colour == key) {
            colour = qRgb(qRed(key), qGreen(key), qBlue(key) ^ 1);
        }
        clip.palette.push_back(colour);
    }
    // Plain nearest colours: diffused error would shimmer from frame to frame and make the
    // delta frames large.
    for (const QImage& frame : frames) {
        clip.frames.push_back(quantise::mapToPalette(frame, clip.palette, 0.0f, 1));
    }
    return clip;
}

}  // namespace clip
