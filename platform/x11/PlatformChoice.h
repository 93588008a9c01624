#pragma once

namespace x11 {

// The program is an X client whatever QT_QPA_PLATFORM asks: keeping a window
// above, dimming the whole screen and naming the window under the pointer
// mean nothing on Qt's other platforms, and one that shows nothing
// (offscreen) would play the show where no one can end it. On a Wayland
// desktop that is XWayland, which GNOME and KDE start themselves. To be
// called before the application object is created.
void useX11Platform();

}  // namespace x11
