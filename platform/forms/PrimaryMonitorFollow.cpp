/*
 * Keeps the primary monitor's rectangle as last reported and calls the move callback when it
 * differs from the primary's geometry. That happens when another screen becomes the primary or
 * when the primary's own geometry changes.
 */
#include "platform/forms/PrimaryMonitorFollow.h"

#include <QGuiApplication>
#include <QScreen>

namespace forms {

PrimaryMonitorFollow::PrimaryMonitorFollow(const QRect& monitor, MoveTo moveTo)
    : m_moveTo(std::move(moveTo)), m_monitor(monitor) {
    // The watch moves to the new primary before the comparison, so later resolution changes on it
    // are heard too.
    connect(qGuiApp, &QGuiApplication::primaryScreenChanged, this, [this] {
        watchPrimary();
        follow();
    });
    watchPrimary();
}

void PrimaryMonitorFollow::watchPrimary() {
    // Drops the old primary's connection, so a screen that is no longer primary cannot move the
    // form.
    disconnect(m_geometryChange);
    if (const QScreen* primary = QGuiApplication::primaryScreen(); primary != nullptr) {
        m_geometryChange =
            connect(primary, &QScreen::geometryChanged, this, &PrimaryMonitorFollow::follow);
    }
}

void PrimaryMonitorFollow::follow() {
    const QScreen* primary = QGuiApplication::primaryScreen();
    // An empty geometry and an unchanged one are skipped, so the callback runs once per real
    // change.
    if (primary == nullptr || primary->geometry().isEmpty() || primary->geometry() == m_monitor) {
        return;
    }
    m_monitor = primary->geometry();
    m_moveTo(m_monitor);
}

}  // namespace forms
