#pragma once

#include <QByteArray>

#include "tools/pictures/IndexedImage.h"

namespace pictures {

// One-frame GIF89a: the palette becomes the global colour table (padded to a
// power of two), the transparent index, if any, goes into a graphic control
// extension.
QByteArray writeGif(const IndexedImage& image);

}  // namespace pictures
