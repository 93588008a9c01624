#pragma once

#include <QLatin1String>
#include <QWidget>

namespace x11 {

// What the program keeps about one of its top-level windows lives as a named
// child of that window, so it goes with the window: the one of type T (named
// T::kObjectName), or null.
template <typename T>
T* windowChild(const QWidget* window) {
    return window->findChild<T*>(QLatin1String(T::kObjectName), Qt::FindDirectChildrenOnly);
}

}  // namespace x11
