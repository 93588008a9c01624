#include "platform/x11/Translucency.h"

#include <QWidget>

#include "platform/x11/WindowWishes.h"

namespace x11 {

void setAlpha(QWidget* topLevel, int alpha) {
    if (topLevel == nullptr) {
        return;
    }
    WindowWishes::of(topLevel->window()).setAlpha(alpha);
}

int alphaOf(const QWidget* topLevel) {
    const WindowWishes* wishes = topLevel != nullptr ? WindowWishes::find(topLevel) : nullptr;
    return wishes != nullptr ? wishes->alpha() : 255;
}

bool usesBackdrop(const QWidget* topLevel) {
    const WindowWishes* wishes = topLevel != nullptr ? WindowWishes::find(topLevel) : nullptr;
    return wishes != nullptr && wishes->hasOverlay();
}

}  // namespace x11
