#include "tools/pictures/Biohazard.h"

#include <array>
#include <cmath>
#include <numbers>

namespace pictures {
namespace {

// Three crescents, each a disc with a smaller disc cut out of its far side;
// a ring runs through their hollows, and a hole sits in the middle.
constexpr float BodyOffset = 0.40f;
constexpr float BodyRadius = 0.60f;
constexpr float CutOffset = 0.60f;
constexpr float CutRadius = 0.415f;
constexpr float HoleRadius = 0.13f;
constexpr float RingInner = 0.44f;
constexpr float RingOuter = 0.56f;
constexpr float Gap = 0.045f;

struct Direction {
    float x;
    float y;
};

std::array<Direction, 3> directions() {
    std::array<Direction, 3> d{};
    for (int i = 0; i < 3; ++i) {
        const float a = -std::numbers::pi_v<float> / 2 +
                        static_cast<float>(i) * 2 * std::numbers::pi_v<float> / 3;
        d[static_cast<std::size_t>(i)] = {std::cos(a), std::sin(a)};
    }
    return d;
}

float distanceTo(float x, float y, Direction d, float offset) {
    return std::hypot(x - d.x * offset, y - d.y * offset);
}

}  // namespace

bool insideBiohazard(float x, float y) {
    static const std::array<Direction, 3> dirs = directions();
    const float r = std::hypot(x, y);
    if (r < HoleRadius)
        return false;
    bool inBody = false;
    bool inCut = false;
    bool deepInCut = false;
    for (const Direction d : dirs) {
        inBody = inBody || distanceTo(x, y, d, BodyOffset) <= BodyRadius;
        const float cut = distanceTo(x, y, d, CutOffset);
        inCut = inCut || cut < CutRadius;
        deepInCut = deepInCut || cut < CutRadius - Gap;
    }
    if (inBody && !inCut)
        return true;
    // The ring shows inside the hollows, kept clear of the crescents by a gap.
    return deepInCut && r >= RingInner && r <= RingOuter;
}

}  // namespace pictures
