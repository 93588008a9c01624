/*
 * Paints the word as worn stencil lettering. The letter coverage minus a wear mask of noise
 * blotches, pits and random scratches is the paint, while the full letters get a blurred halo, an
 * offset shadow and a grey metal layer beneath. Only the scratches draw from rng; the noise uses
 * fixed seeds, so the blotches and pits are the same every run.
 */
#include <QPainterPath>
#include <cmath>

#include "tools/pictures/Noise.h"
#include "tools/pictures/TextPath.h"
#include "tools/pictures/VirusParts.h"

namespace pictures {

void paintWeatheredWord(Canvas& canvas, const QRectF& box, Rng& rng) {
    // Stencil-heavy capitals: the bold face, fattened by an outline.
    const QPainterPath word =
        textPath("NimbusSans-Bold.otf", "VIRUS", box.adjusted(1.5, 1.5, -1.5, -1.5));
    // The box is inset by 1.5 on each side, half the width of the stroke that fattens the letters.
    const Coverage letters = unite(canvas.cover(word), canvas.coverStroke(word, 3.0f));

    // Wear: blotches where the paint has flaked off, pits, and scratches.
    Coverage worn = canvas.coverWhere([](float x, float y) {
        // Coarse noise above 0.70 gives flaked blotches, fine noise above 0.93 scattered pits.
        return fractalNoise(x / 9.0f, y / 9.0f, 41u) > 0.70f ||
               valueNoise(x / 1.6f, y / 1.6f, 43u) > 0.93f;
    });
    QPainterPath scratches;
    for (int i = 0; i < 22; ++i) {
        const QPointF from(box.left() + rng.unit() * box.width(),
                           box.top() + rng.unit() * box.height());
        // Angles within ±0.5 radians keep the scratches near horizontal; the control point's
        // vertical jitter of up to 3 bends them.
        const float angle = rng.range(-0.5f, 0.5f);
        const float length = rng.range(8.0f, 40.0f);
        scratches.moveTo(from);
        scratches.quadTo(from + QPointF(length * 0.5f * std::cos(angle),
                                        length * 0.5f * std::sin(angle) + rng.range(-3, 3)),
                         from + QPointF(length * std::cos(angle), length * std::sin(angle)));
    }
    worn = unite(worn, canvas.coverStroke(scratches, 0.7f));
    // The paint is the letters minus the wear, so worn spots show the grey metal painted under it.
    const Coverage paint = subtract(letters, worn);

    canvas.paint(canvas.blurred(letters, 3), rgb(0, 0, 0), 0.8f);
    const QPainterPath shadow = word.translated(3, 4);
    canvas.paint(canvas.blurred(unite(canvas.cover(shadow), canvas.coverStroke(shadow, 3.0f)), 1),
                 rgb(0, 0, 0), 0.85f);
    // The bare metal under the paint, then the paint itself.
    canvas.paint(letters, rgb(120, 124, 120));
    canvas.paint(paint, [&](float x, float y) {
        const float dirt = fractalNoise(x / 5.0f, y / 5.0f, 47u);
        const float t = static_cast<float>((y - box.top()) / box.height());
        const Rgb clean = mix(rgb(255, 255, 255), rgb(215, 218, 222), t);
        // Dirt up to 0.45 leaves the clean gradient; above that the grey share grows twice as
        // fast, so 0.6 gives 0.3, capped at 0.8 from 0.85 on.
        return mix(clean, rgb(150, 150, 140), std::clamp((dirt - 0.45f) * 2.0f, 0.0f, 0.8f));
    });
}

}  // namespace pictures
