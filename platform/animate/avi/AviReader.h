#pragma once

#include "platform/animate/avi/Bytes.h"
#include "platform/animate/avi/Clip.h"

namespace avi {

// Decodes every frame of a silent AVI clip: one video stream of uncompressed 8-, 16- (RGB555) or
// 24-bit frames, or of RLE8 frames that may change only part of the picture. Anything else, and
// any damage that would need guessing, comes back as a Refusal.
ReadResult readAvi(Bytes file);

}  // namespace avi
