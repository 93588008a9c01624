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
#include <cstring>
#include <optional>
#include <vector>

#include "platform/x11/Activation.h"
#include "platform/x11/ApplicationChild.h"
#include "platform/x11/Compositor.h"
#include "platform/x11/Connection.h"
#include "platform/x11/FrameSync.h"
#include "platform/x11/ScreenSample.h"
#include "platform/x11/Translucency.h"
#include "platform/x11/WindowManager.h"

namespace x11 {

namespace {

constexpr auto kObjectName = "x11FirstFrames";
// How soon the screen is read again after it showed a window only in part.
constexpr int kLookAgainMs = 16;
// How long a window let go in step with the manager goes without a frame
// before it is let go again.
constexpr int kLetGoAgainMs = 50;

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
        // On XWayland the screen holds nothing of what the Wayland compositor
        // presents: there only the manager can tell when a window shows.
        m_frameSync = opacityNeedsAlphaChannel() && FrameSync::offeredByManager();
        if (m_frameSync && m_damageEvent == 0) {
            application->installNativeEventFilter(this);
        }
        m_batchTooLong.setSingleShot(true);
        m_batchTooLong.setInterval(kMostConcealedMs);
        connect(&m_batchTooLong, &QTimer::timeout, this, [this] { endBatch(); });
        m_revealLastTooLate.setSingleShot(true);
        m_clearTooLate.setSingleShot(true);
        m_clearTooLate.setInterval(kMostConcealedMs);
        connect(&m_clearTooLate, &QTimer::timeout, this, [this] { revealOverCleared(); });
        m_lookAgain.setSingleShot(true);
        m_lookAgain.setInterval(kLookAgainMs);
        connect(&m_lookAgain, &QTimer::timeout, this, [this] {
            for (Pending& p : m_pending) {
                p.sampleDue = p.redrawn && !p.shown;
            }
            readSamples();
        });
        m_letGoAgain.setSingleShot(true);
        m_letGoAgain.setInterval(kLetGoAgainMs);
        connect(&m_letGoAgain, &QTimer::timeout, this, [this] { letGoAgain(); });
        connect(&m_revealLastTooLate, &QTimer::timeout, this,
                [this] { revealLastIfFirstShown(true); });
        // After the caption's repaint that the activation brings.
        connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, [this] {
            QMetaObject::invokeMethod(
                this,
                [this] {
                    tryEndBatch();
                    // In step with the manager the dialog waits for the focus.
                    if (m_frameSync) {
                        revealLastIfFirstShown(false);
                    }
                },
                Qt::QueuedConnection);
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
        m_lastExpected.start();
        Pending& p = m_pending.emplace_back();
        p.window = topLevel;
        p.since.start();
        handle->installEventFilter(this);
        // Counted from the last window to join: a program held up between
        // two shows (a busy machine) would otherwise reveal the first before
        // the second could paint.
        m_batchTooLong.start();
        if (opacityNeedsAlphaChannel()) {
            if (m_frameSync) {
                FrameSync& sync = FrameSync::of(topLevel);
                sync.holdBack();
                p.concealed = sync.active();
            }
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
                   p.since.elapsed() > kMostAwaitedMs;
        });
        return !m_pending.empty();
    }

    qint64 msSinceLastShow() const {
        if (!m_lastExpected.isValid()) {
            return -1;
        }
        // A busy manager may map a window long after the program showed it,
        // and no compositor draws a window before it is mapped.
        const bool unmapped = std::any_of(m_pending.begin(), m_pending.end(), [](const Pending& p) {
            return !p.shown && !p.window.isNull() && p.window->windowHandle() != nullptr &&
                   !p.window->windowHandle()->isExposed();
        });
        return unmapped ? 0 : m_lastExpected.elapsed();
    }

    bool observable() const { return m_frameSync || !opacityNeedsAlphaChannel(); }

    // Where the manager stacks a new window that it did not activate beneath
    // the active one (mutter), a window held over the new screen would stand
    // over it, undimmed over a dim, after the new one is drawn.
    void stackBeneathNew(QWidget* old) {
        if (!m_frameSync || old->windowHandle() == nullptr) {
            return;
        }
        const Pending* beneath = nullptr;
        for (const Pending& p : m_pending) {
            if (!p.shown && !p.window.isNull() && p.window != old &&
                p.window->windowHandle() != nullptr &&
                (beneath == nullptr || beneath->window == m_wanted)) {
                beneath = &p;
            }
        }
        if (beneath == nullptr) {
            return;
        }
        windowManager().restackBelow(
            static_cast<WindowId>(old->windowHandle()->winId()),
            static_cast<WindowId>(beneath->window->windowHandle()->winId()));
        flush();
    }

    bool underway(const std::vector<WindowId>& held) {
        if (!pending()) {
            return false;
        }
        // The window manager's stacking, bottom to top: a window it keeps
        // beneath a held one (xfwm4 keeps a full-screen one above a new
        // window) cannot show before that one goes.
        const auto stacking =
            x11::property(rootWindow(), atom("_NET_CLIENT_LIST_STACKING"), XCB_ATOM_WINDOW);
        const auto place = [&stacking](WindowId window) -> qsizetype {
            if (!stacking) {
                return -1;
            }
            const qsizetype count = stacking->size() / qsizetype{sizeof(WindowId)};
            for (qsizetype i = 0; i < count; ++i) {
                WindowId id = 0;
                std::memcpy(&id, stacking->constData() + i * qsizetype{sizeof(WindowId)},
                            sizeof(WindowId));
                if (id == window) {
                    return i;
                }
            }
            return -1;
        };
        return std::any_of(m_pending.begin(), m_pending.end(), [&](const Pending& p) {
            // A window let go is drawn with the manager's next frame, which
            // it tells.
            const bool onItsWay = p.redrawn || (m_frameSync && p.watched);
            if (!onItsWay || p.shown || p.window.isNull()) {
                return false;
            }
            const qsizetype at = place(static_cast<WindowId>(p.window->windowHandle()->winId()));
            return std::none_of(held.begin(), held.end(),
                                [&](WindowId window) { return place(window) > at; });
        });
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
                m_lastExpected.start();
                if (std::erase(m_letGoWhenMapped, QPointer<QWindow>(handle)) > 0) {
                    letGoMapped(handle);
                }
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
        if (eventType != "xcb_generic_event_t") {
            return false;
        }
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if (m_frameSync && (event->response_type & 0x7f) == XCB_CLIENT_MESSAGE) {
            return frameMessage(*reinterpret_cast<const xcb_client_message_event_t*>(event));
        }
        if (m_damage == 0 || (event->response_type & 0x7f) != m_damageEvent) {
            return false;
        }
        const auto* notify = reinterpret_cast<const xcb_damage_notify_event_t*>(event);
        if (notify->damage != m_damage) {
            return false;
        }
        const QRect area(notify->area.x, notify->area.y, notify->area.width, notify->area.height);
        for (Pending& p : m_pending) {
            // The event bears the number of our last request that the server
            // had handled when it drew: from the marker on, it drew after the
            // window was ready.
            const auto sinceMarker =
                static_cast<std::uint16_t>(notify->sequence - static_cast<std::uint16_t>(p.marker));
            if (p.watched && !p.shown && sinceMarker < 0x8000 && p.area.intersects(area)) {
                p.left -= area;
                p.sampleDue = mostlyShown(p);
                p.redrawn = p.redrawn || p.sampleDue;
            }
        }
        const bool clearing =
            !m_overCleared.isNull() &&
            static_cast<std::uint16_t>(notify->sequence -
                                       static_cast<std::uint16_t>(m_clearMarker)) < 0x8000;
        // A frame comes as many rectangles: its pixels are read once, after
        // the last of them.
        if (!m_samplePosted &&
            (clearing || std::any_of(m_pending.begin(), m_pending.end(), [this](const Pending& p) {
                 return p.sampleDue || awaitedOnScreen(p);
             }))) {
            m_samplePosted = true;
            QMetaObject::invokeMethod(this, &FirstFrameWatch::readSamples, Qt::QueuedConnection);
        }
        return true;
    }

private:
    struct Pending {
        QPointer<QWidget> window;
        QElapsedTimer since;
        QRect area;       // where the window stands on the screen
        QPoint placedAt;  // its top left corner then, maybe off the screen
        QRegion left;     // of the window, what the screen has not shown since the marker
        qint64 whole{0};  // the window's area on the screen
        std::uint32_t marker{0};
        ScreenSample sample;
        std::uint64_t frame{0};  // in step with the manager: the frame that shows it
        bool sampleDue{false};   // the screen has changed over all of it: read its pixels
        bool redrawn{false};     // it has, since the window was revealed
        bool inBatch{true};      // shown together with the others not yet ready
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

    // What the manager tells of the frames of windows in step with it. Qt
    // knows neither message of a drawn frame and would warn of each.
    bool frameMessage(const xcb_client_message_event_t& message) {
        if (const auto request = FrameSync::requested(message)) {
            QWidget* window = QWidget::find(request->window);
            if (FrameSync* sync = window != nullptr ? FrameSync::find(window) : nullptr) {
                sync->answer(request->value);
                flush();
            }
            return false;
        }
        if (message.type == atom("_NET_WM_FRAME_TIMINGS")) {
            return true;
        }
        const auto drawn = FrameSync::drawn(message);
        if (!drawn) {
            return false;
        }
        bool changed = false;
        for (Pending& p : m_pending) {
            if (p.watched && !p.shown && p.frame != 0 && drawn->value >= p.frame &&
                !p.window.isNull() && p.window->windowHandle() != nullptr &&
                static_cast<WindowId>(p.window->windowHandle()->winId()) == drawn->window) {
                p.shown = true;
                changed = true;
            }
        }
        if (changed) {
            revealLastIfFirstShown(false);
            settle();
        }
        if (!m_overCleared.isNull() && !m_clearFrames.empty()) {
            std::erase_if(m_clearFrames, [&drawn](const FrameAsked& asked) {
                return asked.window == drawn->window && drawn->value >= asked.value;
            });
            if (m_clearFrames.empty()) {
                revealOverCleared();
            }
        }
        return true;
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
                revealed.push_back(&p);
            }
        }
        m_revealedFirst.clear();
        m_revealLast = nullptr;
        std::vector<Pending*> first;
        for (Pending* p : revealed) {
            if (p->window == m_wanted && revealed.size() > 1) {
                m_revealLast = p->window;
            } else {
                first.push_back(p);
                m_revealedFirst.emplace_back(p->window);
            }
        }
        reveal(first);
        if (!m_revealLast.isNull()) {
            // Without a compositor nothing shows the window before Qt
            // repaints it, so it waits for a moment; a compositor takes the
            // revealed windows on in the order revealed, so once it has the
            // others there is no frame of it without them.
            m_revealLastSince.start();
            // In step with the manager, which tells every frame, the dim is
            // awaited as long as anything is.
            m_revealLastTooLate.start(m_frameSync ? kMostAwaitedMs : kMostConcealedMs);
        }
        settle();
    }

    // The windows shown together appear beneath the one asked to be active,
    // which comes once they are on the screen: a dialog over a dimmed screen
    // never shows over an undimmed one.
    void reveal(const std::vector<Pending*>& windows) {
        if (windows.empty()) {
            return;
        }
        if (m_frameSync) {
            for (Pending* p : windows) {
                p->concealed = false;
                p->watched = true;
                p->frame = letGoOnceMapped(p->window);
            }
            flush();
            m_letGoAgain.start();
            return;
        }
        if (m_damage == 0) {
            // Shown once Qt, told by the server that the window can be seen
            // again, has drawn it.
            for (Pending* p : windows) {
                p->concealed = false;
                p->window->windowHandle()->installEventFilter(this);
                Translucency::of(p->window).reveal();
            }
            flush();
            return;
        }
        for (Pending* p : windows) {
            // Read before the reveal goes out: what the screen shows without it.
            placeSample(*p, place(askPlace(*p)));
            p->concealed = false;
            Translucency::of(p->window).reveal();
        }
        flush();
        watchFromHere(windows);
    }

    // Where the window stands on the screen, as the server has it.
    static xcb_translate_coordinates_cookie_t askPlace(const Pending& p) {
        return xcb_translate_coordinates(connection(),
                                         static_cast<WindowId>(p.window->windowHandle()->winId()),
                                         rootWindow(), 0, 0);
    }
    static std::optional<QPoint> place(xcb_translate_coordinates_cookie_t asked) {
        const Reply<xcb_translate_coordinates_reply_t> at{
            xcb_translate_coordinates_reply(connection(), asked, nullptr)};
        return at ? std::optional(QPoint(at->dst_x, at->dst_y)) : std::nullopt;
    }

    // The window's area, and what the screen shows there.
    static void placeSample(Pending& p, std::optional<QPoint> topLeft) {
        QWindow* handle = p.window->windowHandle();
        const qreal ratio = handle->devicePixelRatio();
        p.placedAt = topLeft.value_or(handle->position() * ratio);
        p.area =
            QRect(p.placedAt, handle->size() * ratio).intersected(QRect(QPoint(0, 0), rootSize()));
        p.sample = p.painted ? ScreenSample::take(static_cast<WindowId>(handle->winId()), p.area,
                                                  Translucency::alphaOf(p.window))
                             : ScreenSample();
    }

    // The screen's changes over the windows count from here on.
    void watchFromHere(const std::vector<Pending*>& windows) {
        // A request with nothing to draw marks where the windows are ready.
        const auto marker = xcb_get_input_focus(connection());
        xcb_discard_reply(connection(), marker.sequence);
        for (Pending* p : windows) {
            p->left = QRegion(p->area);
            p->marker = marker.sequence;
            p->watched = true;
            p->whole = areaOf(p->left);
            p->shown = p->whole == 0;
        }
        flush();
    }

    // A manager may still be placing a window as it is revealed: kwin has
    // the frame it puts the window in at the screen's corner for a moment,
    // and Qt may not hear of the window's place until it moves again. So
    // the server is asked where each window awaited stands, as long as the
    // screen changes, and a window found elsewhere is looked for there, at
    // once, as the compositor may have drawn it there already.
    void followMoves() {
        std::vector<std::pair<Pending*, xcb_translate_coordinates_cookie_t>> asked;
        for (Pending& p : m_pending) {
            if (awaitedOnScreen(p)) {
                asked.emplace_back(&p, askPlace(p));
            }
        }
        std::vector<Pending*> moved;
        for (const auto& [p, cookie] : asked) {
            const std::optional<QPoint> now = place(cookie);
            if (now && *now != p->placedAt) {
                placeSample(*p, now);
                moved.push_back(p);
            }
        }
        if (moved.empty()) {
            return;
        }
        watchFromHere(moved);
        for (Pending* p : moved) {
            p->sampleDue = !p->shown;
        }
    }

    // Watched on the screen's pixels and not seen there yet.
    bool awaitedOnScreen(const Pending& p) const {
        return m_damage != 0 && p.watched && !p.shown && !p.window.isNull() &&
               p.window->windowHandle() != nullptr;
    }

    void readSamples() {
        m_samplePosted = false;
        // Forgets the windows given up on, which nobody reads again.
        pending();
        followMoves();
        bool changed = false;
        bool stillAway = false;
        for (Pending& p : m_pending) {
            if (p.sampleDue && !p.shown) {
                p.sampleDue = false;
                p.shown = p.sample.screenShowsWindow();
                changed = changed || p.shown;
            }
            stillAway = stillAway || (p.redrawn && !p.shown);
        }
        if (!m_overCleared.isNull()) {
            revealOverClearedIfClear();
        }
        if (stillAway && !m_lookAgain.isActive()) {
            // The frame read may have been drawn only in part, and nothing
            // need change on the screen after the rest of it.
            m_lookAgain.start();
        }
        if (changed) {
            revealLastIfFirstShown(false);
            settle();
        }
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
        // Nor, in step with the manager, before it is active: the manager
        // draws it as soon as it is let go, with the caption it has then.
        if (m_frameSync && !late && !m_revealLast->isActiveWindow()) {
            return;
        }
        // Never over a screen that is not even painted: revealed, a window
        // with nothing drawn yet is left out of the frames that show the
        // dialog, however long the program was held up before it painted.
        const bool firstPainted = std::all_of(
            m_revealedFirst.begin(), m_revealedFirst.end(), [this](const QPointer<QWidget>& w) {
                return w.isNull() ||
                       std::none_of(m_pending.begin(), m_pending.end(),
                                    [&w](const Pending& p) { return p.window == w && !p.painted; });
            });
        if (!firstPainted && m_revealLastSince.elapsed() < kMostAwaitedMs) {
            if (late) {
                m_revealLastTooLate.start(kMostConcealedMs);
            }
            return;
        }
        m_revealLastTooLate.stop();
        const QPointer<QWidget> window = m_revealLast;
        m_revealLast = nullptr;
        std::vector<Pending*> last;
        for (Pending& p : m_pending) {
            if (p.window == window && p.concealed) {
                last.push_back(&p);
            }
        }
        if (!firstShown || (m_damage == 0 && !m_frameSync) || last.empty()) {
            reveal(last);
            return;
        }
        // The screen shows what it comes over: nobody waits for it any more,
        // and the windows it replaces go first (see HeldWindows). It comes
        // once the screen shows them gone, the places where they stood over
        // the others showing something else, or kMostConcealedMs on: a frame
        // between shows the dimmed screen alone, never the dialog over the
        // screen it replaces.
        m_covered.clear();
        for (Pending& p : m_pending) {
            if (p.window != window && p.watched) {
                const auto covered = p.sample.coveredNow();
                m_covered.insert(m_covered.end(), covered.begin(), covered.end());
            }
        }
        for (Pending* p : last) {
            p->concealed = false;
            p->shown = true;
        }
        m_overCleared = window;
        settle();
        if (m_frameSync) {
            askFramesWithoutOld();
            return;
        }
        const auto marker = xcb_get_input_focus(connection());
        xcb_discard_reply(connection(), marker.sequence);
        flush();
        m_clearMarker = marker.sequence;
        m_clearTooLate.start();
        revealOverClearedIfClear();
    }

    // In step with the manager, a window is let go once it is mapped: the
    // manager follows its counter from when it takes the window on, and
    // misses a change made in between (mutter reads the value, then waits
    // for a change from the one the counter has by then). Returns the value
    // of the frame that shows it, 0 until then.
    std::uint64_t letGoOnceMapped(QWidget* window) {
        QWindow* handle = window->windowHandle();
        if (handle != nullptr && !handle->isExposed()) {
            m_letGoWhenMapped.emplace_back(handle);
            handle->installEventFilter(this);
            return 0;
        }
        return FrameSync::of(window).letGo();
    }

    void letGoMapped(QWindow* handle) {
        QWidget* window = QWidget::find(handle->winId());
        if (window == nullptr) {
            return;
        }
        const std::uint64_t frame = FrameSync::of(window).letGo();
        flush();
        for (Pending& p : m_pending) {
            if (p.window == window && p.watched && p.frame == 0) {
                p.frame = frame;
            }
        }
        m_letGoAgain.start();
    }

    // A change the manager missed all the same (a busy one, taking a window
    // on as it is let go) is made again, until it tells the frame drawn.
    void letGoAgain() {
        bool waiting = false;
        if (pending()) {
            for (Pending& p : m_pending) {
                if (p.watched && !p.shown && p.frame != 0 && !p.window.isNull()) {
                    FrameSync::of(p.window).letGo();
                    waiting = true;
                }
            }
        }
        if (waiting) {
            flush();
            m_letGoAgain.start();
        }
    }

    // In step with the manager, a frame of the windows revealed first that
    // it draws after the old ones went shows them gone.
    void askFramesWithoutOld() {
        m_clearFrames.clear();
        for (const QPointer<QWidget>& w : m_revealedFirst) {
            FrameSync* sync = w.isNull() ? nullptr : FrameSync::find(w);
            if (sync != nullptr && sync->active() && w->windowHandle() != nullptr) {
                m_clearFrames.push_back(
                    {static_cast<WindowId>(w->windowHandle()->winId()), sync->letGo()});
            }
        }
        flush();
        if (m_clearFrames.empty()) {
            revealOverCleared();
        } else {
            m_clearTooLate.start(kMostAwaitedMs);
        }
    }

    void revealOverClearedIfClear() {
        if (ScreenSample::uncovered(m_covered)) {
            revealOverCleared();
        } else if (!m_lookAgain.isActive()) {
            m_lookAgain.start();
        }
    }

    void revealOverCleared() {
        m_clearTooLate.stop();
        m_covered.clear();
        const QPointer<QWidget> window = m_overCleared;
        m_overCleared = nullptr;
        m_clearFrames.clear();
        if (!window.isNull()) {
            if (m_frameSync) {
                letGoOnceMapped(window);
            } else {
                Translucency::of(window).reveal();
            }
            flush();
        }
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
    bool m_frameSync{false};
    xcb_damage_damage_t m_damage{0};
    std::vector<Pending> m_pending;
    std::vector<std::pair<QPointer<QObject>, std::function<void()>>> m_waiters;
    QTimer m_batchTooLong;
    QElapsedTimer m_lastExpected;
    bool m_samplePosted{false};
    // The windows revealed first, and the one revealed once they show.
    std::vector<QPointer<QWidget>> m_revealedFirst;
    QPointer<QWidget> m_revealLast;
    QTimer m_revealLastTooLate;
    QElapsedTimer m_revealLastSince;
    QTimer m_lookAgain;
    // The window asked to be active, to come once the screen shows the
    // windows it replaces gone: the points where they covered the others are
    // read after the marker.
    QPointer<QWidget> m_overCleared;
    std::vector<ScreenSample::Seen> m_covered;
    std::uint32_t m_clearMarker{0};
    // In step with the manager: the frames that show the old windows gone.
    struct FrameAsked {
        WindowId window;
        std::uint64_t value;
    };
    std::vector<FrameAsked> m_clearFrames;
    // In step with the manager: windows let go once mapped, and again while
    // no frame shows them.
    std::vector<QPointer<QWindow>> m_letGoWhenMapped;
    QTimer m_letGoAgain;
    QTimer m_clearTooLate;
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

bool firstFramesObservable() {
    FirstFrameWatch* known = watch();
    return known != nullptr && known->observable();
}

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

void stackBeneathNewWindows(QWidget* old) {
    if (FirstFrameWatch* known = watch()) {
        known->stackBeneathNew(old);
    }
}

bool firstFramesUnderway(const std::vector<WindowId>& held) {
    FirstFrameWatch* known = watch();
    return known != nullptr && known->underway(held);
}

qint64 msSinceLastShow() {
    FirstFrameWatch* known = watch();
    return known != nullptr ? known->msSinceLastShow() : -1;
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
