#include "platform/x11/Activation.h"

#include <qpa/qplatformnativeinterface.h>
#include <xcb/xcb.h>

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "platform/x11/ApplicationChild.h"
#include "platform/x11/Connection.h"

namespace x11 {

namespace {

constexpr auto kObjectName = "x11Activation";

using PropertyReply = Reply<xcb_get_property_reply_t>;

// A property asked for and not read yet, or read.
class PropertyAnswer {
public:
    PropertyAnswer() = default;
    PropertyAnswer(const PropertyAnswer&) = delete;
    PropertyAnswer& operator=(const PropertyAnswer&) = delete;
    ~PropertyAnswer() { discard(); }

    // The connection is going or gone: it frees what it has not handed out.
    void abandon() { m_asked = false; }

    void ask(WindowId window, Atom name, Atom type) {
        discard();
        m_cookie = xcb_get_property(connection(), 0, window, name, type, 0, 4096);
        m_asked = true;
        m_values.reset();
    }
    // Known without asking: the property is missing.
    void knowMissing() {
        if (!asked()) {
            m_values.emplace();
        }
    }
    bool asked() const { return m_asked || m_values.has_value(); }
    // The property's 32-bit values; empty where it is missing or of another type.
    const std::vector<std::uint32_t>& values() {
        if (!m_values) {
            m_values.emplace();
            if (m_asked) {
                m_asked = false;
                const PropertyReply reply{xcb_get_property_reply(connection(), m_cookie, nullptr)};
                if (reply && reply->format == 32) {
                    const auto* first =
                        static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
                    m_values->assign(first, first + xcb_get_property_value_length(reply.get()) / 4);
                }
            }
        }
        return *m_values;
    }

private:
    void discard() {
        if (m_asked) {
            xcb_discard_reply(connection(), m_cookie.sequence);
            m_asked = false;
        }
    }

    xcb_get_property_cookie_t m_cookie{};
    bool m_asked{false};
    std::optional<std::vector<std::uint32_t>> m_values;
};

class ActivationWatch : public QObject, public QAbstractNativeEventFilter {
public:
    explicit ActivationWatch(QCoreApplication* application) : QObject(application) {
        setObjectName(QLatin1String(kObjectName));
        atomsAhead({"_NET_SUPPORTED", "_NET_ACTIVE_WINDOW", "_NET_WM_USER_TIME",
                    "_NET_WM_USER_TIME_WINDOW"});
        m_supported = atom("_NET_SUPPORTED");
        m_activeWindow = atom("_NET_ACTIVE_WINDOW");
        m_userTime = atom("_NET_WM_USER_TIME");
        m_userTimeWindow = atom("_NET_WM_USER_TIME_WINDOW");
        m_root = rootWindow();
        m_managerTakes.ask(m_root, m_supported, XCB_ATOM_ATOM);
        flush();
        application->installNativeEventFilter(this);
    }

    // Ends with the application, when Qt's connection may be gone already.
    ~ActivationWatch() override {
        m_managerTakes.abandon();
        for (auto& [window, keeper] : m_userTimeKeepers) {
            keeper.abandon();
        }
    }

    // Qt names the window that keeps a window's user time as it creates that
    // window, at the first show: the name is asked for then, and the answer
    // read at the activation.
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override {
        if (eventType != "xcb_generic_event_t") {
            return false;
        }
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        switch (event->response_type & 0x7f) {
            case XCB_PROPERTY_NOTIFY: {
                const auto* notify = reinterpret_cast<const xcb_property_notify_event_t*>(event);
                if (notify->window == m_root && notify->atom == m_supported) {
                    m_managerTakes.ask(m_root, m_supported, XCB_ATOM_ATOM);
                } else if (notify->atom == m_userTimeWindow) {
                    m_userTimeKeepers[notify->window].ask(notify->window, m_userTimeWindow,
                                                          XCB_ATOM_WINDOW);
                } else if (notify->atom == m_userTime && notify->state == XCB_PROPERTY_NEW_VALUE) {
                    // Qt writes the user time on the window itself where it made
                    // no keeper; on a keeper it would not be told.
                    m_userTimeKeepers[notify->window].knowMissing();
                }
                break;
            }
            case XCB_DESTROY_NOTIFY:
                m_userTimeKeepers.erase(
                    reinterpret_cast<const xcb_destroy_notify_event_t*>(event)->window);
                break;
            default:
                break;
        }
        return false;
    }

    bool activate(QWindow* handle) {
        const WindowId window = static_cast<WindowId>(handle->winId());
        const auto keeper = m_userTimeKeepers.find(window);
        if (keeper == m_userTimeKeepers.end() || !keeper->second.asked()) {
            return false;
        }
        const std::vector<std::uint32_t>& keepers = keeper->second.values();
        // Qt makes the keeper where the manager reads one, and drops it where
        // the manager no longer does: not done yet, Qt does it.
        if (keepers.empty() != !managerTakes(m_userTimeWindow)) {
            return false;
        }
        QPlatformNativeInterface* native = QGuiApplication::platformNativeInterface();
        const auto time = static_cast<xcb_timestamp_t>(reinterpret_cast<quintptr>(
            native->nativeResourceForScreen("apptime", handle->screen())));
        if (time != XCB_CURRENT_TIME) {
            // Handed out under a common type: its own takes the time too.
            using SetTime = void (*)(QScreen*, xcb_timestamp_t);
            if (auto setUserTime = reinterpret_cast<SetTime>(reinterpret_cast<QFunctionPointer>(
                    native->nativeResourceFunctionForScreen("setappusertime")))) {
                setUserTime(handle->screen(), time);
            }
        }
        xcb_connection_t* c = connection();
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, keepers.empty() ? window : keepers.front(),
                            m_userTime, XCB_ATOM_CARDINAL, 32, 1, &time);
        QWindow* focus = QGuiApplication::focusWindow();
        const bool focusWithin = focus != nullptr && handle->isAncestorOf(focus);
        if (!handle->flags().testFlag(Qt::X11BypassWindowManagerHint) && !focusWithin &&
            managerTakes(m_activeWindow)) {
            xcb_client_message_event_t request{};
            request.response_type = XCB_CLIENT_MESSAGE;
            request.format = 32;
            request.window = window;
            request.type = m_activeWindow;
            request.data.data32[0] = 1;  // from an application
            request.data.data32[1] = time;
            request.data.data32[2] = focus != nullptr ? static_cast<WindowId>(focus->winId()) : 0;
            xcb_send_event(c, 0, rootWindow(),
                           XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                           reinterpret_cast<const char*>(&request));
        } else {
            xcb_set_input_focus(c, XCB_INPUT_FOCUS_PARENT, window, time);
        }
        flush();
        return true;
    }

private:
    bool managerTakes(Atom what) {
        const std::vector<std::uint32_t>& supported = m_managerTakes.values();
        return std::find(supported.begin(), supported.end(), what) != supported.end();
    }

    WindowId m_root{0};
    Atom m_supported{0};
    Atom m_activeWindow{0};
    Atom m_userTime{0};
    Atom m_userTimeWindow{0};
    PropertyAnswer m_managerTakes;
    std::map<WindowId, PropertyAnswer> m_userTimeKeepers;
};

ActivationWatch* watch() {
    return applicationChild<ActivationWatch>(kObjectName);
}

// Qt's own activation is the one to use wherever it would not send the
// requests that ours sends.
bool activatesLikeQt(const QWindow* handle) {
    return handle->handle() != nullptr && handle->isTopLevel() && handle->isExposed() &&
           handle->type() != Qt::ForeignWindow &&
           !handle->flags().testFlag(Qt::WindowDoesNotAcceptFocus);
}

}  // namespace

void followActivationNeeds() {
    if (available() && watch() == nullptr &&
        QGuiApplication::platformNativeInterface() != nullptr) {
        new ActivationWatch(QCoreApplication::instance());
    }
}

void activate(QWidget* topLevel) {
    QWindow* handle = topLevel->windowHandle();
    ActivationWatch* known = watch();
    if (known != nullptr && handle != nullptr && activatesLikeQt(handle) &&
        known->activate(handle)) {
        return;
    }
    topLevel->activateWindow();
}

}  // namespace x11
