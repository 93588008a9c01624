#include "platform/x11/WindowWishes.h"

#include <QApplication>
#include <QChildEvent>
#include <QEvent>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include "platform/x11/Compositor.h"
#include "platform/x11/Connection.h"
#include "platform/x11/DesktopSnapshot.h"
#include "platform/x11/Stacking.h"
#include "platform/x11/WmState.h"

namespace x11 {

namespace {

constexpr auto kObjectName = "x11WindowWishes";

WindowId nativeWindow(const QWidget* widget) {
    const QWindow* handle = widget->windowHandle();
    return handle != nullptr ? static_cast<WindowId>(handle->winId()) : 0;
}

}  // namespace

WindowWishes::WindowWishes(QWidget* topLevel) : QObject(topLevel), m_window{topLevel} {
    setObjectName(QLatin1String(kObjectName));
    topLevel->installEventFilter(this);
}

WindowWishes& WindowWishes::of(QWidget* topLevel) {
    if (auto* known = topLevel->findChild<WindowWishes*>(QLatin1String(kObjectName),
                                                         Qt::FindDirectChildrenOnly)) {
        return *known;
    }
    // Parent-owned: the wishes die with the window.
    return *new WindowWishes(topLevel);
}

const WindowWishes* WindowWishes::find(const QWidget* topLevel) {
    return topLevel->findChild<const WindowWishes*>(QLatin1String(kObjectName),
                                                    Qt::FindDirectChildrenOnly);
}

void WindowWishes::setAbove(bool above) {
    m_above = above;
    if (!m_window->isVisible()) {
        // Applied at the next show; a hidden window stays hidden.
        return;
    }
    changeShownState(nativeWindow(m_window), above ? StateChange::Add : StateChange::Remove,
                     atom("_NET_WM_STATE_ABOVE"));
    if (above) {
        raiseNow(true);
    }
}

void WindowWishes::setSkipTaskbar() {
    m_skipTaskbar = true;
    if (!m_window->isVisible()) {
        return;
    }
    changeShownState(nativeWindow(m_window), StateChange::Add, atom("_NET_WM_STATE_SKIP_TASKBAR"),
                     atom("_NET_WM_STATE_SKIP_PAGER"));
    flush();
}

void WindowWishes::raiseNow(bool activate) {
    // A topmost request activates the window, as the system call it stands
    // for does.
    bringToFront(m_window, activate);
}

void WindowWishes::applyBeforeMap() {
    const WindowId window = nativeWindow(m_window);
    if (window == 0) {
        return;
    }
    // Qt writes _NET_WM_STATE from its own flags right after this event,
    // merged into what it finds there; so what is written here now survives
    // the map. Whatever else the property held is Qt's to write again, or a
    // leftover of the window's last time on screen: it is replaced, not read,
    // as each read is a round trip while a hand-over keeps the server busy.
    QList<Atom> states;
    if (m_above) {
        states.append(atom("_NET_WM_STATE_ABOVE"));
    }
    if (m_skipTaskbar) {
        states.append({atom("_NET_WM_STATE_SKIP_TASKBAR"), atom("_NET_WM_STATE_SKIP_PAGER")});
    }
    if (!states.isEmpty()) {
        replaceUnmappedState(window, states);
    }
    if (m_above) {
        // The map itself is sent after this event; raise once it is out, so the
        // latest topmost window lies in front even where no manager runs.
        QTimer::singleShot(0, this, [this] {
            if (m_window->isVisible() && m_above) {
                raiseNow(false);
            }
        });
    }
}

void WindowWishes::setAlpha(int alpha) {
    m_alpha = qBound(0, alpha, 255);
    applyAlpha(false);
}

void WindowWishes::applyAlpha(bool showing) {
    const qreal level = m_alpha / 255.0;
    if (!available() || compositorRunning()) {
        // A compositor blends the window by its opacity property; elsewhere Qt
        // only stores the value.
        m_window->setWindowOpacity(level);
        // Qt leaves the property change in its buffer until its next event.
        flush();
        dropOverlay();
        return;
    }
    m_window->setWindowOpacity(1.0);
    if (m_alpha == 255) {
        dropOverlay();
        return;
    }
    if (!m_window->isVisible() && !showing) {
        // The backdrop is what lies under the window when it appears.
        return;
    }
    if (m_backdrop.isNull()) {
        grabBackdrop();
    }
    if (m_overlay.isNull()) {
        m_overlay = new BackdropOverlay(m_window);
    }
    m_overlay->setBackdrop(m_backdrop, m_backdropOrigin, 1.0 - level);
}

void WindowWishes::grabBackdrop() {
    QScreen* screen = m_window->screen();
    if (screen == nullptr) {
        screen = QGuiApplication::primaryScreen();
    }
    if (screen == nullptr) {
        return;
    }
    // The whole screen, not just the window's rectangle: a form made
    // translucent while hidden is often maximised only after it is mapped.
    m_backdrop = screen->grabWindow(0);
    m_backdropOrigin = screen->geometry().topLeft();
    uncoverOwnWindows();
}

void WindowWishes::uncoverOwnWindows() {
    // The program's other windows are in the picture, yet they close or stay
    // above this one (kept above): where they stand, the picture taken before
    // the program showed anything shows what lies beneath them.
    const QImage before = desktopSnapshot();
    if (before.isNull() || m_backdrop.isNull()) {
        return;
    }
    QPainter painter(&m_backdrop);
    for (const QWidget* other : QApplication::topLevelWidgets()) {
        if (other == m_window || !other->isVisible()) {
            continue;
        }
        const QRect area = other->frameGeometry();
        painter.drawImage(area.translated(-m_backdropOrigin), before, area);
    }
}

void WindowWishes::dropOverlay() {
    delete m_overlay.data();
}

bool WindowWishes::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_window) {
        return false;
    }
    switch (event->type()) {
        case QEvent::Show:
            // Sent before the window is mapped: the screen under it is still
            // the backdrop, and its state property is still ours to write.
            applyBeforeMap();
            if (m_alpha < 255) {
                applyAlpha(true);
            }
            break;
        case QEvent::Hide:
            // What lies behind will have changed by the next show.
            m_backdrop = QPixmap();
            break;
        case QEvent::ChildAdded:
            if (!m_overlay.isNull() &&
                static_cast<QChildEvent*>(event)->child() != m_overlay.data()) {
                m_overlay->cover();
            }
            break;
        case QEvent::Resize:
            if (!m_overlay.isNull()) {
                m_overlay->cover();
            }
            break;
        case QEvent::Move:
            if (!m_overlay.isNull()) {
                m_overlay->update();
            }
            break;
        default:
            break;
    }
    return false;
}

}  // namespace x11
