/*
 * Lays out each picture file as a row on a grey sheet: a white caption with name, size and byte
 * count, then the picture at its own size with a four-times enlargement beside it.
 */
#include <QPainter>
#include <algorithm>

#include "tools/pictures/Catalogue.h"

namespace pictures {

QImage contactSheet(const std::vector<PictureFile>& files) {
    constexpr int Gap = 16;
    constexpr int Zoom = 4;
    constexpr int Label = 18;
    int width = 0;
    int height = Gap;
    for (const PictureFile& file : files) {
        const QSize size = file.preview.size();
        // A 32 x 32 preview needs a row 16 + 32 + 16 + 128 + 16 = 208 wide and 18 + 128 + 16 = 162
        // high; the sheet takes the widest row and the sum of the heights.
        width = std::max(width, Gap + size.width() + Gap + size.width() * Zoom + Gap);
        height += Label + std::max(size.height(), size.height() * Zoom) + Gap;
    }
    QImage sheet(width, height, QImage::Format_RGB32);
    sheet.fill(QColor(128, 128, 128));
    QPainter painter(&sheet);
    painter.setPen(Qt::white);
    int y = Gap;
    for (const PictureFile& file : files) {
        const QImage& picture = file.preview;
        painter.drawText(Gap, y + Label - 5,
                         QStringLiteral("%1  %2 x %3  %4 bytes")
                             .arg(file.name)
                             .arg(picture.width())
                             .arg(picture.height())
                             .arg(file.bytes.size()));
        y += Label;
        painter.drawImage(Gap, y, picture);
        painter.drawImage(
            QRect(Gap * 2 + picture.width(), y, picture.width() * Zoom, picture.height() * Zoom),
            picture);
        y += picture.height() * Zoom + Gap;
    }
    return sheet;
}

}  // namespace pictures
