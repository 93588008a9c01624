#include "platform/x11/ShowClaim.h"

#include <xcb/xcb.h>

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QCoreApplication>
#include <QObject>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "platform/x11/Connection.h"

namespace x11 {

namespace {

// The selection names the program and the screen, after the manner of the
// desktop's own manager selections (_NET_WM_CM_S0).
QByteArray selectionName() {
    int screen = 0;
    char* host = nullptr;
    int display = 0;
    if (xcb_parse_display(nullptr, &host, &display, &screen) != 0) {
        std::free(host);
    }
    return "_ONLYAGAME_S" + QByteArray::number(screen);
}

WindowId ownerOf(xcb_connection_t* c, Atom selection) {
    const Reply<xcb_get_selection_owner_reply_t> reply{
        xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, selection), nullptr)};
    return reply ? reply->owner : 0;
}

// The selection marks the show; it holds nothing to paste. A client that asks
// for its content gets the refusal at once instead of waiting for a time-out.
class ShowClaim : public QObject, public QAbstractNativeEventFilter {
public:
    ShowClaim(QCoreApplication* application, WindowId owner)
        : QObject(application), m_owner{owner} {
        setObjectName(QStringLiteral("x11ShowClaim"));
        application->installNativeEventFilter(this);
    }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override {
        if (eventType != "xcb_generic_event_t") {
            return false;
        }
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7f) != XCB_SELECTION_REQUEST) {
            return false;
        }
        const auto* request = reinterpret_cast<const xcb_selection_request_event_t*>(event);
        if (request->owner != m_owner) {
            return false;
        }
        xcb_selection_notify_event_t refusal{};
        refusal.response_type = XCB_SELECTION_NOTIFY;
        refusal.time = request->time;
        refusal.requestor = request->requestor;
        refusal.selection = request->selection;
        refusal.target = request->target;
        refusal.property = XCB_NONE;
        xcb_connection_t* c = connection();
        xcb_send_event(c, 0, request->requestor, XCB_EVENT_MASK_NO_EVENT,
                       reinterpret_cast<const char*>(&refusal));
        xcb_flush(c);
        return true;
    }

private:
    WindowId m_owner;
};

}  // namespace

bool claimShow() {
    xcb_connection_t* c = connection();
    if (c == nullptr) {
        return true;
    }
    const Atom selection = atom(selectionName().constData());
    const auto owner = static_cast<WindowId>(xcb_generate_id(c));
    xcb_create_window(c, XCB_COPY_FROM_PARENT, owner, rootWindow(), -1, -1, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
    // Setting the owner and reading it back is not enough when many start at
    // once: one may read itself back, and a later one then take the selection
    // from it and read itself too. Under a grab of the server, "free, so mine"
    // is one step; it lasts two round trips.
    xcb_grab_server(c);
    WindowId current = ownerOf(c, selection);
    if (current == 0) {
        xcb_set_selection_owner(c, owner, selection, XCB_CURRENT_TIME);
        current = ownerOf(c, selection);
    }
    xcb_ungrab_server(c);
    if (current != owner) {
        xcb_destroy_window(c, owner);
        xcb_flush(c);
        return false;
    }
    xcb_flush(c);
    new ShowClaim(QCoreApplication::instance(), owner);
    return true;
}

}  // namespace x11
