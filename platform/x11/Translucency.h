#pragma once

class QWidget;

namespace x11 {

// Draws the whole window with opacity alpha / 255 (0 to 255) over what lies
// behind it: through the compositor's opacity property where one runs, else by
// painting a dimmed picture of the screen taken when the window appeared (or
// now, if it is already shown). 255 is opaque again.
void setAlpha(QWidget* topLevel, int alpha);
int alphaOf(const QWidget* topLevel);
// Whether the window is dimmed by a screen picture rather than by a compositor.
bool usesBackdrop(const QWidget* topLevel);

}  // namespace x11
