/*
 * Follows who owns the compositing manager's selection through the XFixes extension's notices, so
 * that whether a compositor runs is read from a kept flag. One watch object serves the
 * application: it is created on first use as the application's child and found again by its object
 * name. It filters native events, updates the flag on each change of owner, and queues a call to
 * its listeners. Without XFixes no notices come, and each question asks the server for the owner.
 * Each listener is held with a guarded pointer to its receiver and dropped once that receiver is
 * gone.
 */
#include "platform/x11/Compositor.h"

#include <xcb/xcb.h>
#include <xcb/xfixes.h>

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QObject>
#include <QPointer>
#include <cstdlib>
#include <utility>
#include <vector>

#include "platform/x11/ApplicationChild.h"
#include "platform/x11/Connection.h"
#include "platform/x11/WindowManager.h"

namespace x11 {

namespace {

// The selection a compositing manager owns for screen 0.
constexpr auto kSelection = "_NET_WM_CM_S0";
// Lets watch() find the existing instance among the application's children.
constexpr auto kObjectName = "x11CompositorWatch";

class CompositorWatch : public QObject, public QAbstractNativeEventFilter {
public:
    explicit CompositorWatch(QCoreApplication* application) : QObject(application) {
        setObjectName(QLatin1String(kObjectName));
        xcb_connection_t* c = connection();
        m_selection = atom(kSelection);
        const xcb_query_extension_reply_t* xfixes = xcb_get_extension_data(c, &xcb_xfixes_id);
        if (xfixes != nullptr && xfixes->present != 0) {
            // The extension serves a client only once it has named its version.
            std::free(xcb_xfixes_query_version_reply(
                c, xcb_xfixes_query_version(c, XCB_XFIXES_MAJOR_VERSION, XCB_XFIXES_MINOR_VERSION),
                nullptr));
            // Extension events are numbered from the first_event the server gave the extension.
            m_notifyType =
                static_cast<std::uint8_t>(xfixes->first_event + XCB_XFIXES_SELECTION_NOTIFY);
            // Notices come when the selection gets a new owner, when its owner's window is
            // destroyed, or when its owner's client disconnects.
            xcb_xfixes_select_selection_input(
                c, rootWindow(), m_selection,
                XCB_XFIXES_SELECTION_EVENT_MASK_SET_SELECTION_OWNER |
                    XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_WINDOW_DESTROY |
                    XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_CLIENT_CLOSE);
            application->installNativeEventFilter(this);
            // Only from here on is m_running kept up to date.
            m_following = true;
        }
        // Asked after the notices are on: a change in between is not missed.
        m_running = selectionOwner(kSelection) != 0;
    }

    // Without notices a kept flag would go stale, so each call then costs a round trip.
    bool running() const { return m_following ? m_running : selectionOwner(kSelection) != 0; }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override {
        if (eventType != "xcb_generic_event_t") {
            return false;
        }
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        // The top bit marks an event sent by another client; masking it lets such events match
        // too.
        if ((event->response_type & 0x7f) == m_notifyType) {
            const auto* notify =
                reinterpret_cast<const xcb_xfixes_selection_notify_event_t*>(event);
            // Only a real change is passed on: a hand-over from one manager straight to another
            // keeps the flag true and tells nobody.
            if (notify->selection == m_selection && m_running != (notify->owner != 0)) {
                m_running = notify->owner != 0;
                // Once this event is done with: a listener may repaint.
                QMetaObject::invokeMethod(this, &CompositorWatch::tellListeners,
                                          Qt::QueuedConnection);
            }
        }
        // Qt follows the same selection for its own purposes.
        return false;
    }

    void listen(QObject* receiver, std::function<void()> changed) {
        m_listeners.emplace_back(receiver, std::move(changed));
    }

private:
    void tellListeners() {
        // A QPointer turns null once its object is destroyed, so receivers already gone are
        // dropped here.
        std::erase_if(m_listeners, [](const auto& listener) { return listener.first.isNull(); });
        // A listener may add another.
        const auto listeners = m_listeners;
        for (const auto& [receiver, changed] : listeners) {
            // A receiver destroyed by an earlier callback in this same round is skipped.
            if (!receiver.isNull()) {
                changed();
            }
        }
    }

    Atom m_selection{0};
    std::uint8_t m_notifyType{0};
    // True only when XFixes is present and the notices were asked for.
    bool m_following{false};
    bool m_running{false};
    std::vector<std::pair<QPointer<QObject>, std::function<void()>>> m_listeners;
};

// Null without X; otherwise the single watch, parented to the application so that it lives as long
// as the application does.
CompositorWatch* watch() {
    if (!available()) {
        return nullptr;
    }
    if (auto* known = applicationChild<CompositorWatch>(kObjectName)) {
        return known;
    }
    return new CompositorWatch(QCoreApplication::instance());
}

}  // namespace

void followCompositor() {
    watch();
}

bool compositorRunning() {
    // Such a desktop counts as composing, whatever the selection says.
    if (windowManagerNeeds(Quirk::ComposesWithoutSelection)) {
        return true;
    }
    const CompositorWatch* known = watch();
    return known != nullptr && known->running();
}

void onCompositorChange(QObject* receiver, std::function<void()> changed) {
    if (CompositorWatch* known = watch()) {
        known->listen(receiver, std::move(changed));
    }
}

bool opacityNeedsAlphaChannel() {
    return windowManagerNeeds(Quirk::OpacityInAlphaChannel);
}

}  // namespace x11
