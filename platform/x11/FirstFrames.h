#pragma once

#include <QWidget>
#include <functional>

// When the screen shows a window that the program has just mapped. Without a
// compositor the server draws a window itself, so its first frame is on the
// screen once the program has painted it. A compositor draws it later, into
// the window it presents the screen in, a child of the root window; the
// server reports every change to the root window's pixels (the Damage
// extension), so the window is on the screen once the changes reported after
// its first paint have covered all of it. On XWayland the Wayland compositor
// presents nothing that X can see: there a window is never known to be shown,
// and whoever waits for it waits for as long as it is willing to.
//
// The windows that the program shows together appear together, and the one
// it last asked to activate is active when they do: they are kept off the
// screen (see Translucency::conceal) until each has painted its first frame
// and that one is active, for at most kMostConcealedMs, and then revealed,
// that one last. A dialog shown over a screen-wide form would otherwise come
// first, its small frame being ready first, and the window manager would give
// the focus to whichever was mapped last. Without a compositor they appear as
// each repaints what its reveal uncovered, in the order revealed.
namespace x11 {

inline constexpr int kMostConcealedMs = 100;

// Follows a window about to be shown until its first frame is on the screen.
// Call before the show: its first frame may have to wait for others.
void expectFirstFrame(QWidget* topLevel);
// Makes the window the active one: at once if it is on the screen, else once
// it is mapped, unless another window has been asked for by then. Qt keeps
// an unmapped window's activation until its map, so of two windows shown in
// one go and then asked for in turn, the one mapped last would win, whatever
// the program asked last; a busy window manager may even carry out that
// stale request after the program has seen the right window active.
void requestActivation(QWidget* topLevel);
// Asks again, unless it is active: a window of ours has just gone, and a
// window manager that kept the focus from a new window while the user typed
// in the one now gone (openbox) lets it have it now.
void reassertActivation();
// Whether some window followed so is not on the screen yet.
bool firstFramesPending();
// Calls back once no window waits for its first frame any more (at once if
// none does). The call comes from the event loop.
void whenFirstFramesShown(QObject* context, std::function<void()> callback);

}  // namespace x11
