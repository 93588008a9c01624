#pragma once

#include <QByteArray>
#include <QImage>

#include "tools/pictures/IndexedImage.h"

namespace pictures {

// A single-image icon with a palette of 16 (4 bits) or 256 (8 bits) colours.
// Pixels of the image's transparent index are masked out.
QByteArray writeIndexedIco(const IndexedImage& image, int bitsPerPixel);

// A single-image 24-bit icon; pixels with alpha below 128 are masked out by
// the AND mask alone, as classic true-colour icons are. Qt's own icon reader
// ignores that mask: the runtime reads icons itself (forms::loadPicture).
QByteArray writeTrueColourIco(const QImage& image);

}  // namespace pictures
