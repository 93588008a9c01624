/*
 * Sends window-manager requests about a client window. All but configureSize become a 32-bit
 * ClientMessage naming the client, sent to the root with the substructure masks so that the window
 * manager, which selects SubstructureRedirect there, receives it; configureSize goes straight to
 * the client as a configure request. Each method flushes, so a request leaves at once.
 */
#include "WindowRequests.h"

namespace careless {

namespace {

constexpr std::uint32_t kIconicState = 3;
constexpr std::uint32_t kSourcePager = 2;
// _NET_MOVERESIZE_WINDOW's first word: gravity in bits 0-7 (0: the window's
// own), which of x, y, width, height are given in bits 8-11, source in 12-13.
constexpr std::uint32_t kWidthAndHeight = (1u << 10) | (1u << 11);

}  // namespace

WindowRequests::WindowRequests(XConnection& x)
    : m_x{x},
      m_closeWindow{x.atom("_NET_CLOSE_WINDOW")},
      m_changeState{x.atom("WM_CHANGE_STATE")},
      m_activeWindow{x.atom("_NET_ACTIVE_WINDOW")},
      m_moveResize{x.atom("_NET_MOVERESIZE_WINDOW")} {}

void WindowRequests::sendToRoot(xcb_window_t window, xcb_atom_t type,
                                const std::array<std::uint32_t, 5>& data) {
    // Zero-initialised, so unused data words and padding go out as 0.
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = type;
    for (std::size_t i = 0; i < data.size(); ++i) {
        message.data.data32[i] = data[i];
    }
    xcb_send_event(m_x.get(), 0, m_x.root(),
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(m_x.get());
}

void WindowRequests::close(xcb_window_t window) {
    // Word order: timestamp, then source indication.
    sendToRoot(window, m_closeWindow, {XCB_CURRENT_TIME, kSourcePager, 0, 0, 0});
}

void WindowRequests::minimise(xcb_window_t window) {
    // The state is the message's only data word.
    sendToRoot(window, m_changeState, {kIconicState, 0, 0, 0, 0});
}

void WindowRequests::activate(xcb_window_t window) {
    // Word order: source first, then timestamp; the third word, the currently active window, is
    // left 0.
    sendToRoot(window, m_activeWindow, {kSourcePager, XCB_CURRENT_TIME, 0, 0, 0});
}

void WindowRequests::configureSize(xcb_window_t window, std::uint16_t width, std::uint16_t height) {
    const std::uint32_t values[] = {width, height};
    // The values follow the order of the mask bits: width before height.
    xcb_configure_window(m_x.get(), window, XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT,
                         values);
    xcb_flush(m_x.get());
}

void WindowRequests::moveResize(xcb_window_t window, std::uint16_t width, std::uint16_t height) {
    // x and y are sent as 0 but ignored, since their bits are clear.
    sendToRoot(window, m_moveResize, {kWidthAndHeight | (kSourcePager << 12), 0, 0, width, height});
}

}  // namespace careless
