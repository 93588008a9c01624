/*
 * Maps 32-bit handles to entries of two kinds. An own widget has a QPointer and xid 0; a foreign X
 * window has a null widget and its xid. Both kinds draw from one counter, m_next, which starts at
 * 0x10010 and steps by 4 (0x10010, 0x10014, …), so a handle is never minted twice. Own entries are
 * erased when their widget is destroyed; foreign entries stay for the run.
 */
#include "platform/win32/WindowTable.h"

namespace win32 {

WindowTable& WindowTable::instance() {
    static WindowTable table;
    return table;
}

HWND WindowTable::handleOf(QWidget* widget, const QString& className) {
    if (widget == nullptr) {
        return 0;
    }
    // A repeat call returns the existing handle and ignores the new className, so the first class
    // name given is kept.
    if (const HWND known = find(widget); known != 0) {
        return known;
    }
    // Handles step by 4 like the system's, and start well above small integers
    // that a careless caller might pass as a handle.
    const HWND handle = m_next;
    m_next += 4;
    m_entries.emplace(handle, Entry{widget, 0, className, 0});
    // The lambda captures this, which stays valid because the table is a function-local static.
    QObject::connect(widget, &QObject::destroyed, [this, handle] { forget(handle); });
    return handle;
}

HWND WindowTable::handleOfForeign(std::uint32_t xid, const QString& className) {
    // A linear scan that matches only foreign entries (null widget) with the same xid, so each X
    // window gets one handle.
    for (const auto& [handle, e] : m_entries) {
        if (e.widget.isNull() && e.xid == xid) {
            return handle;
        }
    }
    const HWND handle = m_next;
    m_next += 4;
    m_entries.emplace(handle, Entry{nullptr, xid, className, 0});
    return handle;
}

const WindowTable::Entry* WindowTable::entry(HWND handle) const {
    const auto it = m_entries.find(handle);
    return it == m_entries.end() ? nullptr : &it->second;
}

QWidget* WindowTable::widget(HWND handle) const {
    const Entry* e = entry(handle);
    return e != nullptr ? e->widget.data() : nullptr;
}

QString WindowTable::className(HWND handle) const {
    const Entry* e = entry(handle);
    return e != nullptr ? e->className : QString();
}

HWND WindowTable::find(const QWidget* widget) const {
    for (const auto& [handle, e] : m_entries) {
        // The null check keeps find(nullptr) from matching foreign entries, whose widget is also
        // null.
        if (e.widget == widget && widget != nullptr) {
            return handle;
        }
    }
    return 0;
}

bool WindowTable::isWindow(HWND handle) const {
    const Entry* e = entry(handle);
    return e != nullptr && (!e->widget.isNull() || e->xid != 0);
}

LONG WindowTable::exStyle(HWND handle) const {
    const Entry* e = entry(handle);
    return e != nullptr ? e->exStyle : 0;
}

void WindowTable::setExStyle(HWND handle, LONG style) {
    // An unknown handle is ignored; exStyle then keeps answering 0 for it.
    if (const auto it = m_entries.find(handle); it != m_entries.end()) {
        it->second.exStyle = style;
    }
}

void WindowTable::forget(HWND handle) {
    m_entries.erase(handle);
}

}  // namespace win32
