#include <cmath>
#include <numbers>

#include "tools/pictures/Drawings.h"

namespace pictures {
namespace {

enum Ink { Clear, Black, White, Silver, Grey, Red, DarkRed, Pink, Navy, Paper, Shadow };

// The transparent entry holds the dialog grey, so that a viewer which ignores
// transparency still shows the picture on the right background.
std::vector<QRgb> palette() {
    std::vector<QRgb> p{qRgb(192, 192, 192), qRgb(0, 0, 0),       qRgb(255, 255, 255),
                        qRgb(192, 192, 192), qRgb(128, 128, 128), qRgb(255, 0, 0),
                        qRgb(128, 0, 0),     qRgb(255, 128, 128), qRgb(0, 0, 128),
                        qRgb(255, 255, 232), qRgb(96, 96, 96)};
    p.resize(16, qRgb(0, 0, 0));
    return p;
}

// A sheet of paper with its top right corner folded down and a few lines of text.
void sheet(IndexedImage& image, int left, int top, int width, int height) {
    constexpr int Fold = 6;
    const int right = left + width - 1;
    const int bottom = top + height - 1;
    image.rect(left + 2, top + 2, width, height, Shadow);
    image.rect(left, top, width, height, Paper);
    for (int i = 0; i < Fold; ++i) image.hline(right - Fold + 1 + i, right + 2, top + i, Clear);
    image.hline(left, right - Fold, top, Black);
    image.vline(left, top, bottom, Black);
    image.hline(left, right, bottom, Black);
    image.vline(right, top + Fold, bottom, Black);
    image.line(right - Fold, top, right, top + Fold, Black);
    // The folded flap.
    for (int i = 1; i < Fold; ++i) image.hline(right - Fold + 1, right - Fold + i, top + i, Silver);
    image.vline(right - Fold, top, top + Fold, Black);
    image.hline(right - Fold, right, top + Fold, Black);
    for (int y = top + 4; y + 1 < bottom - 1; y += 3) {
        const int end = (y / 3) % 3 == 0 ? right - 6 : right - 3;
        image.hline(left + 3, std::min(end, y < top + Fold + 1 ? right - Fold - 2 : end), y, Grey);
    }
}

// A thick red arrow bent along a circle, running clockwise from `from` to `to`
// (angles in degrees, screen coordinates) and ending in a head.
void arcArrow(IndexedImage& image, float cx, float cy, float radius, float from, float to) {
    constexpr float Half = 1.9f;
    const float rad = std::numbers::pi_v<float> / 180.0f;
    IndexedImage layer(image.width(), image.height(), palette(), Clear);
    layer.fill(Clear);
    auto angleOf = [&](float x, float y) {
        float a = std::atan2(y - cy, x - cx) / rad;
        while (a < from) a += 360.0f;
        return a;
    };
    layer.fillWhere(
        [&](float x, float y) {
            const float d = std::hypot(x - cx, y - cy);
            return std::fabs(d - radius) <= Half && angleOf(x, y) <= to;
        },
        Red);
    // Head: a triangle across the circle at the end, pointing along the tangent.
    const float end = to * rad;
    const float tipX = cx + radius * std::cos(end) - 6.0f * std::sin(end);
    const float tipY = cy + radius * std::sin(end) + 6.0f * std::cos(end);
    const float baseX = cx + radius * std::cos(end);
    const float baseY = cy + radius * std::sin(end);
    const float ox = std::cos(end) * 5.0f;
    const float oy = std::sin(end) * 5.0f;
    const float px[3] = {tipX, baseX + ox, baseX - ox};
    const float py[3] = {tipY, baseY + oy, baseY - oy};
    layer.fillWhere(
        [&](float x, float y) {
            auto side = [&](int i, int j) {
                return (px[j] - px[i]) * (y - py[i]) - (py[j] - py[i]) * (x - px[i]);
            };
            const float a = side(0, 1);
            const float b = side(1, 2);
            const float c = side(2, 0);
            return (a >= 0 && b >= 0 && c >= 0) || (a <= 0 && b <= 0 && c <= 0);
        },
        Red);
    layer.outline(Clear, DarkRed);
    // Light on the outer edge of the bend.
    layer.fillWhere(
        [&](float x, float y) {
            const float d = std::hypot(x - cx, y - cy);
            return layer.at(static_cast<int>(x), static_cast<int>(y)) == Red && d > radius + 0.3f &&
                   angleOf(x, y) <= to - 4.0f;
        },
        Pink);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (layer.at(x, y) != Clear)
                image.set(x, y, layer.at(x, y));
}

}  // namespace

IndexedImage drawDeleteAsk() {
    IndexedImage image(47, 46, palette(), Clear);
    image.fill(Clear);
    sheet(image, 3, 3, 18, 23);
    sheet(image, 25, 19, 18, 23);
    arcArrow(image, 23.5f, 23.0f, 16.5f, -88.0f, -28.0f);
    arcArrow(image, 23.5f, 23.0f, 16.5f, 92.0f, 152.0f);
    return image;
}

}  // namespace pictures
