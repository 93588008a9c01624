#include "platform/x11/FrameSync.h"

#include <xcb/sync.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace x11 {

namespace {

xcb_sync_int64_t toInt64(std::uint64_t value) {
    return {static_cast<std::int32_t>(value >> 32), static_cast<std::uint32_t>(value)};
}

// The next even value from `value` on: a frame that is complete.
std::uint64_t evenFrom(std::uint64_t value) {
    return value + (value % 2);
}

}  // namespace

bool FrameSync::offeredByManager() {
    xcb_connection_t* c = connection();
    if (c == nullptr) {
        return false;
    }
    const xcb_query_extension_reply_t* sync = xcb_get_extension_data(c, &xcb_sync_id);
    if (sync == nullptr || sync->present == 0) {
        return false;
    }
    atomsAhead({"_NET_SUPPORTED", "_NET_WM_FRAME_DRAWN", "_NET_WM_FRAME_TIMINGS",
                "_NET_WM_SYNC_REQUEST", "_NET_WM_SYNC_REQUEST_COUNTER", "_NET_RESTACK_WINDOW"});
    // The extension serves a client only once it has named its version.
    std::free(xcb_sync_initialize_reply(
        c, xcb_sync_initialize(c, XCB_SYNC_MAJOR_VERSION, XCB_SYNC_MINOR_VERSION), nullptr));
    const auto supported = x11::property(rootWindow(), atom("_NET_SUPPORTED"), XCB_ATOM_ATOM);
    if (!supported) {
        return false;
    }
    const Atom frameDrawn = atom("_NET_WM_FRAME_DRAWN");
    const qsizetype count = supported->size() / qsizetype{sizeof(Atom)};
    for (qsizetype i = 0; i < count; ++i) {
        Atom one = 0;
        std::memcpy(&one, supported->constData() + i * qsizetype{sizeof(Atom)}, sizeof(Atom));
        if (one == frameDrawn) {
            return true;
        }
    }
    return false;
}

FrameSync::FrameSync(QWidget* topLevel) : WindowChild(topLevel) {
    xcb_connection_t* c = connection();
    if (c == nullptr) {
        return;
    }
    const auto window = static_cast<WindowId>(topLevel->winId());
    const Atom name = atom("_NET_WM_SYNC_REQUEST_COUNTER");
    // Qt answers the manager's requests on the first counter, which it names
    // as it makes the window; the second one is ours.
    const auto qtCounter = x11::property(window, name, XCB_ATOM_CARDINAL);
    if (!qtCounter || qtCounter->size() < qsizetype{sizeof(std::uint32_t)}) {
        return;
    }
    std::uint32_t counters[2]{};
    std::memcpy(&counters[0], qtCounter->constData(), sizeof(std::uint32_t));
    m_counter = xcb_generate_id(c);
    counters[1] = m_counter;
    xcb_sync_create_counter(c, m_counter, toInt64(m_value));
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, name, XCB_ATOM_CARDINAL, 32, 2, counters);
}

FrameSync::~FrameSync() {
    if (xcb_connection_t* c = connection(); c != nullptr && m_counter != 0) {
        xcb_sync_destroy_counter(c, m_counter);
    }
}

void FrameSync::holdBack() {
    if (!active()) {
        return;
    }
    m_heldBack = true;
    if (m_value % 2 == 0) {
        set(m_value + 1);
    }
}

std::uint64_t FrameSync::letGo() {
    if (!active()) {
        return 0;
    }
    m_heldBack = false;
    // Even already, a new even value still asks the manager for a frame
    // that shows the window, and a message once it is drawn.
    set(std::max(evenFrom(m_value + 1), evenFrom(m_owed)));
    return m_value;
}

void FrameSync::answer(std::uint64_t value) {
    if (!active()) {
        return;
    }
    // The program's windows are made at the size they keep, so a change of
    // size the manager makes shows nothing that a repaint would have to
    // follow: answered at once, the manager does not hold the window's
    // frames until it gives up on the answer.
    if (m_heldBack) {
        m_owed = std::max(m_owed, value);
    } else if (value > m_value) {
        set(evenFrom(value));
    }
}

std::optional<FrameSync::Drawn> FrameSync::drawn(const xcb_client_message_event_t& message) {
    if (message.format != 32 || message.type != atom("_NET_WM_FRAME_DRAWN")) {
        return std::nullopt;
    }
    return Drawn{message.window,
                 (std::uint64_t{message.data.data32[1]} << 32) | message.data.data32[0]};
}

std::optional<FrameSync::Request> FrameSync::requested(const xcb_client_message_event_t& message) {
    if (message.format != 32 || message.type != atom("WM_PROTOCOLS") ||
        message.data.data32[0] != atom("_NET_WM_SYNC_REQUEST")) {
        return std::nullopt;
    }
    return Request{message.window,
                   (std::uint64_t{message.data.data32[3]} << 32) | message.data.data32[2]};
}

void FrameSync::set(std::uint64_t value) {
    m_value = value;
    if (xcb_connection_t* c = connection()) {
        xcb_sync_set_counter(c, m_counter, toInt64(value));
    }
}

}  // namespace x11
