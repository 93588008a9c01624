#pragma once

namespace forms {

// On the classic system a topmost window stays above every other window, also
// above a window that covers the screen and has the focus; window managers
// lift such a window over every kept-above one. So every visible topmost
// window is made a transient of the visible window that covers the screen,
// which managers keep above its owner. Run whenever a form is shown or
// focused.
void keepTopmostAboveFullScreen();

}  // namespace forms
