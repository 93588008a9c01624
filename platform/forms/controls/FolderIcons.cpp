/*
 * Builds the 16 by 13 open and closed folder pixmaps from static tables of character rows, one
 * character per pixel. Each call draws the pixmap afresh from its table.
 */
#include "platform/forms/controls/FolderIcons.h"

#include <QImage>
#include <QPainter>
#include <array>

namespace forms::folderIcons {

namespace {

// Drawn from rows of characters so the pixels are plain to see and to change:
// K black, Y yellow, L light yellow, D dark yellow, W white, . transparent.
QPixmap fromRows(const std::array<const char*, 13>& rows) {
    // ARGB32 keeps an alpha channel, so the transparent fill survives into the pixmap.
    QImage image(16, 13, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    for (int y = 0; y < 13; ++y) {
        // A row shorter than 16 characters stops at its terminator, and the rest of that row stays
        // transparent. Exactly 13 rows are read, matching the array size.
        for (int x = 0; x < 16 && rows[y][x] != '\0'; ++x) {
            QColor colour;
            switch (rows[y][x]) {
                case 'K':
                    colour = QColor(0, 0, 0);
                    break;
                case 'Y':
                    colour = QColor(255, 255, 0);
                    break;
                case 'L':
                    colour = QColor(255, 255, 204);
                    break;
                case 'D':
                    colour = QColor(128, 128, 0);
                    break;
                case 'W':
                    colour = QColor(255, 255, 255);
                    break;
                // '.' and any unknown character skip setPixelColor, which leaves the pixel as the
                // transparent fill made it.
                default:
                    continue;
            }
            image.setPixelColor(x, y, colour);
        }
    }
    return QPixmap::fromImage(image);
}

}  // namespace

QPixmap closed() {
    static const std::array<const char*, 13> rows = {
        "..DDDDD.........", ".DLYYYYD........", "DLYYYYYYDDDDDD..", "DWWWWWWWWWWWWWDK",
        "DWYYYYYYYYYYYYDK", "DWYYYYYYYYYYYYDK", "DWYYYYYYYYYYYYDK", "DWYYYYYYYYYYYYDK",
        "DWYYYYYYYYYYYYDK", "DWYYYYYYYYYYYYDK", "DWYYYYYYYYYYYYDK", "DDDDDDDDDDDDDDDK",
        ".KKKKKKKKKKKKKKK",
    };
    // Only the rows are static; the pixmap itself is built anew on each call.
    return fromRows(rows);
}

QPixmap open() {
    static const std::array<const char*, 13> rows = {
        "..DDDDD.........", ".DLYYYYD........", "DLYYYYYYDDDDDD..", "DWYYYYYYYYYYYD..",
        "DWYYYYYYYYYYYD..", "DWYYDDDDDDDDDDDD", "DWYDWWWWWWWWWWWK", "DWDWYYYYYYYYYYDK",
        "DWDWYYYYYYYYYDK.", "DDWYYYYYYYYYYDK.", "DDWYYYYYYYYYDK..", "DDDDDDDDDDDDDK..",
        ".KKKKKKKKKKKK...",
    };
    return fromRows(rows);
}

}  // namespace forms::folderIcons
