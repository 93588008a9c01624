#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>
#include <map>

#include "platform/win32/Types.h"

namespace win32 {

// Window handles: 32-bit numbers that stand for the program's own windows (a
// form, a picture box, a control, an animation window) and, once looked up, for
// foreign X windows. A handle dies with its widget and is never reused in a run.
class WindowTable {
public:
    static WindowTable& instance();

    // The handle of one of our widgets, minted on first request.
    HWND handleOf(QWidget* widget, const QString& className);
    // A foreign X window found on the screen.
    HWND handleOfForeign(std::uint32_t xid, const QString& className);

    QWidget* widget(HWND handle) const;
    QString className(HWND handle) const;
    // The handle already given to this widget, or 0.
    HWND find(const QWidget* widget) const;
    bool isWindow(HWND handle) const;

    // The extended window style (GWL_EXSTYLE) that the program set; 0 until set.
    LONG exStyle(HWND handle) const;
    void setExStyle(HWND handle, LONG style);

    void forget(HWND handle);

private:
    struct Entry {
        QPointer<QWidget> widget;
        std::uint32_t xid{0};
        QString className;
        LONG exStyle{0};
    };
    const Entry* entry(HWND handle) const;

    std::map<HWND, Entry> m_entries;
    HWND m_next{0x10010};
};

}  // namespace win32
