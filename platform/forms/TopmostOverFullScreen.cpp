/*
 * Finds the visible top-level window that is not kept above and whose geometry equals the primary
 * screen's. It then makes every other visible kept-above window a transient of that window.
 * Without X11, without a primary screen, or with no such window, nothing changes.
 */
#include "platform/forms/TopmostOverFullScreen.h"

#include <QApplication>
#include <QScreen>
#include <QWidget>

#include "platform/x11/Connection.h"
#include "platform/x11/ManagedWindow.h"

namespace forms {

void keepTopmostAboveFullScreen() {
    if (!x11::available()) {
        return;
    }
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        return;
    }
    QWidget* fullScreen = nullptr;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible() && !x11::ManagedWindow::isKeptAbove(window) &&
            window->geometry() == screen->geometry()) {
            // When several windows match, the last one in Qt's top-level list is the one used.
            fullScreen = window;
        }
    }
    if (fullScreen == nullptr) {
        return;
    }
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window != fullScreen && window->isVisible() &&
            x11::ManagedWindow::isKeptAbove(window)) {
            x11::ManagedWindow::of(window).setTransientFor(fullScreen);
        }
    }
}

}  // namespace forms
