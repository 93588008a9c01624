#pragma once

class QWidget;

// Stacking and taskbar presence of the program's top-level windows.
namespace x11 {

// Keeps the window above every ordinary window (EWMH _NET_WM_STATE_ABOVE) and
// brings it in front of the windows kept above before it. A hidden window
// stays hidden and comes up on top when shown. Never re-creates the native
// window, so handles and native child windows stay valid. With no window
// manager only the raise takes effect.
void keepAbove(QWidget* topLevel, bool above = true);
bool isKeptAbove(const QWidget* topLevel);

// Raises (and activates, when asked) within the window's band, at once: Qt
// would leave the request in its buffer until its next event.
void bringToFront(QWidget* topLevel, bool activate = true);
void sendToBack(QWidget* topLevel);

// Keeps the window off the taskbar and the pager, now or from its next show.
void setSkipTaskbar(QWidget* topLevel);
bool skipsTaskbar(const QWidget* topLevel);

}  // namespace x11
