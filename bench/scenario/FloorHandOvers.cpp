#include "FloorHandOvers.h"

#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <QEvent>
#include <QGuiApplication>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <cstdlib>

namespace bench {
namespace {

// A window not on the screen by then never will be: nobody waits for it.
constexpr qint64 kGiveUpMs = 1000;

qint64 areaOf(const QRegion& region) {
    qint64 area = 0;
    for (const QRect& r : region) {
        area += qint64{r.width()} * r.height();
    }
    return area;
}

}  // namespace

FloorHandOvers::FloorHandOvers() {
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 == nullptr) {
        return;
    }
    m_connection = x11->connection();
    m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
    const xcb_query_extension_reply_t* damage =
        xcb_get_extension_data(m_connection, &xcb_damage_id);
    if (damage == nullptr || damage->present == 0) {
        m_connection = nullptr;
        return;
    }
    std::free(xcb_damage_query_version_reply(
        m_connection,
        xcb_damage_query_version(m_connection, XCB_DAMAGE_MAJOR_VERSION, XCB_DAMAGE_MINOR_VERSION),
        nullptr));
    m_damageEvent = static_cast<std::uint8_t>(damage->first_event + XCB_DAMAGE_NOTIFY);
    qGuiApp->installNativeEventFilter(this);
}

FloorHandOvers::~FloorHandOvers() {
    if (m_connection != nullptr) {
        qGuiApp->removeNativeEventFilter(this);
    }
}

void FloorHandOvers::show(QWidget* window) {
    if (m_connection != nullptr) {
        Coming& coming = m_coming.emplace_back(Coming{window, {}, {}, 0, 0, false});
        coming.since.start();
        window->windowHandle()->installEventFilter(this);
        if (m_damage == 0) {
            m_damage = xcb_generate_id(m_connection);
            xcb_damage_create(m_connection, m_damage, m_root,
                              XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
        }
    }
    window->show();
}

void FloorHandOvers::hide(QWidget* window) {
    if (!anyComing()) {
        window->hide();
        return;
    }
    m_held.emplace_back(window);
    QTimer::singleShot(kMostHeldMs, this,
                       [this, held = QPointer<QWidget>(window)] { release(held); });
}

bool FloorHandOvers::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Expose) {
        auto* handle = static_cast<QWindow*>(watched);
        if (handle->isExposed()) {
            handle->removeEventFilter(this);
            // Qt paints the window as it handles this event: what is queued
            // now runs after the paint.
            QMetaObject::invokeMethod(
                this, [this, handle = QPointer<QWindow>(handle)] { painted(handle); },
                Qt::QueuedConnection);
        }
    }
    return false;
}

void FloorHandOvers::painted(QWindow* handle) {
    if (handle == nullptr) {
        return;
    }
    // A request that draws nothing marks where the paint is done: the
    // server's changes from then on show it.
    const auto marker = xcb_get_input_focus(m_connection);
    xcb_discard_reply(m_connection, marker.sequence);
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
    const QRect whole(0, 0, screen->width_in_pixels, screen->height_in_pixels);
    for (Coming& coming : m_coming) {
        if (coming.window.isNull() || coming.window->windowHandle() != handle) {
            continue;
        }
        const qreal ratio = handle->devicePixelRatio();
        coming.left =
            QRegion(QRect(handle->position() * ratio, handle->size() * ratio)).intersected(whole);
        coming.whole = areaOf(coming.left);
        coming.marker = static_cast<std::uint16_t>(marker.sequence);
        coming.painted = true;
    }
    xcb_flush(m_connection);
}

bool FloorHandOvers::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (m_damage == 0 || eventType != "xcb_generic_event_t") {
        return false;
    }
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & 0x7f) != m_damageEvent) {
        return false;
    }
    const auto* notify = reinterpret_cast<const xcb_damage_notify_event_t*>(event);
    if (notify->damage != m_damage) {
        return false;
    }
    drawn(QRect(notify->area.x, notify->area.y, notify->area.width, notify->area.height),
          notify->sequence);
    return true;
}

void FloorHandOvers::drawn(const QRect& area, std::uint16_t sequence) {
    bool shown = false;
    for (Coming& coming : m_coming) {
        const auto sincePaint = static_cast<std::uint16_t>(sequence - coming.marker);
        if (coming.painted && sincePaint < 0x8000 && coming.left.intersects(area)) {
            coming.left -= area;
            shown = shown || areaOf(coming.left) * 10 <= coming.whole;
        }
    }
    if (shown) {
        settle();
    }
}

bool FloorHandOvers::anyComing() {
    std::erase_if(m_coming, [](const Coming& coming) {
        return coming.window.isNull() || !coming.window->isVisible() ||
               (coming.painted && areaOf(coming.left) * 10 <= coming.whole) ||
               coming.since.elapsed() > kGiveUpMs;
    });
    if (m_coming.empty() && m_damage != 0) {
        // Followed only while needed: every frame of the compositor wakes us.
        xcb_damage_destroy(m_connection, m_damage);
        xcb_flush(m_connection);
        m_damage = 0;
    }
    return !m_coming.empty();
}

void FloorHandOvers::settle() {
    if (anyComing()) {
        return;
    }
    while (!m_held.empty()) {
        release(QPointer<QWidget>(m_held.front()));
    }
}

void FloorHandOvers::release(const QPointer<QWidget>& window) {
    const auto it = std::find(m_held.begin(), m_held.end(), window);
    if (it == m_held.end()) {
        return;
    }
    m_held.erase(it);
    if (!window.isNull()) {
        window->hide();
        xcb_flush(m_connection);
    }
}

}  // namespace bench
