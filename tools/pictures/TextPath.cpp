#include "tools/pictures/TextPath.h"

#include <QFont>
#include <QFontDatabase>
#include <QTransform>
#include <stdexcept>

namespace pictures {

QPainterPath textPath(const QString& fontFile, const QString& text, const QRectF& box) {
    const QString path = QStringLiteral("/usr/share/fonts/opentype/urw-base35/") + fontFile;
    const int id = QFontDatabase::addApplicationFont(path);
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    if (id < 0 || families.isEmpty())
        throw std::runtime_error("missing font " + path.toStdString() +
                                 " (Debian package fonts-urw-base35)");
    QFont font(families.first());
    // Outlines at a large size without hinting: the shapes are the designer's,
    // not the rasteriser's, and the same on every machine.
    font.setPixelSize(1000);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleStrategy(QFont::NoFontMerging);
    QPainterPath outline;
    outline.addText(0, 0, font, text);
    const QRectF from = outline.boundingRect();
    QTransform fit;
    fit.translate(box.x(), box.y());
    fit.scale(box.width() / from.width(), box.height() / from.height());
    fit.translate(-from.x(), -from.y());
    return fit.map(outline);
}

}  // namespace pictures
