#pragma once

#include <QWidget>

namespace forms {

// What the runtime asks of the window system for its top-level windows,
// beyond what Qt does on its own.
class WindowServices {
public:
    static WindowServices& instance();

    // Keeps the window out of taskbars and pagers.
    void hideFromTaskbar(QWidget* window);
    // Raises and activates the window, and sees that the request reaches the
    // window system now rather than with the next event.
    void bringToFront(QWidget* window);
    // Topmost windows stay above every other window, as on the classic
    // system, also above a window that covers the screen and takes the focus
    // (window managers lift such a window over kept-above ones): they are
    // made transients of it. Called whenever a form is shown or focused.
    void keepTopmostAboveFullScreen();
    // Hides the window at once: Qt leaves the request in its buffer until its
    // loop next waits, which after a hand-over is after the first paint of
    // every window just shown.
    void hideNow(QWidget* window);
};

}  // namespace forms
