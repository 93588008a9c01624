/*
 * Converts between twips and pixels using the primary screen's logical dots per inch. It falls
 * back to 96 when there is no screen or the screen reports a value that is not positive.
 */
#include "platform/forms/Twips.h"

#include <QGuiApplication>
#include <QScreen>
#include <cmath>

namespace forms {

namespace {

float logicalDpi(bool horizontal) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        return 96.0f;
    }
    const qreal dpi = horizontal ? screen->logicalDotsPerInchX() : screen->logicalDotsPerInchY();
    return dpi > 0 ? static_cast<float>(dpi) : 96.0f;
}

int roundPixels(float pixels) {
    // lround rounds halves away from zero, so 22.5 pixels becomes 23.
    return static_cast<int>(std::lround(pixels));
}

}  // namespace

float Twips::perPixelX() {
    return 1440.0f / logicalDpi(true);
}
float Twips::perPixelY() {
    return 1440.0f / logicalDpi(false);
}

int Twips::toPixelsX(float twips) {
    return roundPixels(twips / perPixelX());
}
int Twips::toPixelsY(float twips) {
    return roundPixels(twips / perPixelY());
}

QRect Twips::toPixels(float left, float top, float width, float height) {
    const int x0 = toPixelsX(left);
    const int y0 = toPixelsY(top);
    const int x1 = toPixelsX(left + width);
    const int y1 = toPixelsY(top + height);
    // A negative width or height puts the far edge before the near one, and max clamps that size
    // to 0. For example, left 0 and width 22 twips at 15 twips a pixel give x0 = 0 and x1 =
    // round(1.47) = 1, so the width is 1 pixel.
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

}  // namespace forms
