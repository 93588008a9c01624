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
};

}  // namespace forms
