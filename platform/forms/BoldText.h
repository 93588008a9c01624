#pragma once

#include <QFont>
#include <QPainter>
#include <QRect>
#include <QString>
#include <functional>

namespace forms {

// Device pixels that bold letters of `font` are drawn wider than its face
// draws them: none for regular text or a face with bold strokes of its own;
// for a face without (the free stand-ins for the classic faces have none),
// one pixel per 24 pixels of size, at least one, scaled to the device. This
// is the one place that decides which text the runtime emboldens.
int emboldening(const QFont& font, qreal deviceRatio);

// Draws text the way `draw` draws it once at the painter's place, again one
// device pixel further for each pixel of the font's emboldening, as the
// classic system drew bold for faces that had none. The copies go to the
// right; a text that would leave `rect` on the right goes to the left.
// `flags` and `text` are those `draw` lays out in `rect`.
void drawEmboldened(QPainter& painter, const QRect& rect, int flags, const QString& text,
                    const std::function<void()>& draw);

// QPainter::drawText for the runtime's own controls, emboldened as above.
void drawText(QPainter& painter, const QRect& rect, int flags, const QString& text);

}  // namespace forms
