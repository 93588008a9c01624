#pragma once

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>

// What the ring's X watchers (the window watch, the frame check, the bench's
// frame watch) read from the server, read one way: their lines are compared
// with each other by time and by title, so a stamp or a title must mean the
// same in all of them.
namespace xfacts {

using Micros = std::int64_t;

// The clock the watchers and the bench's trace stamp their lines with.
inline Micros monotonicMicros() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return Micros{now.tv_sec} * 1'000'000 + now.tv_nsec / 1000;
}

template <typename T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

inline xcb_atom_t internAtom(xcb_connection_t* connection, const char* name) {
    Reply<xcb_intern_atom_reply_t> reply{
        xcb_intern_atom_reply(
            connection,
            xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name),
            nullptr),
        &std::free};
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

// A property's bytes, or none when the window has it not (or is gone).
inline std::string property(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t name,
                            xcb_atom_t type) {
    Reply<xcb_get_property_reply_t> reply{
        xcb_get_property_reply(
            connection, xcb_get_property(connection, 0, window, name, type, 0, 1024), nullptr),
        &std::free};
    if (!reply || reply->type == XCB_ATOM_NONE) {
        return {};
    }
    return {static_cast<const char*>(xcb_get_property_value(reply.get())),
            static_cast<std::size_t>(xcb_get_property_value_length(reply.get()))};
}

}  // namespace xfacts
