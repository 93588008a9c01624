#include "platform/x11/FirstFrames.h"

#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPointer>
#include <QRegion>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "platform/x11/Activation.h"
#include "platform/x11/ApplicationChild.h"
#include "platform/x11/Compositor.h"
#include "platform/x11/Connection.h"
#include "platform/x11/Translucency.h"

namespace x11 {

namespace {

constexpr auto kObjectName = "x11FirstFrames";
// A window not shown by then never will be (iconified at once, say): nobody
// should wait for it.
constexpr qint64 kGiveUpMs = 1000;

class FirstFrameWatch : public QObject, public QAbstractNativeEventFilter {
public:
    explicit FirstFrameWatch(QCoreApplication* application) : QObject(application) {
        setObjectName(QLatin1String(kObjectName));
        xcb_connection_t* c = connection();
        const xcb_query_extension_reply_t* damage = xcb_get_extension_data(c, &xcb_damage_id);
        if (damage != nullptr && damage->present != 0) {
            // The extension serves a client only once it has named its version.
            std::free(xcb_damage_query_version_reply(
                c, xcb_damage_query_version(c, XCB_DAMAGE_MAJOR_VERSION, XCB_DAMAGE_MINOR_VERSION),
                nullptr));
            m_damageEvent = static_cast<std::uint8_t>(damage->first_event + XCB_DAMAGE_NOTIFY);
            application->installNativeEventFilter(this);
        }
        m_batchTooLong.setSingleShot(true);
        m_batchTooLong.setInterval(kMostConcealedMs);
        connect(&m_batchTooLong, &QTimer::timeout, this, [this] { endBatch(); });
        m_revealLastTooLate.setSingleShot(true);
        m_revealLastTooLate.setInterval(kMostConcealedMs);
        connect(&m_revealLastTooLate, &QTimer::timeout, this,
                [this] { revealLastIfFirstShown(true); });
        // After the caption's repaint that the activation brings.
        connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, [this] {
            QMetaObject::invokeMethod(
                this, [this] { tryEndBatch(); }, Qt::QueuedConnection);
        });
    }

    void expect(QWidget* topLevel) {
        QWindow* handle = topLevel->windowHandle();
        if (handle == nullptr) {
            return;
        }
        // Managers that give each window the focus as they map it (kwin) would
        // take it from a window shown just before, asked to be active and not
        // on the screen yet. Asked to be active itself, this one gets the
        // focus once mapped (requestActivation). Qt reads the widget attribute
        // only when it creates the native window, and this property, which it
        // stands for, at every show: a user time of 0 on the map.
        handle->setProperty("_q_showWithoutActivating", wantedOnItsWay(topLevel));
        forget(topLevel);
        Pending& p = m_pending.emplace_back(Pending{topLevel, {}, {}});
        p.since.start();
        handle->installEventFilter(this);
        if (!m_batchTooLong.isActive()) {
            m_batchTooLong.start();
        }
        if (opacityNeedsAlphaChannel()) {
            return;
        }
        if (compositorRunning() && m_damage == 0) {
            // Raw rectangles: every change is reported, none needs to be
            // acknowledged, and nothing is reported once the object is gone.
            m_damage = xcb_generate_id(connection());
            xcb_damage_create(connection(), m_damage, rootWindow(),
                              XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
        }
        Translucency::of(topLevel).conceal();
        p.concealed = true;
    }

    void requestActivation(QWidget* topLevel) {
        m_wanted = topLevel;
        m_reactivated = false;
        QWindow* handle = topLevel->windowHandle();
        if (handle != nullptr && topLevel->isVisible() && !handle->isExposed()) {
            m_activateWhenMapped = handle;
            handle->installEventFilter(this);
            return;
        }
        activate(topLevel);
    }

    void reassertActivation() {
        QWidget* wanted = m_wanted;
        if (wanted != nullptr && wanted->isVisible() &&
            QGuiApplication::focusWindow() != wanted->windowHandle()) {
            activate(wanted);
            flush();
        }
    }

    bool pending() {
        std::erase_if(m_pending, [](const Pending& p) {
            return p.window.isNull() || !p.window->isVisible() || p.shown ||
                   p.since.elapsed() > kGiveUpMs;
        });
        return !m_pending.empty();
    }

    void whenShown(QObject* context, std::function<void()> callback) {
        m_waiters.push_back({context, std::move(callback)});
        QMetaObject::invokeMethod(this, &FirstFrameWatch::settle, Qt::QueuedConnection);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Expose) {
            auto* handle = static_cast<QWindow*>(watched);
            if (handle->isExposed() && handle == m_activateWhenMapped) {
                m_activateWhenMapped = nullptr;
                QWidget* wanted = m_wanted;
                if (wanted != nullptr && wanted->windowHandle() == handle) {
                    activate(wanted);
                    flush();
                }
            }
            if (handle->isExposed()) {
                handle->removeEventFilter(this);
                // Qt paints the window as it handles this event: what follows
                // it in the queue comes after the paint.
                QMetaObject::invokeMethod(
                    this, [this, handle = QPointer<QWindow>(handle)] { painted(handle); },
                    Qt::QueuedConnection);
            }
        }
        return false;
    }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override {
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
        const QRect area(notify->area.x, notify->area.y, notify->area.width, notify->area.height);
        bool changed = false;
        for (Pending& p : m_pending) {
            // The event bears the number of our last request that the server
            // had handled when it drew: from the marker on, it drew after the
            // window was ready.
            const auto sinceMarker =
                static_cast<std::uint16_t>(notify->sequence - static_cast<std::uint16_t>(p.marker));
            if (p.watched && !p.shown && sinceMarker < 0x8000 && p.left.intersects(area)) {
                p.left -= area;
                p.shown = mostlyShown(p);
                changed = changed || p.shown;
            }
        }
        if (changed) {
            settle();
        }
        return true;
    }

private:
    struct Pending {
        QPointer<QWidget> window;
        QElapsedTimer since;
        QRegion left;     // of the window, what the screen has not shown since the marker
        qint64 whole{0};  // the window's area on the screen
        std::uint32_t marker{0};
        bool inBatch{true};  // shown together with the others not yet ready
        bool concealed{false};
        bool painted{false};
        bool watched{false};  // the screen's changes are followed
        bool shown{false};
    };

    static qint64 areaOf(const QRegion& region) {
        qint64 area = 0;
        for (const QRect& r : region) {
            area += qint64{r.width()} * r.height();
        }
        return area;
    }

    // A compositor redraws only what changed on the screen: where a window of
    // another program stays above ours (xfwm4 keeps its panel above a
    // full-screen window that lacks the focus), it draws nothing new.
    static bool mostlyShown(const Pending& p) { return areaOf(p.left) * 10 <= p.whole; }

    bool wantedOnItsWay(const QWidget* other) const {
        const QWidget* wanted = m_wanted;
        return wanted != nullptr && wanted != other && wanted->isVisible() &&
               std::any_of(m_pending.begin(), m_pending.end(),
                           [wanted](const Pending& p) { return p.window == wanted && !p.shown; });
    }

    void forget(const QWidget* topLevel) {
        std::erase_if(m_pending, [topLevel](const Pending& p) { return p.window == topLevel; });
    }

    void painted(QWindow* handle) {
        for (Pending& p : m_pending) {
            if (p.window.isNull() || p.window->windowHandle() != handle) {
                continue;
            }
            p.painted = true;
            if (m_damage == 0 && !opacityNeedsAlphaChannel() && !p.concealed) {
                // No compositor: the paint is the frame, once it is out.
                flush();
                p.shown = true;
            }
            // On XWayland it stays pending: nothing tells when it shows.
        }
        revealLastIfFirstShown(false);
        tryEndBatch();
    }

    // The windows shown together are ready once each has painted and the
    // one the program wants active is.
    void tryEndBatch() {
        if (!m_batchTooLong.isActive()) {
            return;
        }
        for (const Pending& p : m_pending) {
            if (p.inBatch && !p.window.isNull() && !p.painted) {
                return;
            }
        }
        if (wantedIsActive()) {
            endBatch();
        }
    }

    // The window manager gives the focus to each new window as it maps it, and
    // Qt asks for a new window's activation only once it is mapped: the last
    // one mapped would win, whatever the program asked last.
    bool wantedIsActive() {
        QWidget* wanted = m_wanted;
        const bool among =
            std::any_of(m_pending.begin(), m_pending.end(),
                        [wanted](const Pending& p) { return p.inBatch && p.window == wanted; });
        if (!among || wanted == nullptr || !wanted->isVisible() ||
            QGuiApplication::focusWindow() == wanted->windowHandle()) {
            return true;
        }
        if (!m_reactivated) {
            m_reactivated = true;
            activate(wanted);
            flush();
        }
        return false;
    }

    void endBatch() {
        m_batchTooLong.stop();
        std::vector<Pending*> revealed;
        for (Pending& p : m_pending) {
            p.inBatch = false;
            if (p.concealed && !p.window.isNull()) {
                p.concealed = false;
                revealed.push_back(&p);
            }
        }
        // Sent in one go, the window asked to be active last: a compositor
        // that draws a frame between two of the changes shows the windows
        // beneath it (a dimmed screen) without it, never it over an undimmed
        // screen.
        std::stable_partition(revealed.begin(), revealed.end(),
                              [this](const Pending* p) { return p->window != m_wanted; });
        if (m_damage == 0) {
            revealOneByOne(revealed);
            settle();
            return;
        }
        for (Pending* p : revealed) {
            Translucency::of(p->window).reveal();
        }
        flush();
        if (!revealed.empty() && m_damage != 0) {
            // A request with nothing to draw marks where the windows are ready.
            const auto marker = xcb_get_input_focus(connection());
            xcb_discard_reply(connection(), marker.sequence);
            const QRect screen(QPoint(0, 0), rootSize());
            for (Pending* p : revealed) {
                const QWindow* handle = p->window->windowHandle();
                const qreal ratio = handle->devicePixelRatio();
                p->left = QRegion(QRect(handle->position() * ratio, handle->size() * ratio))
                              .intersected(screen);
                p->marker = marker.sequence;
                p->watched = true;
                p->whole = areaOf(p->left);
                p->shown = mostlyShown(*p);
            }
            flush();
        }
        settle();
    }

    // Without a compositor a revealed window shows once Qt, told by the
    // server that it can be seen again, has drawn it: the others first, the
    // window asked to be active once they have (or after kMostConcealedMs),
    // so that the dim comes before the dialog, never after it.
    void revealOneByOne(const std::vector<Pending*>& revealed) {
        m_revealedFirst.clear();
        m_revealLast = nullptr;
        for (Pending* p : revealed) {
            if (p->window == m_wanted && revealed.size() > 1) {
                p->concealed = true;
                m_revealLast = p->window;
                continue;
            }
            revealNow(*p);
            m_revealedFirst.emplace_back(p->window);
        }
        flush();
        if (!m_revealLast.isNull()) {
            m_revealLastTooLate.start();
        }
    }

    void revealNow(Pending& p) {
        p.concealed = false;
        p.window->windowHandle()->installEventFilter(this);
        Translucency::of(p.window).reveal();
    }

    void revealLastIfFirstShown(bool late) {
        if (m_revealLast.isNull()) {
            return;
        }
        const bool firstShown = std::all_of(
            m_revealedFirst.begin(), m_revealedFirst.end(), [this](const QPointer<QWidget>& w) {
                return w.isNull() ||
                       std::any_of(m_pending.begin(), m_pending.end(),
                                   [&w](const Pending& p) { return p.window == w && p.shown; }) ||
                       std::none_of(m_pending.begin(), m_pending.end(),
                                    [&w](const Pending& p) { return p.window == w; });
            });
        if (!firstShown && !late) {
            return;
        }
        m_revealLastTooLate.stop();
        for (Pending& p : m_pending) {
            if (p.window == m_revealLast) {
                revealNow(p);
            }
        }
        m_revealLast = nullptr;
        flush();
    }

    void settle() {
        if (pending()) {
            return;
        }
        if (m_damage != 0) {
            xcb_damage_destroy(connection(), m_damage);
            flush();
            m_damage = 0;
        }
        auto waiters = std::move(m_waiters);
        m_waiters.clear();
        for (auto& [context, callback] : waiters) {
            if (!context.isNull()) {
                callback();
            }
        }
    }

    static QSize rootSize() {
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection())).data;
        return screen != nullptr ? QSize(screen->width_in_pixels, screen->height_in_pixels)
                                 : QSize();
    }

    std::uint8_t m_damageEvent{0};
    xcb_damage_damage_t m_damage{0};
    std::vector<Pending> m_pending;
    std::vector<std::pair<QPointer<QObject>, std::function<void()>>> m_waiters;
    QTimer m_batchTooLong;
    // Without a compositor: the windows revealed first, and the one revealed
    // once they show.
    std::vector<QPointer<QWidget>> m_revealedFirst;
    QPointer<QWidget> m_revealLast;
    QTimer m_revealLastTooLate;
    QPointer<QWidget> m_wanted;
    // A window asked to be active before its map: asked again once mapped.
    QPointer<QWindow> m_activateWhenMapped;
    bool m_reactivated{false};
};

FirstFrameWatch* watch() {
    if (!available()) {
        return nullptr;
    }
    if (auto* known = applicationChild<FirstFrameWatch>(kObjectName)) {
        return known;
    }
    return new FirstFrameWatch(QCoreApplication::instance());
}

}  // namespace

void expectFirstFrame(QWidget* topLevel) {
    if (FirstFrameWatch* known = watch()) {
        known->expect(topLevel);
    }
}

void requestActivation(QWidget* topLevel) {
    if (FirstFrameWatch* known = watch()) {
        known->requestActivation(topLevel);
    } else {
        activate(topLevel);
    }
}

void reassertActivation() {
    if (FirstFrameWatch* known = watch()) {
        known->reassertActivation();
    }
}

bool firstFramesPending() {
    FirstFrameWatch* known = watch();
    return known != nullptr && known->pending();
}

void whenFirstFramesShown(QObject* context, std::function<void()> callback) {
    if (FirstFrameWatch* known = watch()) {
        known->whenShown(context, std::move(callback));
    }
}

}  // namespace x11
