#include "platform/x11/XcbWindowManager.h"

#include <xcb/xcb.h>

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <iterator>

namespace x11 {

namespace {

Atom stateAtom(NetState state) {
    switch (state) {
        case NetState::Above:
            return atom("_NET_WM_STATE_ABOVE");
        case NetState::FullScreen:
            return atom("_NET_WM_STATE_FULLSCREEN");
        case NetState::SkipTaskbar:
            return atom("_NET_WM_STATE_SKIP_TASKBAR");
        case NetState::SkipPager:
            return atom("_NET_WM_STATE_SKIP_PAGER");
    }
    return 0;
}

QList<Atom> stateAtoms(const QList<NetState>& states) {
    QList<Atom> atoms;
    atoms.reserve(states.size());
    std::transform(states.begin(), states.end(), std::back_inserter(atoms), stateAtom);
    return atoms;
}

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

// One request changes up to two states; the last word names the source: a
// normal application.
void requestState(WindowId window, StateChange change, Atom first, Atom second) {
    askManager(window, "_NET_WM_STATE", {static_cast<std::uint32_t>(change), first, second, 1});
}

constexpr std::uint32_t kLayerAboveDock = 10;

// XWayland names its outputs so (its extension of its own came later than
// Debian 12's server).
bool serverIsXwayland() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen != nullptr && screen->name().startsWith(QLatin1String("XWAYLAND"));
}

}  // namespace

Desktop XcbWindowManager::desktop() {
    if (!available()) {
        return {};
    }
    Desktop desktop{.managerName = {}, .xwayland = serverIsXwayland()};
    const auto check = property(rootWindow(), atom("_NET_SUPPORTING_WM_CHECK"), XCB_ATOM_WINDOW);
    if (check && check->size() >= static_cast<qsizetype>(sizeof(WindowId))) {
        WindowId manager = 0;
        std::memcpy(&manager, check->constData(), sizeof manager);
        desktop.managerName =
            property(manager, atom("_NET_WM_NAME"), atom("UTF8_STRING")).value_or(QByteArray());
    }
    return desktop;
}

void XcbWindowManager::replaceUnmappedState(WindowId window, const QList<NetState>& states) {
    xcb_connection_t* c = connection();
    if (c == nullptr || window == 0) {
        return;
    }
    const QList<Atom> atoms = stateAtoms(states);
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, atom("_NET_WM_STATE"), XCB_ATOM_ATOM, 32,
                        static_cast<std::uint32_t>(atoms.size()), atoms.constData());
}

void XcbWindowManager::changeShownState(WindowId window, StateChange change,
                                        const QList<NetState>& states) {
    xcb_connection_t* c = connection();
    if (c == nullptr || window == 0 || states.isEmpty()) {
        return;
    }
    // A window just shown may still wait for the manager, which then reads the
    // property and would ignore a request; once it has the window, only a
    // request counts. Both go out, so neither case costs a round trip, which
    // is slowest while the server maps the very windows of a hand-over. The
    // manager rewrites the property whole, so an atom appended twice is gone
    // at its next change.
    const QList<Atom> atoms = stateAtoms(states);
    if (change == StateChange::Add) {
        xcb_change_property(c, XCB_PROP_MODE_APPEND, window, atom("_NET_WM_STATE"), XCB_ATOM_ATOM,
                            32, static_cast<std::uint32_t>(atoms.size()), atoms.constData());
    } else {
        editUnmappedState(window, change, atoms);
    }
    for (qsizetype i = 0; i < atoms.size(); i += 2) {
        requestState(window, change, atoms[i], i + 1 < atoms.size() ? atoms[i + 1] : 0);
    }
}

void XcbWindowManager::setTransientFor(WindowId window, WindowId owner) {
    xcb_connection_t* c = connection();
    if (c == nullptr || window == 0) {
        return;
    }
    if (owner == 0) {
        xcb_delete_property(c, window, XCB_ATOM_WM_TRANSIENT_FOR);
    } else {
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_TRANSIENT_FOR,
                            XCB_ATOM_WINDOW, 32, 1, &owner);
    }
}

void XcbWindowManager::setWindowType(WindowId window, NetWindowType type) {
    xcb_connection_t* c = connection();
    if (c == nullptr || window == 0) {
        return;
    }
    const Atom value = atom(type == NetWindowType::Dialog ? "_NET_WM_WINDOW_TYPE_DIALOG"
                                                          : "_NET_WM_WINDOW_TYPE_NORMAL");
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, atom("_NET_WM_WINDOW_TYPE"),
                        XCB_ATOM_ATOM, 32, 1, &value);
}

void XcbWindowManager::setUnmappedLayerAboveDock(WindowId window) {
    xcb_connection_t* c = connection();
    if (c == nullptr || window == 0) {
        return;
    }
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, atom("_WIN_LAYER"), XCB_ATOM_CARDINAL, 32,
                        1, &kLayerAboveDock);
}

void XcbWindowManager::requestLayerAboveDock(WindowId window) {
    askManager(window, "_WIN_LAYER", {kLayerAboveDock});
}

void XcbWindowManager::restackBelow(WindowId window, WindowId sibling) {
    constexpr std::uint32_t kFromPager = 2;
    askManager(window, "_NET_RESTACK_WINDOW", {kFromPager, sibling, XCB_STACK_MODE_BELOW});
}

}  // namespace x11
