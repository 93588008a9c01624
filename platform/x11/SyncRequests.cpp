/*
 * Installs one native event filter on the application that only watches and never swallows an
 * event. The filter remembers each window of ours that the manager asked to sync. On that window's
 * next configure notify it posts a repaint, so that Qt's answer goes out.
 */
#include "platform/x11/SyncRequests.h"

#include <xcb/xcb.h>

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QCoreApplication>
#include <QObject>
#include <QWidget>
#include <algorithm>
#include <vector>

#include "platform/x11/ApplicationChild.h"
#include "platform/x11/Connection.h"
#include "platform/x11/FrameSync.h"

namespace x11 {

namespace {

constexpr auto kObjectName = "x11SyncRequests";

class SyncRequests : public QObject, public QAbstractNativeEventFilter {
public:
    explicit SyncRequests(QCoreApplication* application) : QObject(application) {
        setObjectName(QLatin1String(kObjectName));
        application->installNativeEventFilter(this);
    }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override {
        if (eventType != "xcb_generic_event_t") {
            return false;
        }
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        // Masking the top bit also matches events that other clients sent, as the manager sends
        // its sync request.
        switch (event->response_type & 0x7f) {
            case XCB_CLIENT_MESSAGE: {
                const auto request = FrameSync::requested(
                    *reinterpret_cast<const xcb_client_message_event_t*>(event));
                // Only windows Qt knows as widgets are recorded, since only those can be
                // repainted.
                if (request && QWidget::find(request->window) != nullptr) {
                    m_asked.push_back(request->window);
                }
                break;
            }
            case XCB_CONFIGURE_NOTIFY: {
                const WindowId window =
                    reinterpret_cast<const xcb_configure_notify_event_t*>(event)->window;
                // A window asked twice before its configure has every entry erased at once and is
                // repainted once.
                if (std::erase(m_asked, window) > 0) {
                    // Posted: Qt handles this configure first, and the repaint
                    // that follows it answers.
                    if (QWidget* widget = QWidget::find(window)) {
                        widget->update();
                    }
                }
                break;
            }
            default:
                break;
        }
        // Qt still handles every event itself, the request and the configure included.
        return false;
    }

private:
    // The windows the manager has asked since their last configure.
    std::vector<WindowId> m_asked;
};

}  // namespace

void answerSyncRequests() {
    // Finding the filter among the application's children keeps repeated calls to a single
    // instance.
    if (available() && applicationChild<SyncRequests>(kObjectName) == nullptr) {
        new SyncRequests(QCoreApplication::instance());
    }
}

}  // namespace x11
