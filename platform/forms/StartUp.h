#pragma once

#include <QString>

namespace forms {

// What the program does before its toolkit starts: it registers with nothing it
// does not need (no session bus autolaunched, no session manager asked), runs on
// X11 where a Wayland session offers XWayland, and finds the display. Returns
// an empty string when the program can start, else the one line to print.
QString prepareStartUp();

}  // namespace forms
