#pragma once

#include <QImage>

// The screen as it was before the program showed anything. Without a
// compositor nothing can see beneath a window, so a translucent form dims a
// picture of the screen taken when it appears; where the program's own
// windows stood in that picture, this earlier one shows what they covered.
namespace x11 {

// Asks the server for the picture, without waiting for it; call before the
// first window is shown. Does nothing where a compositor runs or X does not.
void requestDesktopSnapshot();
// The picture, in root coordinates; null when none was asked for or the
// server's pixel format is not 32 bits a pixel.
QImage desktopSnapshot();

}  // namespace x11
