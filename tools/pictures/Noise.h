#pragma once

#include <cstdint>

namespace pictures {

// Smooth value noise in [0, 1): a hashed lattice, interpolated, summed over
// a few octaves. A pure function of its arguments, so it needs no state.
float valueNoise(float x, float y, std::uint32_t seed);
float fractalNoise(float x, float y, std::uint32_t seed, int octaves = 4);

}  // namespace pictures
