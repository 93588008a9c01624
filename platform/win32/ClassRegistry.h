#pragma once

#include <QSet>
#include <QString>

namespace win32 {

// The window classes registered in this run beyond the forms' own. A class
// exists only once the program has asked the common controls for it.
class ClassRegistry {
public:
    static ClassRegistry& instance();

    void add(const QString& className) { m_classes.insert(className.toLower()); }
    // Class names compare without regard to letter case, as the system's do.
    bool contains(const QString& className) const {
        return m_classes.contains(className.toLower());
    }
    // A fresh run for tests: nothing registered.
    void reset() { m_classes.clear(); }

private:
    QSet<QString> m_classes;
};

}  // namespace win32
