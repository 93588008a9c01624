#pragma once

#include <QRectF>

#include "tools/pictures/Canvas.h"
#include "tools/pictures/Rng.h"

namespace pictures {

// The layers of the virus warning, each painted into its own part of the canvas.
void paintCircuitBoard(Canvas& canvas, const QRectF& area, Rng& rng);
void paintDischarges(Canvas& canvas, const QRectF& area, QPointF target, Rng& rng);
void paintWarningBand(Canvas& canvas, const QRectF& area);
void paintWeatheredWord(Canvas& canvas, const QRectF& box, Rng& rng);
void paintBiohazard(Canvas& canvas, QPointF centre, float radius);

}  // namespace pictures
