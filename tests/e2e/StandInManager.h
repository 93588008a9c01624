#pragma once

// A stand-in window manager for tests on a real X server that runs none: on a
// connection of its own it says what it supports, maps what it is asked to,
// lets windows have the geometry they ask for, and shows the test every other
// event that reaches it.
#include <xcb/xcb.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace standin {

struct FreeDeleter {
    void operator()(void* p) const { std::free(p); }
};
template <typename T>
using Reply = std::unique_ptr<T, FreeDeleter>;

class Manager {
public:
    Manager() : m_c(xcb_connect(nullptr, nullptr)) {
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_c)).data->root;
        const uint32_t redirect = XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT;
        const Reply<xcb_generic_error_t> refused{xcb_request_check(
            m_c, xcb_change_window_attributes_checked(m_c, m_root, XCB_CW_EVENT_MASK, &redirect))};
        m_ready = refused == nullptr;
    }
    ~Manager() {
        xcb_delete_property(m_c, m_root, atom("_NET_SUPPORTED"));
        xcb_disconnect(m_c);
    }
    Manager(const Manager&) = delete;
    Manager& operator=(const Manager&) = delete;

    bool ready() const { return m_ready; }
    xcb_connection_t* connection() const { return m_c; }

    xcb_atom_t atom(const char* name) {
        const Reply<xcb_intern_atom_reply_t> reply{xcb_intern_atom_reply(
            m_c, xcb_intern_atom(m_c, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr)};
        return reply ? reply->atom : XCB_NONE;
    }

    void supports(const std::vector<const char*>& names) {
        std::vector<xcb_atom_t> atoms;
        for (const char* name : names) {
            atoms.push_back(atom(name));
        }
        xcb_change_property(m_c, XCB_PROP_MODE_REPLACE, m_root, atom("_NET_SUPPORTED"),
                            XCB_ATOM_ATOM, 32, static_cast<uint32_t>(atoms.size()), atoms.data());
        xcb_flush(m_c);
    }

    // Handles what has reached it: `beforeMap` sees each window it is asked
    // to map, as a manager takes it on; `other` every event it does not handle.
    void serve() {
        while (auto* raw = xcb_poll_for_event(m_c)) {
            const Reply<xcb_generic_event_t> event{raw};
            switch (event->response_type & 0x7f) {
                case XCB_MAP_REQUEST: {
                    const xcb_window_t window =
                        reinterpret_cast<xcb_map_request_event_t*>(raw)->window;
                    if (beforeMap) {
                        beforeMap(window);
                    }
                    xcb_map_window(m_c, window);
                    break;
                }
                case XCB_CONFIGURE_REQUEST: {
                    const auto* r = reinterpret_cast<xcb_configure_request_event_t*>(raw);
                    const uint32_t values[] = {static_cast<uint32_t>(r->x),
                                               static_cast<uint32_t>(r->y), r->width, r->height};
                    xcb_configure_window(m_c, r->window,
                                         XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y |
                                             XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT,
                                         values);
                    break;
                }
                default:
                    if (other) {
                        other(*event);
                    }
                    break;
            }
        }
        xcb_flush(m_c);
    }

    xcb_window_t focus() {
        const Reply<xcb_get_input_focus_reply_t> reply{
            xcb_get_input_focus_reply(m_c, xcb_get_input_focus(m_c), nullptr)};
        return reply ? reply->focus : XCB_NONE;
    }

    std::vector<uint32_t> cardinals(xcb_window_t window, const char* name) {
        const Reply<xcb_get_property_reply_t> reply{xcb_get_property_reply(
            m_c, xcb_get_property(m_c, 0, window, atom(name), XCB_GET_PROPERTY_TYPE_ANY, 0, 16),
            nullptr)};
        std::vector<uint32_t> values;
        if (reply && reply->format == 32) {
            const auto* first = static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
            values.assign(first, first + xcb_get_property_value_length(reply.get()) / 4);
        }
        return values;
    }

    std::function<void(xcb_window_t)> beforeMap;
    std::function<void(const xcb_generic_event_t&)> other;

private:
    xcb_connection_t* m_c;
    xcb_window_t m_root{0};
    bool m_ready{false};
};

// Until it holds, serving the manager meanwhile, or a generous while on a
// loaded machine.
inline bool spinUntil(Manager& manager, const std::function<bool()>& done) {
    QDeadlineTimer deadline(10000);
    while (!done()) {
        if (deadline.hasExpired()) {
            return false;
        }
        manager.serve();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

}  // namespace standin
