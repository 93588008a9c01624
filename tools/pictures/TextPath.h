#pragma once

#include <QPainterPath>
#include <QRectF>
#include <QString>

namespace pictures {

// The outline of `text` in one of the URW base fonts (loaded from its file,
// so the result does not depend on which fonts the machine has), stretched
// to fill `box`. Throws if the font file is missing.
QPainterPath textPath(const QString& fontFile, const QString& text, const QRectF& box);

}  // namespace pictures
