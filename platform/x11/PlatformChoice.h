#pragma once

namespace x11 {

// Window services need an X server. In a Wayland session with XWayland, run
// on X: to be called before the application object is created. An explicit
// QT_QPA_PLATFORM is left alone.
void preferX11Platform();

}  // namespace x11
