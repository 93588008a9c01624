#include "platform/forms/Globals.h"

#include <QGuiApplication>
#include <QScreen>

#include "platform/forms/Runtime.h"
#include "platform/forms/Twips.h"

namespace forms {

namespace {

QSize screenPixels() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen != nullptr ? screen->geometry().size() : QSize(800, 600);
}

}  // namespace

float ScreenObject::Width() const {
    return Twips::fromPixelsX(screenPixels().width());
}
float ScreenObject::Height() const {
    return Twips::fromPixelsY(screenPixels().height());
}

// The one module of the program; a fixed, non-zero handle like the system's
// usual load address.
win32::HINSTANCE AppObject::hInstance() const {
    return 0x00400000;
}

int MsgBox(const QString& prompt, int style, const QString& title) {
    return Runtime::instance().messageBox(prompt, style, title);
}

}  // namespace forms
