#pragma once

#include <QLatin1String>
#include <QObject>
#include <QWidget>

namespace x11 {

// What the program keeps about one of its top-level windows lives as a named
// child of that window, so it goes with the window, and it watches the
// window's events. T derives from WindowChild<T>, names itself in
// T::kObjectName, and lets WindowChild<T> construct it.
template <typename T>
class WindowChild : public QObject {
public:
    // The one of that top-level window, made with it on first use.
    static T& of(QWidget* topLevel) {
        QWidget* window = topLevel->window();
        if (T* known = find(window)) {
            return *known;
        }
        // Parent-owned: it dies with the window.
        return *new T(window);
    }
    // The one of that window, or null if none was made.
    static T* find(const QWidget* topLevel) {
        return topLevel == nullptr ? nullptr
                                   : topLevel->window()->findChild<T*>(
                                         QLatin1String(T::kObjectName), Qt::FindDirectChildrenOnly);
    }

protected:
    explicit WindowChild(QWidget* window) : QObject(window), m_window{window} {
        setObjectName(QLatin1String(T::kObjectName));
        window->installEventFilter(this);
    }

    QWidget* const m_window;
};

}  // namespace x11
