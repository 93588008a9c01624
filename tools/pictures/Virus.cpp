/*
 * Composes the virus warning picture on a fixed-size canvas. drawVirus fixes the layout and passes
 * one seeded Rng to the layer painters in turn, so the order of those calls decides which random
 * numbers each layer draws. paintBiohazard builds the sign from insideBiohazard, scaled to a
 * radius and shifted, and layers a glow, an offset shadow, a dark rim, a shaded face and a light
 * edge.
 */
#include <QPainterPath>
#include <cmath>

#include "tools/pictures/Biohazard.h"
#include "tools/pictures/Drawings.h"
#include "tools/pictures/VirusParts.h"

namespace pictures {

void paintBiohazard(Canvas& canvas, QPointF centre, float radius) {
    const float cx = static_cast<float>(centre.x());
    const float cy = static_cast<float>(centre.y());
    // Maps each pixel into the unit shape's coordinates: with r = 76, a pixel 76 right of the
    // shifted centre tests x = 1.
    auto sign = [&](float r, float dx, float dy) {
        return canvas.coverWhere([=](float x, float y) {
            return insideBiohazard((x - cx - dx) / r, (y - cy - dy) / r);
        });
    };
    const Coverage body = sign(radius, 0, 0);
    canvas.add(canvas.blurred(body, 7), rgb(120, 0, 0));
    // The shadow copy is shifted 3 right and 4 down, away from the top-left light.
    canvas.paint(canvas.blurred(sign(radius, 3, 4), 2), rgb(0, 0, 0), 0.9f);
    canvas.paint(canvas.blurred(body, 1), rgb(60, 0, 0));
    canvas.paint(body, [&](float x, float y) {
        // Lit from the top left, like a glossy enamel badge.
        const float t =
            std::clamp(((x - cx) * 0.4f + (y - cy)) / (2.0f * radius) + 0.5f, 0.0f, 1.0f);
        // t is 0 one radius above the centre and 1 one radius below, tilted slightly by x and
        // clamped, so the top gets the light red.
        return mix(rgb(255, 70, 50), rgb(150, 0, 0), t);
    });
    const Coverage inner = sign(radius, -1.2f, -1.2f);
    canvas.paint(subtract(body, inner), rgb(255, 160, 140), 0.6f);
}

QImage drawVirus() {
    constexpr int Width = 279;
    constexpr int Height = 355;
    constexpr float BandTop = 150.0f;
    constexpr float BandBottom = 190.0f;
    Canvas canvas(Width, Height, 4);
    // A fixed seed, so every run draws the same picture.
    Rng rng(1999);
    paintCircuitBoard(canvas, QRectF(0, 0, Width, BandTop), rng);
    paintWeatheredWord(canvas, QRectF(9, 20, Width - 18, 96), rng);
    // With radius 76 the sign spans y 198 to 350, inside the 355-pixel height and below the band
    // that ends at 190.
    const QPointF signCentre(Width / 2.0, 274.0);
    paintDischarges(canvas, QRectF(0, BandBottom, Width, Height - BandBottom), signCentre, rng);
    paintBiohazard(canvas, signCentre, 76.0f);
    paintWarningBand(canvas, QRectF(0, BandTop, Width, BandBottom - BandTop));
    return canvas.toImage();
}

}  // namespace pictures
