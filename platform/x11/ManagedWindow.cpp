#include "platform/x11/ManagedWindow.h"

#include <xcb/xcb.h>
#include <xcb/xfixes.h>

#include <QEvent>
#include <QTimer>
#include <QWindow>

#include "platform/x11/Connection.h"
#include "platform/x11/FirstFrames.h"
#include "platform/x11/ScreenCovers.h"
#include "platform/x11/WindowManager.h"

namespace x11 {

namespace {

WindowId nativeWindow(const QWidget* widget) {
    const QWindow* handle = widget->windowHandle();
    return handle != nullptr ? static_cast<WindowId>(handle->winId()) : 0;
}

}  // namespace

ManagedWindow::ManagedWindow(QWidget* topLevel) : WindowChild(topLevel) {}

bool ManagedWindow::isKeptAbove(const QWidget* topLevel) {
    const ManagedWindow* state = find(topLevel);
    return state != nullptr && state->keptAbove();
}

void ManagedWindow::setKeptAbove(bool above) {
    m_above = above;
    if (ScreenCovers* covers = ScreenCovers::find(m_window)) {
        covers->followKeptAbove(above);
    }
    if (!m_window->isVisible()) {
        // Written at the next show; a hidden window stays hidden.
        return;
    }
    const WindowId window = nativeWindow(m_window);
    WindowManager& manager = windowManager();
    manager.changeShownState(window, above ? StateChange::Add : StateChange::Remove,
                             {NetState::Above});
    if (m_fullScreen && windowManagerNeeds(Quirk::FullScreenAgainAfterAboveChange)) {
        // The geometry stays the monitor's throughout.
        manager.changeShownState(window, StateChange::Remove, {NetState::FullScreen});
        manager.changeShownState(window, StateChange::Add, {NetState::FullScreen});
    }
    if (above) {
        // A topmost request activates the window, as the system call it
        // stands for does, unless the window never takes the focus.
        bringToFront(!m_window->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus));
    }
}

void ManagedWindow::keepOffTaskbar() {
    m_offTaskbar = true;
    if (!m_window->isVisible()) {
        return;
    }
    windowManager().changeShownState(nativeWindow(m_window), StateChange::Add,
                                     {NetState::SkipTaskbar, NetState::SkipPager});
    flush();
}

void ManagedWindow::coverWholeMonitor() {
    m_fullScreen = true;
}

void ManagedWindow::setTransientFor(QWidget* owner) {
    const auto id = static_cast<WindowId>(m_window->winId());
    const WindowId ownerId = owner != nullptr ? static_cast<WindowId>(owner->window()->winId()) : 0;
    // Said again each time a topmost window is brought to the front: each
    // write wakes the manager, which restacks and tells every client.
    if (m_toldOwner == ownerId) {
        return;
    }
    m_toldOwner = ownerId;
    WindowManager& manager = windowManager();
    if (windowManagerNeeds(Quirk::OwnersLayerForDialogsOnly)) {
        // Typed before it is a transient, so that the manager lifts it at
        // once; Qt writes its own type again only when the flags change.
        manager.setWindowType(id, owner == nullptr ? NetWindowType::Normal : NetWindowType::Dialog);
    }
    if (owner == nullptr) {
        manager.setTransientFor(id, 0);
    } else {
        manager.setTransientFor(id, ownerId);
        if (QWindow* handle = owner->window()->windowHandle();
            handle != nullptr && owner->isVisible() && !handle->isExposed()) {
            // A manager links a transient to its owner as it takes either on:
            // told before it has taken the owner (the black screen, mapped
            // after the dialog), openbox left the owner unlinked, and so
            // under its panels while the dialog had the focus.
            if (QWindow* earlier = awaitedOwnerHandle()) {
                earlier->removeEventFilter(this);
            }
            m_ownerAwaited = owner->window();
            handle->installEventFilter(this);
        }
        if (const ManagedWindow* ownerState = find(owner);
            ownerState != nullptr && ownerState->m_fullScreen && m_window->isVisible() &&
            windowManagerNeeds(Quirk::LayerHintAboveDock)) {
            // A window shown before it became a transient keeps the layer it
            // had then: it joins its owner's, over the panels.
            manager.requestLayerAboveDock(id);
        }
    }
    flush();
}

void ManagedWindow::bringToFront(bool activate) {
    if (activate) {
        // Some managers (icewm) raise only the active window.
        requestActivation(m_window);
    }
    m_window->raise();
    flush();
}

void ManagedWindow::applyBeforeMap() {
    m_toldOwner.reset();
    const WindowId window = nativeWindow(m_window);
    if (window == 0) {
        return;
    }
    // Qt writes _NET_WM_STATE from its own flags right after this event,
    // merged into what it finds there; so what is written here now survives
    // the map. Whatever else the property held is Qt's to write again, or a
    // leftover of the window's last time on screen: it is replaced, not read,
    // as each read is a round trip while a hand-over keeps the server busy.
    WindowManager& manager = windowManager();
    QList<NetState> states;
    if (m_above) {
        states.append(NetState::Above);
    }
    if (m_offTaskbar) {
        states.append({NetState::SkipTaskbar, NetState::SkipPager});
    }
    if (m_fullScreen) {
        states.append(NetState::FullScreen);
        // Most managers lift a full-screen window over the panels while it or
        // a transient of it has the focus.
        if (windowManagerNeeds(Quirk::LayerHintAboveDock)) {
            manager.setUnmappedLayerAboveDock(window);
        }
    }
    if (!states.isEmpty()) {
        manager.replaceUnmappedState(window, states);
    }
    if (m_above) {
        // The map itself is sent after this event; raise once it is out, so the
        // latest topmost window lies in front even where no manager runs.
        QTimer::singleShot(0, this, [this] {
            if (m_window->isVisible() && m_above) {
                bringToFront(false);
            }
        });
    }
}

bool ManagedWindow::eventFilter(QObject* watched, QEvent* event) {
    // Sent before the window is mapped: its state property is still ours to write.
    if (watched == m_window && event->type() == QEvent::Show) {
        applyBeforeMap();
    }
    if (QWindow* handle = awaitedOwnerHandle();
        watched == handle && event->type() == QEvent::Expose && handle->isExposed()) {
        handle->removeEventFilter(this);
        const ManagedWindow* owner = find(m_ownerAwaited);
        m_ownerAwaited = nullptr;
        const auto ownerId = static_cast<WindowId>(handle->winId());
        if (m_toldOwner == ownerId) {
            ownerOnTheScreen(ownerId, owner);
        }
    }
    return false;
}

QWindow* ManagedWindow::awaitedOwnerHandle() const {
    return m_ownerAwaited.isNull() ? nullptr : m_ownerAwaited->windowHandle();
}

void ManagedWindow::ownerOnTheScreen(WindowId ownerId, const ManagedWindow* owner) {
    WindowManager& manager = windowManager();
    manager.setTransientFor(static_cast<WindowId>(m_window->winId()), ownerId);
    if (owner != nullptr && owner->m_fullScreen && !owner->m_above &&
        windowManagerNeeds(Quirk::OwnersLayerOnFocusChangeOnly)) {
        // KWin gave the owner its layer as it took it on, before it knew the
        // owner's transient, which had the focus already; a state that comes
        // and goes makes it reckon the layer again: over the panels.
        manager.changeShownState(ownerId, StateChange::Add, {NetState::Above});
        manager.changeShownState(ownerId, StateChange::Remove, {NetState::Above});
    }
    flush();
}

void hideAtOnce(QWidget* topLevel) {
    topLevel->hide();
    flush();
}

void passInputThrough(QWidget* topLevel) {
    xcb_connection_t* c = connection();
    const WindowId window = nativeWindow(topLevel);
    if (c == nullptr || window == 0) {
        return;
    }
    // An empty input shape: the window takes no press or move of the pointer.
    const auto empty = static_cast<xcb_xfixes_region_t>(xcb_generate_id(c));
    xcb_xfixes_create_region(c, empty, 0, nullptr);
    xcb_xfixes_set_window_shape_region(c, window, XCB_SHAPE_SK_INPUT, 0, 0, empty);
    xcb_xfixes_destroy_region(c, empty);
    flush();
}

}  // namespace x11
