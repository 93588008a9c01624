#pragma once

#include <QByteArray>
#include <QImage>

#include "tools/pictures/IndexedImage.h"

namespace pictures {

// A single-image icon with a palette of 16 (4 bits) or 256 (8 bits) colours.
// Pixels of the image's transparent index are masked out.
QByteArray writeIndexedIco(const IndexedImage& image, int bitsPerPixel);

// A single-image true-colour icon; pixels with alpha below 128 are masked
// out. The colours are 24-bit; each pixel also carries its mask bit as an
// alpha byte of 0 or 255 (a 32-bit bitmap), because Qt's icon reader ignores
// the AND mask of 24-bit bitmaps and would show the masked corners black.
QByteArray writeTrueColourIco(const QImage& image);

}  // namespace pictures
