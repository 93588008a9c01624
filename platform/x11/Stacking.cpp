/*
 * Each call acts on the top-level window of the widget given and does nothing for null. The
 * kept-above and taskbar wishes are stored through WindowWishes. Raising and lowering go through
 * Qt and are flushed at once.
 */
#include "platform/x11/Stacking.h"

#include <QWidget>

#include "platform/x11/Connection.h"
#include "platform/x11/WindowWishes.h"

namespace x11 {

void keepAbove(QWidget* topLevel, bool above) {
    if (topLevel == nullptr) {
        return;
    }
    WindowWishes::of(topLevel->window()).setAbove(above);
}

bool isKeptAbove(const QWidget* topLevel) {
    // A widget with no wishes recorded reads as neither kept above nor off the taskbar.
    const WindowWishes* wishes = topLevel != nullptr ? WindowWishes::find(topLevel) : nullptr;
    return wishes != nullptr && wishes->above();
}

void bringToFront(QWidget* topLevel, bool activate) {
    if (topLevel == nullptr) {
        return;
    }
    QWidget* window = topLevel->window();
    if (activate) {
        // Some managers (icewm) raise only the active window.
        window->activateWindow();
    }
    window->raise();
    // Sends the raise now rather than at Qt's next event.
    flush();
}

void sendToBack(QWidget* topLevel) {
    if (topLevel == nullptr) {
        return;
    }
    topLevel->window()->lower();
    flush();
}

void setSkipTaskbar(QWidget* topLevel) {
    if (topLevel == nullptr) {
        return;
    }
    WindowWishes::of(topLevel->window()).setSkipTaskbar();
}

bool skipsTaskbar(const QWidget* topLevel) {
    const WindowWishes* wishes = topLevel != nullptr ? WindowWishes::find(topLevel) : nullptr;
    return wishes != nullptr && wishes->skipTaskbar();
}

}  // namespace x11
