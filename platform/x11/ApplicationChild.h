#pragma once

#include <QCoreApplication>
#include <QLatin1String>

namespace x11 {

// What the program keeps about the server for as long as it runs lives as a
// named child of the application, so it ends with the connection: the one of
// that type and name, or null.
template <typename T>
T* applicationChild(const char* name) {
    QCoreApplication* application = QCoreApplication::instance();
    return application != nullptr
               ? application->findChild<T*>(QLatin1String(name), Qt::FindDirectChildrenOnly)
               : nullptr;
}

}  // namespace x11
