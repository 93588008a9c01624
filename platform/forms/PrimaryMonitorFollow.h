#pragma once

#include <QMetaObject>
#include <QObject>
#include <QRect>
#include <functional>

namespace forms {

// A maximised form covers the primary monitor, and goes on covering it when
// its resolution changes or another monitor becomes the primary: the window
// manager cannot do it, as the form's size is fixed. Tells where the primary
// monitor now stands, once for each change.
class PrimaryMonitorFollow : public QObject {
public:
    using MoveTo = std::function<void(const QRect& monitor)>;
    PrimaryMonitorFollow(const QRect& monitor, MoveTo moveTo);

private:
    void watchPrimary();
    void follow();

    MoveTo m_moveTo;
    QRect m_monitor;
    QMetaObject::Connection m_geometryChange;
};

}  // namespace forms
