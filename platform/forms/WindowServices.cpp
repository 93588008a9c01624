/*
 * Gathers the window-system requests the runtime makes for its top-level windows and passes each
 * one to the X11 layer. One shared instance is made on the first call to instance(). Raising a
 * window is always followed by re-tying the topmost windows to the window that covers the screen.
 */
#include "platform/forms/WindowServices.h"

#include <QApplication>
#include <QScreen>

#include "platform/x11/Connection.h"
#include "platform/x11/Stacking.h"
#include "platform/x11/Transient.h"

namespace forms {

WindowServices& WindowServices::instance() {
    static WindowServices services;
    return services;
}

void WindowServices::hideFromTaskbar(QWidget* window) {
    x11::setSkipTaskbar(window);
}

void WindowServices::bringToFront(QWidget* window) {
    x11::bringToFront(window);
    // A raise can change which windows sit above the full-screen one, so the transient links are
    // set again right after it.
    keepTopmostAboveFullScreen();
}

void WindowServices::keepTopmostAboveFullScreen() {
    if (!x11::available()) {
        return;
    }
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        return;
    }
    QWidget* fullScreen = nullptr;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible() && !x11::isKeptAbove(window) &&
            window->geometry() == screen->geometry()) {
            // When several windows match, the last one in Qt's top-level list is the one used.
            fullScreen = window;
        }
    }
    if (fullScreen == nullptr) {
        return;
    }
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window != fullScreen && window->isVisible() && x11::isKeptAbove(window)) {
            x11::setTransientFor(window, fullScreen);
        }
    }
}

void WindowServices::hideNow(QWidget* window) {
    window->hide();
    x11::flush();
}

}  // namespace forms
