/*
 * lattice hashes each integer grid point to a number in [0, 1); valueNoise blends the four corners
 * around a point with smoothed weights; fractalNoise sums octaves at doubling frequency and
 * halving weight.
 */
#include "tools/pictures/Noise.h"

#include <cmath>

namespace pictures {
namespace {

float lattice(int x, int y, std::uint32_t seed) {
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u +
                      static_cast<std::uint32_t>(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    // Keeps 24 bits, so the quotient is exact in a float and stays below 1.
    return static_cast<float>(h & 0xFFFFFF) / static_cast<float>(0x1000000);
}

float smooth(float t) {
    // 3t² - 2t³ is flat at 0 and 1, so cells join without creases; t = 0.25 gives 0.15625.
    return t * t * (3.0f - 2.0f * t);
}

}  // namespace

float valueNoise(float x, float y, std::uint32_t seed) {
    // floor, not truncation, so x = -0.3 lands in cell -1 with fraction 0.7.
    const float fx = std::floor(x);
    const float fy = std::floor(y);
    const int ix = static_cast<int>(fx);
    const int iy = static_cast<int>(fy);
    const float tx = smooth(x - fx);
    const float ty = smooth(y - fy);
    const float top =
        lattice(ix, iy, seed) + (lattice(ix + 1, iy, seed) - lattice(ix, iy, seed)) * tx;
    const float bottom = lattice(ix, iy + 1, seed) +
                         (lattice(ix + 1, iy + 1, seed) - lattice(ix, iy + 1, seed)) * tx;
    return top + (bottom - top) * ty;
}

float fractalNoise(float x, float y, std::uint32_t seed, int octaves) {
    float sum = 0.0f;
    float weight = 0.5f;
    float total = 0.0f;
    for (int i = 0; i < octaves; ++i) {
        sum += valueNoise(x, y, seed + static_cast<std::uint32_t>(i) * 7919u) * weight;
        total += weight;
        weight *= 0.5f;
        x *= 2.0f;
        y *= 2.0f;
    }
    // Dividing by the summed weights, 0.9375 for four octaves, keeps the result in [0, 1).
    return sum / total;
}

}  // namespace pictures
