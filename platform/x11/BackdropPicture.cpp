/*
 * Crops a whole-screen picture to one area and lays any earlier backdrop over the part it reaches.
 */
#include "platform/x11/BackdropPicture.h"

#include <QPainter>

namespace x11 {

QImage backdropOf(const QImage& screen, qreal ratio, const QRect& area, const QImage& earlier,
                  QPoint earlierOrigin) {
    // At ratio 2, area (10,20 100x50) copies server pixels (20,40 200x100).
    QImage backdrop = screen.copy(QRect(area.topLeft() * ratio, area.size() * ratio));
    backdrop.setDevicePixelRatio(ratio);
    if (!earlier.isNull()) {
        QPainter painter(&backdrop);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(earlierOrigin - area.topLeft(), earlier);
    }
    return backdrop;
}

}  // namespace x11
