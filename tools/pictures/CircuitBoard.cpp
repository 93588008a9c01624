/*
 * Paints a green circuit board into an area of a canvas: a noisy green ground, 34 copper traces
 * routed on a 6-pixel grid with a pad at each end, 26 vias, three chips at fixed places and nine
 * small parts at random spots. Each layer is painted over the ones before it, so chips and parts
 * sit on top of the traces. Every random choice comes from the one Rng that the helpers share, so
 * changing the number or order of draws changes everything drawn after it.
 */
#include <QPainterPath>
#include <cmath>

#include "tools/pictures/Noise.h"
#include "tools/pictures/VirusParts.h"

namespace pictures {
namespace {

// Pitch in pixels of the routing grid; trace starts, run lengths and vias are whole multiples of
// it.
constexpr float Grid = 6.0f;

const Rgb Copper = rgb(205, 160, 62);
const Rgb CopperLight = rgb(250, 215, 120);
const Rgb CopperDark = rgb(120, 84, 24);

// A trace routed like a board designer would: straight runs on the grid,
// corners cut at 45 degrees, ending in a pad at each end.
QPainterPath route(const QRectF& area, Rng& rng, QPointF& start, QPointF& end) {
    const int columns = static_cast<int>(area.width() / Grid);
    const int rows = static_cast<int>(area.height() / Grid);
    QPointF p(area.x() + Grid * static_cast<float>(1 + rng.below(columns - 1)),
              area.y() + Grid * static_cast<float>(1 + rng.below(rows - 1)));
    start = p;
    QPainterPath path(p);
    // The first direction is a horizontal unit step, left or right; swapping it with dy on a coin
    // flip makes it vertical.
    int dx = rng.below(2) == 0 ? 1 : -1;
    int dy = 0;
    if (rng.below(2) == 0)
        std::swap(dx, dy);
    const int legs = 2 + rng.below(4);
    for (int leg = 0; leg < legs; ++leg) {
        const float run = Grid * static_cast<float>(2 + rng.below(7));
        p += QPointF(dx * run, dy * run);
        // Each straight run is clamped to stay one grid step inside the area, so long runs stop
        // short at the edge.
        p.setX(std::clamp(p.x(), area.left() + Grid, area.right() - Grid));
        p.setY(std::clamp(p.y(), area.top() + Grid, area.bottom() - Grid));
        path.lineTo(p);
        // Turn by 90 degrees through a short diagonal.
        const int turn = rng.below(2) == 0 ? 1 : -1;
        // (ndx, ndy) is the old direction turned by 90 degrees, and a step of (dx + ndx, dy + ndy)
        // grid units cuts the corner at 45 degrees: heading right (1, 0) with turn 1 gives (0, 1),
        // so the corner moves by (6, 6) and the trace then runs downward.
        const int ndx = -dy * turn;
        const int ndy = dx * turn;
        p += QPointF((dx + ndx) * Grid, (dy + ndy) * Grid);
        path.lineTo(p);
        dx = ndx;
        dy = ndy;
    }
    end = p;
    return path;
}

void paintPad(Canvas& canvas, QPointF at, float radius) {
    QPainterPath pad;
    pad.addEllipse(at, radius, radius);
    QPainterPath hole;
    hole.addEllipse(at, radius * 0.4f, radius * 0.4f);
    // The pad is lit along the diagonal: t is 0.5 at the centre, lighter towards top left and
    // darker towards bottom right. The hole is painted afterwards, over it.
    canvas.paint(canvas.cover(pad), [&](float x, float y) {
        const float t = std::clamp(
            static_cast<float>((x - at.x()) + (y - at.y())) / (2.0f * radius) + 0.5f, 0.0f, 1.0f);
        return mix(CopperLight, CopperDark, t);
    });
    canvas.paint(canvas.cover(hole), rgb(12, 28, 14));
}

// A black chip with tinned legs along its long sides and a notch at one end.
void paintChip(Canvas& canvas, const QRectF& body, Rng& rng) {
    QPainterPath shadow;
    shadow.addRect(body.translated(3, 3).adjusted(-2, -3, 2, 3));
    canvas.paint(canvas.blurred(canvas.cover(shadow), 2), rgb(0, 10, 0), 0.7f);
    // One leg every 5 pixels: a 62-wide body gets 12, the first 3 pixels in. Each leg is one strip
    // 8 pixels taller than the body, so the body painted next leaves 4 pixels showing above and
    // below.
    const int legs = static_cast<int>(body.width() / 5.0);
    for (int i = 0; i < legs; ++i) {
        const float x = static_cast<float>(body.x()) + 3.0f + static_cast<float>(i) * 5.0f;
        QPainterPath leg;
        leg.addRect(QRectF(x, body.top() - 4, 2.2, body.height() + 8));
        canvas.paint(canvas.cover(leg), [](float, float) { return rgb(200, 200, 196); });
    }
    QPainterPath chip;
    chip.addRoundedRect(body, 1.5, 1.5);
    canvas.paint(canvas.cover(chip), [&](float, float y) {
        const float t = static_cast<float>((y - body.top()) / body.height());
        return mix(rgb(58, 58, 62), rgb(18, 18, 20), t);
    });
    QPainterPath notch;
    notch.addEllipse(QPointF(body.left(), body.center().y()), 2.5, 2.5);
    canvas.paint(canvas.cover(notch), rgb(8, 8, 8));
    QPainterPath dot;
    dot.addEllipse(QPointF(body.left() + 5, body.bottom() - 4), 1.2, 1.2);
    canvas.paint(canvas.cover(dot), rgb(150, 150, 150));
    // Faint printing on top.
    for (int line = 0; line < 2; ++line) {
        QPainterPath print;
        // Two print lines at 35% and 65% of the height, 9 pixels in from the notch end.
        const float y = static_cast<float>(body.top() + body.height() * (0.35 + 0.3 * line));
        print.addRect(QRectF(body.left() + 9, y, body.width() * (0.4 + 0.2 * rng.unit()), 1.2));
        canvas.paint(canvas.cover(print), rgb(140, 140, 140), 0.7f);
    }
}

// A small two-ended part: resistor or capacitor.
void paintPart(Canvas& canvas, QPointF at, bool vertical, Rng& rng) {
    const QSizeF size = vertical ? QSizeF(5, 11) : QSizeF(11, 5);
    const QRectF body(at - QPointF(size.width() / 2, size.height() / 2), size);
    QPainterPath part;
    part.addRect(body);
    const Rgb colour = rng.below(2) == 0 ? rgb(170, 120, 70) : rgb(60, 70, 110);
    canvas.paint(canvas.cover(part), colour);
    QPainterPath ends;
    if (vertical) {
        ends.addRect(QRectF(body.left(), body.top(), body.width(), 2.5));
        ends.addRect(QRectF(body.left(), body.bottom() - 2.5, body.width(), 2.5));
    } else {
        ends.addRect(QRectF(body.left(), body.top(), 2.5, body.height()));
        ends.addRect(QRectF(body.right() - 2.5, body.top(), 2.5, body.height()));
    }
    canvas.paint(canvas.cover(ends), rgb(215, 215, 210));
}

}  // namespace

void paintCircuitBoard(Canvas& canvas, const QRectF& area, Rng& rng) {
    QPainterPath board;
    board.addRect(area);
    canvas.paint(canvas.cover(board), [&](float x, float y) {
        const float n = fractalNoise(x / 18.0f, y / 18.0f, 11u);
        const float t = static_cast<float>((y - area.top()) / area.height());
        const Rgb base = mix(rgb(6, 58, 30), rgb(12, 92, 44), t);
        return mix(base, rgb(30, 120, 60), n * 0.5f);
    });

    for (int i = 0; i < 34; ++i) {
        QPointF start;
        QPointF end;
        const QPainterPath trace = route(area, rng, start, end);
        // Each trace is drawn three times: a dark copy shifted by (0.6, 0.8) as its shadow, the
        // copper stroke, and a highlight at 35% of the width shifted up and left. Pad radius is
        // width + 1.5, so 3.5 for a 2-pixel trace and 4.5 for a 3-pixel one.
        const float width = rng.below(3) == 0 ? 3.0f : 2.0f;
        canvas.paint(canvas.coverStroke(trace.translated(0.6, 0.8), width), rgb(4, 36, 18), 0.6f);
        canvas.paint(canvas.coverStroke(trace, width), Copper);
        canvas.paint(canvas.coverStroke(trace.translated(-0.4, -0.4), width * 0.35f), CopperLight,
                     0.6f);
        paintPad(canvas, start, width + 1.5f);
        paintPad(canvas, end, width + 1.5f);
    }
    // Rows of vias.
    for (int i = 0; i < 26; ++i) {
        const QPointF at(
            area.x() + Grid * (1 + rng.below(static_cast<int>(area.width() / Grid) - 1)),
            area.y() + Grid * (1 + rng.below(static_cast<int>(area.height() / Grid) - 1)));
        paintPad(canvas, at, 2.0f);
    }
    paintChip(canvas, QRectF(area.x() + 14, area.bottom() - 34, 62, 20), rng);
    paintChip(canvas, QRectF(area.right() - 92, area.bottom() - 38, 46, 22), rng);
    paintChip(canvas, QRectF(area.x() + 118, area.y() + 6, 40, 12), rng);
    for (int i = 0; i < 9; ++i) {
        // Parts keep 10 pixels from the left and right edges and 8 from top and bottom; a coin
        // flip stands each one upright.
        const QPointF at(area.x() + 10 + rng.unit() * (area.width() - 20),
                         area.y() + 8 + rng.unit() * (area.height() - 16));
        paintPart(canvas, at, rng.below(2) == 0, rng);
    }
}

}  // namespace pictures
