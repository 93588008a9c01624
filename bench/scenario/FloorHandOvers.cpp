/*
 * Makes windows appear on the screen together and hides old ones only after the new ones are
 * visible. show maps each window at opacity 0, records it as Coming, and starts a Damage object on
 * the root. The first exposure queues painted, and tryReveal restores the opacity once all are
 * painted and the wanted window has the focus, or when m_concealedTooLong fires. reveal and watch
 * note a request sequence marker, and drawn subtracts each later root damage from the window's
 * place. anyComing drops the windows that are done, and settle then releases the held windows and
 * lets the held-back active window come last.
 */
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

// QRegion's rectangles do not overlap, so the sum is the region's pixel count; qint64 keeps large
// screens from overflowing.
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
    // Without X11 or Damage, m_connection stays null: show only shows, and hide hides at once
    // because nothing is ever coming.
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
    // Damage requires a version query before its other requests; the reply itself is freed unread.
    std::free(xcb_damage_query_version_reply(
        m_connection,
        xcb_damage_query_version(m_connection, XCB_DAMAGE_MAJOR_VERSION, XCB_DAMAGE_MINOR_VERSION),
        nullptr));
    // Extension event codes are offsets from the extension's first event number.
    m_damageEvent = static_cast<std::uint8_t>(damage->first_event + XCB_DAMAGE_NOTIFY);
    // sizeof minus one leaves the terminating null out of the atom name.
    const char opacity[] = "_NET_WM_WINDOW_OPACITY";
    xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
        m_connection, xcb_intern_atom(m_connection, 0, sizeof opacity - 1, opacity), nullptr);
    if (atom != nullptr) {
        m_opacity = atom->atom;
        std::free(atom);
    }
    qGuiApp->installNativeEventFilter(this);
    // Each of the three single-shot timers is a 100 ms fallback, so a window never stays concealed
    // or held indefinitely.
    m_concealedTooLong.setSingleShot(true);
    m_concealedTooLong.setInterval(kMostConcealedMs);
    connect(&m_concealedTooLong, &QTimer::timeout, this, [this] { reveal(); });
    m_lastTooLate.setSingleShot(true);
    m_lastTooLate.setInterval(kMostConcealedMs);
    connect(&m_lastTooLate, &QTimer::timeout, this, [this] { revealLast(true); });
    m_clearTooLate.setSingleShot(true);
    m_clearTooLate.setInterval(kMostConcealedMs);
    connect(&m_clearTooLate, &QTimer::timeout, this, [this] { revealOverCleared(); });
    // A focus change can satisfy tryReveal's condition that the wanted window is active.
    connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, [this] { tryReveal(); });
}

FloorHandOvers::~FloorHandOvers() {
    if (m_connection != nullptr) {
        qGuiApp->removeNativeEventFilter(this);
    }
}

void FloorHandOvers::show(QWidget* window, bool activate) {
    window->windowHandle()->setProperty("_q_showWithoutActivating", !activate);
    if (m_connection != nullptr) {
        Coming& coming = m_coming.emplace_back();
        coming.window = window;
        coming.since.start();
        window->windowHandle()->installEventFilter(this);
        // Created lazily, and destroyed again in anyComing once nothing waits.
        if (m_damage == 0) {
            m_damage = xcb_generate_id(m_connection);
            xcb_damage_create(m_connection, m_damage, m_root,
                              XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
        }
        // Opacity 0 is set before the map, so the first frame is invisible. Restarting the timer
        // makes the 100 ms count from the last window shown.
        writeOpacity(window, 0);
        m_concealedTooLong.start();
    }
    window->show();
    if (activate) {
        m_wanted = window;
        window->activateWindow();
    }
}

void FloorHandOvers::writeOpacity(QWidget* window, qreal level) {
    const auto id = static_cast<xcb_window_t>(window->winId());
    // Deleting the property means fully opaque.
    if (level >= 1) {
        xcb_delete_property(m_connection, id, m_opacity);
        return;
    }
    // Scales 0 to 1 onto 0 to 0xffffffff, for example 0.5 gives 2147483648.
    const auto value = static_cast<std::uint32_t>(qRound64(level * 0xffffffff));
    xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, id, m_opacity, XCB_ATOM_CARDINAL, 32,
                        1, &value);
}

void FloorHandOvers::hide(QWidget* window) {
    if (!anyComing()) {
        window->hide();
        return;
    }
    // QPointer lets release skip a window deleted meanwhile; release ignores a window already
    // released.
    m_held.emplace_back(window);
    QTimer::singleShot(kMostHeldMs, this,
                       [this, held = QPointer<QWidget>(window)] { release(held); });
}

bool FloorHandOvers::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Expose) {
        auto* handle = static_cast<QWindow*>(watched);
        if (handle->isExposed()) {
            // Only the first exposure counts, so the filter is removed at once.
            handle->removeEventFilter(this);
            // Qt paints the window as it handles this event: what is queued
            // now runs after the paint.
            QMetaObject::invokeMethod(
                this, [this, handle = QPointer<QWindow>(handle)] { painted(handle); },
                Qt::QueuedConnection);
        }
    }
    // Returning false leaves the event to Qt, which still paints the window.
    return false;
}

void FloorHandOvers::painted(QWindow* handle) {
    // Null when the window was destroyed before the queued call ran.
    if (handle == nullptr) {
        return;
    }
    for (Coming& coming : m_coming) {
        if (!coming.window.isNull() && coming.window->windowHandle() == handle) {
            coming.painted = true;
        }
    }
    tryReveal();
}

void FloorHandOvers::tryReveal() {
    const bool allPainted = std::all_of(m_coming.begin(), m_coming.end(), [](const Coming& c) {
        // A destroyed window does not block the others.
        return c.revealed || c.painted || c.window.isNull();
    });
    const bool wantedActive = m_wanted.isNull() || !m_wanted->isVisible() ||
                              QGuiApplication::focusWindow() == m_wanted->windowHandle();
    // Once the timer has stopped, reveal has already run.
    if (m_concealedTooLong.isActive() && allPainted && wantedActive) {
        reveal();
    }
}

void FloorHandOvers::reveal() {
    m_concealedTooLong.stop();
    const auto waiting = std::count_if(m_coming.begin(), m_coming.end(), [](const Coming& c) {
        return !c.revealed && !c.window.isNull();
    });
    for (Coming& coming : m_coming) {
        if (coming.revealed || coming.window.isNull()) {
            continue;
        }
        // With two windows waiting and the second one wanted, the first gets its opacity back now;
        // the second waits, flagged last, behind its own timer.
        if (waiting > 1 && coming.window == m_wanted) {
            coming.last = true;
            m_lastTooLate.start();
            continue;
        }
        writeOpacity(coming.window, coming.window->windowOpacity());
    }
    // A request that draws nothing marks where the windows are revealed: the
    // server's changes from then on show them.
    const auto marker = xcb_get_input_focus(m_connection);
    xcb_discard_reply(m_connection, marker.sequence);
    for (Coming& coming : m_coming) {
        if (!coming.revealed && !coming.last && !coming.window.isNull()) {
            watch(coming, static_cast<std::uint16_t>(marker.sequence));
        }
    }
    xcb_flush(m_connection);
}

void FloorHandOvers::watch(Coming& coming, std::uint16_t marker) {
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
    const QRect whole(0, 0, screen->width_in_pixels, screen->height_in_pixels);
    const QWindow* handle = coming.window->windowHandle();
    const qreal ratio = handle->devicePixelRatio();
    // Qt positions are in device-independent pixels; Damage reports device pixels.
    coming.left =
        QRegion(QRect(handle->position() * ratio, handle->size() * ratio)).intersected(whole);
    coming.whole = areaOf(coming.left);
    coming.marker = marker;
    coming.revealed = true;
}

// Once the others are on the screen, the windows held go, then the last one
// comes; late, it comes and is awaited like the others.
void FloorHandOvers::revealLast(bool late) {
    const auto last = std::find_if(m_coming.begin(), m_coming.end(), [](const Coming& c) {
        return c.last && !c.revealed && !c.window.isNull();
    });
    if (last == m_coming.end()) {
        return;
    }
    m_lastTooLate.stop();
    last->last = false;
    QWidget* window = last->window;
    // Late means the others never finished: it is revealed and followed like them.
    if (late) {
        writeOpacity(window, window->windowOpacity());
        const auto marker = xcb_get_input_focus(m_connection);
        xcb_discard_reply(m_connection, marker.sequence);
        watch(*last, static_cast<std::uint16_t>(marker.sequence));
        xcb_flush(m_connection);
        return;
    }
    // On time, it leaves m_coming and waits instead for the held windows' places to be redrawn.
    m_coming.erase(last);
    m_clearLeft = QRegion();
    for (const QPointer<QWidget>& held : m_held) {
        if (!held.isNull()) {
            const QWindow* handle = held->windowHandle();
            const qreal ratio = handle->devicePixelRatio();
            m_clearLeft += QRect(handle->position() * ratio, handle->size() * ratio);
        }
    }
    // Set before settle so anyComing keeps the Damage object alive.
    m_overCleared = window;
    settle();
    // The marker follows the hides in settle, so only redraws after the unmaps count.
    const auto marker = xcb_get_input_focus(m_connection);
    xcb_discard_reply(m_connection, marker.sequence);
    xcb_flush(m_connection);
    m_clearMarker = static_cast<std::uint16_t>(marker.sequence);
    // With nothing held there is nothing to wait for.
    if (m_clearLeft.isEmpty()) {
        revealOverCleared();
        return;
    }
    m_clearTooLate.start();
}

void FloorHandOvers::revealOverCleared() {
    m_clearTooLate.stop();
    const QPointer<QWidget> window = m_overCleared;
    m_overCleared = nullptr;
    if (!window.isNull()) {
        writeOpacity(window, window->windowOpacity());
        xcb_flush(m_connection);
    }
    // With m_overCleared now null, this can destroy the Damage object.
    anyComing();
}

bool FloorHandOvers::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (m_damage == 0 || eventType != "xcb_generic_event_t") {
        return false;
    }
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The high bit marks events sent by another client; it is masked off so those match too.
    if ((event->response_type & 0x7f) != m_damageEvent) {
        return false;
    }
    const auto* notify = reinterpret_cast<const xcb_damage_notify_event_t*>(event);
    if (notify->damage != m_damage) {
        return false;
    }
    drawn(QRect(notify->area.x, notify->area.y, notify->area.width, notify->area.height),
          notify->sequence);
    // Our own damage events are consumed, not passed on to Qt.
    return true;
}

void FloorHandOvers::drawn(const QRect& area, std::uint16_t sequence) {
    // Sequences are 16-bit and wrap, so the difference is taken modulo 65536: marker 65530 and
    // sequence 3 give 9, below 0x8000, so the event counts.
    if (!m_overCleared.isNull() && static_cast<std::uint16_t>(sequence - m_clearMarker) < 0x8000) {
        m_clearLeft -= area;
        if (m_clearLeft.isEmpty()) {
            revealOverCleared();
        }
    }
    bool shown = false;
    for (Coming& coming : m_coming) {
        const auto sinceReveal = static_cast<std::uint16_t>(sequence - coming.marker);
        if (coming.revealed && sinceReveal < 0x8000 && coming.left.intersects(area)) {
            coming.left -= area;
            // Shown once at most a tenth is left: with a whole of 10000 and 1000 left, 10000 ≤
            // 10000 holds.
            shown = shown || areaOf(coming.left) * 10 <= coming.whole;
        }
    }
    if (shown) {
        settle();
    }
}

bool FloorHandOvers::anyComing() {
    std::erase_if(m_coming, [](const Coming& coming) {
        // kGiveUpMs counts from show, so any entry is dropped after one second.
        return coming.window.isNull() || !coming.window->isVisible() ||
               (coming.revealed && areaOf(coming.left) * 10 <= coming.whole) ||
               coming.since.elapsed() > kGiveUpMs;
    });
    if (m_coming.empty() && m_overCleared.isNull() && m_damage != 0) {
        // Followed only while needed: every frame of the compositor wakes us.
        xcb_damage_destroy(m_connection, m_damage);
        xcb_flush(m_connection);
        m_damage = 0;
    }
    return !m_coming.empty();
}

void FloorHandOvers::settle() {
    if (anyComing()) {
        // Only the held-back window remains, so it comes now, on time.
        if (std::all_of(m_coming.begin(), m_coming.end(), [](const Coming& c) { return c.last; })) {
            revealLast(false);
        }
        return;
    }
    // release erases the front entry each time, so the loop ends.
    while (!m_held.empty()) {
        release(QPointer<QWidget>(m_held.front()));
    }
}

void FloorHandOvers::release(const QPointer<QWidget>& window) {
    const auto it = std::find(m_held.begin(), m_held.end(), window);
    // Already released by settle or by its timer.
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
