#pragma once

namespace pictures {

// The biohazard sign in unit coordinates: centred on the origin, reaching out
// to radius 1, one crescent opening upwards (y grows downwards).
bool insideBiohazard(float x, float y);

}  // namespace pictures
