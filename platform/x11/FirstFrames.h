#pragma once

#include <QWidget>
#include <functional>
#include <vector>

#include "platform/x11/Connection.h"

// When the screen shows a window that the program has just mapped. Without a
// compositor the server draws a window itself, so its first frame is on the
// screen once the program has painted it. A compositor draws it later, into
// the window it presents the screen in, a child of the root window; the
// server reports every change to the root window's pixels (the Damage
// extension), so the window is on the screen once the changes reported after
// it was revealed have covered all of it and the screen's pixels show it (see
// ScreenSample). On XWayland the Wayland compositor presents nothing that X
// can see: there the manager tells when it has drawn a window in step with it
// (FrameSync), where it offers that; elsewhere a window is never known to be
// shown, and whoever waits for it waits for as long as it is willing to.
//
// The windows that the program shows together appear together, and the one
// it last asked to activate is active when they do: they are kept off the
// screen (see Translucency::conceal, or in step with the manager
// FrameSync::holdBack) until each has painted its first frame and that one
// is active, for at most kMostConcealedMs after the last of them was shown,
// and then revealed. A dialog shown over a screen-wide form would
// otherwise come first, its small frame being ready first, and the window
// manager would give the focus to whichever was mapped last. The one asked to
// be active is revealed last, once the screen shows the others or
// kMostConcealedMs after them (a compositor takes revealed windows on in the
// order revealed; in step with the manager, which tells every frame, up to
// kMostAwaitedMs, and once it is active), and never before they have
// painted: a dialog never stands over a screen it is meant to dim that is not
// there yet.
namespace x11 {

inline constexpr int kMostConcealedMs = 100;
// A window not on the screen by then never will be (iconified at once, say):
// nobody waits for it any longer.
inline constexpr int kMostAwaitedMs = 1000;

// Whether the program can tell when a window it shows is on the screen: not
// on XWayland, unless the manager tells it.
bool firstFramesObservable();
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
// Puts an old window that stays on the screen until the new ones show
// beneath them, where the manager may have stacked a new one that it did not
// activate beneath the active one (XWayland, in step with the manager): the
// new screen then covers the old one as soon as it is drawn.
void stackBeneathNewWindows(QWidget* old);
// Whether a compositor has redrawn all of a window awaited since it was
// revealed, and the screen still does not show it, though none of the held
// windows stands above it: busy, it drew frames it had composed before it
// took the window on. The window is on its way.
bool firstFramesUnderway(const std::vector<WindowId>& held);
// How long ago the last window followed so was shown or mapped, whichever
// came later: 0 while one of them is not mapped yet; -1 if none was shown.
qint64 msSinceLastShow();
// Whether some window followed so is not on the screen yet.
bool firstFramesPending();
// Calls back once no window waits for its first frame any more (at once if
// none does). The call comes from the event loop.
void whenFirstFramesShown(QObject* context, std::function<void()> callback);

}  // namespace x11
