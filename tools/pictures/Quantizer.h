#pragma once

#include <QImage>

#include "tools/pictures/IndexedImage.h"

namespace pictures {

// Reduces a true-colour picture to a palette of exactly `colours` entries the
// way the paint programs of the time did: variance-based median cut for the
// palette, then error diffusion so that gradients do not band. `dither` scales
// the diffused error (0 gives plain nearest-colour mapping).
IndexedImage quantize(const QImage& image, int colours, float dither);

}  // namespace pictures
