/*
 * Draws the shutdown pictures: a 47 x 46 palette image of a screen on a stand with a star on its
 * glass, and a 16 x 16 true-colour icon of the same subject. Both are built from filled rectangles
 * and lines in which later strokes overwrite earlier ones, so the order of calls decides the
 * colour of every shared pixel.
 */
#include <cmath>

#include "tools/pictures/Drawings.h"

namespace pictures {
namespace {

// Each name is the palette index of its colour; Clear, index 0, is the one used as transparent.
enum Ink { Clear, Black, White, Silver, Grey, DarkGrey, Navy, Blue, Sky, Pale, Green, Light };

std::vector<QRgb> palette() {
    std::vector<QRgb> p{qRgb(0, 128, 128),   qRgb(0, 0, 0),       qRgb(255, 255, 255),
                        qRgb(192, 192, 192), qRgb(128, 128, 128), qRgb(64, 64, 64),
                        qRgb(0, 0, 128),     qRgb(0, 0, 192),     qRgb(128, 192, 255),
                        qRgb(224, 240, 255), qRgb(0, 255, 0),     qRgb(224, 224, 224)};
    // Padded with black to sixteen entries.
    p.resize(16, qRgb(0, 0, 0));
    return p;
}

// A raised grey box: light top and left edges, dark bottom and right ones.
void bevelBox(IndexedImage& image, int x, int y, int w, int h) {
    // Light edges are drawn first and dark ones last, so the outer bottom-right corner ends black
    // and the inner one grey.
    image.rect(x, y, w, h, Silver);
    image.hline(x, x + w - 1, y, Light);
    image.vline(x, y, y + h - 1, Light);
    image.hline(x + 1, x + w - 2, y + 1, White);
    image.vline(x + 1, y + 1, y + h - 2, White);
    image.hline(x + 1, x + w - 1, y + h - 2, Grey);
    image.vline(x + w - 2, y + 1, y + h - 2, Grey);
    image.hline(x, x + w - 1, y + h - 1, Black);
    image.vline(x + w - 1, y, y + h - 1, Black);
}

}  // namespace

IndexedImage drawShutdownPicture() {
    // Index 0 is transparent, and the fill makes every undrawn pixel transparent.
    IndexedImage image(47, 46, palette(), Clear);
    image.fill(Clear);
    // Base and neck of the stand, then the case.
    image.rect(12, 38, 23, 5, Silver);
    image.hline(13, 33, 38, White);
    image.hline(12, 34, 42, Black);
    image.vline(34, 38, 42, Black);
    image.hline(12, 33, 41, Grey);
    image.vline(12, 38, 41, Light);
    image.rect(18, 34, 11, 4, Grey);
    image.vline(18, 34, 37, Silver);
    image.vline(28, 34, 37, Black);
    // The case covers rows 2 to 34, so it hides the top row of the neck drawn above.
    bevelBox(image, 3, 2, 41, 33);
    // The glass sits in a sunken frame.
    image.rect(8, 6, 31, 24, Grey);
    image.hline(8, 38, 6, Grey);
    image.vline(8, 6, 29, Grey);
    // Dark top and left, white bottom and right: the reverse of bevelBox, so the frame looks
    // pressed in.
    image.hline(9, 38, 7, DarkGrey);
    image.vline(9, 7, 29, DarkGrey);
    image.hline(8, 38, 29, White);
    image.vline(38, 6, 29, White);
    // The glass spans x 10 to 37 and y 8 to 28, just inside the frame lines.
    image.rect(10, 8, 28, 21, Navy);
    // A small pale four-pointed star glinting on the glass: the system's mark.
    image.sprite(18, 11,
                 {
                     ".....S.....",
                     ".....S.....",
                     "....SPS....",
                     "....SPS....",
                     "...SPWPS...",
                     "SSSPPWPPSSS",
                     "...SPWPS...",
                     "....SPS....",
                     "....SPS....",
                     ".....S.....",
                     ".....S.....",
                 },
                 {{'S', Sky}, {'P', Pale}, {'W', White}});
    // Power light and a button on the bezel.
    image.hline(36, 37, 31, Green);
    image.hline(31, 33, 31, Grey);
    return image;
}

QImage drawShutdownIcon() {
    QImage icon(16, 16, QImage::Format_ARGB32);
    // Fully transparent, so every pixel left unpainted stays clear.
    icon.fill(qRgba(0, 0, 0, 0));
    // Inclusive on both corners: put(1, 1, 14, 1) paints 14 pixels.
    auto put = [&](int x0, int y0, int x1, int y1, QRgb c) {
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) icon.setPixel(x, y, c);
    };
    const QRgb black = qRgb(0, 0, 0);
    const QRgb white = qRgb(255, 255, 255);
    const QRgb silver = qRgb(192, 192, 192);
    const QRgb grey = qRgb(128, 128, 128);
    // Case
    put(1, 1, 14, 11, silver);
    put(1, 1, 14, 1, white);
    put(1, 1, 1, 11, white);
    put(2, 11, 14, 11, grey);
    put(14, 2, 14, 11, grey);
    put(1, 12, 15, 12, black);
    put(15, 1, 15, 12, black);
    // Screen, brighter towards the top like lit glass.
    put(3, 3, 12, 3, grey);
    put(3, 3, 3, 9, grey);
    for (int y = 4; y <= 9; ++y) {
        // Row 4 gets blue 255 and green 50, row 9 blue 165 and green 0.
        const int shade = 255 - (y - 4) * 18;
        put(4, y, 12, y, qRgb(0, (9 - y) * 10, shade));
    }
    put(3, 10, 13, 10, white);
    put(13, 3, 13, 10, white);
    icon.setPixel(5, 5, qRgb(160, 200, 255));
    icon.setPixel(6, 5, qRgb(160, 200, 255));
    icon.setPixel(5, 6, qRgb(160, 200, 255));
    // Stand
    put(5, 13, 10, 13, grey);
    put(3, 14, 13, 14, silver);
    put(3, 14, 13, 14, silver);
    put(3, 15, 14, 15, black);
    put(14, 14, 14, 15, black);
    // Drawn last, over the grey bottom edge of the case.
    icon.setPixel(12, 11, qRgb(0, 255, 0));
    return icon;
}

}  // namespace pictures
