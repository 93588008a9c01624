#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>

namespace x11 {

// The part of a picture of the whole screen (root coordinates, the server's
// pixels, `ratio` of them to Qt's) that lies under `area` (Qt's global
// pixels), with the device pixel ratio set. Where an earlier backdrop, whose
// top-left pixel lay at `earlierOrigin`, reaches into the area, it stays:
// the screen there now shows the window that dims it, not what it dims.
QImage backdropOf(const QImage& screen, qreal ratio, const QRect& area, const QImage& earlier = {},
                  QPoint earlierOrigin = {});

}  // namespace x11
