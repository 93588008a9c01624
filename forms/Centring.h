#pragma once

// Where a full-screen page puts its content frame along one axis: half the
// room that is left, in single-precision twips, never rounded. A frame larger
// than the screen gets a negative offset and is cut off evenly on both sides.
inline float centredOffset(float screenExtent, float frameExtent) {
    return (screenExtent - frameExtent) / 2;
}
