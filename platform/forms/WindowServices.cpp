#include "platform/forms/WindowServices.h"

#include <QGuiApplication>

#include "platform/x11/Connection.h"
#include "platform/x11/Stacking.h"

namespace forms {

WindowServices& WindowServices::instance() {
    static WindowServices services;
    return services;
}

void WindowServices::hideFromTaskbar(QWidget* window) {
    x11::setSkipTaskbar(window);
}

void WindowServices::bringToFront(QWidget* window) {
    window->raise();
    window->activateWindow();
    // Qt holds a raise back until some other event reaches the server.
    x11::flush();
}

}  // namespace forms
