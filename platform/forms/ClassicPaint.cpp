/*
 * Paints the classic edges as two nested one-pixel bevels, the outer along the rect and the inner
 * one pixel in; raised and sunken swap which colours go top-left and bottom-right.
 */
#include "platform/forms/ClassicPaint.h"

#include "platform/forms/Colour.h"

namespace forms::classic {

namespace {

// The top-left lines stop one pixel short, so the bottom-right colour owns the top-right and
// bottom-left corners.
void bevel(QPainter& painter, const QRect& r, const QColor& topLeft, const QColor& bottomRight) {
    painter.setPen(topLeft);
    painter.drawLine(r.left(), r.bottom() - 1, r.left(), r.top());
    painter.drawLine(r.left(), r.top(), r.right() - 1, r.top());
    painter.setPen(bottomRight);
    painter.drawLine(r.right(), r.top(), r.right(), r.bottom());
    painter.drawLine(r.left(), r.bottom(), r.right(), r.bottom());
}

}  // namespace

void raisedEdge(QPainter& painter, const QRect& rect) {
    bevel(painter, rect, toQColor(SysColor::Light3D), toQColor(SysColor::DarkShadow3D));
    bevel(painter, rect.adjusted(1, 1, -1, -1), toQColor(SysColor::ButtonHighlight),
          toQColor(SysColor::ButtonShadow));
}

void sunkenEdge(QPainter& painter, const QRect& rect) {
    bevel(painter, rect, toQColor(SysColor::ButtonShadow), toQColor(SysColor::ButtonHighlight));
    bevel(painter, rect.adjusted(1, 1, -1, -1), toQColor(SysColor::DarkShadow3D),
          toQColor(SysColor::Light3D));
}

void etchedRect(QPainter& painter, const QRect& rect) {
    painter.setBrush(Qt::NoBrush);
    painter.setPen(toQColor(SysColor::ButtonShadow));
    // The highlight, one pixel lower and to the right, is drawn second and wins where the two
    // rectangles cross.
    painter.drawRect(rect.adjusted(0, 0, -2, -2));
    painter.setPen(toQColor(SysColor::ButtonHighlight));
    painter.drawRect(rect.adjusted(1, 1, -1, -1));
}

}  // namespace forms::classic
