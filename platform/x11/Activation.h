#pragma once

class QWidget;

// Asking for a window's activation the way Qt's X11 platform does, without
// its wait. Qt writes the window's user time, sends the window manager an
// application's _NET_ACTIVE_WINDOW request (or, where no manager takes those,
// sets the input focus), and then waits for the server's answer to a request
// that needs none: at every hand-over, in the middle of its own part, and
// longer the busier the server is. The requests here are the same, with Qt's
// time, and go out without waiting. What they need to know beyond Qt (which
// window keeps each window's user time, and whether the manager takes
// activation requests) is asked of the server as it changes, and its answers
// read only when needed.
namespace x11 {

// Starts following what activate() needs to know. Call once, before the
// first window is shown.
void followActivationNeeds();
// Makes the window active: as Qt would, through Qt itself wherever the
// requests above would not be Qt's own (a window not on the screen, not a
// top-level window, one of a manager that began after it was shown).
void activate(QWidget* topLevel);

}  // namespace x11
