#include "platform/forms/WindowServices.h"

#include <QGuiApplication>

namespace forms {

WindowServices& WindowServices::instance() {
    static WindowServices services;
    return services;
}

void WindowServices::hideFromTaskbar(QWidget* window) { (void)window; }

void WindowServices::bringToFront(QWidget* window) {
    window->raise();
    window->activateWindow();
    QGuiApplication::sync();
}

}  // namespace forms
