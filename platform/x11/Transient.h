#pragma once

class QWidget;

namespace x11 {

// Makes the window a transient of owner (WM_TRANSIENT_FOR), or of nothing when
// owner is null. Window managers keep a transient above its owner's layer:
// that is what holds an always-on-top dialog above a focused window that
// covers the screen, which they otherwise lift over every kept-above window.
void setTransientFor(QWidget* window, QWidget* owner);

}  // namespace x11
