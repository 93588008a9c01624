#include "platform/x11/WmState.h"

#include <xcb/xcb.h>

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <iterator>

namespace x11 {

void editUnmappedState(WindowId window, StateChange change, const QList<Atom>& states) {
    xcb_connection_t* c = connection();
    if (c == nullptr || window == 0) {
        return;
    }
    const Atom netWmState = atom("_NET_WM_STATE");
    QList<Atom> atoms;
    if (const auto bytes = property(window, netWmState, XCB_ATOM_ATOM)) {
        atoms.resize(bytes->size() / qsizetype(sizeof(Atom)));
        std::memcpy(atoms.data(), bytes->constData(), atoms.size() * sizeof(Atom));
    }
    for (const Atom state : states) {
        if (change == StateChange::Add && !atoms.contains(state)) {
            atoms.append(state);
        } else if (change == StateChange::Remove) {
            atoms.removeAll(state);
        }
    }
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, netWmState, XCB_ATOM_ATOM, 32,
                        static_cast<std::uint32_t>(atoms.size()), atoms.constData());
}

void replaceUnmappedState(WindowId window, const QList<Atom>& states) {
    xcb_connection_t* c = connection();
    if (c == nullptr || window == 0) {
        return;
    }
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, atom("_NET_WM_STATE"), XCB_ATOM_ATOM, 32,
                        static_cast<std::uint32_t>(states.size()), states.constData());
}

namespace {

// A request about a window to the window manager, which listens on the root.
void askManager(WindowId window, const char* type, std::initializer_list<std::uint32_t> data) {
    xcb_connection_t* c = connection();
    if (c == nullptr || window == 0) {
        return;
    }
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = atom(type);
    std::copy(data.begin(), data.end(), std::begin(event.data.data32));
    xcb_send_event(c, 0, rootWindow(),
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&event));
}

}  // namespace

void requestState(WindowId window, StateChange change, Atom first, Atom second) {
    // The last word names the source: a normal application.
    askManager(window, "_NET_WM_STATE", {static_cast<std::uint32_t>(change), first, second, 1});
}

void changeShownState(WindowId window, StateChange change, Atom first, Atom second) {
    xcb_connection_t* c = connection();
    if (c == nullptr || window == 0) {
        return;
    }
    // A window just shown may still wait for the manager, which then reads the
    // property and would ignore a request; once it has the window, only a
    // request counts. Both go out, so neither case costs a round trip, which
    // is slowest while the server maps the very windows of a hand-over. The
    // manager rewrites the property whole, so an atom appended twice is gone
    // at its next change.
    if (change == StateChange::Add) {
        const Atom states[] = {first, second};
        xcb_change_property(c, XCB_PROP_MODE_APPEND, window, atom("_NET_WM_STATE"), XCB_ATOM_ATOM,
                            32, second != 0 ? 2 : 1, states);
    } else {
        editUnmappedState(window, change,
                          second != 0 ? QList<Atom>{first, second} : QList<Atom>{first});
    }
    requestState(window, change, first, second);
}

namespace {
constexpr std::uint32_t kLayerAboveDock = 10;
}  // namespace

void setUnmappedLayerAboveDock(WindowId window) {
    xcb_connection_t* c = connection();
    if (c == nullptr || window == 0) {
        return;
    }
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, atom("_WIN_LAYER"), XCB_ATOM_CARDINAL, 32,
                        1, &kLayerAboveDock);
}

void requestLayerAboveDock(WindowId window) {
    askManager(window, "_WIN_LAYER", {kLayerAboveDock});
}

QByteArray windowManagerName() {
    const auto check = property(rootWindow(), atom("_NET_SUPPORTING_WM_CHECK"), XCB_ATOM_WINDOW);
    if (!check || check->size() < static_cast<qsizetype>(sizeof(WindowId))) {
        return {};
    }
    WindowId manager = 0;
    std::memcpy(&manager, check->constData(), sizeof manager);
    return property(manager, atom("_NET_WM_NAME"), atom("UTF8_STRING")).value_or(QByteArray());
}

}  // namespace x11
