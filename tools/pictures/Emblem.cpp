/*
 * Paints a navy eagle with white head, breast and legs on black, symmetric about the column x = 66
 * of a 132 x 108 canvas. Each feather is one shape built along the x axis, turned and moved into
 * place, and painted with a dark rim and a gradient from base to tip; right-hand parts are the
 * left-hand ones reflected about the middle column. Parts go back to front, wings, tail, body,
 * legs, white front, then head, each covering the ones before.
 */
#include <QPainterPath>
#include <QTransform>
#include <cmath>
#include <numbers>

#include "tools/pictures/Canvas.h"
#include "tools/pictures/Drawings.h"

namespace pictures {
namespace {

constexpr float Middle = 66.0f;

const Rgb Navy = rgb(12, 30, 104);
const Rgb DeepNavy = rgb(4, 10, 50);
const Rgb SteelBlue = rgb(44, 78, 170);
const Rgb Outline = rgb(0, 0, 8);
const Rgb Snow = rgb(250, 250, 255);
const Rgb Frost = rgb(176, 184, 206);
const Rgb Gold = rgb(236, 184, 40);

// A long feather with a rounded tip, its base at `base`, pointing at `angle`
// (degrees, y downwards).
QPainterPath feather(QPointF base, float angleDegrees, float length, float width) {
    QPainterPath p;
    const float w = width / 2;
    // The shape lies along +x from the origin, 0.7 of the half width at the base, 1.1 near the
    // middle, closing at (length, 0); the transform turns it about its base and then moves it
    // there.
    p.moveTo(0, -w * 0.7f);
    p.cubicTo(length * 0.45f, -w * 1.1f, length * 0.85f, -w, length, 0);
    p.cubicTo(length * 0.85f, w, length * 0.45f, w * 1.1f, 0, w * 0.7f);
    p.closeSubpath();
    QTransform t;
    t.translate(base.x(), base.y());
    t.rotate(angleDegrees);
    return t.map(p);
}

QPainterPath mirrored(const QPainterPath& path) {
    QTransform t;
    // Reflects about x = Middle: a point at x = 55 lands at 77.
    t.translate(2 * Middle, 0);
    t.scale(-1, 1);
    return t.map(path);
}

// Paints a shape with a dark rim so that overlapping feathers stay apart.
void paintFeather(Canvas& canvas, const QPainterPath& shape, Rgb base, Rgb tip, QPointF from,
                  QPointF to) {
    // The rim is stroked first and the fill painted over it, so only the outer half of the stroke
    // shows. The gradient parameter is each pixel's projection onto from-to, 0 at from and 1 at
    // to; length2 is floored at 1 so equal end points do not divide by zero.
    canvas.paint(canvas.coverStroke(shape, 1.4f), Outline);
    const float dx = static_cast<float>(to.x() - from.x());
    const float dy = static_cast<float>(to.y() - from.y());
    const float length2 = std::max(dx * dx + dy * dy, 1.0f);
    canvas.paint(canvas.cover(shape), [&](float x, float y) {
        const float t =
            ((x - static_cast<float>(from.x())) * dx + (y - static_cast<float>(from.y())) * dy) /
            length2;
        return mix(base, tip, std::clamp(t, 0.0f, 1.0f));
    });
}

QPointF along(QPointF a, QPointF b, QPointF bow, float t) {
    // A quadratic curve from a to b, pulled towards bow.
    const float u = 1 - t;
    return a * (u * u) + bow * (2 * u * t) + b * (t * t);
}

void paintWing(Canvas& canvas, bool right) {
    auto place = [right](const QPainterPath& p) { return right ? mirrored(p) : p; };
    auto point = [right](QPointF p) { return right ? QPointF(2 * Middle - p.x(), p.y()) : p; };
    constexpr int Feathers = 10;
    const float deg = 180.0f / std::numbers::pi_v<float>;
    // From the innermost secondary at the flank out to the longest primary.
    for (int i = 0; i < Feathers; ++i) {
        // As t runs from 0 to 1 in ninths, bases follow a curve from (55, 60) to (35, 22), angles
        // turn from 150 to 220 degrees and lengths grow from 18 to 32. The tip uses the same angle
        // and length, so the gradient runs from base to tip.
        const float t = static_cast<float>(i) / (Feathers - 1);
        const QPointF base = along({55, 60}, {35, 22}, {36, 50}, t);
        const float angle = 150.0f + 70.0f * t;
        const float length = 18.0f + 14.0f * t;
        const QPainterPath shape = feather(base, angle, length, 8.0f - 1.5f * t);
        const QPointF tip =
            base + QPointF(length * std::cos(angle / deg), length * std::sin(angle / deg));
        // The gradient's end points go through point() as the shape goes through place(), so on
        // the right wing the colours still follow the mirrored feather.
        paintFeather(canvas, place(shape), Navy, SteelBlue, point(base), point(tip));
    }
    // The arm of the wing, covered in two rows of small feathers.
    QPainterPath arm;
    arm.moveTo(58, 38);
    arm.cubicTo(50, 26, 42, 16, 30, 12);
    arm.cubicTo(28, 18, 30, 24, 34, 30);
    arm.cubicTo(40, 40, 46, 52, 56, 62);
    arm.closeSubpath();
    canvas.paint(canvas.coverStroke(place(arm), 1.4f), Outline);
    canvas.paint(canvas.cover(place(arm)), DeepNavy);
    for (int row = 0; row < 2; ++row) {
        for (int i = 0; i < 6; ++i) {
            // The second row is shifted half a step along the curve and turned 20 degrees back, so
            // its feathers fall between those of the first.
            const float t = (static_cast<float>(i) + 0.5f * static_cast<float>(row)) / 6.0f;
            const QPointF base =
                along({55, 42 + 5.0f * row}, {33, 16 + 3.0f * row}, {41, 28 + 4.0f * row}, t);
            const float angle = 155.0f + 60.0f * t - 20.0f * static_cast<float>(row);
            const QPainterPath shape = feather(base, angle, 10.0f - 2.0f * t, 6.5f);
            const QPointF tip =
                base + QPointF(9 * std::cos(angle / deg), 9 * std::sin(angle / deg));
            paintFeather(canvas, place(shape), DeepNavy, Navy, point(base), point(tip));
        }
    }
    // Light catches the leading edge.
    QPainterPath edge;
    edge.moveTo(57, 37);
    edge.cubicTo(50, 26, 42, 17, 31, 13);
    canvas.paint(canvas.coverStroke(place(edge), 1.3f), SteelBlue);
}

// A feathered white leg ending in three spread, hooked claws.
void paintTalons(Canvas& canvas, float x, float direction) {
    QPainterPath leg;
    leg.moveTo(x - 4.5f, 72);
    leg.cubicTo(x - 6, 78, x - 4, 83, x, 84);
    leg.cubicTo(x + 4, 83, x + 6, 78, x + 4.5f, 72);
    leg.closeSubpath();
    canvas.paint(canvas.coverStroke(leg, 1.2f), Outline);
    canvas.paint(canvas.cover(leg), [x](float px, float) {
        return mix(Snow, Frost, std::clamp(std::fabs(px - x) / 5.0f, 0.0f, 1.0f));
    });
    QPainterPath claws;
    for (int i = -1; i <= 1; ++i) {
        // Claws spread 5 pixels apart and lean 2 pixels the foot's way; the middle one reaches y =
        // 91, the outer ones 89.5. Outer hooks curl back towards the middle, the middle one
        // against the lean; the two strokes leave a 0.75-pixel dark rim.
        const float spread = static_cast<float>(i) * 5.0f + direction * 2.0f;
        const float endX = x + spread;
        const float endY = 91.0f - std::fabs(static_cast<float>(i)) * 1.5f;
        claws.moveTo(x, 82);
        claws.quadTo(x + spread * 0.6f, 86, endX, endY);
        // The hook curls back towards the foot.
        const float curl = i == 0 ? -direction : -static_cast<float>(i);
        claws.quadTo(endX + 0.4f * spread / 5.0f, endY + 2.2f, endX + curl * 1.8f, endY + 2.0f);
    }
    canvas.paint(canvas.coverStroke(claws, 3.6f), Outline);
    canvas.paint(canvas.coverStroke(claws, 2.1f), Snow);
}

}  // namespace

QImage drawEmblem() {
    Canvas canvas(132, 108, 4);
    canvas.shade([](float, float) { return rgb(0, 0, 0); });
    // The bird is drawn a little larger than the frame allows and fitted in.
    QTransform fit;
    // A point maps to x' = 66 + 0.96 (x - 66), y' = 2 + 0.96 (y + 4), so the middle column stays
    // put and y = 100 lands at 101.84.
    fit.translate(Middle, 2);
    fit.scale(0.96, 0.96);
    fit.translate(-Middle, 4);
    canvas.setTransform(fit);

    paintWing(canvas, false);
    paintWing(canvas, true);

    // Tail, fanned out below the body.
    for (int i = -3; i <= 3; ++i) {
        // Seven tail feathers 9 degrees apart about straight down, 23 long in the middle and 18.5
        // at the edges.
        const float angle = 90.0f + static_cast<float>(i) * 9.0f;
        const QPointF base(Middle, 74);
        const QPainterPath shape = feather(base, angle, 23.0f - std::abs(i) * 1.5f, 8.0f);
        paintFeather(canvas, shape, DeepNavy, SteelBlue, base, base + QPointF(0, 25));
    }

    QPainterPath body;
    body.addEllipse(QPointF(Middle, 58), 12.5, 20);
    canvas.paint(canvas.coverStroke(body, 1.4f), Outline);
    canvas.paint(canvas.cover(body),
                 [](float x, float) { return mix(Navy, DeepNavy, std::fabs(x - Middle) / 13.0f); });

    paintTalons(canvas, Middle - 9, -1);
    paintTalons(canvas, Middle + 9, 1);

    // White breast, neck and head: one shape from the crown to the belly.
    QPainterPath white;
    white.moveTo(Middle, 74);
    white.cubicTo(Middle - 10, 66, Middle - 10, 48, Middle - 7, 38);
    white.cubicTo(Middle - 10, 32, Middle - 9, 22, Middle - 1, 20);
    white.cubicTo(Middle + 7, 19, Middle + 9, 28, Middle + 6, 36);
    white.cubicTo(Middle + 10, 48, Middle + 10, 66, Middle, 74);
    white.closeSubpath();
    canvas.paint(canvas.coverStroke(white, 1.2f), Outline);
    canvas.paint(canvas.cover(white), [](float x, float y) {
        // The lightest column is 2 pixels left of the middle, and the shade deepens below y = 60.
        const float shade = std::fabs(x - Middle + 2) / 10.0f + std::max(0.0f, y - 60) / 30.0f;
        return mix(Snow, Frost, std::clamp(shade, 0.0f, 1.0f));
    });
    // Breast feathers: rows of small scallops.
    QPainterPath scallops;
    for (int row = 0; row < 4; ++row) {
        const float y = 46.0f + static_cast<float>(row) * 6.0f;
        for (int i = -1; i <= 1; ++i) {
            // Odd rows shift 2.2 pixels right so the scallops sit like bricks.
            const float x = Middle + static_cast<float>(i) * 4.5f + (row % 2) * 2.2f - 1.0f;
            scallops.moveTo(x - 2, y);
            scallops.quadTo(x, y + 2.5f, x + 2, y);
        }
    }
    canvas.paint(canvas.coverStroke(scallops, 0.8f), Frost);

    // The head looks to its right (our left), hooked beak, fierce eye.
    QPainterPath beak;
    beak.moveTo(Middle - 4, 24);
    beak.cubicTo(Middle - 9, 23, Middle - 13, 26, Middle - 13, 31);
    beak.cubicTo(Middle - 11, 29, Middle - 9, 30, Middle - 5, 31);
    beak.closeSubpath();
    canvas.paint(canvas.coverStroke(beak, 1.0f), Outline);
    canvas.paint(canvas.cover(beak), Gold);
    QPainterPath eye;
    eye.addEllipse(QPointF(Middle - 3, 25), 1.3, 1.3);
    canvas.paint(canvas.cover(eye), rgb(20, 10, 0));
    QPainterPath brow;
    brow.moveTo(Middle - 6, 23);
    brow.lineTo(Middle, 23.5);
    canvas.paint(canvas.coverStroke(brow, 0.9f), rgb(90, 90, 110));
    return canvas.toImage();
}

}  // namespace pictures
