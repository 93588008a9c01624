#pragma once

#include <QRect>
#include <QRectF>

namespace forms {

// Twips live in the model as single-precision values; pixels exist only at the
// Qt edge. 1440 twips an inch: 15 twips a pixel at 96 logical dots per inch.
class Twips {
public:
    static float perPixelX();
    static float perPixelY();

    static int toPixelsX(float twips);
    static int toPixelsY(float twips);
    static float fromPixelsX(int pixels) { return static_cast<float>(pixels) * perPixelX(); }
    static float fromPixelsY(int pixels) { return static_cast<float>(pixels) * perPixelY(); }

    // The pixel rectangle of a twips rectangle. Edges are rounded, not sizes, so
    // a bar that grows upwards keeps its bottom edge on the same pixel row.
    static QRect toPixels(float left, float top, float width, float height);
};

}  // namespace forms
