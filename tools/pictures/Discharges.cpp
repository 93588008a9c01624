/*
 * Paints a night sky that glows blue around a target point, with eight lightning bolts from fixed
 * points on the area's edges to random spots within 40 pixels of it. Bolt lines collect in two
 * paths, main strokes and branches, which are painted as two blurred blue glows, then a pale-blue
 * branch layer and a near-white core.
 */
#include <QPainterPath>
#include <cmath>

#include "tools/pictures/Noise.h"
#include "tools/pictures/VirusParts.h"

namespace pictures {
namespace {

// Midpoint displacement: the jagged path of a spark, with side branches that
// fork off and fade out.
void bolt(QPainterPath& main, QPainterPath& branches, QPointF from, QPointF to, float jitter,
          int depth, Rng& rng, bool isBranch) {
    if (depth == 0) {
        (isBranch ? branches : main).moveTo(from);
        (isBranch ? branches : main).lineTo(to);
        return;
    }
    const QPointF d = to - from;
    // The normal is as long as the segment, so dividing by that length keeps the midpoint's
    // sideways shift within jitter pixels; each level shrinks jitter by 0.55, and depth 7 splits a
    // bolt into 128 segments.
    const QPointF normal(-d.y(), d.x());
    const float length = static_cast<float>(std::hypot(d.x(), d.y()));
    const QPointF mid =
        (from + to) / 2 + normal / std::max(length, 1.0f) * rng.range(-jitter, jitter);
    bolt(main, branches, from, mid, jitter * 0.55f, depth - 1, rng, isBranch);
    bolt(main, branches, mid, to, jitter * 0.55f, depth - 1, rng, isBranch);
    // Only the upper levels fork: a branch leaves the midpoint along the second half turned by up
    // to 0.9 radians, 0.6 to 1.1 times as long, two levels shallower, and it goes into branches.
    if (depth >= 3 && rng.unit() < 0.45) {
        const float angle = rng.range(-0.9f, 0.9f);
        const QPointF dir = to - mid;
        const QPointF rotated(dir.x() * std::cos(angle) - dir.y() * std::sin(angle),
                              dir.x() * std::sin(angle) + dir.y() * std::cos(angle));
        bolt(main, branches, mid, mid + rotated * rng.range(0.6f, 1.1f), jitter * 0.5f, depth - 2,
             rng, true);
    }
}

}  // namespace

void paintDischarges(Canvas& canvas, const QRectF& area, QPointF target, Rng& rng) {
    QPainterPath sky;
    sky.addRect(area);
    canvas.paint(canvas.cover(sky), [&](float x, float y) {
        const float d =
            std::hypot(x - static_cast<float>(target.x()), y - static_cast<float>(target.y())) /
            200.0f;
        const float cloud = fractalNoise(x / 30.0f, y / 30.0f, 23u);
        // Blue near the target, darker with distance and where the noise is low; at the target
        // with noise 0.5 the mix is 0.15.
        return mix(rgb(20, 34, 90), rgb(2, 3, 12),
                   std::clamp(d + 0.35f - cloud * 0.4f, 0.0f, 1.0f));
    });

    QPainterPath main;
    QPainterPath branches;
    // Sparks leap from the edges of the dark towards the sign and between its arms.
    const QPointF sources[] = {
        {area.left(), area.top() + 20},       {area.left(), area.top() + 95},
        {area.left() + 8, area.bottom()},     {area.right(), area.top() + 35},
        {area.right(), area.top() + 120},     {area.right() - 20, area.bottom()},
        {area.center().x() - 70, area.top()}, {area.center().x() + 60, area.top()},
    };
    for (const QPointF& source : sources) {
        const QPointF aim = target + QPointF(rng.range(-40, 40), rng.range(-40, 40));
        bolt(main, branches, source, aim, 34.0f, 7, rng, false);
    }
    const Coverage core = canvas.coverStroke(main, 1.3f);
    const Coverage thin = canvas.coverStroke(branches, 0.8f);
    const Coverage all = unite(core, thin);
    canvas.add(canvas.blurred(all, 6), rgb(30, 70, 255));
    canvas.add(canvas.blurred(all, 2), rgb(60, 120, 255));
    canvas.paint(thin, rgb(150, 190, 255), 0.9f);
    canvas.paint(core, rgb(225, 240, 255));
}

}  // namespace pictures
