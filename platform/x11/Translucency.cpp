#include "platform/x11/Translucency.h"

#include <xcb/shape.h>
#include <xcb/xcb.h>
#include <xcb/xfixes.h>

#include <QApplication>
#include <QChildEvent>
#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QWindow>

#include "platform/x11/BackdropPicture.h"
#include "platform/x11/Compositor.h"
#include "platform/x11/Connection.h"
#include "platform/x11/DesktopSnapshot.h"
#include "platform/x11/ScreenCovers.h"

namespace x11 {

Translucency::Translucency(QWidget* topLevel) : WindowChild(topLevel) {
    m_backToCompositor.setSingleShot(true);
    connect(&m_backToCompositor, &QTimer::timeout, this, [this] { backToCompositor(); });
    onCompositorChange(this, [this] { followCompositor(); });
}

int Translucency::alphaOf(const QWidget* topLevel) {
    const Translucency* known = find(topLevel);
    return known != nullptr ? known->alpha() : 255;
}

void Translucency::setAlpha(int alpha) {
    m_alpha = qBound(0, alpha, 255);
    apply(false);
    if (ScreenCovers* covers = ScreenCovers::find(m_window)) {
        covers->followAlpha(m_alpha);
    }
}

void Translucency::apply(bool showing) {
    const qreal level = m_alpha / 255.0;
    if (opacityNeedsAlphaChannel()) {
        applyToPixels(level);
        return;
    }
    if (m_showsPresented) {
        if (m_alpha < 255 && !compositorRunning()) {
            return;
        }
        m_showsPresented = false;
    }
    if (!available() || compositorRunning()) {
        // A compositor blends the window by its opacity property; elsewhere Qt
        // only stores the value.
        m_window->setWindowOpacity(level);
        if (m_concealed && !m_concealedByShape) {
            writeOpacity(0);
        }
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
    if (m_backdrop.isNull() && !m_pendingBackdrop) {
        requestBackdrop();
    }
    if (m_overlay.isNull()) {
        m_overlay = new BackdropOverlay(m_window);
    }
    m_overlay->setBackdrop([this] { return backdrop(); }, m_backdropOrigin, 1.0 - level);
}

void Translucency::conceal() {
    if (!available() || opacityNeedsAlphaChannel()) {
        return;
    }
    m_concealed = true;
    // Without a compositor the server shows a window as soon as it is mapped
    // and drawn: there an empty shape keeps it off the screen, the map and
    // the first paint going on as ever.
    m_concealedByShape = !compositorRunning();
    if (m_concealedByShape) {
        setShape(false);
    } else {
        writeOpacity(0);
    }
    flush();
}

void Translucency::reveal() {
    if (!m_concealed) {
        return;
    }
    m_concealed = false;
    if (m_concealedByShape) {
        setShape(true);
    } else {
        writeOpacity(m_alpha / 255.0);
    }
}

void Translucency::setShape(bool whole) {
    xcb_connection_t* c = connection();
    const QWindow* handle = m_window->windowHandle();
    if (c == nullptr || handle == nullptr) {
        return;
    }
    const auto window = static_cast<WindowId>(handle->winId());
    if (whole) {
        xcb_xfixes_set_window_shape_region(c, window, XCB_SHAPE_SK_BOUNDING, 0, 0, XCB_NONE);
        return;
    }
    const auto empty = static_cast<xcb_xfixes_region_t>(xcb_generate_id(c));
    xcb_xfixes_create_region(c, empty, 0, nullptr);
    xcb_xfixes_set_window_shape_region(c, window, XCB_SHAPE_SK_BOUNDING, 0, 0, empty);
    xcb_xfixes_destroy_region(c, empty);
}

// Written past Qt, which would not write again a level it thinks is there.
void Translucency::writeOpacity(qreal level) {
    xcb_connection_t* c = connection();
    const QWindow* handle = m_window->windowHandle();
    if (c == nullptr || handle == nullptr) {
        return;
    }
    const auto window = static_cast<WindowId>(handle->winId());
    const Atom opacity = atom("_NET_WM_WINDOW_OPACITY");
    if (level >= 1.0) {
        xcb_delete_property(c, window, opacity);
    } else {
        const auto value =
            static_cast<std::uint32_t>(qRound64(qBound(0.0, level, 1.0) * 0xffffffff));
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, opacity, XCB_ATOM_CARDINAL, 32, 1,
                            &value);
    }
}

void Translucency::applyToPixels(qreal level) {
    // The window has an alpha channel (see FormWindow); what it shows is
    // painted with this opacity into it.
    for (QWidget* child : m_window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (m_alpha == 255) {
            child->setGraphicsEffect(nullptr);
            continue;
        }
        auto* effect = qobject_cast<QGraphicsOpacityEffect*>(child->graphicsEffect());
        if (effect == nullptr) {
            effect = new QGraphicsOpacityEffect(child);
            child->setGraphicsEffect(effect);
        }
        effect->setOpacity(level);
    }
    m_window->update();
}

void Translucency::requestBackdrop() {
    const QScreen* screen = m_window->screen();
    if (screen == nullptr) {
        screen = QGuiApplication::primaryScreen();
    }
    if (screen == nullptr) {
        return;
    }
    // The whole screen, not just the window's rectangle: a form made
    // translucent while hidden is often maximised only after it is mapped.
    m_backdropArea = screen->geometry();
    m_backdropOrigin = m_backdropArea.topLeft();
    m_pendingBackdrop = ScreenPicture::request();
    // The program's other windows are in the picture, yet they close or stay
    // above this one (kept above): where they stand now, the picture taken
    // before the program showed anything shows what lies beneath them.
    m_ownWindowsThen.clear();
    for (const QWidget* other : QApplication::topLevelWidgets()) {
        if (other != m_window && other->isVisible()) {
            m_ownWindowsThen.append(other->frameGeometry());
        }
    }
}

QPixmap Translucency::backdrop() {
    if (!m_pendingBackdrop) {
        return m_backdrop;
    }
    const QImage& whole = m_pendingBackdrop->image();
    const QScreen* screen = m_window->screen();
    if (!whole.isNull() && screen != nullptr) {
        // The server's pixels of this screen; Qt's are fewer on a scaled one.
        m_backdrop = QPixmap::fromImage(backdropOf(
            whole, screen->devicePixelRatio(), m_backdropArea, m_earlierBackdrop, m_earlierOrigin));
        if (m_earlierBackdrop.isNull()) {
            uncoverOwnWindows();
        }
    }
    m_earlierBackdrop = QImage();
    m_pendingBackdrop.reset();
    return m_backdrop;
}

void Translucency::aboutToCover(const QRect& area) {
    if (m_overlay.isNull()) {
        return;
    }
    // Asked before the window grows: the server answers in order, so the
    // picture shows the new part of the monitor, not the window over it.
    m_earlierBackdrop = backdrop().toImage();
    m_earlierOrigin = m_backdropOrigin;
    m_backdropArea = area;
    m_backdropOrigin = area.topLeft();
    m_pendingBackdrop = ScreenPicture::request();
    m_overlay->setBackdrop([this] { return backdrop(); }, m_backdropOrigin, 1.0 - m_alpha / 255.0);
}

void Translucency::uncoverOwnWindows() {
    const QImage before = desktopSnapshot();
    if (before.isNull() || m_backdrop.isNull()) {
        return;
    }
    // The earlier picture is in the server's pixels, the windows' places in
    // Qt's, which a scaled screen multiplies.
    const qreal ratio = m_backdrop.devicePixelRatio();
    QPainter painter(&m_backdrop);
    for (const QRect& area : std::as_const(m_ownWindowsThen)) {
        const QRect pixels(area.topLeft() * ratio, area.size() * ratio);
        painter.drawImage(area.translated(-m_backdropOrigin), before, pixels);
    }
}

void Translucency::dropOverlay() {
    delete m_overlay.data();
}

bool Translucency::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_window) {
        return false;
    }
    switch (event->type()) {
        case QEvent::Show:
            // Sent before the window is mapped: the screen under it is still
            // the backdrop.
            if (m_alpha < 255) {
                apply(true);
                requestPresented();
            }
            break;
        case QEvent::Hide:
            // What lies behind will have changed by the next show.
            m_backdrop = QPixmap();
            m_pendingBackdrop.reset();
            m_presented.reset();
            m_presentedPixmap = QPixmap();
            m_showsPresented = false;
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
