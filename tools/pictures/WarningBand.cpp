/*
 * Paints the yellow warning band inside `area` without any randomness: a shaded fill, slanted
 * hazard stripes near both long edges, dark edge lines, a biohazard sign on a disc at each end and
 * the word fitted between the discs. Every size follows from the area's height and width.
 */
#include <QPainterPath>
#include <cmath>

#include "tools/pictures/Biohazard.h"
#include "tools/pictures/TextPath.h"
#include "tools/pictures/VirusParts.h"

namespace pictures {

void paintWarningBand(Canvas& canvas, const QRectF& area) {
    const float top = static_cast<float>(area.top());
    const float bottom = static_cast<float>(area.bottom());
    QPainterPath band;
    band.addRect(area);
    canvas.paint(canvas.cover(band), [&](float, float y) {
        // Slightly rounded, as if the band were a sheet of painted metal.
        const float t = (y - top) / (bottom - top);
        // bulge is 0 at the top and bottom and 1 at mid-height (t = 0.25 gives 0.75), so the
        // middle is the brighter yellow.
        const float bulge = 1.0f - (2.0f * t - 1.0f) * (2.0f * t - 1.0f);
        return mix(rgb(215, 160, 0), rgb(255, 226, 40), bulge);
    });

    // Hazard stripes along both edges.
    constexpr float StripeHeight = 6.0f;
    for (const float y0 : {top + 2.0f, bottom - 2.0f - StripeHeight}) {
        QPainterPath stripes;
        // Parallelograms every 10 pixels, started and ended 10 beyond the area so the slanted ends
        // leave no gap; the intersection with the strip below trims them to their row.
        for (float x = static_cast<float>(area.left()) - 10; x < area.right() + 10; x += 10) {
            QPolygonF slant;
            slant << QPointF(x, y0 + StripeHeight) << QPointF(x + 5, y0 + StripeHeight)
                  << QPointF(x + 5 + StripeHeight, y0) << QPointF(x + StripeHeight, y0);
            stripes.addPolygon(slant);
            stripes.closeSubpath();
        }
        QPainterPath strip;
        strip.addRect(QRectF(area.left(), y0, area.width(), StripeHeight));
        canvas.paint(canvas.cover(stripes.intersected(strip)), rgb(16, 12, 0));
    }
    QPainterPath edges;
    edges.addRect(QRectF(area.left(), area.top(), area.width(), 1.5));
    edges.addRect(QRectF(area.left(), area.bottom() - 1.5, area.width(), 1.5));
    canvas.paint(canvas.cover(edges), rgb(10, 8, 0));

    // A black sign on a yellow disc at each end, the word between them.
    const float radius = (bottom - top) / 2.0f - 3.0f;
    // With the 40-pixel band that drawVirus passes, radius is 17, so the discs have radius 18 and
    // are centred 22 in from each end.
    const float cy = (top + bottom) / 2.0f;
    for (const float cx : {static_cast<float>(area.left()) + radius + 5.0f,
                           static_cast<float>(area.right()) - radius - 5.0f}) {
        QPainterPath disc;
        disc.addEllipse(QPointF(cx, cy), radius + 1.0f, radius + 1.0f);
        canvas.paint(canvas.cover(disc), rgb(255, 220, 30));
        // Shrunk to 0.92 of the radius so the sign keeps a yellow margin inside its disc.
        const float r = radius * 0.92f;
        canvas.paint(canvas.coverWhere([&](float x, float y) {
            return insideBiohazard((x - cx) / r, (y - cy) / r);
        }),
                     rgb(12, 10, 0));
    }
    // With that band, textHeight is 40 - 12 - 10 = 18 and the box starts at x 54 and runs 171
    // pixels to 225, short of the right disc's edge at 239.
    const float textHeight = (bottom - top) - 2 * StripeHeight - 10.0f;
    const QRectF textBox(area.left() + 2 * radius + 20, cy - textHeight / 2,
                         area.width() - 4 * radius - 40, textHeight);
    const QPainterPath word = textPath("NimbusSans-Bold.otf", "WARNING", textBox);
    // A dark-yellow copy one pixel down and right, painted first, shows as a shadow under the
    // black word.
    canvas.paint(canvas.cover(word.translated(1, 1)), rgb(150, 100, 0));
    canvas.paint(canvas.cover(word), rgb(12, 10, 0));
}

}  // namespace pictures
