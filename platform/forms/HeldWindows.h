#pragma once

class QWidget;

// Make before break. A screen ends by showing the next one and unloading
// itself; under a compositor a new window appears only once the compositor
// has drawn it, while an unmapped one vanishes at once, which would leave a
// frame or more of bare desktop between the two. So the window of an
// unloaded form stays on the screen until the windows shown meanwhile are
// on it too, then goes. Meanwhile it belongs to no form and takes no input.
// The forms' loads, unloads and timers are not touched: only the window's
// going is held back, for at most kMostHeldMs, about what a compositor takes
// for its first frame of a window: a window manager may keep the held window
// above the new one (xfwm4 does with a full-screen one), and the new one could
// never show. Only while a busy compositor is visibly on its way to the new
// window (see x11::firstFramesUnderway) is it held longer, for as long as the
// program waits for any window's first frame (x11::kMostAwaitedMs): a person
// would see the bare desktop meanwhile, and a compositor on its way may take
// more than 400 ms on a busy machine. A window whose pixels never show (moved
// by its manager as it came) keeps the old one no longer than that.
namespace forms {

inline constexpr int kMostHeldMs = 150;

// The window of a form that has just been unloaded, detached from it.
void letWindowGo(QWidget* window);
// Every window still held goes now: the end of the program, or of a test.
void dropHeldWindows();

}  // namespace forms
