/*
 * Decides how many device pixels of extra stroke bold text gets when the face Qt matched has no
 * bold style of its own, and draws such text by repeating one drawing shifted sideways one device
 * pixel per copy. drawEmboldened draws once in every case and adds copies only for a non-zero
 * emboldening; drawText hands it QPainter::drawText.
 */
#include "platform/forms/BoldText.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QPaintDevice>
#include <algorithm>

namespace forms {

namespace {

// Outline emboldening, the classic system's and FreeType's alike, widens a
// stroke by a 24th of the size.
constexpr double kSizePerBoldPixel = 24.0;

bool hasBoldFace(const QString& family) {
    const QStringList styles = QFontDatabase::styles(family);
    return std::any_of(styles.cbegin(), styles.cend(), [&family](const QString& style) {
        return QFontDatabase::weight(family, style) >= QFont::Bold;
    });
}

}  // namespace

int emboldening(const QFont& font, qreal deviceRatio) {
    if (!font.bold()) {
        return 0;
    }
    const QFontInfo matched(font);
    if (hasBoldFace(matched.family())) {
        return 0;
    }
    // Example: a 32-pixel face without bold gives 32 / 24, about 1.33, rounded to 1 logical pixel;
    // at device ratio 2 that becomes 2 device pixels.
    const int logicalPixels = std::max(1, qRound(matched.pixelSize() / kSizePerBoldPixel));
    return std::max(1, qRound(logicalPixels * deviceRatio));
}

void drawEmboldened(QPainter& painter, const QRect& rect, int flags, const QString& text,
                    const std::function<void()>& draw) {
    draw();
    const qreal deviceRatio =
        painter.device() != nullptr ? painter.device()->devicePixelRatio() : 1.0;
    const int extra = emboldening(painter.font(), deviceRatio);
    if (extra == 0) {
        return;
    }
    const qreal pixel = 1.0 / deviceRatio;
    const QRectF box(rect);
    const QRectF laidOut =
        QFontMetricsF(painter.font(), painter.device()).boundingRect(box, flags, text);
    // Copies go right only while the laid-out text, widened by the copies, still ends inside the
    // rect; otherwise they step left.
    const qreal step = laidOut.right() + extra * pixel <= box.right() ? pixel : -pixel;
    for (int copy = 1; copy <= extra; ++copy) {
        painter.save();
        painter.translate(copy * step, 0);
        draw();
        painter.restore();
    }
}

void drawText(QPainter& painter, const QRect& rect, int flags, const QString& text) {
    drawEmboldened(painter, rect, flags, text, [&] { painter.drawText(rect, flags, text); });
}

}  // namespace forms
