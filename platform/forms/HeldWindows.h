#pragma once

class QWidget;

// Make before break. A screen ends by showing the next one and unloading
// itself; under a compositor a new window appears only once the compositor
// has drawn it, while an unmapped one vanishes at once, which would leave a
// frame or more of bare desktop between the two. So the window of an
// unloaded form stays on the screen until the windows shown meanwhile are
// on it too, for at most kMostHeldMs, then goes. Meanwhile it belongs to no
// form and takes no input. The forms' loads, unloads and timers are not
// touched: only the window's going is held back.
namespace forms {

inline constexpr int kMostHeldMs = 150;

// The window of a form that has just been unloaded, detached from it.
void letWindowGo(QWidget* window);
// Every window still held goes now: the end of the program, or of a test.
void dropHeldWindows();

}  // namespace forms
