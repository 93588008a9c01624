#pragma once

#include <QPainter>
#include <QRect>

namespace forms::classic {

// The two-line bevels of the classic look.
void raisedEdge(QPainter& painter, const QRect& rect);  // windows and buttons
void sunkenEdge(QPainter& painter, const QRect& rect);  // list boxes, picture boxes
void etchedRect(QPainter& painter, const QRect& rect);  // frames

}  // namespace forms::classic
