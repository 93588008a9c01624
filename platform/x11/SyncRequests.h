#pragma once

// A window manager that draws a new window only once the window says it has
// drawn itself (kwin asks with _NET_WM_SYNC_REQUEST as it maps the window,
// and keeps the window off the screen until it is answered or a second has
// gone) waits for Qt's answer. Qt answers only with a repaint that follows
// the request and the configure that the manager sends after it. A busy
// manager may ask only after the window's first paint, and a window that
// then has nothing to repaint (the delete question) would never answer: the
// screen would show the bare desktop where it belongs for that second. Such
// a window repaints once, so that Qt answers.
namespace x11 {

void answerSyncRequests();

}  // namespace x11
