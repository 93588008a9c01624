#pragma once

// Whether a compositing manager runs on the screen (always, where the desktop
// composes without owning the selection: see WindowManagerQuirks). The answer
// is kept and brought up to date by the server's notices whenever the
// manager's selection changes hands, so asking costs no round trip: a form
// turns translucent during a hand-over, just when the server is busiest
// mapping windows.
#include <QObject>
#include <functional>

namespace x11 {

// Starts following the selection; the first question starts it otherwise.
void followCompositor();
bool compositorRunning();
// Calls `changed` soon after a compositing manager comes or goes, for as long
// as `receiver` lives.
void onCompositorChange(QObject* receiver, std::function<void()> changed);
// Whether the window's opacity property goes unheeded, so that a window must
// carry its translucency in its own pixels (an alpha channel): Wayland
// compositors showing XWayland's windows ignore the property.
bool opacityNeedsAlphaChannel();

}  // namespace x11
